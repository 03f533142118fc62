// The rules behind the list editors: what their lists show, the records they make, and the dates
// of the calendar picker.
#include "editing.h"

#include "conversion.h"
#include "datetimeline.h"
#include "errors.h"
#include "textforms.h"

namespace Core {

// Turns the flat line lists of the data files into what the list dialogs show, and holds the rules
// for kind codes and the calendar picker. The three fill functions walk the records by index and
// append one item and a fixed number of detail lines for each, so a detail is found by
// multiplication alone. The picker functions work on plain QDate values and keep no state of their
// own.
QString ListFill::detail(int item, int offset) const
{
    if (item < 0 || item >= items.size())
        return NotApplicable;
    return details.value(item * detailsPerItem + offset, NotApplicable);
}

ListFill fillAfspraken(const QStringList &afsprakenData)
{
    const RecordLayout a = Layouts::Afspraken;
    ListFill fill;
    fill.detailsPerItem = 4;
    const int count = a.recordCount(afsprakenData.size());
    for (int k = 0; k < count; ++k) {
        auto lineAt = [&](int offset) {
            return recordLine(afsprakenData, a, k, offset);
        };
        fill.items.append(lineAt(AfspraakRecord::Beschrijving));
        // Each record must add exactly detailsPerItem lines, empty ones included; one fewer would
        // shift the details of all later items.
        fill.details << lineAt(AfspraakRecord::Datum) << lineAt(AfspraakRecord::AlarmTijd)
                     << lineAt(AfspraakRecord::Tijd) << alGemeldText(lineAt(AfspraakRecord::Vlag));
    }
    return fill;
}

ListFill fillHerhAfspr(const QStringList &herhaaldData)
{
    const RecordLayout h = Layouts::Herhaald;
    ListFill fill;
    fill.detailsPerItem = 3;
    const int count = h.recordCount(herhaaldData.size());
    for (int k = 0; k < count; ++k) {
        auto lineAt = [&](int offset) {
            return recordLine(herhaaldData, h, k, offset);
        };
        fill.items.append(lineAt(HerhRecord::Beschrijving));
        fill.details << lineAt(HerhRecord::Tijd) << lineAt(HerhRecord::AlarmTijd)
                     << lineAt(HerhRecord::Soort);
    }
    return fill;
}

ListFill fillVerjaardagen(const QStringList &verjaardagenData)
{
    const RecordLayout v = Layouts::Verjaardagen;
    ListFill fill;
    fill.detailsPerItem = 1;
    const int count = v.recordCount(verjaardagenData.size());
    for (int k = 0; k < count; ++k) {
        fill.items.append(recordLine(verjaardagenData, v, k, VerjaardagRecord::Naam));
        fill.details.append(recordLine(verjaardagenData, v, k, VerjaardagRecord::DagMaand));
    }
    return fill;
}

QString KrijgSoort(const QString &code)
{
    const QStringList &texts = soortTexts();
    // Tested as a character instead of through StrToInt, so an empty code or one like "12" gives
    // the unknown text and no error.
    if (code.size() == 1 && code.at(0) >= u'0' && code.at(0) <= u'9')
        return texts.at(code.at(0).unicode() - u'0');
    return QStringLiteral("Onbekende soort (%1)").arg(code);
}

int soortIndex(const QString &code)
{
    const int index = StrToInt(code);
    return index >= 0 && index < soortTexts().size() ? index : -1;
}

namespace Kalender {

QString monthName(int monthValue)
{
    static const char *const names[] = {"Januari",   "Februari", "Maart",    "April",
                                        "Mei",       "Juni",     "Juli",     "Augustus",
                                        "September", "Oktober",  "November", "December"};
    return monthValue >= 1 && monthValue <= 12 ? QString::fromLatin1(names[monthValue - 1])
                                               : QString();
}

QDate step(QDate datum, int months)
{
    // Division and remainder both cut toward zero: 14 months back from 01-2024 gives year 2023 and
    // month -1, which the wrap below turns into month 11 of 2022.
    int yearValue = datum.year() + months / 12;
    int monthValue = datum.month() + months % 12;
    if (monthValue < 1) {
        monthValue += 12;
        --yearValue;
    } else if (monthValue > 12) {
        monthValue -= 12;
        ++yearValue;
    }
    if (yearValue < FirstYear || yearValue > LastYear)
        return datum;
    const int dayValue = std::min(datum.day(), QDate(yearValue, monthValue, 1).daysInMonth());
    return QDate(yearValue, monthValue, dayValue);
}

QDate load(QDate current, const QString &textValue, QDate today)
{
    // Only the first position of a part tells whether it was typed.
    const DateLine line(textValue);
    auto part = [](const LineField &field, int fromToday) {
        return field.isTyped() ? StrToInt(field.text()) : fromToday;
    };
    const int dayValue = part(line.day(), today.day());
    const int monthValue = part(line.month(), today.month());
    const int yearValue = part(line.year(), today.year());

    // A part out of range leaves the picker's own value of it.
    const int newDay = dayValue >= 1 && dayValue <= 31 ? dayValue : current.day();
    const int newMonth = monthValue >= 1 && monthValue <= 12 ? monthValue : current.month();
    const int newYear =
        yearValue >= FirstYear && yearValue <= LastYear ? yearValue : current.year();
    // Each part is in its own range by now, but together they may still name no day, also when one
    // of them came from the picker's current date.
    if (!QDate::isValid(newYear, newMonth, newDay))
        throw PlatformError::invalidDateEncode();
    return QDate(newYear, newMonth, newDay);
}

QString text(QDate datum)
{
    return datumText(datum);
}

} // namespace Kalender

} // namespace Core
