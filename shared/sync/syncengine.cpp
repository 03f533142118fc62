// One two-way sync of the data folder with one calendar on a CalDAV server, in plain sequential
// steps: what changed there, what changed here, each side's changes made on the other, and what
// both changed kept twice. Run to its end in one thread (a worker, or the command line's).
#include "syncengine.h"

#include "appointmentbook.h"
#include "datetimeline.h"
#include "davaddress.h"
#include "errors.h"
#include "icalexport.h"
#include "records.h"
#include "startup.h"
#include "syncevents.h"
#include "synclock.h"
#include "syncstate.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

namespace Core::Sync {

using Ical::MappedObject;
using Ical::MappedRecord;

namespace {

// How often one object is fetched again and merged when the server keeps changing it under the
// sync's writes.
constexpr int MaxMerges = 3;

AppointmentBook::List bookList(UidList list)
{
    switch (list) {
    case UidList::Afspraken:
        return AppointmentBook::Afspraken;
    case UidList::Herhaald:
        return AppointmentBook::Herhaald;
    case UidList::Verjaardagen:
        break;
    }
    return AppointmentBook::Verjaardagen;
}

constexpr UidList Lists[] = {UidList::Afspraken, UidList::Herhaald, UidList::Verjaardagen};

bool given(UidList list, const QStringList &record)
{
    return list == UidList::Afspraken &&
           record.value(AfspraakRecord::Vlag, NotYetGemeld) != NotYetGemeld;
}

QStringList withFlag(const QStringList &record, bool flag)
{
    QStringList lines = record;
    if (lines.size() == Layouts::Afspraken.stride)
        lines[AfspraakRecord::Vlag] = flag ? Gemeld : NotYetGemeld;
    return lines;
}

// How the summary names a record.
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

// The day of a RECURRENCE-ID text (its first eight characters).
QDate ridDay(const QString &recurrenceId)
{
    return QDate::fromString(recurrenceId.left(8), QStringLiteral("yyyyMMdd"));
}

CalendarIdentity freshIdentity()
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@planwacht"),
            {}};
}

// The name of a new object on the server: its UID in letters, digits and "-._" only.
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

// A change of the UID file's entries that names no record: made under the locks by key.
struct EntryOp
{
    enum Kind {
        SetRecord,    // the record entries with `identity` (and this href or none) get `state`
        SetEtag,      // every entry of `href` gets `etag`
        EraseRemoved, // the removed entries of `href` with `identity` go
        SetFree,      // the entry that keeps the object of `href` gets `state` (made if none)
        DropFree,     // that entry goes
    };
    Kind kind;
    QString href;
    CalendarIdentity identity;
    QJsonObject state;
    QString etag;
    UidList list = UidList::Afspraken;
};

void applyOp(UidTable &table, const EntryOp &op)
{
    bool found = false;
    for (int i : table.indexes()) {
        const UidEntry &entry = table.at(i);
        const SyncState state = SyncState::of(entry.syncState);
        switch (op.kind) {
        case EntryOp::SetRecord:
            if (!entry.removed && entry.list == op.list && entry.calendar == op.identity &&
                (state.href.isEmpty() || state.href == op.href))
                table.setSyncState(i, op.state);
            break;
        case EntryOp::SetEtag:
            if (state.href == op.href && state.etag != op.etag) {
                QJsonObject json = entry.syncState;
                json.insert(QStringLiteral("etag"), op.etag);
                table.setSyncState(i, json);
            }
            break;
        case EntryOp::EraseRemoved:
            if (entry.removed && state.object.isEmpty() && state.href == op.href &&
                entry.calendar == op.identity)
                table.eraseAt(i);
            break;
        case EntryOp::SetFree:
            if (entry.removed && !state.object.isEmpty() && state.href == op.href) {
                if (!found) {
                    table.setCalendar(i, op.identity);
                    table.setSyncState(i, op.state);
                    found = true;
                } else {
                    table.eraseAt(i);
                }
            }
            break;
        case EntryOp::DropFree:
            if (entry.removed && !state.object.isEmpty() && state.href == op.href)
                table.eraseAt(i);
            break;
        }
    }
    if (op.kind == EntryOp::SetFree && !found)
        table.addFree(op.list, op.identity, op.state);
}

} // namespace

// ---- one run ----

class SyncEngine::Run
{
public:
    Run(const QString &folder, const Settings::SyncSettings &settings, CalendarServer &client,
        const Options &options)
        : m_folder(folder)
        , m_settings(settings)
        , m_client(client)
        , m_options(options)
        , m_today(options.now.toTimeZone(options.zone).date())
    {
        m_calendar.href = settings.calendar;
        m_calendar.displayName = settings.calendarName;
        m_result.calendar = m_calendar.name();
    }

    SyncResult go();

private:
    // One record here, as the snapshot found it.
    struct Local
    {
        UidList list;
        QStringList lines;
        RecordRef ref;
        CalendarIdentity identity; // its entry's, or the one its fields give it
        SyncState state;
        bool hasEntry = false;
        bool taken = false; // linked to an event of the server in this sync
    };
    // A removed entry: a record deleted here that the server still has, or an object kept.
    struct Removed
    {
        UidList list;
        CalendarIdentity identity;
        SyncState state;
    };
    struct OfHref
    {
        QList<int> locals;
        QList<int> removed; // deleted here
        QList<int> free;    // objects kept
    };
    // An object the server gave in this sync.
    struct Fetched
    {
        QString etag;
        QByteArray data;
        MappedObject mapped;
    };

