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
QString quoted(const QString &argument)
{
    QString off = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            off += u'\\';
        off += c;
    }
    return off + u'"';
}

// The escapes every string value of a desktop entry gets, applied after the quoting; a '%'
// would otherwise start a field code and a line break would end the entry's line.
QString asValue(const QString &text)
{
    QString off;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            off += QStringLiteral("\\\\");
            break;
        case '\n':
            off += QStringLiteral("\\n");
            break;
        case '\r':
            off += QStringLiteral("\\r");
            break;
        case '\t':
            off += QStringLiteral("\\t");
            break;
        case '%':
            off += QStringLiteral("%%");
            break;
        default:
            off += c;
        }
    }
    return off;
}

} // namespace

XdgAutostart::XdgAutostart(QString configMap)
    : m_configMap(std::move(configMap))
{}

QString XdgAutostart::filePath() const
{
    const QString config =
        m_configMap.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            : m_configMap;
    return QDir(config).filePath(QStringLiteral("autostart/") + name() + u".desktop");
}

QString XdgAutostart::execLine(const QString &program, const QStringList &switches)
{
    QString line = quoted(program);
    for (const QString &switchText : switches)
        line += u' ' + switchText;
    return asValue(line);
}

void XdgAutostart::install(const QString &program, const QStringList &switches)
{
    const QString nativePath = filePath();
    const QString contents = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Planwacht\n"
                                            "Comment=Afspraken en alarmen op het bureaublad\n"
                                            "Icon=planwacht\n"
                                            "Exec=") +
                             execLine(program, switches) +
                             QStringLiteral("\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n");
    // Written whole or not at all: a half-written entry would start nothing, or something else.
    try {
        if (!QDir().mkpath(QFileInfo(nativePath).absolutePath()))
            throw Core::PlatformError::failedToSetData(name());
        Core::LineFile::saveBytes(nativePath, contents.toUtf8());
    } catch (const Core::PlatformError &) {
        throw Core::PlatformError::failedToSetData(name());
    }
}

void XdgAutostart::uninstall()
{
    QFile::remove(filePath());
}
