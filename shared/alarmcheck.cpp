// The alarm check: which entries are due at a given minute, in the order they are reported.
#include "alarmcheck.h"

#include "datetimeline.h"
#include "records.h"
#include "textforms.h"

#include <algorithm>
#include <optional>

namespace Core {

namespace {

constexpr int MinutesPerDay = 24 * 60;

// Tries the plain text first, as today's text starts with DD-MM; only a birthday written
// differently, such as with a blank for a leading zero, needs the comparison by value.
bool sameDagMaand(const QString &dagMaand, const QString &nowDatum)
{
    return dagMaand == QStringView(nowDatum).left(5) ||
           DateLine(dagMaand).sameDayAndMonth(DateLine(nowDatum));
}

void addRecord(QStringList &list, const QString &datum, const QString &alarmTijd,
               const QString &tijd, const QString &beschrijving)
{
    // The order is fixed: each entry is four lines, which notShownMessage() reads back by their
    // offsets in Layouts::Alarm. A place without a value gets NotApplicable, since leaving it out
    // would shift all later entries.
    list << datum << alarmTijd << tijd << beschrijving;
}

// IsGeweest with the current minute read once for a whole list.
bool isGeweest(const QString &datum, const QString &alarmTijd, const Now &now,
               std::optional<qint64> nowMoment)
{
    // Equal texts are due without being parsed, so this also holds where momentKey() gives
    // nothing.
    if (datum == now.datum && alarmTijd == now.tijd)
        return true;
    const std::optional<qint64> then = momentKey(DateLine(datum), TimeLine(alarmTijd));
    // If either side names no moment the entry is not due; an equal moment is.
    return then && nowMoment && *then <= *nowMoment;
}

} // namespace

Now Now::at(const QDateTime &moment)
{
    return {datumText(moment.date()), tijdText(moment.time()), weekdayNumber(moment.date()),
            moment};
}

// Minute 150 of a day becomes 9,000,000 ms, so 02:30. `moment` stays null, because no clock was
// read.
Now Now::at(WallMinute minute)
{
    const QDate date = minute.date();
    return {datumText(date),
            tijdText(QTime::fromMSecsSinceStartOfDay(minute.minuteOfDay() * 60000)),
            weekdayNumber(date)};
}

WallMinute WallMinute::at(QDate date, int minuteOfDay)
{
    // Days before Julian day 0 are refused because a negative count means "no minute". It also
    // keeps the division and remainder in date() and minuteOfDay() exact: day 2, minute 90 is
    // 2970, which splits back into 2 and 90.
    if (!date.isValid() || date.toJulianDay() < 0 || minuteOfDay < 0 ||
        minuteOfDay >= MinutesPerDay)
        return {};
    return {date.toJulianDay() * MinutesPerDay + minuteOfDay};
}

WallMinute WallMinute::of(const Now &now)
{
    // Goes by the two texts and not by `moment`, so it also works for a Now made without a clock
    // reading.
    const std::optional<QDate> date = DateLine(now.datum).date();
    const std::optional<QTime> time = TimeLine(now.tijd).time();
    if (!date || !time)
        return {};
    return at(*date, time->hour() * 60 + time->minute());
}

WallMinute WallMinute::fromText(const QString &text)
{
    // Read as date and time apart, in no time zone, so that even 02:30 on the day summer time
    // starts is read as written.
    if (text.size() != 16 || text.at(10) != u'T')
        return {};
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm"));
    if (!time.isValid())
        return {};
    // The date has not been checked yet; at() turns an invalid one into no minute.
    return at(date, time.hour() * 60 + time.minute());
}

QString WallMinute::toText() const
{
    if (!isValid())
        return {};
    const int minute = minuteOfDay();
    return date().toString(QStringLiteral("yyyy-MM-dd")) +
           QString::asprintf("T%02d:%02d", minute / 60, minute % 60);
}

QDate WallMinute::date() const
{
    return isValid() ? QDate::fromJulianDay(count / MinutesPerDay) : QDate();
}

int WallMinute::minuteOfDay() const
{
    return isValid() ? int(count % MinutesPerDay) : -1;
}

QList<int> herhaaldDue(const QStringList &herhaaldData, WallMinute previous, const Now &now)
{
    const RecordLayout h = Layouts::Herhaald;
    const int records = h.completeRecordCount(herhaaldData.size());
    QList<int> due;
    const WallMinute last = WallMinute::of(now);
    if (!last.isValid()) {
        // Clock texts that name no minute (never the clock's own): only an alarm time written
        // exactly as the time text can be meant.
        for (int r = 0; r < records; ++r) {
            // Without a minute there is no span to search, so nothing is caught up here and
            // `previous` plays no part.
            if (herhaaldData.at(h.line(r, HerhRecord::AlarmTijd)) == now.tijd &&
                soortAppliesOn(herhaaldData.at(h.line(r, HerhRecord::Soort)), now.weekday))
                due.append(r);
        }
        return due;
    }
    // The minutes this check looks at: first ... last.
    qint64 first = last.count;
    // `first` starts as `now` alone and moves only for a usable `previous`. With `now` at 10000, a
    // `previous` of 9990 gives 9991, and one of 9000 gives 9280, the catch-up limit. One of 10005
    // gives 10006, past `now`, so nothing is due; one of 10721 is too far ahead and leaves `now`
    // alone.
    if (previous.isValid() && previous.count <= last.count + CatchUpMinutes)
        first = std::max(previous.count + 1, last.count - CatchUpMinutes);
    if (first > last.count)
        return due;
    // The span can cross midnight, so an alarm time is tried on both days. At 00:10 after a check
    // at 23:50, an alarm of 23:55 falls in the span only on yesterday's date, and one of 00:05
    // only on today's.
    const qint64 firstDay = first / MinutesPerDay;
    const qint64 lastDay = last.count / MinutesPerDay;
    for (int r = 0; r < records; ++r) {
        // By value: " 9:30" is 09:30, and "09:75" (a file edited by hand) 10:15.
        const std::optional<int> minute =
            TimeLine(herhaaldData.at(h.line(r, HerhRecord::AlarmTijd))).minuteOfDay();
        // A value of 1440 or more would land on the next day's date and be tested against the
        // wrong weekday.
        if (!minute || *minute >= MinutesPerDay)
            continue;
        const QString &soort = herhaaldData.at(h.line(r, HerhRecord::Soort));
        // The span is at most CatchUpMinutes long, so it holds at most one occurrence.
        for (qint64 day = firstDay; day <= lastDay; ++day) {
            const qint64 occurrence = day * MinutesPerDay + *minute;
            if (occurrence < first || occurrence > last.count)
                continue;
            // Today's weekday comes from the caller; an earlier day's is worked out from its own
            // date, so an alarm caught up after midnight is judged by the day it belonged to.
            const int weekday =
                day == lastDay ? now.weekday : weekdayNumber(QDate::fromJulianDay(day));
            if (soortAppliesOn(soort, weekday))
                due.append(r);
            // Stops also when the kind gives no alarm that day: the next occurrence is 1440
            // minutes on, outside the span.
            break;
        }
    }
    return due;
}

WallMinute coveredAfter(WallMinute covered, WallMinute now)
{
    if (!now.isValid())
        return covered;
    // The limit must match the one in herhaaldDue(). With 10:00 covered and the clock set back to
    // 09:30, 10:00 stays, so an alarm of 09:45 is not given twice. Set back 13 hours, the covered
    // minute drops to `now` and the alarms from there on come again.
    if (covered.isValid() && covered > now && covered.count - now.count <= CatchUpMinutes)
        return covered;
    return now;
}

bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nowDatum,
               const QString &nowTijd)
{
    // The weekday of 0 is a filler; isGeweest() reads only the two texts.
    return isGeweest(datum, alarmTijd, Now{nowDatum, nowTijd, 0},
                     momentKey(DateLine(nowDatum), TimeLine(nowTijd)));
}