    bool fail(const Outcome &outcome);
    bool fail(const QString &message);
    void loadBook();
    void snapshot();
    QString knownEtag(const QString &href) const;
    bool locallyChanged(const Local &local) const;
    bool hrefChangedHere(const QString &href) const;
    bool listServer();
    bool fetch(const QSet<QString> &hrefs);
    void planAll();
    void plan(const QString &href, const Fetched *server, bool deleted);
    void planNew(const QString &href, const Fetched &server, const MappedRecord &record);
    void planDeletedThere(const Local &local);
    void planFree(const QString &href, const Fetched &server, bool firstSeen);
    QStringList incoming(const MappedRecord &record, const Local *local) const;
    QJsonObject recordState(const QString &href, const QString &etag,
                            const QStringList &base) const;
    void addRecord(const QString &href, const QString &etag, const MappedRecord &record,
                   const QStringList &lines);
    void reidentify(const Local &local, const CalendarIdentity &identity);
    bool applyPlan();
    bool applyOps();
    void keepMemory();
    bool sendAll();
    bool sendHref(const QString &href);
    bool sendNew();
    bool mergeAgain(const QString &href, const EventFetch &fresh);
    bool stopsTheSync(Status status);

    const QString m_folder;
    const Settings::SyncSettings m_settings;
    CalendarServer &m_client;
    const Options m_options;
    const QDate m_today;
    DavCalendar m_calendar;
    SyncResult m_result;
    AppointmentBook m_book;
    std::unique_ptr<FileLock> m_lock;

    bool m_first = false;
    bool m_ignoreState = false; // a preview of a first sync: what the entries knew is forgotten
    UidTable m_table;
    QList<Local> m_locals;
    QList<Removed> m_removed;
    QHash<QString, OfHref> m_byHref;

    // The server's listing: what changed (href -> ETag) and what went, and what to keep.
    QHash<QString, QString> m_changed;
    QSet<QString> m_gone;
    QString m_newToken;
    QString m_newCtag;
    bool m_tokenSafe = true; // every change the token covers is in the files
    bool m_listAllNextTime = false;
    QHash<QString, Fetched> m_fetched;
    QSet<QString> m_rolling; // series whose window moved: taken in again from what is kept

    // The plan: changes of the records per list, and of entries that name none.
    QList<RecordChange> m_changes[3];
    QList<EntryOp> m_ops;
    // Why a write stopped the sync: the failure's kind, which the window needs (a wrong
    // password is asked for again).
    Status m_stoppedBy = Status::Ok;
};

bool SyncEngine::Run::fail(const Outcome &outcome)
{
    m_result.kind = SyncResult::Kind::Failed;
    m_result.failure = outcome.status;
    m_result.message = outcome.message;
    return false;
}

bool SyncEngine::Run::fail(const QString &message)
{
    m_result.kind = SyncResult::Kind::Failed;
    m_result.failure = Status::Ok;
    m_result.message = message;
    return false;
}

bool SyncEngine::Run::stopsTheSync(Status status)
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
    case Status::Unauthorised:
    case Status::Quota:
    case Status::Certificate:
    case Status::Timeout:
    case Status::TooLarge:
    case Status::Network:
    case Status::RefusedAddress:
        break;
    }
    m_stoppedBy = status;
    return true;
}

SyncResult SyncEngine::Run::go()
{
    const auto finish = [this] {
        m_result.at = m_options.now;
        m_result.requests = m_client.requestCount();
        return m_result;
    };
    if (!m_settings.configured()) {
        m_result.kind = SyncResult::Kind::NotConfigured;
        m_result.message = QStringLiteral("er is geen agenda gekozen om mee te synchroniseren");
        return finish();
    }
    try {
        m_lock = SyncLock::tryTake(m_folder);
    } catch (const PlatformError &error) {
        fail(QStringLiteral("de map %1 is niet te beschrijven (%2)")
                 .arg(QFileInfo(m_folder).absoluteFilePath(), error.text()));
        return finish();
    }
    if (!m_lock) {
        m_result.kind = SyncResult::Kind::Busy;
        m_result.message = SyncLock::busyMessage();
        return finish();
    }
    m_first = Settings::syncMemory(m_folder).account != m_settings.account();
    m_result.firstSync = m_first;
    m_ignoreState = m_first && m_options.preview;
    if (m_options.preview)
        m_result.kind = SyncResult::Kind::Preview;
    try {
        // What another calendar's sync left in the entries belongs to that calendar.
        if (m_first && !m_options.preview)
            SyncEngine::forgetHeld(m_folder);
        loadBook();
        snapshot();
        if (!listServer())
            return finish();
        QSet<QString> wanted;
        for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it) {
            if (knownEtag(it.key()) != it.value())
                wanted.insert(it.key());
        }
        for (auto it = m_byHref.cbegin(); it != m_byHref.cend(); ++it) {
            if (m_gone.contains(it.key()))
                continue;
            if (hrefChangedHere(it.key()))
                wanted.insert(it.key());
            for (int f : it->free) {
                const SyncState &state = m_removed.at(f).state;
                if (state.isSeries() && state.day != m_today.toString(Qt::ISODate))
                    m_rolling.insert(it.key());
            }
        }
        if (!fetch(wanted))
            return finish();
        planAll();
        if (m_options.preview) {
            for (const Local &local : std::as_const(m_locals)) {
                if (!local.taken && !local.state.onServer() && !local.identity.isEmpty() &&
                    !staysLocal(local.list, local.lines, local.state))
                    ++m_result.addedThere;
            }
            return finish();
        }
        if (!applyPlan())
            return finish();
        keepMemory();
        sendAll();
        if (m_listAllNextTime)
            Settings::setSyncMemory(m_folder, {m_settings.account(), {}, {}});
    } catch (const PlatformError &error) {
        fail(QStringLiteral("de gegevens van Planwacht kunnen niet worden gelezen of geschreven "
                            "(%1)")
                 .arg(error.text()));
    }
    return finish();
}

