// What one run of the sync holds while it works, shared by its rooms (the listing, the plan, the
// sending): the book and its snapshot, what the server listed and gave, the changes planned, and
// the result.
#include "syncrun.h"

#include "datetimeline.h"
#include "syncquiet.h"
#include "records.h"

#include <QUuid>

namespace Core::Sync {

SyncRun::SyncRun(const QString &folder, const Settings::SyncSettings &settings,
                 CalendarServer &server, const SyncEngine::Options &options)
    : folder(folder)
    , settings(settings)
    , server(server)
    , options(options)
    , today(options.now.toTimeZone(options.zone).date())
{
    calendar.href = settings.calendar;
    calendar.displayName = settings.calendarName;
    result.calendar = calendar.name();
}

bool SyncRun::fail(const Outcome &outcome)
{
    result.kind = SyncResult::Kind::Failed;
    result.failure = outcome.status;
    result.message = outcome.message;
    return false;
}

bool SyncRun::fail(const QString &message)
{
    result.kind = SyncResult::Kind::Failed;
    result.failure = Status::Ok;
    result.message = message;
    return false;
}

bool SyncRun::stopsTheSync(Status status)
{
    switch (status) {
    case Status::Ok:
    case Status::Forbidden:
    case Status::Conflict:
    case Status::BadAnswer:
    case Status::PreconditionFailed:
    case Status::NotFound:
    case Status::TokenInvalid:
        return false;
    case Status::Quota: // the server has no room: the writes stop, what came here stays
    case Status::Unauthorised:
    case Status::Certificate:
    case Status::Timeout:
    case Status::TooLarge:
    case Status::Network:
    case Status::RefusedAddress:
        break;
    }
    stoppedBy = status;
    return true;
}

Fetched SyncRun::fetchedOf(const DavEvent &event) const
{
    return {event.etag, event.data, Ical::mapObject(event.data, options.now, options.zone)};
}

namespace {

// A record's lines without its flag: what names it in the UID file.
QStringList identityOf(QStringList record, RecordLayout layout)
{
    if (layout.flag >= 0 && layout.flag < record.size())
        record.removeAt(layout.flag);
    return record;
}

// The entries checked against a file another road than the book may have changed. A record
// that is back as both sides had it at the last sync (an older copy of the file put back) gets
// its entry again, also one deleted here whose event the server still has; an entry whose
// record is gone is a record deleted here.
void settleEntries(UidTable &table, UidList list, const QStringList &lines)
{
    const RecordLayout layout = layoutOf(list);
    QHash<QStringList, int> records;
    for (int i = 0; i < layout.completeRecordCount(lines.size()); ++i)
        ++records[identityOf(recordLines(lines, layout, i), layout)];
    for (int i : table.indexes()) {
        const UidEntry entry = table.at(i);
        if (entry.list != list || (!entry.removed && entry.place < records.value(entry.record)))
            continue;
        const SyncState state = SyncState::of(entry.syncState);
        if (state.base.isEmpty() || !state.object.isEmpty() || state.deleted)
            continue;
        const QStringList back = identityOf(state.base, layout);
        if (back == entry.record || records.value(back) == 0 || table.find(list, back, 0))
            continue;
        if (!entry.removed) {
            table.move(list, entry.record, entry.place, back, 0, {});
            continue;
        }
        table.eraseAt(i);
        table.setSyncState(table.add(list, back, 0, entry.calendar), entry.syncState);
    }
    table.dropStale(list, lines, layout);
}

} // namespace

void SyncRun::refresh()
{
    // A record that left a file by another road than the book (a text editor, an older copy put
    // back) is a record deleted here before anything is planned, not first at the next write.
    UidTable table = book.uids();
    for (int list = 0; list < 3; ++list)
        settleEntries(table, UidList(list), book.lines(AppointmentBook::List(list)));
    snapshot.take(book, table, ignoreState);
}

void SyncRun::dropStaleEntries()
{
    for (int list = 0; list < 3; ++list)
        updateEntries(AppointmentBook::List(list), [list](UidTable &table,
                                                          const QStringList &lines) {
            settleEntries(table, UidList(list), lines);
        });
}

void SyncRun::applyPlan()
{
    for (int list = 0; list < 3; ++list) {
        QList<RecordChange> &planned = changes[list];
        if (planned.isEmpty())
            continue;
        const Core::WriteResult written =
            book.apply(AppointmentBook::List(list), std::exchange(planned, {}));
        result.othersWrote = result.othersWrote || written.merged;
        // A record another program changed meanwhile: the server's change comes again at the
        // next sync, which the token must not pass.
        if (written.gone > 0)
            tokenSafe = false;
    }
    applyOps();
}

void SyncRun::applyOps()
{
    if (ops.isEmpty())
        return;
    const QList<EntryOp> made = std::exchange(ops, {});
    updateEntries(AppointmentBook::Afspraken,
                  [&made](UidTable &table, const QStringList &) { applyEntryOps(table, made); });
}

void SyncRun::updateEntries(AppointmentBook::List list, const RecordFile::EntryChange &change)
{
    if (book.updateEntries(list, change))
        result.othersWrote = true;
}

void SyncRun::noteFilesLeft()
{
    // The stamps first: a write after them shows as a stamp that differs later; one before them
    // as a file that changed since this run's own read or write.
    result.filesLeft = dataFileStamps(folder);
    result.othersWrote =
        result.othersWrote || !book.changedOnDisk().isEmpty() || book.uidsChangedOnDisk();
}

QString nameOf(UidList list, const QStringList &record)
{
    switch (list) {
    case UidList::Afspraken:
        return record.value(AfspraakRecord::Datum) + u' ' +
               record.value(AfspraakRecord::Beschrijving);
    case UidList::Herhaald:
        return record.value(HerhRecord::Beschrijving) + QStringLiteral(" (herhaald)");
    case UidList::Verjaardagen:
        break;
    }
    return QStringLiteral("Verjaardag ") + record.value(VerjaardagRecord::Naam);
}

QStringList withFlag(const QStringList &record, bool flag)
{
    QStringList lines = record;
    if (lines.size() == Layouts::Afspraken.stride)
        lines[AfspraakRecord::Vlag] = flag ? Gemeld : NotYetGemeld;
    return lines;
}

QDate ridDay(const QString &recurrenceId)
{
    return QDate::fromString(recurrenceId.left(8), QStringLiteral("yyyyMMdd"));
}

CalendarIdentity freshIdentity()
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@planwacht"),
            {}};
}

QString objectName(const QString &uid)
{
    QString name;
    for (const QChar c : uid)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'.' ||
                        c == u'_'
                    ? c
                    : QChar(u'-');
    return name.left(120) + QStringLiteral(".ics");
}

bool datedAhead(UidList list, const QStringList &record, QDate today)
{
    if (list != UidList::Afspraken)
        return true;
    const QString datumLine = record.value(AfspraakRecord::Datum);
    const auto datum = DateLine(datumLine).date();
    return !datum || *datum >= today;
}

} // namespace Core::Sync
