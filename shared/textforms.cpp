// The date, time and weekday texts of the clock labels, in the forms the data files use, and the
// few rules that make a text fit where it is shown.
#include "textforms.h"

namespace Core {

QString datumText(QDate date)
{
    return QString::asprintf("%02d-%02d-%04d", date.day(), date.month(), date.year());
}

QString tijdText(QTime time)
{
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

int weekdayNumber(QDate date)
{
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 ... Sunday = 7
}

QString weekdayName(int weekday)
{
    static const char *const names[] = {"Zondag",    "Maandag", "Dinsdag", "Woensdag",
                                        "Donderdag", "Vrijdag", "Zaterdag"};
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(names[weekday - 1]) : QString();
}

QString shortened(const QString &text, int most)
{
    const QString whole = text.simplified();
    if (whole.size() <= most)
        return whole;
    if (most < 1)
        return {};
    const QChar ellipsis(0x2026);
    // The room before "…": cut at the last space in it, and drop what would dangle there.
    QString kept = whole.left(most - 1);
    const qsizetype space = kept.lastIndexOf(u' ');
    if (space > 0 && whole.at(most - 1) != u' ')
        kept.truncate(space);
    while (!kept.isEmpty() && QStringView(u" ,;:-").contains(kept.back()))
        kept.chop(1);
    return kept + ellipsis;
}

QString firstThatFits(const QStringList &candidates, int most)
{
    for (const QString &candidate : candidates) {
        if (candidate.size() <= most)
            return candidate;
    }
    return candidates.isEmpty() ? QString() : shortened(candidates.last(), most);
}

QString withFullStop(const QString &text)
{
    QString shown = text.trimmed();
    if (shown.isEmpty() || QStringView(u".?!\u2026").contains(shown.back()))
        return shown;
    return shown + u'.';
}

} // namespace Core
