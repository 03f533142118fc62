// The world of the sync's model test: two desktops with Planwacht's files, a phone and one
// calendar server, the changes each makes as users make them, and what must hold once all have
// synced: every side holds the same appointments, nothing anybody made is lost unless a side that
// had it deleted it, nothing is held twice but a pair kept on purpose, and no desktop keeps a token
// ahead of its files.
#include "syncworld.h"

#include "datetimeline.h"
#include "linefile.h"
#include "records.h"
#include "startup.h"
#include "syncevents.h"
#include "syncresult.h"
#include "uidfile.h"

namespace ModelTest {

using namespace Core;
using Core::Sync::SyncEngine;
using Core::Sync::SyncResult;

namespace {

// An event's summary carries this prefix where a birthday record holds the bare name, so both
// sides have to be brought to one form before names are compared.
const QString VerjaardagPrefix = QStringLiteral("Verjaardag ");

// The order matters: `appointments` casts an index into this array to `UidList` and puts it in the
// key, and `serverAppointments` writes the number of a mapped record's list there. Reordered,
// equal appointments would get different keys.
constexpr AppointmentBook::List Lists[] = {AppointmentBook::Afspraken, AppointmentBook::Herhaald,
                                           AppointmentBook::Verjaardagen};

// The name a side gives an appointment: its description, a birthday's name, an event's summary
// without the birthday's prefix.
QString plainName(const QString &summary)
{
    // "Verjaardag V3" becomes "V3", and "M1" stays as it is, so a name may be passed in either
    // form.
    return summary.startsWith(VerjaardagPrefix) ? summary.mid(VerjaardagPrefix.size()) : summary;
}

// The index of the line that holds the name differs per list. It is the line the model replaces on
// an edit and follows an appointment by.
int descriptionField(AppointmentBook::List list)
{
    if (list == AppointmentBook::Verjaardagen)
        return VerjaardagRecord::Naam;
    return list == AppointmentBook::Herhaald ? int(HerhRecord::Beschrijving)
                                             : int(AfspraakRecord::Beschrijving);
}

// Wraps round midnight, so callers can pass the hour before or after without checking: hour -1
// with minute 45 gives (-1 + 24) % 24 = 23, thus "23:45", and hour 24 gives "00:00". Hours below
// -24 are not covered.
QString time(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg((hour + 24) % 24, 2, 10, QChar(u'0')).arg(minute, 2, 10,
                                                                                   QChar(u'0'));
}

} // namespace

// Both desktops start in the zone that `now()` is expressed in; `zoneChanged` can move one away
// later.
Desk::Desk(const QString &name)
    : name(name)
    , zone("Europe/Amsterdam")
{}

QList<QStringList> Desk::records(AppointmentBook::List list)
{
    // Read from the file and not from the book's memory, so the checks see what a sync or a hand
    // edit left on disk. Lines after the last complete record are not counted.
    const QString path = book.path(list);
    const QStringList lines = LineFile::load(path);
    const RecordLayout layout = book.layout(list);
    QList<QStringList> found;
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i)
        found.append(recordLines(lines, layout, i));
    return found;
}

