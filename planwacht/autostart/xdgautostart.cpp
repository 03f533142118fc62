// Autostart on Linux desktops: a desktop entry in the user's XDG autostart folder.
#include "xdgautostart.h"

#include "errors.h"
#include "linefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An argument in double quotes, with the characters that keep a meaning inside them escaped,
// so a path with quotes, dollars or backquotes is still one plain argument.
QString gequoteerd(const QString &argument)
{
    QString uit = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            uit += u'\\';
        uit += c;
    }
    return uit + u'"';
}

// The escapes every string value of a desktop entry gets, applied after the quoting; a '%'
// would otherwise start a field code and a line break would end the entry's line.
QString alsWaarde(const QString &tekst)
{
    QString uit;
    for (const QChar c : tekst) {
        switch (c.unicode()) {
        case '\\':
            uit += QStringLiteral("\\\\");
            break;
        case '\n':
            uit += QStringLiteral("\\n");
            break;
        case '\r':
            uit += QStringLiteral("\\r");
            break;
        case '\t':
            uit += QStringLiteral("\\t");
            break;
        case '%':
            uit += QStringLiteral("%%");
            break;
        default:
            uit += c;
        }
    }
    return uit;
}

} // namespace

XdgAutostart::XdgAutostart(QString configMap)
    : m_configMap(std::move(configMap))
{}

QString XdgAutostart::bestand() const
{
    const QString config =
        m_configMap.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            : m_configMap;
    return QDir(config).filePath(QStringLiteral("autostart/") + naam() + u".desktop");
}

QString XdgAutostart::execRegel(const QString &programma, const QStringList &schakelaars)
{
    QString regel = gequoteerd(programma);
    for (const QString &schakelaar : schakelaars)
        regel += u' ' + schakelaar;
    return alsWaarde(regel);
}

void XdgAutostart::zetAan(const QString &programma, const QStringList &schakelaars)
{
    const QString pad = bestand();
    const QString inhoud = QStringLiteral("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=Planwacht\n"
                                          "Comment=Afspraken en alarmen op het bureaublad\n"
                                          "Icon=planwacht\n"
                                          "Exec=") +
                           execRegel(programma, schakelaars) +
                           QStringLiteral("\n"
                                          "Terminal=false\n"
                                          "X-GNOME-Autostart-enabled=true\n");
    // Written whole or not at all: a half-written entry would start nothing, or something else.
    try {
        if (!QDir().mkpath(QFileInfo(pad).absolutePath()))
            throw Core::PlatformError::failedToSetData(naam());
        Core::LineFile::saveBytes(pad, inhoud.toUtf8());
    } catch (const Core::PlatformError &) {
        throw Core::PlatformError::failedToSetData(naam());
    }
}

void XdgAutostart::haalWeg()
{
    QFile::remove(bestand());
}
