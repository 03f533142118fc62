// Errors raised by conversions and file operations, carrying the texts the user sees.
#include "errors.h"

#include <QDir>

namespace Core {

// Builds the exceptions that conversions and file operations throw: each static function below
// fixes one kind and one wording and goes through this constructor. m_utf8 is made from m_text, so
// m_text has to stay declared before it; what() can then return a pointer that lives as long as
// the exception does.
PlatformError::PlatformError(Kind kind, QString text)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{}

PlatformError PlatformError::notAnInteger(const QString &value)
{
    return PlatformError(Kind::NotAnInteger,
                         QStringLiteral("'%1' is not a valid integer value").arg(value));
}

PlatformError PlatformError::cannotCreateFile(const QString &path)
{
    // Paths are shown the way the platform writes them, with backslashes on Windows.
    return PlatformError(
        Kind::CannotCreateFile,
        QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)));
}

PlatformError PlatformError::cannotOpenFile(const QString &path)
{
    return PlatformError(Kind::CannotOpenFile,
                         QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
}

PlatformError PlatformError::invalidMaskedInput()
{
    return PlatformError(Kind::InvalidMaskedInput,
                         QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

PlatformError PlatformError::invalidDateEncode()
{
    return PlatformError(Kind::InvalidDateEncode,
                         QStringLiteral("Invalid argument to date encode"));
}

PlatformError PlatformError::failedToSetData(const QString &name)
{
    return PlatformError(Kind::FailedToSetData,
                         QStringLiteral("Failed to set data for '%1'").arg(name));
}

} // namespace Core
