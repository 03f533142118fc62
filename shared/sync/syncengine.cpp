// One two-way sync of the data folder with one calendar on a CalDAV server, in plain sequential
// steps: what changed there (synclisting), each event decided and the server's changes made here
// (syncplan), this side's changes made there (syncsender), and the token kept once the files hold
// what it covers. Run to its end in one thread (a worker, or the command line's).
#include "syncengine.h"

#include "errors.h"
#include "synccollection.h"
#include "synclisting.h"
#include "synclock.h"
#include "syncplan.h"
#include "syncrun.h"
#include "syncsender.h"
#include "syncquiet.h"
#include "synczone.h"

#include <QCryptographicHash>

#include <QFileInfo>

namespace Core::Sync {

namespace {

// What the run needs of the server: the objects it listed with an ETag other than the one last
// seen, those whose change here must be merged with the server's copy, and the series whose
// window rolled on since they were last taken in.
QSet<QString> wantedObjects(SyncRun &run)
{
    QSet<QString> wanted;
    for (auto it = run.listing.changed.cbegin(); it != run.listing.changed.cend(); ++it) {
        // An ETag not given (an object this side wrote, not listed) is never the one known.
        if (it.value().isEmpty() || run.snapshot.knownEtag(it.key()) != it.value())
            wanted.insert(it.key());
    }
    const QString today = run.today.toString(Qt::ISODate);
    for (auto it = run.snapshot.byHref().cbegin(); it != run.snapshot.byHref().cend(); ++it) {
        if (run.listing.gone.contains(it.key()))
            continue;
        if (run.snapshot.changedHere(it.key()))
            wanted.insert(it.key());
        for (int i : it->locals) {
            if (run.snapshot.locals().at(i).state.held)
                wanted.insert(it.key());
        }
        for (int f : it->free) {
            const SyncState &state = run.snapshot.removed().at(f).state;
            if (state.isSeries() && state.day != today)
                run.rolling.insert(it.key());
        }
    }
    return wanted;
}

// A preview counts what a first sync would send: every record the server has no event of.
void countNew(SyncRun &run)
{
    for (const Local &local : run.snapshot.locals()) {
        if (!local.taken && decide(sidesOf(local)) == Decision::AddThere)
            ++run.result.addedThere;
    }
}

// The token is kept only once the files hold every change it covers. A run that cannot keep it
// leaves the last one (behind the files, never ahead of them); a first run that cannot keeps the
// calendar known without one, so that the next lists it whole and does not start anew.
void keepMemory(SyncRun &run)
{
    const bool listAll = run.listAllNextTime || !run.tokenSafe;
    if (listAll && !run.first && !run.listAllNextTime) {
        // The next run lists from the token kept before: what this run wrote, and what it took
        // in from the server, must be named by that listing, else it is fetched (an object made
        // and removed since is left out of a report).
        run.keptToken = run.knownToken.isEmpty() ? run.knownCtag : run.knownToken;
        if (!run.keptToken.isEmpty()) {
            const QJsonObject mark{{QStringLiteral("made-after"), run.keptToken}};
            for (auto it = run.fetched.cbegin(); it != run.fetched.cend(); ++it)
                run.ops.append({EntryOp::Merge, it.key(), {}, mark, {}, UidList::Afspraken});
            run.applyOps();
        }
        return;
    }
    CalendarMemory memory;
    memory.known = true;
    memory.zone = ZoneRules::of(run.options.zone, run.today).toText();
    if (!listAll) {
        memory.syncToken = run.listing.newToken;
        memory.ctag = run.listing.newCtag;
    }
    // What is written next comes after this (the ctag, for a server without tokens).
    run.keptToken = memory.syncToken.isEmpty() ? memory.ctag : memory.syncToken;
    const QString account = run.settings.account();
    run.updateEntries(AppointmentBook::Afspraken, [&](UidTable &table, const QStringList &) {
        keepCalendarMemory(table, account, memory);
    });
}

// This computer's zone, or the rules of it, changed since the records were written: the records
// and the common ground of each move to name the same moments, before anything is compared, so
// that the change is no edit on either side. Each moved entry is marked until all are, so that a
// run broken off in the middle moves none twice.
void followZone(SyncRun &run, const CalendarMemory &memory)
{
    const ZoneRules now = ZoneRules::of(run.options.zone, run.today);
    const QString nowText = now.toText();
    const auto was = ZoneRules::fromText(memory.zone);
    const QString account = run.settings.account();
    const auto keep = [&](const std::function<void(UidTable &)> &more) {
        run.updateEntries(AppointmentBook::Afspraken, [&](UidTable &table, const QStringList &) {
            if (more)
                more(table);
            QJsonObject state = table.calendarState(account);
            state.insert(QStringLiteral("zone"), nowText);
            table.setCalendarState(account, state);
        });
    };
    if (!was || was->sameAs(now)) {
        if (memory.zone != nowText)
            keep({}); // first kept, or the same rules over later years
        return;
    }
    const QString mark = QString::fromLatin1(
        QCryptographicHash::hash(nowText.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    run.refresh();
    const QList<Local> &locals = run.snapshot.locals();
    for (const Local &local : locals) {
        if (local.state.base.isEmpty() || local.state.zone == mark)
            continue;
        SyncState state = local.state;
        state.base = rezoned(local.list, local.state.base, *was, now, run.today);
        state.zone = mark;
        const QStringList here =
            rezonedHere(local.list, local.lines, local.state.base, state.base);
        run.changes[int(local.list)].append(
            RecordChange::edit(local.ref, here)
                .withEntry({EntryUpdate::Set, local.identity, state.toJson()}));
    }
    run.applyPlan();
    // The deleted ones' common ground, the marks gone and the new zone kept: one write.
    keep([&](UidTable &table) {
        for (int i : table.indexes()) {
            SyncState state = SyncState::of(table.at(i).syncState);
            if (table.at(i).removed && !state.base.isEmpty() && state.object.isEmpty() &&
                state.zone != mark)
                state.base = rezoned(table.at(i).list, state.base, *was, now, run.today);
            else if (state.zone.isEmpty())
                continue;
            state.zone.clear();
            table.setSyncState(i, state.toJson());
        }
    });
}

// Forgets what the sync knew: every entry's state and every calendar's memory.
void forgetAll(const QString &dataFolder, AppointmentBook &book)
{
    book.updateEntries(AppointmentBook::Afspraken, [&](UidTable &table, const QStringList &) {
        for (int i : table.indexes()) {
            if (table.at(i).removed)
                table.eraseAt(i);
            else if (table.at(i).hasSyncState())
                table.setSyncState(i, {});
        }
        forgetCalendarMemories(dataFolder, table);
    });
    Settings::setSyncQuiet(dataFolder, {});
}

void go(SyncRun &run)
{
    const CalendarMemory memory =
        calendarMemory(run.folder, run.book.uids(), run.settings.account());
    run.first = !memory.known;
    run.knownToken = run.first ? QString() : memory.syncToken;
    run.knownCtag = run.first ? QString() : memory.ctag;
    run.result.firstSync = run.first;
    run.ignoreState = run.first && run.options.preview;
    if (run.options.preview) {
        run.result.kind = SyncResult::Kind::Preview;
    } else {
        // What another calendar's sync left in the entries belongs to that calendar.
        if (run.first)
            forgetAll(run.folder, run.book);
        run.dropStaleEntries();
        if (!run.first)
            followZone(run, memory);
    }
    run.refresh();
    if (!listServer(run))
        return;
    if (!fetchObjects(run, wantedObjects(run)))
        return;
    planIncoming(run);
    if (run.options.preview) {
        countNew(run);
        return;
    }
    run.applyPlan();
    // The token is kept only now that the files hold what it covers; what is sent next comes
    // after it (and is listed by the next run from it).
    keepMemory(run);
    sendChanges(run);
    // A new event the server holds under another name: the next run lists everything.
    if (run.listAllNextTime)
        keepMemory(run);
}

// Nothing to do: the files are as the last run that left nothing to do left them, the day and
// the zone are the same, and the server lists nothing since its token. Then not one file is read.
bool quietRun(SyncRun &run)
{
    const auto quiet = QuietRun::fromText(Settings::syncQuiet(run.folder));
    if (!quiet || quiet->account != run.settings.account() ||
        quiet->day != run.today.toString(Qt::ISODate) ||
        quiet->zone != ZoneRules::of(run.options.zone, run.today).toText() ||
        quiet->files != dataFileStamps(run.folder))
        return false;
    run.knownToken = quiet->token;
    run.knownCtag = quiet->ctag;
    if (!listServer(run))
        return true; // the failure a whole run would meet
    if (run.listing.changed.isEmpty() && run.listing.gone.isEmpty() && run.listing.members < 0) {
        run.result.filesLeft = quiet->files;
        return true;
    }
    // Something changed there: the whole run, from its listing on.
    run.listing = {};
    run.tokenSafe = true;
    return false;
}

// A run that left nothing to do keeps what the next needs to know it has none; any other forgets
// it, so that no later run takes it for quiet.
void keepQuiet(SyncRun &run)
{
    const SyncResult &r = run.result;
    const bool clean = r.kind == SyncResult::Kind::Done && run.tokenSafe && !run.listAllNextTime &&
                       r.skipped.isEmpty() && r.held.side == SyncResult::Held::Side::None &&
                       !run.wroteThere && !r.othersWrote &&
                       (!run.listing.newToken.isEmpty() || !run.listing.newCtag.isEmpty());
    QuietRun quiet;
    if (clean) {
        quiet.account = run.settings.account();
        quiet.token = run.listing.newToken;
        quiet.ctag = run.listing.newToken.isEmpty() ? run.listing.newCtag : QString();
        quiet.day = run.today.toString(Qt::ISODate);
        quiet.zone = ZoneRules::of(run.options.zone, run.today).toText();
        quiet.files = r.filesLeft;
    }
    Settings::setSyncQuiet(run.folder, clean ? quiet.toText() : QString());
}

void loadBook(SyncRun &run)
{
    AppointmentBook &book = run.book;
    book.setFolder(run.folder);
    if (!run.options.preview) {
        book.createIfMissing(AppointmentBook::Afspraken, positionLines(DesignPosition));
        book.createIfMissing(AppointmentBook::Herhaald, {});
        book.createIfMissing(AppointmentBook::Verjaardagen, {});
    }
    for (int list = 0; list < 3; ++list) {
        if (QFileInfo::exists(book.path(AppointmentBook::List(list))))
            book.load(AppointmentBook::List(list));
    }
}

} // namespace

SyncEngine::SyncEngine(QString dataFolder, Settings::SyncSettings settings, CalendarServer &client)
    : m_folder(std::move(dataFolder))
    , m_settings(std::move(settings))
    , m_client(client)
{}

SyncResult SyncEngine::run(const Options &options)
{
    SyncRun run(m_folder, m_settings, m_client, options);
    const auto finish = [&run] {
        run.result.at = run.options.now;
        run.result.requests = run.server.requestCount();
        return run.result;
    };
    if (!m_settings.configured()) {
        run.result.kind = SyncResult::Kind::NotConfigured;
        run.result.message = QStringLiteral("er is geen agenda gekozen om mee te synchroniseren");
        return finish();
    }
    std::unique_ptr<FileLock> lock;
    try {
        lock = SyncLock::tryTake(m_folder);
    } catch (const PlatformError &error) {
        run.fail(QStringLiteral("de map %1 is niet te beschrijven (%2)")
                     .arg(QFileInfo(m_folder).absoluteFilePath(), error.text()));
        return finish();
    }
    if (!lock) {
        run.result.kind = SyncResult::Kind::Busy;
        run.result.message = SyncLock::busyMessage();
        return finish();
    }
    try {
        if (!options.preview && quietRun(run))
            return finish();
        loadBook(run);
        go(run);
        if (!options.preview) {
            run.noteFilesLeft();
            keepQuiet(run);
        }
    } catch (const PlatformError &error) {
        run.fail(QStringLiteral("de gegevens van Planwacht kunnen niet worden gelezen of "
                                "geschreven (%1)")
                     .arg(error.text()));
    }
    return finish();
}

bool SyncEngine::isFirstSync(const QString &dataFolder, const Settings::SyncSettings &settings)
{
    UidTable table;
    try {
        table = UidFile::read(UidFile::pathIn(dataFolder));
    } catch (const PlatformError &) {
        return true;
    }
    return !calendarMemory(dataFolder, table, settings.account()).known;
}

bool SyncEngine::forget(const QString &dataFolder)
{
    const auto lock = SyncLock::tryTake(dataFolder);
    if (!lock)
        return false;
    AppointmentBook book;
    book.setFolder(dataFolder);
    if (QFileInfo::exists(book.path(AppointmentBook::Afspraken)))
        book.load(AppointmentBook::Afspraken);
    forgetAll(dataFolder, book);
    return true;
}

} // namespace Core::Sync
