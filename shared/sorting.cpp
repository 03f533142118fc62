// Ordering of the appointments and birthdays, and the lines of the appointment list.
#include "sorting.h"

#include "records.h"

#include <QCollator>
#include <QLocale>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace Core {

namespace {

constexpr int LijstBreedte = 25;

// Text order of the desktop: locale-aware and blind to letter case.
QCollator tekstVolgorde()
{
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// A key of a well-formed record: eight digits, then HH:MM. Two such keys order the same under
// the collation as by their characters, which is far cheaper to compare.
bool isEenvoudigeSleutel(const QString &key)
{
    if (key.size() != 13 || key.at(10) != u':')
        return false;
    for (int i = 0; i < 13; ++i) {
        if (i != 10 && (key.at(i) < u'0' || key.at(i) > u'9'))
            return false;
    }
    return true;
}

// Record numbers in the stable order of their keys.
QVector<int> volgorde(const QStringList &keys)
{
    const QCollator collator = tekstVolgorde();
    QVector<char> simple(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        simple[i] = isEenvoudigeSleutel(keys.at(i));
    QVector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (simple[a] && simple[b])
            return QStringView(keys.at(a)).compare(QStringView(keys.at(b))) < 0;
        return collator.compare(keys.at(a), keys.at(b)) < 0;
    });
    return order;
}

// Rewrites the complete records after `header` leading lines in the given order; the trailing
// lines of a partial record stay behind them.
void herschik(QStringList &lines, RecordLayout layout, const QVector<int> &order)
{
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(layout.header, lines.size()); ++i)
        result.append(lines.at(i));
    for (int record : order) {
        for (int k = 0; k < layout.stride; ++k)
            result.append(std::move(lines[layout.line(record, k)]));
    }
    for (qsizetype i = layout.line(int(order.size()), 0); i < lines.size(); ++i)
        result.append(lines.at(i));
    lines = std::move(result);
}

} // namespace

QString AfspraakLijstRegel(const QString &beschrijving, const QString &datum, const QString &tijd)
{
    return beschrijving.left(LijstBreedte).leftJustified(LijstBreedte, u' ') + u' ' + datum + u' ' +
           tijd;
}

QStringList AfspraakLijstRegels(const QStringList &afsprakenData)
{
    const RecordLayout a = Layouts::Afspraken;
    QStringList regels;
    const int count = a.recordCount(afsprakenData.size());
    regels.reserve(count);
    for (int i = 0; i < count; ++i) {
        regels.append(AfspraakLijstRegel(recordLine(afsprakenData, a, i, AfspraakRecord::Beschrijving),
                                         recordLine(afsprakenData, a, i, AfspraakRecord::Datum),
                                         recordLine(afsprakenData, a, i, AfspraakRecord::Tijd)));
    }
    return regels;
}

QString sorteerSleutel(const QString &datum, const QString &tijd)
{
    return datum.mid(6, 4) + datum.mid(3, 2) + datum.mid(0, 2) + tijd;
}

void sorteerAfspraken(QStringList &lines, int headerLines)
{
    const RecordLayout layout{headerLines, 5};
    const int count = layout.completeRecordCount(lines.size());
    QStringList keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        keys.append(sorteerSleutel(lines.at(layout.line(i, AfspraakRecord::Datum)),
                                   lines.at(layout.line(i, AfspraakRecord::Tijd))));
    }
    herschik(lines, layout, volgorde(keys));
}

void SorteerOpTijd(QStringList &afsprakenData)
{
    sorteerAfspraken(afsprakenData, Layouts::Afspraken.header);
}

void SorteerVerjOpTijd(QStringList &verjaardagenData)
{
    const RecordLayout v = Layouts::Verjaardagen;
    const int count = v.completeRecordCount(verjaardagenData.size());
    QStringList keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString &dagMaand = verjaardagenData.at(v.line(i, VerjaardagRecord::DagMaand));
        keys.append(dagMaand.mid(3, 2) + dagMaand.mid(0, 2) +
                    verjaardagenData.at(v.line(i, VerjaardagRecord::Naam)));
    }
    herschik(verjaardagenData, v, volgorde(keys));
}

} // namespace Core