SyncWorld::SyncWorld(CalendarServer &server, const QString &serverUrl,
                     const QString &calendarHref, MemoryCalendar *memory)
    : m_server(server)
    , m_memory(memory)
    , m_calendarHref(calendarHref)
    , m_phone(server, DavCalendar{calendarHref, QStringLiteral("Werk"), true, {}, {}})
{
    // The server's quirks go first in the log, since a failing sequence can only be understood
    // with the behaviour it ran against.
    if (memory) {
        const MemoryCalendar::Quirks &q = memory->quirks();
        note(QStringLiteral("the server%1%2%3%4")
                 .arg(q.rewritesOnPut ? QStringLiteral(" rewrites what is put;") : QString(),
                      q.noEtagOnPut ? QStringLiteral(" answers a write without its ETag;")
                                    : QString(),
                      q.tokensByContent ? QStringLiteral(" makes its tokens from its contents;")
                                        : QString(),
                      q.noSyncCollection ? QStringLiteral(" has no sync-collection;") : QString()));
    }
    // Both desktops get the same account and the same calendar but a folder each, so all they
    // learn of each other comes through the server. The settings are saved in the folder before
    // the book opens it.
    for (int i = 0; i < 2; ++i) {
        m_desks[i] = std::make_unique<Desk>(i == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        Desk &d = *m_desks[i];
        d.settings.enabled = true;
        d.settings.server = serverUrl;
        d.settings.user = QStringLiteral("anna");
        d.settings.calendar = calendarHref;
        d.settings.calendarName = QStringLiteral("Werk");
        Settings::setSyncSettings(d.folder(), d.settings);
        d.book.openFolder(d.folder(), DesignPosition);
    }
}

// A fixed moment, so that a sequence gives the same dates on whatever day it runs. Days passed to
// the other methods count from here: day 3 is 13-01-2027. It stays the same moment when a desktop
// changes zone.
QDateTime SyncWorld::now() const
{
    return QDateTime(QDate(2027, 1, 10), QTime(12, 0), QTimeZone("Europe/Amsterdam"));
}

// One counter serves all sides and prefixes, so no name is given out twice: M1, then H2, then P3.
// The checks for loss and for doubles follow appointments by name and rest on this.
QString SyncWorld::fresh(const QString &prefix)
{
    return prefix + QString::number(++m_names);
}

// From here on `quietRound` expects the name on both desktops, unless it is also killed or belongs
// to a series.
void SyncWorld::made(const QString &text)
{
    m_made.insert(plainName(text));
}

// A killed name may be missing; it need not be. If a sync brings the appointment back that is no
// error here, so callers can mark a name as soon as some side dropped it.
void SyncWorld::killed(const QString &text)
{
    const QString name = plainName(text);
    // The occurrences of a series share a summary, so the end of one says nothing about the
    // others. Series are left out of the check by name and are covered by the comparison of whole
    // contents.
    if (!m_series.contains(name))
        m_killed.insert(name);
}

// ---- the desktops, through the book ----

void SyncWorld::bookAdd(int desk, int list, int day, int hour)
{
    Desk &d = *m_desks[desk];
    d.book.reloadOutsideChanges();
    const QDate date = now().date().addDays(day);
    QStringList record;
    const AppointmentBook::List which = Lists[list % 3];
    if (which == AppointmentBook::Afspraken) {
        // With day 3 and hour 9 this is 13-01-2027, alarm 08:45, time 09:00. For hour 0 the
        // alarm's text wraps to 23:45.
        record = afspraakLines(date.toString(QStringLiteral("dd-MM-yyyy")), time(hour - 1, 45),
                               time(hour, 0), fresh(QStringLiteral("M")));
    } else if (which == AppointmentBook::Herhaald) {
        record = {time(hour, 0), time(hour - 1, 45), QString::number(day % 10),
                  fresh(QStringLiteral("H"))};
    } else {
        // A birthday has a day and a month without a year, so `hour` plays no part.
        record = {date.toString(QStringLiteral("dd-MM")), fresh(QStringLiteral("V"))};
    }
    made(record.value(descriptionField(which)));
    note(QStringLiteral("%1 adds %2").arg(d.name, record.join(u'|')));
    d.book.apply(which, RecordChange::add(record));
}

void SyncWorld::bookEdit(int desk, int pick, bool retime)
{
    Desk &d = *m_desks[desk];
    d.book.reloadOutsideChanges();
    // The three lists are laid end to end, so one `pick` can reach each kind of record. The
    // remainder below keeps a `pick` of zero or more in range, which is why an empty set returns
    // first.
    QList<std::pair<AppointmentBook::List, QStringList>> all;
    for (AppointmentBook::List list : Lists) {
        for (const QStringList &record : d.records(list))
            all.append({list, record});
    }
    if (all.isEmpty())
        return;
    const auto &[list, was] = all.at(pick % all.size());
    QStringList record = was;
    const int field = descriptionField(list);
    // An edit gives a new name each time, so it counts as the old name killed and the new one
    // made. A sync that loses the edit then shows up as a missing name.
    record[field] = fresh(QStringLiteral("E"));
    // Only a dated appointment is moved. 14:00 becomes 15:00 with the alarm at 14:45; a time that
    // can't be read counts as hour 10 and becomes 11:00 with 10:45; 23:00 wraps to 00:00 with
    // 23:45.
    if (retime && list == AppointmentBook::Afspraken) {
        const QString tijd = was.value(AfspraakRecord::Tijd);
        const auto at = TimeLine(tijd).time();
        const int hour = at ? at->hour() : 10;
        record[AfspraakRecord::Tijd] = time(hour + 1, 0);
        record[AfspraakRecord::AlarmTijd] = time(hour, 45);
        // A moved appointment has an alarm still to come, so a flag saying it was given must not
        // stay.
        record[AfspraakRecord::Vlag] = NotYetGemeld;
    }
    killed(was.value(field));
    made(record.value(field));
    note(QStringLiteral("%1 edits %2 to %3").arg(d.name, was.join(u'|'), record.join(u'|')));
    // The record to replace is named by its lines as they were read, so `was` has to stay
    // untouched while `record` is the copy that is edited.
    d.book.apply(list, RecordChange::replace({was, 0}, record));
}

void SyncWorld::bookRemove(int desk, int pick)
{
    Desk &d = *m_desks[desk];
    d.book.reloadOutsideChanges();
    QList<std::pair<AppointmentBook::List, QStringList>> all;
    for (AppointmentBook::List list : Lists) {
        for (const QStringList &record : d.records(list))
            all.append({list, record});
    }
    if (all.isEmpty())
        return;
    const auto &[list, was] = all.at(pick % all.size());
    // The name comes from the list's own description line, so it is the same name that `made`
    // stored when the record was added.
    killed(was.value(descriptionField(list)));
    note(QStringLiteral("%1 deletes %2").arg(d.name, was.join(u'|')));
    d.book.apply(list, RecordChange::remove({was, 0}));
}

// Giving an alarm changes the flag and leaves the description alone, so neither `made` nor
// `killed` is called: the appointment must survive the next syncs under its name.
void SyncWorld::bookGive(int desk, int pick)
{
    Desk &d = *m_desks[desk];
    d.book.reloadOutsideChanges();
    const QList<QStringList> all = d.records(AppointmentBook::Afspraken);
    if (all.isEmpty())
        return;
    const QStringList was = all.at(pick % all.size());
    note(QStringLiteral("%1 gives the alarm of %2").arg(d.name, was.join(u'|')));
    d.book.apply(AppointmentBook::Afspraken, RecordChange::setFlag({was, 0}, Gemeld), false);
}

// ---- a desktop's data file, as a text editor changes it ----

void SyncWorld::byHand(int desk, Hand what, int pick)
{
    Desk &d = *m_desks[desk];
    const QString path = d.book.path(AppointmentBook::Afspraken);
    // The file is read, changed and saved without the book, so the sync has to find out by itself
    // what happened. The book is only told to reload afterwards.
    const QStringList lines = LineFile::load(path);
    const RecordLayout layout = Layouts::Afspraken;
    QList<QStringList> records;
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i)
        records.append(recordLines(lines, layout, i));
    // Zero for an empty list is the one index where `Hand::Add` can insert; the other cases that
    // use the index on a record return first when there is none.
    const int at = records.isEmpty() ? 0 : pick % records.size();
    switch (what) {
    case Hand::Drop:
        if (records.isEmpty())
            return;
        killed(records.at(at).value(AfspraakRecord::Beschrijving));
        note(QStringLiteral("%1 drops by hand %2").arg(d.name, records.at(at).join(u'|')));
        records.removeAt(at);
        break;
    case Hand::Add: {
        // The date lies 1 to 40 days ahead: a `pick` of 0 gives 11-01-2027 and 39 gives
        // 19-02-2027. The record goes in before the picked one, so the place in the file varies
        // too.
        const QStringList record =
            afspraakLines(now().date().addDays(1 + pick % 40).toString(QStringLiteral("dd-MM-yyyy")),
                          QStringLiteral("10:45"), QStringLiteral("11:00"), fresh(QStringLiteral("T")));
        made(record.value(AfspraakRecord::Beschrijving));
        note(QStringLiteral("%1 adds by hand %2").arg(d.name, record.join(u'|')));
        records.insert(at, record);
        break;
    }
    case Hand::Change: {
        if (records.isEmpty())
            return;
        // A reference into `records`, so the edits reach the file through the common save below.
        // The old text is joined for the log before the lines change.
        QStringList &record = records[at];
        killed(record.value(AfspraakRecord::Beschrijving));
        const QString was = record.join(u'|');
        record[AfspraakRecord::Beschrijving] = fresh(QStringLiteral("T"));
        record[AfspraakRecord::Tijd] = QStringLiteral("16:00");
        record[AfspraakRecord::AlarmTijd] = QStringLiteral("15:30");
        made(record.value(AfspraakRecord::Beschrijving));
        note(QStringLiteral("%1 rewrites by hand %2 to %3").arg(d.name, was, record.join(u'|')));
        break;
    }
    case Hand::Swap:
        if (records.size() < 2)
            return;
        note(QStringLiteral("%1 reorders by hand").arg(d.name));
        // The last record swaps with the first: with three records and `at` 2 the other index is
        // (2 + 1) % 3 = 0. With two or more records the indices differ. No name is made or killed,
        // as order alone must not matter to the sync.
        records.swapItemsAt(at, (at + 1) % records.size());
        break;
    case Hand::PutBackOlder: {
        if (d.copies.isEmpty())
            return;
        // The copies are those `sync` took after its runs, so this is a file this desktop really
        // had, header included.
        const QStringList copy = d.copies.at(pick % d.copies.size());
        QSet<QString> kept;
        for (int i = 0; i < layout.completeRecordCount(copy.size()); ++i)
            kept.insert(recordLines(copy, layout, i).value(AfspraakRecord::Beschrijving));
        // An older version put back beside the event as it is now is a new appointment of the
        // same name: both stay, not one event held twice.
        m_revived += kept;
        // Records added or renamed since the copy vanish with it, which to the sync looks like a
        // delete on this desktop. Names also in the copy are not killed and must still be there
        // afterwards.
        for (const QStringList &record : std::as_const(records)) {
            if (!kept.contains(record.value(AfspraakRecord::Beschrijving)))
                killed(record.value(AfspraakRecord::Beschrijving));
        }
        note(QStringLiteral("%1 puts back an older copy of Planwacht.dat").arg(d.name));
        // The copy is written whole, so this case returns before the common save, which would put
        // the current records back over it.
        LineFile::save(path, copy);
        d.book.reloadOutsideChanges();
        return;
    }
    }
    // The header lines are kept as they were and the records follow in their new order. An
    // incomplete record at the end of the file is not written back.
    QStringList written = lines.mid(0, layout.header);
    for (const QStringList &record : std::as_const(records))
        written += record;
    LineFile::save(path, written);
    d.book.reloadOutsideChanges();
}