void SyncEngine::Run::loadBook()
{
    m_book.setFolder(m_folder);
    if (!m_options.preview) {
        m_book.createIfMissing(AppointmentBook::Afspraken, positionLines(DesignPosition));
        m_book.createIfMissing(AppointmentBook::Herhaald, {});
        m_book.createIfMissing(AppointmentBook::Verjaardagen, {});
    }
    for (UidList list : Lists) {
        if (QFileInfo::exists(m_book.path(bookList(list))))
            m_book.load(bookList(list));
    }
}

void SyncEngine::Run::snapshot()
{
    m_table = m_book.uids();
    m_locals.clear();
    m_removed.clear();
    m_byHref.clear();
    for (UidList list : Lists) {
        const QStringList &lines = m_book.lines(bookList(list));
        const RecordLayout layout = layoutOf(list);
        const int count = layout.completeRecordCount(lines.size());
        const QList<CalendarIdentity> identities = calendarIdentities(list, lines, m_table);
        QList<int> all(count);
        std::iota(all.begin(), all.end(), 0);
        const QList<RecordRef> refs = recordRefs(lines, layout, all);
        QHash<QString, int> places;
        for (int i = 0; i < count; ++i) {
            const QString key = UidTable::recordKey(list, lines, i);
            const int entry = m_table.indexOf(key, places[key]++);
            Local local{list, recordLines(lines, layout, i), refs.at(i), identities.at(i), {},
                        entry >= 0, false};
            if (entry >= 0 && !m_ignoreState)
                local.state = SyncState::of(m_table.at(entry).syncState);
            if (local.state.onServer())
                m_byHref[local.state.href].locals.append(int(m_locals.size()));
            m_locals.append(local);
        }
    }
    if (m_ignoreState)
        return;
    for (int i : m_table.indexes()) {
        const UidEntry &entry = m_table.at(i);
        if (!entry.removed)
            continue;
        const SyncState state = SyncState::of(entry.syncState);
        if (!state.onServer())
            continue;
        OfHref &of = m_byHref[state.href];
        (state.object.isEmpty() ? of.removed : of.free).append(int(m_removed.size()));
        m_removed.append({entry.list, entry.calendar, state});
    }
}

QString SyncEngine::Run::knownEtag(const QString &href) const
{
    const auto it = m_byHref.constFind(href);
    if (it == m_byHref.cend())
        return {};
    for (int i : it->locals) {
        if (!m_locals.at(i).state.etag.isEmpty())
            return m_locals.at(i).state.etag;
    }
    for (const QList<int> &removed : {it->removed, it->free}) {
        for (int i : removed) {
            if (!m_removed.at(i).state.etag.isEmpty())
                return m_removed.at(i).state.etag;
        }
    }
    return {};
}

bool SyncEngine::Run::locallyChanged(const Local &local) const
{
    if (local.state.base.isEmpty())
        return true; // sent, but not known to have arrived
    const QStringList view = serverView(local.list, local.lines, local.state);
    return Ical::fieldsKey(local.list, view) != Ical::fieldsKey(local.list, local.state.base) ||
           (given(local.list, view) && !given(local.list, local.state.base));
}

bool SyncEngine::Run::hrefChangedHere(const QString &href) const
{
    const OfHref &of = m_byHref.value(href);
    if (!of.removed.isEmpty())
        return true;
    // A record sent without an answer is sent again as new (see sendNew), not changed.
    return std::any_of(of.locals.cbegin(), of.locals.cend(), [this](int i) {
        return !m_locals.at(i).state.base.isEmpty() && locallyChanged(m_locals.at(i));
    });
}

// ---- what the server has ----

bool SyncEngine::Run::listServer()
{
    const Settings::SyncMemory memory = Settings::syncMemory(m_folder);
    auto listAll = [this](const QList<DavMember> &members) {
        QSet<QString> listed;
        for (const DavMember &member : members) {
            m_changed.insert(member.href, member.etag);
            listed.insert(member.href);
        }
        for (auto it = m_byHref.cbegin(); it != m_byHref.cend(); ++it) {
            if (!listed.contains(it.key()))
                m_gone.insert(it.key());
        }
    };
    auto bySyncCollection = [&](const QString &token) {
        const SyncReport report = m_client.syncCollection(m_calendar, token);
        if (report.status == Status::TokenInvalid && !token.isEmpty())
            return false;
        if (!report.ok())
            return fail(report);
        m_result.skipped += report.skipped;
        m_tokenSafe = m_tokenSafe && report.skipped.isEmpty();
        m_newToken = report.syncToken;
        if (token.isEmpty()) {
            listAll(report.changed);
        } else {
            for (const DavMember &member : report.changed)
                m_changed.insert(member.href, member.etag);
            for (const QString &href : report.removed)
                m_gone.insert(href);
            // An object this side made after the token is listed while it exists; a server
            // may leave out one made and removed since, so one not listed in a report read
            // whole is gone.
            for (auto it = m_byHref.cbegin(); it != m_byHref.cend(); ++it) {
                const bool madeSince =
                    std::any_of(it->locals.cbegin(), it->locals.cend(),
                                [&](int i) { return m_locals.at(i).state.madeAfter == token; });
                if (madeSince && report.skipped.isEmpty() && !m_changed.contains(it.key()))
                    m_gone.insert(it.key());
            }
        }
        return true;
    };
    auto byEtags = [&] {
        const MemberList members = m_client.etags(m_calendar);
        if (!members.ok())
            return fail(members);
        m_result.skipped += members.skipped;
        m_tokenSafe = m_tokenSafe && members.skipped.isEmpty();
        listAll(members.members);
        return true;
    };

    if (!m_first && !memory.syncToken.isEmpty()) {
        if (bySyncCollection(memory.syncToken))
            return true;
        if (m_result.kind == SyncResult::Kind::Failed)
            return false;
        // The server no longer knows the token: everything is compared again, from nothing.
        return bySyncCollection({});
    }
    const CollectionState state = m_client.state(m_calendar);
    if (!state.ok())
        return fail(state);
    m_newCtag = state.ctag;
    if (!state.syncToken.isEmpty())
        return bySyncCollection({});
    if (!m_first && !memory.ctag.isEmpty() && memory.ctag == state.ctag)
        return true; // nothing changed there
    return byEtags();
}

