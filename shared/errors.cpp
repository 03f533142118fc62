// Errors raised by conversions and file operations, carrying the texts the user sees.
#include "errors.h"

#include <QDir>

namespace Core {

PlatformError::PlatformError(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

PlatformError PlatformError::notAnInteger(const QString &value)
{
    return PlatformError(QStringLiteral("'%1' is not a valid integer value").arg(value));
}

PlatformError PlatformError::cannotCreateFile(const QString &path)
{
    return PlatformError(QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)));
}

PlatformError PlatformError::cannotOpenFile(const QString &path)
{
    return PlatformError(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
}

PlatformError PlatformError::invalidMaskedInput()
{
    return PlatformError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

PlatformError PlatformError::invalidDateEncode()
{
    return PlatformError(QStringLiteral("Invalid argument to date encode"));
}

PlatformError PlatformError::failedToSetData(const QString &name)
{
    return PlatformError(QStringLiteral("Failed to set data for '%1'").arg(name));
}

} // namespace Core