AlarmCheck ControleerAfspraken(const QStringList &afsprakenData, const QStringList &herhaaldData,
                               const QStringList &verjaardagenData, const Now &now,
                               bool feestdagenMelden, WallMinute previous)
{
    AlarmCheck result;
    QStringList &list = result.alarmList;

    if (feestdagenMelden) {
        const QString dm = now.datum.left(5);
        // A date text without a readable year asks for the holidays of year 0.
        for (const Feestdag &day : feestdagen(DateLine(now.datum).year().value().value_or(0))) {
            if (dm == day.dagMaand)
                addRecord(list, dm, NotApplicable, NotApplicable, day.name);
        }
        const RecordLayout v = Layouts::Verjaardagen;
        for (int j = 0; j < v.completeRecordCount(verjaardagenData.size()); ++j) {
            const QString &dagMaand = verjaardagenData.at(v.line(j, VerjaardagRecord::DagMaand));
            if (sameDagMaand(dagMaand, now.datum)) {
                addRecord(list, dagMaand, NotApplicable, NotApplicable,
                          u"Verjaardag " + verjaardagenData.at(v.line(j, VerjaardagRecord::Naam)));
            }
        }
    }

    const RecordLayout h = Layouts::Herhaald;
    // The record numbers stay in the result because AppointmentBook::check() puts off keeping the
    // covered minute while there are any.
    result.herhaald = herhaaldDue(herhaaldData, previous, now);
    for (int r : std::as_const(result.herhaald)) {
        // The date place holds NotApplicable, so an alarm caught up from yesterday looks the same
        // as one of today.
        addRecord(list, NotApplicable, herhaaldData.at(h.line(r, HerhRecord::AlarmTijd)),
                  herhaaldData.at(h.line(r, HerhRecord::Tijd)),
                  herhaaldData.at(h.line(r, HerhRecord::Beschrijving)));
    }

    const RecordLayout a = Layouts::Afspraken;
    const std::optional<qint64> nowMoment = momentKey(DateLine(now.datum), TimeLine(now.tijd));
    for (int i = 0; i < a.completeRecordCount(afsprakenData.size()); ++i) {
        const QString &flag = afsprakenData.at(a.line(i, AfspraakRecord::Vlag));
        if (flag.size() != 1 || flag.front() != u'0') // not NotYetGemeld, without a string compare
            continue;
        const QString &datum = afsprakenData.at(a.line(i, AfspraakRecord::Datum));
        const QString &alarmTijd = afsprakenData.at(a.line(i, AfspraakRecord::AlarmTijd));
        // There is no limit on lateness here, unlike for recurring alarms: an old appointment
        // stays due at every check until its flag changes.
        if (!isGeweest(datum, alarmTijd, now, nowMoment))
            continue;
        addRecord(list, datum, alarmTijd, afsprakenData.at(a.line(i, AfspraakRecord::Tijd)),
                  afsprakenData.at(a.line(i, AfspraakRecord::Beschrijving)));
        // This is a position in `afsprakenData` as passed in, so it must be used before that list
        // is sorted or reloaded; handOff() turns it into a record reference first.
        result.gemeld.append(i);
    }
    return result;
}