// ---- the phone and the server ----

void SyncWorld::phoneAdd(int day, int hour, bool series)
{
    // The phone works in UTC while a desktop's file holds wall-clock times. Hour 9 on a January
    // day is 10:00 for a desktop in Amsterdam and 09:00 for one in London.
    const QDateTime start(now().date().addDays(day), QTime(hour, 0), QTimeZone::utc());
    const QString summary = fresh(series ? QStringLiteral("S") : QStringLiteral("P"));
    const QString uid = QStringLiteral("phone-") + summary;
    if (series) {
        // Both summaries are registered as series names, since the changed occurrence has one of
        // its own. `made` is not called for them.
        m_series.insert(summary);
        m_series.insert(summary + QStringLiteral(" verzet"));
        note(QStringLiteral("phone adds the series %1").arg(summary));
        // Four weekly occurrences, at 0, 7, 14 and 21 days: the second is taken out and the third
        // is changed, so three are left, one of them under the " verzet" name.
        m_phone.add(uid, summary, start, QStringLiteral("FREQ=WEEKLY;COUNT=4"), start.addDays(7),
                    start.addDays(14));
        return;
    }
    made(summary);
    note(QStringLiteral("phone adds %1 at %2").arg(summary, start.toString(Qt::ISODate)));
    m_phone.add(uid, summary, start);
}

