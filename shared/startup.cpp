// Start-up rules of Planwacht: the command-line switches and the stored window position.
#include "startup.h"

#include "conversion.h"

namespace Core {

namespace {
// Upper case of the letters a to z only, as the switches are compared.
QString asciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return upper;
}
} // namespace

Switches readSwitches(const QStringList &parameters)
{
    Switches s;
    s.minimise = !parameters.isEmpty() && asciiUpper(parameters.at(0)) == u"/M";
    s.hideWindow = (parameters.size() == 1 && asciiUpper(parameters.at(0)) == u"/V") ||
                   (parameters.size() == 2 && asciiUpper(parameters.at(1)) == u"/V");
    return s;
}

std::optional<WindowPosition> readWindowPosition(const QStringList &afsprakenData)
{
    if (afsprakenData.size() < 2)
        return std::nullopt;
    const auto top = toInteger(afsprakenData.at(0));
    const auto left = toInteger(afsprakenData.at(1));
    if (!top || !left)
        return std::nullopt;
    return WindowPosition{*top, *left};
}

QStringList positionLines(WindowPosition position)
{
    return {QString::number(position.top), QString::number(position.left)};
}

void completePositionLines(QStringList &afsprakenData, WindowPosition position)
{
    if (afsprakenData.isEmpty())
        afsprakenData.append(QString::number(position.top));
    if (afsprakenData.size() == 1)
        afsprakenData.append(QString::number(position.left));
}

} // namespace Core