QString belmelderMissing(const QString &name)
{
    return QStringLiteral("LET OP!  Het bij Planwacht behorende programma '%1' is niet gevonden. "
                          "Hierdoor kan er geen alarm worden gegeven als er een afspraak is!")
        .arg(name);
}

QString belmelderCouldNotShow(const QString &name)
{
    return QStringLiteral("LET OP!  Er is een afspraak of er zijn meerdere afspraken, maar het "
                          "programma '%1' is niet gevonden!")
        .arg(name);
}

QString notShownMessage(const QString &name, const QStringList &alarmList)
{
    // The name is filled in before any entry is added, so a "%1" in a description stays as typed.
    QString text =
        QStringLiteral("LET OP!  Het programma '%1' kon deze afspraken niet tonen:").arg(name);
    const RecordLayout a = Layouts::Alarm;
    // An incomplete entry at the end of the list is left out, which keeps each lineAt() within the
    // list.
    for (int i = 0; i < a.completeRecordCount(alarmList.size()); ++i) {
        auto lineAt = [&](int offset) {
            return alarmList.at(a.line(i, offset));
        };
        text += u"\r\r" + lineAt(AlarmRecord::Beschrijving) + u"\rDatum: " +
                lineAt(AlarmRecord::Datum) + u"   Alarmtijd: " + lineAt(AlarmRecord::AlarmTijd) +
                u"   Tijd: " + lineAt(AlarmRecord::Tijd);
    }
    return text;
}

} // namespace Core