void SyncWorld::phoneRename(int pick)
{
    const QMap<QString, QByteArray> objects = m_phone.objects();
    if (objects.isEmpty())
        return;
    // The map is sorted by href, so the same contents and the same `pick` give the same object
    // when a sequence is repeated.
    const QString href = objects.keys().at(pick % objects.size());
    const QString summary = fresh(QStringLiteral("P"));
    const QString was = m_phone.rename(href, summary);
    if (was.isEmpty())
        return;
    // The new name of a series must join the series names, or the check would later count its
    // occurrences as one appointment held several times.
    if (m_series.contains(plainName(was)))
        m_series.insert(summary);
    killed(was);
    made(summary);
    note(QStringLiteral("phone renames %1 to %2").arg(was, summary));
}

void SyncWorld::phoneMove(int pick, int day, int hour)
{
    QStringList movable;
    const QMap<QString, QByteArray> objects = m_phone.objects();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        // A birthday or a series moved would become another kind of appointment.
        if (!ModelPhone::isSeries(*it) && !it->contains("VALUE=DATE"))
            movable.append(it.key());
    }
    if (movable.isEmpty())
        return;
    const QString href = movable.at(pick % movable.size());
    // Starts at half past, where `phoneAdd` uses the whole hour, so a move always gives another
    // time than the phone's own new events have. The name stays, so nothing is killed or made.
    const QDateTime start(now().date().addDays(day), QTime(hour, 30), QTimeZone::utc());
    note(QStringLiteral("phone moves %1 to %2")
             .arg(ModelPhone::summaryOf(objects.value(href)), start.toString(Qt::ISODate)));
    m_phone.move(href, start);
}