bool SyncEngine::Run::fetch(const QSet<QString> &hrefs)
{
    if (hrefs.isEmpty())
        return true;
    QStringList list(hrefs.cbegin(), hrefs.cend());
    list.sort();
    const EventList events = m_client.multiget(m_calendar, list);
    if (!events.ok())
        return fail(events);
    QSet<QString> answered;
    for (const DavEvent &event : events.events) {
        answered.insert(event.href);
        QString etag = event.etag;
        if (etag.isEmpty())
            etag = m_changed.value(event.href);
        m_fetched.insert(event.href,
                         {etag, event.data,
                          Ical::mapObject(event.data, m_options.now, m_options.zone)});
    }
    for (const QString &href : events.missing) {
        answered.insert(href);
        m_gone.insert(href);
    }
    // An object the server did not give is left as it is here; the token that names its
    // change is not kept, so the next sync asks for it again.
    for (const QString &href : std::as_const(list)) {
        if (!answered.contains(href))
            m_tokenSafe = false;
    }
    m_result.skipped += events.skipped;
    return true;
}

// ---- the server's changes here ----

QJsonObject SyncEngine::Run::recordState(const QString &href, const QString &etag,
                                         const QStringList &base) const
{
    SyncState state;
    state.href = href;
    state.etag = etag;
    state.base = base;
    return state.toJson();
}

// The record an event of the server becomes here: as mapped, its flag set when its alarm was
// given there, is past (a new record), or was given here for the same moment.
QStringList SyncEngine::Run::incoming(const MappedRecord &record, const Local *local) const
{
    if (record.list != UidList::Afspraken)
        return record.lines;
    bool flag = given(record.list, record.lines) || record.passed;
    if (local && local->list == UidList::Afspraken && given(local->list, local->lines)) {
        using namespace AfspraakRecord;
        const QString was = Ical::fieldsKey(UidList::Afspraken, local->lines);
        const QString is = Ical::fieldsKey(UidList::Afspraken, record.lines);
        // The date and alarm time, by value: the first two fields of the key.
        flag = flag || was.section(u'\n', 0, 1) == is.section(u'\n', 0, 1);
    }
    return withFlag(record.lines, flag);
}

void SyncEngine::Run::addRecord(const QString &href, const QString &etag,
                                const MappedRecord &record, const QStringList &lines)
{
    m_changes[int(record.list)].append(RecordChange::add(lines).withEntry(
        {EntryUpdate::Set, record.identity, recordState(href, etag, lines)}));
}

void SyncEngine::Run::reidentify(const Local &local, const CalendarIdentity &identity)
{
    m_changes[int(local.list)].append(RecordChange::edit(local.ref, local.lines)
                                          .withEntry({EntryUpdate::Set, identity, {}}));
}

// A record whose event is gone there: it goes here too, unless it was changed here, when the
// change wins and the record goes back as an event of its own.
void SyncEngine::Run::planDeletedThere(const Local &local)
{
    if (!local.state.base.isEmpty() && !locallyChanged(local)) {
        m_changes[int(local.list)].append(
            RecordChange::remove(local.ref).withEntry({EntryUpdate::Forget, {}, {}}));
        ++m_result.removedHere;
        return;
    }
    m_result.restored.append(nameOf(local.list, local.lines));
    // An occurrence of a series that is gone becomes an appointment of its own.
    reidentify(local, local.identity.recurrenceId.isEmpty()
                          ? CalendarIdentity{local.identity.uid, {}}
                          : freshIdentity());
}

void SyncEngine::Run::planNew(const QString &href, const Fetched &server,
                              const MappedRecord &record)
{
    const QString key = calendarKey(record.identity);
    const QString match = Ical::matchKey(record.list, record.lines);
    const QString fields = Ical::fieldsKey(record.list, record.lines);
    Local *byKey = nullptr;
    Local *byMatch = nullptr;
    for (Local &local : m_locals) {
        if (local.taken || local.state.onServer() || local.list != record.list ||
            local.identity.isEmpty() || staysLocal(local.list, local.lines, local.state))
            continue;
        if (calendarKey(local.identity) == key) {
            byKey = &local;
            break;
        }
        if (!byMatch && Ical::matchKey(local.list, local.lines) == match)
            byMatch = &local;
    }
    Local *same = byKey ? byKey : byMatch;
    if (same && byKey && Ical::fieldsKey(same->list, same->lines) != fields) {
        // The same event, changed on both sides before either knew the other (a file
        // exchanged earlier): both versions stay.
        same->taken = true;
        m_result.conflicts.append(nameOf(same->list, same->lines));
        reidentify(*same, freshIdentity());
        addRecord(href, server.etag, record, incoming(record, nullptr));
        ++m_result.addedHere;
        return;
    }
    if (same) {
        // One appointment, here and there: linked, the record as it stands here the common
        // ground (an alarm time that differs is this side's, sent with the next step).
        same->taken = true;
        QStringList base = withFlag(record.lines, given(same->list, same->lines));
        if (byMatch && !byKey && Ical::fieldsKey(same->list, same->lines) != fields)
            base = record.lines;
        m_changes[int(same->list)].append(
            RecordChange::edit(same->ref, same->lines)
                .withEntry({EntryUpdate::Set, record.identity, recordState(href, server.etag, base)}));
        ++m_result.linked;
        return;
    }
    addRecord(href, server.etag, record, incoming(record, nullptr));
    ++m_result.addedHere;
}

