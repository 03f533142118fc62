// Autostart on Windows: the value under the user's Run key of the registry.
#include "runwaardeautostart.h"

#include "errors.h"

#include <QDir>

RunWaardeAutostart::RunWaardeAutostart(Opener opener)
    : m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [] {
            return std::make_unique<QSettings>(QString::fromLatin1(RunSleutel),
                                               QSettings::NativeFormat);
        };
}

QString RunWaardeAutostart::waarde(const QString &programma, const QStringList &schakelaars)
{
    // A Windows path holds no double quote, so the quotes always enclose the whole path.
    QString data = u'"' + QDir::toNativeSeparators(programma) + u'"';
    for (const QString &schakelaar : schakelaars)
        data += u' ' + schakelaar;
    return data;
}

void RunWaardeAutostart::zetAan(const QString &programma, const QStringList &schakelaars)
{
    const std::unique_ptr<QSettings> run = m_opener();
    if (!run->isWritable())
        throw Core::PlatformError::failedToSetData(naam());
    run->setValue(naam(), waarde(programma, schakelaars));
    run->sync();
    if (run->status() != QSettings::NoError)
        throw Core::PlatformError::failedToSetData(naam());
}

void RunWaardeAutostart::haalWeg()
{
    const std::unique_ptr<QSettings> run = m_opener();
    run->remove(naam());
    run->sync();
}