void SyncWorld::phoneRemove(int pick)
{
    const QMap<QString, QByteArray> objects = m_phone.objects();
    if (objects.isEmpty())
        return;
    const QString href = objects.keys().at(pick % objects.size());
    const QString summary = ModelPhone::summaryOf(objects.value(href));
    // Names are killed only when the delete succeeded; after a refusal the appointment must still
    // survive. They are read from the text fetched before the delete, and there can be several in
    // one object.
    if (m_phone.remove(href)) {
        for (const QString &name : namesIn(objects.value(href)))
            killed(name);
        note(QStringLiteral("phone deletes %1").arg(summary));
    }
}

void SyncWorld::phoneDismiss(int pick)
{
    const QMap<QString, QByteArray> objects = m_phone.objects();
    if (objects.isEmpty())
        return;
    const QString href = objects.keys().at(pick % objects.size());
    note(QStringLiteral("phone dismisses the alarm of %1")
             .arg(ModelPhone::summaryOf(objects.value(href))));
    m_phone.dismiss(href);
}

// Maps the object to records as the sync's own code does and keeps the last line of each record's
// key, the name. `quietRound` takes names from its keys in the same way, so the two can be
// compared.
QSet<QString> SyncWorld::namesIn(const QByteArray &data) const
{
    QSet<QString> names;
    for (const Ical::MappedRecord &record : Ical::mapObject(data, now(), desk(0).zone).records)
        names.insert(Ical::fieldsKey(record.list, record.lines).section(u'\n', -1));
    return names;
}

// The objects are deleted one at a time and the calendar itself stays, unlike in
// `calendarMadeAgain`. An object whose delete fails keeps its names alive.
void SyncWorld::calendarEmptied()
{
    note(QStringLiteral("the calendar is emptied"));
    const QMap<QString, QByteArray> objects = m_phone.objects();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (!m_phone.remove(it.key()))
            continue;
        for (const QString &name : namesIn(*it))
            killed(name);
    }
}

void SyncWorld::calendarMadeAgain()
{
    if (!m_memory)
        return;
    note(QStringLiteral("the calendar is removed and made again"));
    // The names have to be gathered before `drop`, while the objects can still be read. The
    // desktops may put their appointments in the new calendar again; killed names allow either
    // outcome.
    for (const MemoryCalendar::Object &object : m_memory->objects()) {
        for (const QString &name : namesIn(object.data))
            killed(name);
    }
    m_memory->drop();
    m_memory->makeAgain();
}