void SyncEngine::Run::planFree(const QString &href, const Fetched &server, bool firstSeen)
{
    const MappedObject &mapped = server.mapped;
    const CalendarIdentity identity{mapped.uid.isEmpty() ? QStringLiteral("href:") + href
                                                         : mapped.uid,
                                    {}};
    if (mapped.series) {
        SyncState state;
        state.href = href;
        state.etag = server.etag;
        state.object = QStringLiteral("series");
        state.data = QString::fromUtf8(server.data);
        state.day = m_today.toString(Qt::ISODate);
        m_ops.append({EntryOp::SetFree, href, identity, state.toJson(), {}, UidList::Afspraken});
        return;
    }
    if (!mapped.records.isEmpty()) {
        m_ops.append({EntryOp::DropFree, href, {}, {}, {}, UidList::Afspraken});
        return;
    }
    SyncState state;
    state.href = href;
    state.etag = server.etag;
    state.object = QStringLiteral("kept");
    state.reason = mapped.leftAlone;
    m_ops.append({EntryOp::SetFree, href, identity, state.toJson(), {}, UidList::Afspraken});
    if (firstSeen) {
        ++m_result.leftAlone[mapped.leftAlone];
        if (m_result.leftAloneNames.size() < 10 && !mapped.name.isEmpty())
            m_result.leftAloneNames.append(mapped.name);
    }
}

void SyncEngine::Run::plan(const QString &href, const Fetched *server, bool deleted)
{
    const OfHref of = m_byHref.value(href);
    if (deleted || !server) {
        for (int i : of.locals)
            planDeletedThere(m_locals.at(i));
        for (int i : of.removed)
            m_ops.append({EntryOp::EraseRemoved, href, m_removed.at(i).identity, {}, {},
                          m_removed.at(i).list});
        if (!of.free.isEmpty())
            m_ops.append({EntryOp::DropFree, href, {}, {}, {}, UidList::Afspraken});
        return;
    }
    QHash<QString, const MappedRecord *> there;
    for (const MappedRecord &record : server->mapped.records)
        there.insert(calendarKey(record.identity), &record);
    QSet<QString> seen;
    const QString &etag = server->etag;

    for (int i : of.locals) {
        Local &local = m_locals[i];
        local.taken = true;
        const QString key = calendarKey(local.identity);
        const MappedRecord *record = there.value(key);
        if (!record) {
            const bool pastOccurrence = !local.identity.recurrenceId.isEmpty() &&
                                        ridDay(local.identity.recurrenceId) < m_today;
            const QString datumLine = local.lines.value(AfspraakRecord::Datum);
            const auto datum = DateLine(datumLine).date();
            const bool longPast = local.list == UidList::Afspraken && datum &&
                                  *datum < m_today.addYears(-1);
            if (pastOccurrence || longPast) {
                // Out of the window the server's object is read in: left as it is.
                SyncState state = local.state;
                state.etag = etag;
                m_ops.append({EntryOp::SetRecord, href, local.identity, state.toJson(), {},
                              local.list});
                continue;
            }
            planDeletedThere(local);
            continue;
        }
        seen.insert(key);
        const QStringList view = serverView(local.list, local.lines, local.state);
        // Sent but not known to have arrived: what the server holds is this side's own.
        const QStringList base = local.state.base.isEmpty()
                                     ? withFlag(record->lines, given(local.list, view))
                                     : local.state.base;
        const QString baseFields = Ical::fieldsKey(local.list, base);
        const bool localChanged = Ical::fieldsKey(local.list, view) != baseFields;
        const bool serverChanged =
            record->list != local.list || Ical::fieldsKey(record->list, record->lines) != baseFields;
        if (!serverChanged) {
            QStringList newBase = base;
            const bool ackThere = given(record->list, record->lines) && !given(local.list, base);
            if (ackThere) {
                newBase = withFlag(base, true);
                ++m_result.acknowledged;
            }
            const QJsonObject state = [&] {
                SyncState s = local.state;
                s.etag = etag;
                s.base = newBase;
                return s.toJson();
            }();
            if (ackThere && !given(local.list, local.lines) && !localChanged) {
                // Given elsewhere: this desktop does not ring for it again.
                m_changes[int(local.list)].append(
                    RecordChange::setFlag(local.ref, Gemeld)
                        .withEntry({EntryUpdate::Set, local.identity, state}));
            } else {
                m_ops.append({EntryOp::SetRecord, href, local.identity, state, {}, local.list});
            }
            continue;
        }
        const bool sameChange = record->list == local.list &&
                                Ical::fieldsKey(local.list, view) ==
                                    Ical::fieldsKey(record->list, record->lines);
        if (!localChanged || sameChange) {
            const QStringList lines = incoming(*record, &local);
            if (record->list != local.list) {
                m_changes[int(local.list)].append(
                    RecordChange::remove(local.ref).withEntry({EntryUpdate::Forget, {}, {}}));
                addRecord(href, etag, *record, lines);
            } else {
                m_changes[int(local.list)].append(
                    RecordChange::replace(local.ref, lines)
                        .withEntry({EntryUpdate::Set, record->identity,
                                    recordState(href, etag, lines)}));
            }
            if (!sameChange)
                ++m_result.changedHere;
            continue;
        }
        // Changed on both sides: both versions stay, this one as an event of its own.
        m_result.conflicts.append(nameOf(local.list, view));
        reidentify(local, freshIdentity());
        addRecord(href, etag, *record, incoming(*record, nullptr));
    }

    for (int i : of.removed) {
        const Removed &removed = m_removed.at(i);
        const QString key = calendarKey(removed.identity);
        const MappedRecord *record = there.value(key);
        seen.insert(key);
        if (!record) {
            // Gone there too, unless a past occurrence the window no longer shows: its
            // exception still goes to the server.
            if (removed.identity.recurrenceId.isEmpty() ||
                ridDay(removed.identity.recurrenceId) >= m_today)
                m_ops.append(
                    {EntryOp::EraseRemoved, href, removed.identity, {}, {}, removed.list});
            continue;
        }
        if (Ical::fieldsKey(record->list, record->lines) ==
            Ical::fieldsKey(removed.list, removed.state.base)) {
            m_ops.append({EntryOp::SetEtag, href, {}, {}, etag, removed.list});
            continue;
        }
        // Deleted here, changed there: the change wins and the record comes back.
        m_result.restored.append(nameOf(record->list, record->lines));
        m_ops.append({EntryOp::EraseRemoved, href, removed.identity, {}, {}, removed.list});
        addRecord(href, etag, *record, incoming(*record, nullptr));
    }

    for (const MappedRecord &record : server->mapped.records) {
        if (!seen.contains(calendarKey(record.identity)))
            planNew(href, *server, record);
    }
    planFree(href, *server, of.free.isEmpty() && of.locals.isEmpty() && of.removed.isEmpty());
}

