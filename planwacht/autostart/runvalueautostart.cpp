// Autostart on Windows: the value under the user's Run key of the registry.
#include "runvalueautostart.h"

#include "errors.h"

#include <QDir>

RunValueAutostart::RunValueAutostart(Opener opener)
    : m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [] {
            return std::make_unique<QSettings>(QString::fromLatin1(RunKey),
                                               QSettings::NativeFormat);
        };
}

QString RunValueAutostart::value(const QString &program, const QStringList &switches)
{
    // A Windows path holds no double quote, so the quotes always enclose the whole path.
    QString data = u'"' + QDir::toNativeSeparators(program) + u'"';
    for (const QString &switchText : switches)
        data += u' ' + switchText;
    return data;
}

void RunValueAutostart::install(const QString &program, const QStringList &switches)
{
    const std::unique_ptr<QSettings> run = m_opener();
    if (!run->isWritable())
        throw Core::PlatformError::failedToSetData(name());
    run->setValue(name(), value(program, switches));
    run->sync();
    if (run->status() != QSettings::NoError)
        throw Core::PlatformError::failedToSetData(name());
}

void RunValueAutostart::uninstall()
{
    const std::unique_ptr<QSettings> run = m_opener();
    run->remove(name());
    run->sync();
}