// A later backup replaces the earlier one. Until the first is kept, `serverRestored` does nothing.
void SyncWorld::keepBackup()
{
    if (m_memory)
        m_backup = m_memory->backup();
}

void SyncWorld::serverRestored()
{
    if (!m_memory || !m_backup)
        return;
    note(QStringLiteral("the server is restored from a backup"));
    // What the server has now but the backup lacks is gone after the restore, so only those names
    // are killed. This must be worked out before `restore` replaces the objects.
    QSet<QString> back;
    for (const MemoryCalendar::Object &object : m_backup->objects)
        back += namesIn(object.data);
    for (const MemoryCalendar::Object &object : m_memory->objects()) {
        for (const QString &name : namesIn(object.data)) {
            if (!back.contains(name))
                killed(name);
        }
    }
    m_memory->restore(*m_backup);
}

// Switches between the two zones. The files are left alone: the new zone takes effect at the next
// sync and in the comparison with the server.
void SyncWorld::zoneChanged(int desk)
{
    Desk &d = *m_desks[desk];
    d.zone = d.zone.id() == "Europe/Amsterdam" ? QTimeZone("Europe/London")
                                                : QTimeZone("Europe/Amsterdam");
    note(QStringLiteral("%1 moves to %2").arg(d.name, QString::fromLatin1(d.zone.id())));
    // A copy of the file from before holds the old zone's wall-clock times: put back now, its
    // records name other moments, new appointments to the sync. Not what this model checks.
    d.copies.clear();
}

// ---- syncing ----

SyncResult SyncWorld::sync(int desk, int at, FaultyServer::Fault fault,
                           SyncEngine::MassDelete choice)
{
    Desk &d = *m_desks[desk];
    // The wrapper passes this run's requests to the shared server and brings in the fault at
    // request `at`. The callback lets the phone rename an object in the middle of a write, and it
    // keeps the same account of names as `phoneRename`, so a sync that overwrites the phone's
    // change is found as a lost name.
    FaultyServer server(m_server, at, fault, [this](const QString &href) {
        const QString summary = fresh(QStringLiteral("P"));
        const QString was = m_phone.rename(href, summary);
        if (was.isEmpty())
            return;
        if (m_series.contains(plainName(was)))
            m_series.insert(summary);
        killed(was);
        made(summary);
        note(QStringLiteral("phone renames %1 to %2 during the write").arg(was, summary));
    });
    SyncEngine::Options options{now(), d.zone, false};
    // The same answer goes for mass deletes on this desktop and on the server.
    options.here = choice;
    options.there = choice;
    SyncResult result;
    try {
        // A killed run leaves by an exception, with the files as far as they were written. It is
        // turned into a failed result so the sequence goes on and the next sync must recover from
        // that state.
        result = SyncEngine(d.folder(), d.settings, server).run(options);
    } catch (const RunKilled &) {
        result.kind = SyncResult::Kind::Failed;
        result.message = QStringLiteral("killed");
    }
    // Both versions kept, or a version deleted on one side brought back beside the other.
    m_conflicts += result.conflicts;
    m_conflicts += result.restored;
    note(QStringLiteral("%1 syncs%2: %3%4")
             .arg(d.name,
                  server.struck() ? QStringLiteral(" (%1 at request %2)")
                                        .arg(QString::fromLatin1(FaultyServer::name(fault)))
                                        .arg(at)
                                  : QString(),
                  Sync::statusLine(result),
                  result.held.count > 0 ? QStringLiteral("; %1 held").arg(result.held.count)
                                        : QString()));
    // MODEL_VERBOSE=1: each sync's whole summary, for reading a failing sequence.
    if (qEnvironmentVariableIsSet("MODEL_VERBOSE"))
        note(u"    " + Sync::summaryText(result).replace(u'\n', QStringLiteral("\n    ")));
    // A copy is taken after failed and killed runs too. At most four are kept, the oldest going
    // first, as material for `Hand::PutBackOlder`.
    d.copies.append(LineFile::load(d.book.path(AppointmentBook::Afspraken)));
    if (d.copies.size() > 4)
        d.copies.removeFirst();
    // The engine works on the files in the folder, so the book has to reload before its next
    // change.
    d.book.reloadOutsideChanges();
    return result;
}