void SyncEngine::Run::planAll()
{
    QStringList hrefs;
    for (auto it = m_fetched.cbegin(); it != m_fetched.cend(); ++it)
        hrefs.append(it.key());
    for (const QString &href : std::as_const(m_gone)) {
        if (m_byHref.contains(href))
            hrefs.append(href);
    }
    for (const QString &href : std::as_const(m_rolling)) {
        if (m_fetched.contains(href) || m_gone.contains(href))
            continue;
        // The series as kept, taken in again for the window of today.
        for (int f : m_byHref.value(href).free) {
            const SyncState &state = m_removed.at(f).state;
            const QByteArray data = state.data.toUtf8();
            m_fetched.insert(href, {state.etag, data,
                                    Ical::mapObject(data, m_options.now, m_options.zone)});
            hrefs.append(href);
            break;
        }
    }
    hrefs.sort();
    hrefs.removeDuplicates();
    for (const QString &href : std::as_const(hrefs)) {
        const auto it = m_fetched.constFind(href);
        plan(href, it == m_fetched.cend() ? nullptr : &*it, m_gone.contains(href));
    }
}

bool SyncEngine::Run::applyOps()
{
    if (m_ops.isEmpty())
        return true;
    const QList<EntryOp> ops = std::exchange(m_ops, {});
    m_book.updateEntries(AppointmentBook::Afspraken, [&ops](UidTable &table, const QStringList &) {
        for (const EntryOp &op : ops)
            applyOp(table, op);
    });
    return true;
}

bool SyncEngine::Run::applyPlan()
{
    for (UidList list : Lists) {
        QList<RecordChange> &changes = m_changes[int(list)];
        if (changes.isEmpty())
            continue;
        const Core::WriteResult written =
            m_book.apply(bookList(list), std::exchange(changes, {}));
        // A record another program changed meanwhile: the server's change comes again at the
        // next sync, which the token must not pass.
        if (written.gone > 0)
            m_tokenSafe = false;
    }
    applyOps();
    return true;
}

void SyncEngine::Run::keepMemory()
{
    if (!m_tokenSafe)
        return;
    Settings::setSyncMemory(m_folder, {m_settings.account(), m_newToken, m_newCtag});
}

// ---- this side's changes there ----

bool SyncEngine::Run::mergeAgain(const QString &href, const EventFetch &fresh)
{
    m_fetched.remove(href);
    m_gone.remove(href);
    if (fresh.status == Status::NotFound) {
        m_gone.insert(href);
        plan(href, nullptr, true);
    } else {
        const Fetched server{fresh.event.etag, fresh.event.data,
                             Ical::mapObject(fresh.event.data, m_options.now, m_options.zone)};
        m_fetched.insert(href, server);
        plan(href, &server, false);
    }
    applyPlan();
    snapshot();
    return true;
}

