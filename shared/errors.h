// Errors raised by conversions and file operations, carrying the texts the user sees.
#pragma once

#include <QString>
#include <exception>

namespace Core {

// Thrown where a conversion or a file operation fails. The text is shown as it stands, with a
// period added, by each program's central error box; the action that raised it ends there.
class PlatformError : public std::exception
{
public:
    // What failed, for code that answers one failure differently from another; the text is for
    // the user.
    enum class Kind {
        NotAnInteger,
        CannotCreateFile,
        CannotOpenFile,
        InvalidMaskedInput,
        InvalidDateEncode,
        FailedToSetData
    };

    PlatformError(Kind kind, QString text);

    Kind kind() const noexcept { return m_kind; }
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    static PlatformError notAnInteger(const QString &value);
    static PlatformError cannotCreateFile(const QString &path);
    static PlatformError cannotOpenFile(const QString &path);
    static PlatformError invalidMaskedInput();
    static PlatformError invalidDateEncode();
    static PlatformError failedToSetData(const QString &name);

private:
    Kind m_kind;
    QString m_text;
    QByteArray m_utf8;
};

} // namespace Core