QString SyncWorld::quietRound(SyncEngine::MassDelete choice)
{
    // One round is not enough: A syncs before B has sent its changes, so A gets them only in the
    // second round.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            SyncResult result = sync(i);
            // A run that held deletes back is repeated at once with the caller's choice, so that
            // the question is answered before the other desktop syncs.
            if (result.held.side != SyncResult::Held::Side::None)
                result = sync(i, 0, FaultyServer::Fault::None, choice);
            if (result.kind != SyncResult::Kind::Done)
                return QStringLiteral("a quiet sync of %1 did not end well: %2")
                    .arg(desk(i).name, Sync::statusLine(result));
        }
    }
    // The last round held nothing and changed nothing.
    for (int i = 0; i < 2; ++i) {
        // A third sync of each must find nothing to do. If it still changes something, the sides
        // keep handing changes to each other. Held deletes are not answered here; they count as
        // unsettled.
        const SyncResult result = sync(i);
        if (result.held.side != SyncResult::Held::Side::None || result.nieuw() +
                                                                        result.gewijzigd() +
                                                                        result.verwijderd() >
                                                                    0)
            return QStringLiteral("%1 is not settled after two quiet rounds: %2")
                .arg(desk(i).name, Sync::summaryText(result));
    }
    // From here the faults are collected, not returned at the first, since a lost name and
    // differing contents often explain each other.
    QStringList wrong;
    for (int i = 0; i < 2; ++i) {
        Desk &d = desk(i);
        const QMap<QString, int> here = appointments(d);
        // The server is read in this desktop's own zone, as its file holds wall-clock times and
        // the two desktops may be in different zones.
        const QMap<QString, int> there = serverAppointments(d.zone);
        if (here != there)
            wrong << QStringLiteral("%1 and the server differ").arg(d.name);
        // Counts per name, whatever the list or time: one appointment held at 09:00 and again at
        // 10:00 has two keys but one name, and counts as 2.
        QMap<QString, int> names;
        for (auto it = here.cbegin(); it != here.cend(); ++it)
            names[it.key().section(u'\n', -1)] += it.value();
        // The contents may agree and still both lack something, for instance when a sync deleted
        // it everywhere. Only the account of made and killed names shows that.
        for (const QString &name : std::as_const(m_made)) {
            if (!m_killed.contains(name) && !m_series.contains(name) && !names.contains(name))
                wrong << QStringLiteral("%1 lost %2, which no side that had it deleted")
                             .arg(d.name, name);
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (it.value() < 2 || m_series.contains(it.key()) || m_revived.contains(it.key()))
                continue;
            // A double is accepted when a sync's report of conflicts or restored appointments
            // mentions the name.
            const bool keptBoth = std::any_of(m_conflicts.cbegin(), m_conflicts.cend(),
                                              [&](const QString &c) { return c.contains(it.key()); });
            if (!keptBoth)
                wrong << QStringLiteral("%1 holds %2 %3 times, and no sync named it as kept in "
                                        "both versions or brought back")
                             .arg(d.name, it.key())
                             .arg(it.value());
        }
    }
    const QString ahead = tokenAhead();
    if (!ahead.isEmpty())
        wrong << ahead;
    return wrong.join(u'\n');
}