bool SyncEngine::Run::sendHref(const QString &href)
{
    for (int attempt = 0;; ++attempt) {
        const OfHref of = m_byHref.value(href);
        QList<int> changed;
        for (int i : of.locals) {
            if (locallyChanged(m_locals.at(i)) && !m_locals.at(i).state.base.isEmpty())
                changed.append(i);
        }
        if (changed.isEmpty() && of.removed.isEmpty())
            return true;
        const QString etag = knownEtag(href);
        const QString name = changed.isEmpty()
                                 ? nameOf(m_removed.at(of.removed.first()).list,
                                          m_removed.at(of.removed.first()).state.base)
                                 : nameOf(m_locals.at(changed.first()).list,
                                          m_locals.at(changed.first()).lines);
        bool series = !of.free.isEmpty();
        for (int i : of.locals)
            series = series || !m_locals.at(i).identity.recurrenceId.isEmpty();
        for (int i : of.removed)
            series = series || !m_removed.at(i).identity.recurrenceId.isEmpty();

        if (!series && changed.isEmpty()) {
            // Deleted here: gone there too, under the ETag last seen.
            const Removed removed = m_removed.at(of.removed.first());
            const Outcome outcome = m_client.remove(m_calendar, href, etag);
            if (outcome.ok() || outcome.status == Status::NotFound) {
                for (int i : of.removed)
                    m_ops.append({EntryOp::EraseRemoved, href, m_removed.at(i).identity, {}, {},
                                  m_removed.at(i).list});
                applyOps();
                snapshot();
                if (outcome.ok())
                    ++m_result.removedThere;
                return true;
            }
            if (outcome.status == Status::PreconditionFailed && attempt < MaxMerges) {
                mergeAgain(href, m_client.get(m_calendar, href));
                continue;
            }
            m_result.skipped.append(QStringLiteral("'%1': %2").arg(name, outcome.message));
            return !stopsTheSync(outcome.status);
        }

        // The object as the server has it now, with this side's edits made in it.
        QByteArray copy;
        const auto fetched = m_fetched.constFind(href);
        if (fetched != m_fetched.cend() && fetched->etag == etag && !etag.isEmpty()) {
            copy = fetched->data;
        } else {
            const EventFetch fresh = m_client.get(m_calendar, href);
            if (!fresh.ok() && fresh.status != Status::NotFound) {
                m_result.skipped.append(QStringLiteral("'%1': %2").arg(name, fresh.message));
                return !stopsTheSync(fresh.status);
            }
            if (fresh.status == Status::NotFound || fresh.event.etag != etag) {
                if (attempt >= MaxMerges) {
                    m_result.skipped.append(
                        QStringLiteral("'%1': de server blijft het intussen wijzigen").arg(name));
                    return true;
                }
                mergeAgain(href, fresh);
                continue;
            }
            copy = fresh.event.data;
        }
        QString uid;
        QList<Ical::RecordEdit> edits;
        QList<std::pair<UidList, CalendarIdentity>> sent;
        QList<QStringList> sentViews;
        bool onlyAcks = of.removed.isEmpty();
        for (int i : changed) {
            const Local &local = m_locals.at(i);
            const QStringList view = serverView(local.list, local.lines, local.state);
            uid = local.identity.uid;
            edits.append({local.list, local.state.base, view, local.identity.recurrenceId});
            sent.append({local.list, local.identity});
            sentViews.append(view);
            onlyAcks = onlyAcks && Ical::fieldsKey(local.list, view) ==
                                       Ical::fieldsKey(local.list, local.state.base);
        }
        for (int i : of.removed) {
            const Removed &removed = m_removed.at(i);
            uid = removed.identity.uid;
            edits.append({removed.list, removed.state.base, {}, removed.identity.recurrenceId});
        }
        const Ical::EditResult patched =
            Ical::patchObject(copy, uid, edits, m_options.now, m_options.zone);
        if (!patched.ok()) {
            m_result.skipped.append(QStringLiteral("'%1': %2").arg(name, patched.error));
            return true;
        }
        const WriteResult written = m_client.putUpdate(m_calendar, href, patched.data, etag);
        if (written.status == Status::PreconditionFailed && attempt < MaxMerges) {
            mergeAgain(href, m_client.get(m_calendar, href));
            continue;
        }
        if (written.status == Status::NotFound && attempt < MaxMerges) {
            mergeAgain(href, EventFetch{{Status::NotFound, 404, {}}, {}});
            continue;
        }
        if (!written.ok()) {
            m_result.skipped.append(QStringLiteral("'%1': %2").arg(name, written.message));
            return !stopsTheSync(written.status);
        }
        for (qsizetype k = 0; k < sent.size(); ++k)
            m_ops.append({EntryOp::SetRecord, href, sent.at(k).second,
                          recordState(href, written.etag, sentViews.at(k)), {},
                          sent.at(k).first});
        for (int i : of.removed)
            m_ops.append({EntryOp::EraseRemoved, href, m_removed.at(i).identity, {}, {},
                          m_removed.at(i).list});
        m_ops.append({EntryOp::SetEtag, href, {}, {}, written.etag, UidList::Afspraken});
        if (!of.free.isEmpty()) {
            SyncState state = m_removed.at(of.free.first()).state;
            state.etag = written.etag;
            state.data = QString::fromUtf8(patched.data);
            m_ops.append({EntryOp::SetFree, href, m_removed.at(of.free.first()).identity,
                          state.toJson(), {}, UidList::Afspraken});
        }
        applyOps();
        snapshot();
        if (onlyAcks)
            m_result.acknowledged += int(sent.size());
        else if (changed.isEmpty())
            m_result.removedThere += int(of.removed.size());
        else
            ++m_result.changedThere;
        // An occurrence removed here leaves the series as an exception: counted as removed.
        if (!changed.isEmpty() && !of.removed.isEmpty())
            m_result.removedThere += int(of.removed.size());
        return true;
    }
}

