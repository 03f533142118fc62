// The layouts of the data files: records as fixed runs of lines, and their fixed tables.
#include "records.h"

#include <QDate>

namespace Core {

// Turns a file's flat list of lines into records by arithmetic on a RecordLayout, and holds the
// fixed texts and rules for recurring appointments and holidays. Callers pass the layout that fits
// their list; recordLine takes one field, recordLines a whole record, and RecordIndex builds its
// identity keys from the latter. The detail message reads its fields through recordLine, so a
// short file gives empty fields. Apart from the constant table of texts no state is kept.
QStringList afspraakLines(const QString &datum, const QString &alarmTijd, const QString &tijd,
                          const QString &beschrijving, const QString &flag)
{
    return {datum, alarmTijd, tijd, beschrijving, flag};
}

QString recordLine(const QStringList &lines, RecordLayout layout, int record, int offset)
{
    const int index = layout.line(record, offset);
    return index >= 0 && index < lines.size() ? lines.at(index) : QString();
}

QStringList recordLines(const QStringList &lines, RecordLayout layout, int record)
{
    const int first = layout.line(record, 0);
    return first < 0 || first >= lines.size() ? QStringList() : lines.mid(first, layout.stride);
}

QString alGemeldText(const QString &flag)
{
    return flag == NotYetGemeld ? QStringLiteral("Nee") : QStringLiteral("Ja");
}

QString afspraakDetail(const QStringList &afsprakenData, int record)
{
    auto lineAt = [&](int offset) {
        return recordLine(afsprakenData, Layouts::Afspraken, record, offset);
    };
    // One multi-argument arg() fills every place at once, so a '%' typed in a field stays as is.
    return QStringLiteral("Afspraak:\r\rop: %1\rom: %2\ralarm om: %3\ral gemeld: %4\r\r"
                          "Beschrijving:\r%5")
        .arg(lineAt(AfspraakRecord::Datum), lineAt(AfspraakRecord::Tijd),
             lineAt(AfspraakRecord::AlarmTijd), alGemeldText(lineAt(AfspraakRecord::Vlag)),
             lineAt(AfspraakRecord::Beschrijving));
}

const QStringList &soortTexts()
{
    // A text's index is its code, so the order must match the cases of soortAppliesOn.
    static const QStringList texts = {
        QStringLiteral("Elke dag"),
        QStringLiteral("Alleen maandag t/m vrijdag"),
        QStringLiteral("Alleen in het weekend"),
        QStringLiteral("Elke maandag"),
        QStringLiteral("Elke dinsdag"),
        QStringLiteral("Elke woensdag"),
        QStringLiteral("Elke donderdag"),
        QStringLiteral("Elke vrijdag"),
        QStringLiteral("Elke zaterdag"),
        QStringLiteral("Elke zondag"),
    };
    return texts;
}

bool soortAppliesOn(const QString &code, int weekday)
{
    if (code.size() != 1 || code.at(0) < u'0' || code.at(0) > u'9')
        return false;
    constexpr int Sunday = 1, Monday = 2, Friday = 6, Saturday = 7;
    switch (code.at(0).unicode() - u'0') {
    case 0:
        return true;
    case 1:
        return weekday >= Monday && weekday <= Friday;
    case 2:
        return weekday == Saturday || weekday == Sunday;
    case 9:
        return weekday == Sunday;
    default: // "3" Monday ... "8" Saturday
        // "3" gives weekday 2, Monday; "9" would give 8, so Sunday has its own case.
        return weekday == code.at(0).unicode() - u'0' - 1;
    }
}

QList<Feestdag> feestdagen(int year)
{
    constexpr int LastKoninginnedag = 2013;
    Feestdag monarch{QStringLiteral("30-04"), QStringLiteral("Koninginnedag")};
    if (year > LastKoninginnedag) {
        // QDate counts Monday as 1 and Sunday as 7, unlike the weekdays of soortAppliesOn. In 2014
        // the 27th was a Sunday, which gives 26-04.
        const bool sunday = QDate(year, 4, 27).dayOfWeek() == Qt::Sunday;
        monarch = {sunday ? QStringLiteral("26-04") : QStringLiteral("27-04"),
                   QStringLiteral("Koningsdag")};
    }
    return {
        {QStringLiteral("25-12"), QStringLiteral("1e Kerstdag")},
        {QStringLiteral("26-12"), QStringLiteral("2e Kerstdag")},
        {QStringLiteral("01-01"), QStringLiteral("Nieuwjaarsdag")},
        monarch,
        {QStringLiteral("04-05"), QStringLiteral("Dodenherdenking")},
        {QStringLiteral("05-05"), QStringLiteral("Bevrijdingsdag")},
    };
}

} // namespace Core