// A token tells the server from where to list changes. If it is newer than what the files hold,
// the changes in between are not reported again and the desktop stays wrong. So each difference
// between files and calendar must be among the changes since the token.
QString SyncWorld::tokenAhead()
{
    if (!m_memory)
        return {};
    QStringList wrong;
    for (int i = 0; i < 2; ++i) {
        Desk &d = desk(i);
        const UidTable table = UidFile::read(UidFile::pathIn(d.folder()));
        const QJsonObject memory = table.calendarState(d.settings.account());
        // Without sync-collection the stored ctag takes the token's place. With neither there is
        // nothing to be ahead.
        QString token = memory.value(QStringLiteral("sync-token")).toString();
        if (token.isEmpty() && m_memory->quirks().noSyncCollection)
            token = memory.value(QStringLiteral("ctag")).toString();
        if (token.isEmpty())
            continue;
        const auto changes = m_memory->changesSince(token);
        if (!changes)
            continue; // unknown to the server: the next run lists the calendar whole
        // Several entries may belong to one href, so an href can have several ETags; one that
        // matches the server's is enough.
        QMultiHash<QString, QString> etags;
        for (const UidEntry &entry : table.entries()) {
            if (entry.syncState.contains(QStringLiteral("base")) ||
                entry.syncState.contains(QStringLiteral("object")))
                etags.insert(entry.syncState.value(QStringLiteral("href")).toString(),
                             entry.syncState.value(QStringLiteral("etag")).toString());
        }
        const auto &objects = m_memory->objects();
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            // If the server's ETag is not among the entries' and the href is not in the changes
            // since the token, the next run would not hear of it. An object the desktop doesn't
            // know at all is caught the same way, as its list of ETags is empty.
            if (!changes->changed.contains(it.key()) && !etags.values(it.key()).contains(it->etag))
                wrong << QStringLiteral("%1 keeps a token after a change of %2 (%3) its files "
                                        "do not hold")
                             .arg(d.name, it.key(), ModelPhone::summaryOf(it->data));
        }
        // The other direction: an href the entries still have, gone from the server, must be
        // reported as removed since the token.
        for (const QString &href : etags.uniqueKeys()) {
            if (!objects.contains(href) && !changes->removed.contains(href))
                wrong << QStringLiteral("%1 keeps a token after %2 went, which its files still "
                                        "hold")
                             .arg(d.name, href);
        }
    }
    return wrong.join(u'\n');
}

// Counts each key, so an appointment held twice differs from one held once. The key is the list's
// number, a newline and the fields, with the name on the last line.
QMap<QString, int> SyncWorld::appointments(Desk &d)
{
    QMap<QString, int> all;
    for (int list = 0; list < 3; ++list) {
        for (const QStringList &record : d.records(Lists[list]))
            ++all[QString::number(list) + u'\n' + Ical::fieldsKey(UidList(list), record)];
    }
    return all;
}

QMap<QString, int> SyncWorld::serverAppointments(const QTimeZone &zone)
{
    QMap<QString, int> all;
    for (const QByteArray &data : m_phone.objects()) {
        // The key must be built exactly as in `appointments`, since `quietRound` compares the two
        // maps directly.
        for (const Ical::MappedRecord &record : Ical::mapObject(data, now(), zone).records)
            ++all[QString::number(int(record.list)) + u'\n' +
                  Ical::fieldsKey(record.list, record.lines)];
    }
    return all;
}

QStringList SyncWorld::contents()
{
    QStringList sides;
    for (int i = 0; i < 2; ++i) {
        QStringList keys;
        const QMap<QString, int> here = appointments(desk(i));
        // The maps are sorted by key, so equal contents give equal texts whatever the order in the
        // files. Newlines within a key become "|", and " x2" marks one held twice.
        for (auto it = here.cbegin(); it != here.cend(); ++it)
            keys << QString(it.key()).replace(u'\n', u'|') + u" x" + QString::number(it.value());
        sides << desk(i).name + u": " + keys.join(QStringLiteral("; "));
    }
    QStringList keys;
    // There is one text for the server, in desktop A's zone; with the desktops in different zones,
    // B's times can differ from it without being wrong.
    const QMap<QString, int> there = serverAppointments(desk(0).zone);
    for (auto it = there.cbegin(); it != there.cend(); ++it)
        keys << QString(it.key()).replace(u'\n', u'|') + u" x" + QString::number(it.value());
    sides << u"server: " + keys.join(QStringLiteral("; "));
    return sides;
}

QString SyncWorld::state()
{
    return contents().join(u'\n') + u"\n-- what happened --\n" + m_log.join(u'\n');
}

} // namespace ModelTest