bool SyncEngine::Run::sendNew()
{
    // Each new record gets its UID and the place of its event first, in the files: a sync
    // broken off after the PUT finds the event there and links it, never sending it twice.
    QSet<QString> hrefs;
    for (auto it = m_byHref.cbegin(); it != m_byHref.cend(); ++it)
        hrefs.insert(it.key());
    bool assigned = false;
    for (Local &local : m_locals) {
        if (local.state.onServer() || local.identity.isEmpty() ||
            staysLocal(local.list, local.lines, local.state))
            continue;
        if (Ical::exportRecord(local.list, local.lines, local.identity.uid, m_options.now,
                               m_options.zone)
                .isEmpty())
            continue; // a date or time that is no real one: it stays here
        // An occurrence of a series the server does not have becomes an event of its own.
        const CalendarIdentity identity = local.identity.recurrenceId.isEmpty()
                                              ? local.identity
                                              : freshIdentity();
        QString href = DavAddress::memberHref(m_calendar.href, objectName(identity.uid));
        for (int n = 2; hrefs.contains(href); ++n)
            href = DavAddress::memberHref(m_calendar.href,
                                          objectName(identity.uid + u'-' + QString::number(n)));
        hrefs.insert(href);
        SyncState state = local.state;
        state.href = href;
        m_changes[int(local.list)].append(
            RecordChange::edit(local.ref, local.lines)
                .withEntry({EntryUpdate::Set, identity, state.toJson()}));
        assigned = true;
    }
    if (assigned) {
        applyPlan();
        snapshot();
    }

    // The token the next sync starts from: what is made now comes after it.
    const QString madeAfter = Settings::syncMemory(m_folder).syncToken;
    int unsaved = 0;
    for (const Local &local : std::as_const(m_locals)) {
        if (!local.state.onServer() || !local.state.base.isEmpty() ||
            staysLocal(local.list, local.lines, local.state))
            continue;
        // Seen on the server in this sync: merged with it above.
        if (m_fetched.contains(local.state.href) || m_changed.contains(local.state.href))
            continue;
        const QString &href = local.state.href;
        const QStringList view = serverView(local.list, local.lines, local.state);
        const QByteArray data = Ical::exportRecord(local.list, view, local.identity.uid,
                                                   m_options.now, m_options.zone);
        if (data.isEmpty())
            continue;
        const WriteResult written = m_client.putNew(m_calendar, href, data);
        if (written.status == Status::PreconditionFailed) {
            // Something is there already: a write of an earlier sync that did not hear back.
            const EventFetch there = m_client.get(m_calendar, href);
            if (there.ok()) {
                const Fetched server{there.event.etag, there.event.data,
                                     Ical::mapObject(there.event.data, m_options.now,
                                                     m_options.zone)};
                m_fetched.insert(href, server);
                applyOps();
                plan(href, &server, false);
                applyPlan();
                snapshot();
                sendHref(href);
                continue;
            }
        }
        if (written.status == Status::Conflict) {
            // The server has this UID under another name: the next sync lists everything and
            // finds it.
            m_listAllNextTime = true;
            m_result.skipped.append(
                QStringLiteral("'%1': %2").arg(nameOf(local.list, local.lines), written.message));
            continue;
        }
        if (!written.ok()) {
            m_result.skipped.append(
                QStringLiteral("'%1': %2").arg(nameOf(local.list, local.lines), written.message));
            if (stopsTheSync(written.status))
                return false;
            continue;
        }
        SyncState made;
        made.href = href;
        made.etag = written.etag;
        made.base = view;
        made.madeAfter = madeAfter;
        m_ops.append({EntryOp::SetRecord, href, local.identity, made.toJson(), {}, local.list});
        ++m_result.addedThere;
        if (++unsaved >= WritesPerSave) {
            applyOps();
            unsaved = 0;
        }
    }
    applyOps();
    return true;
}

bool SyncEngine::Run::sendAll()
{
    snapshot();
    QStringList hrefs;
    for (auto it = m_byHref.cbegin(); it != m_byHref.cend(); ++it) {
        if (hrefChangedHere(it.key()))
            hrefs.append(it.key());
    }
    hrefs.sort();
    const auto stopped = [this] {
        if (m_result.kind != SyncResult::Kind::Failed && !m_result.skipped.isEmpty())
            fail(Outcome{m_stoppedBy, 0, m_result.skipped.takeLast()});
        return false;
    };
    for (const QString &href : std::as_const(hrefs)) {
        if (!sendHref(href))
            return stopped();
    }
    if (!sendNew())
        return stopped();
    return true;
}

// ---- the engine ----

SyncEngine::SyncEngine(QString dataFolder, Settings::SyncSettings settings, CalendarServer &client)
    : m_folder(std::move(dataFolder))
    , m_settings(std::move(settings))
    , m_client(client)
{}

SyncResult SyncEngine::run(const Options &options)
{
    Run run(m_folder, m_settings, m_client, options);
    return run.go();
}

bool SyncEngine::isFirstSync(const QString &dataFolder, const Settings::SyncSettings &settings)
{
    return Settings::syncMemory(dataFolder).account != settings.account();
}

bool SyncEngine::forget(const QString &dataFolder)
{
    const auto lock = SyncLock::tryTake(dataFolder);
    if (!lock)
        return false;
    forgetHeld(dataFolder);
    return true;
}

void SyncEngine::forgetHeld(const QString &dataFolder)
{
    AppointmentBook book;
    book.setFolder(dataFolder);
    if (QFileInfo::exists(book.path(AppointmentBook::Afspraken)))
        book.load(AppointmentBook::Afspraken);
    book.updateEntries(AppointmentBook::Afspraken, [](UidTable &table, const QStringList &) {
        for (int i : table.indexes()) {
            if (table.at(i).removed)
                table.eraseAt(i);
            else if (table.at(i).hasSyncState())
                table.setSyncState(i, {});
        }
    });
    Settings::setSyncMemory(dataFolder, {});
}

} // namespace Core::Sync
