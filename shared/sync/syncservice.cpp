// The sync as Planwacht runs it beside its window: at start, every few minutes, a few seconds
// after a change of the data files, and on demand. Each run goes to a worker thread to its end,
// and its result comes back by a queued call, so neither the window nor the minute clock ever
// waits for the network (but for the first alarm check, at most a few seconds, see
// whenStartedUp).
#include "syncservice.h"

#include "clock.h"
#include "programfolder.h"
#include "records.h"
#include "syncengine.h"
#include "syncsetup.h"
#include "uidfile.h"

#include <QTimeZone>

namespace Core::Sync {

SyncService::SyncService(QString dataFolder, const Clock &clock, PasswordStore &keyring,
                         QObject *parent)
    : QObject(parent)
    , m_folder(std::move(dataFolder))
    , m_clock(clock)
    , m_keyring(keyring)
    , m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("Synchronisatie"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    m_interval.setObjectName(QStringLiteral("Sync_Timer"));
    connect(&m_interval, &QTimer::timeout, this, [this] { begin({Kind::Sync, false}); });
    m_change.setObjectName(QStringLiteral("SyncNaWijziging_Timer"));
    m_change.setSingleShot(true);
    m_change.setInterval(ChangeDelayMs);
    connect(&m_change, &QTimer::timeout, this, [this] { begin({Kind::Sync, false}); });
}

// A run still busy is broken off at its next request: what it did so far is whole, and the
// next start completes it.
SyncService::~SyncService()
{
    m_thread.requestInterruption();
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
}

void SyncService::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_worker.get(), std::move(work), Qt::QueuedConnection);
}

void SyncService::reload()
{
    const Settings::SyncSettings settings = Settings::syncSettings(m_folder);
    if (settings.enabled && settings.configured())
        m_interval.start(settings.intervalMinutes * 60 * 1000);
    else
        m_interval.stop();
}

void SyncService::start()
{
    reload();
    const Settings::SyncSettings settings = Settings::syncSettings(m_folder);
    if (!settings.enabled || !settings.configured())
        return;
    m_startUpPending = true;
    m_leftBySync = stamps();
    begin({Kind::Sync, false});
}

Check SyncService::configure(const Settings::SyncSettings &settings)
{
    const QString before = Settings::syncSettings(m_folder).account();
    if (const Check stored = Settings::setSyncSettings(m_folder, settings); !stored.ok)
        return stored;
    if (settings.account() != before) {
        SyncStatus::awaitingFirstSync().write(m_folder);
        Q_EMIT statusChanged();
    }
    reload();
    return {};
}

void SyncService::syncNow(bool userAsked, MassDelete here, MassDelete there)
{
    begin({Kind::Sync, userAsked, here, there});
}

void SyncService::preview()
{
    begin({Kind::Preview, true});
}

void SyncService::localChange()
{
    if (m_running) {
        m_changedWhileRunning = true;
        return;
    }
    if (stamps() == m_leftBySync)
        return; // the sync's own write, or nothing of the data files
    m_change.start();
}

void SyncService::whenStartedUp(int timeoutMs, std::function<void()> then)
{
    if (!m_startUpPending) {
        then();
        return;
    }
    m_afterStartUp = std::move(then);
    QTimer::singleShot(timeoutMs, this, [this] {
        if (auto then = std::exchange(m_afterStartUp, {}))
            then();
    });
}

SyncStatus SyncService::status() const
{
    return SyncStatus::read(m_folder);
}

void SyncService::reportOpened()
{
    SyncStatus status = SyncStatus::read(m_folder);
    status.opened();
    status.write(m_folder);
    Q_EMIT statusChanged();
}

QList<FileStamp::Stamp> SyncService::stamps() const
{
    QList<FileStamp::Stamp> list;
    for (const QString &name : {DataFiles::Afspraken, DataFiles::Herhaald, DataFiles::Verjaardagen,
                                UidFile::FileName})
        list.append(FileStamp::of(ProgramFolder::pathIn(m_folder, name)));
    return list;
}

QString SyncService::password(const Settings::SyncSettings &settings,
                              PasswordStore::Answer &why) const
{
    const QString key = passwordKey(settings);
    PasswordStore::Answer answer = m_memory.read(key);
    if (answer.ok())
        return answer.password;
    answer = m_keyring.read(key);
    if (answer.ok())
        return answer.password;
    m_keyringSaidNo = answer.result != PasswordStore::Result::NotFound;
    why = answer;
    why.password.clear();
    return {};
}

void SyncService::begin(const Request &asked)
{
    if (m_running) {
        // One run waits, with the wishes of all that came meanwhile.
        Request next = m_waiting.value_or(asked);
        next.userAsked = next.userAsked || asked.userAsked;
        if (asked.kind == Kind::Sync)
            next.kind = Kind::Sync;
        if (asked.here != MassDelete::Hold)
            next.here = asked.here;
        if (asked.there != MassDelete::Hold)
            next.there = asked.there;
        m_waiting = next;
        return;
    }
    const Settings::SyncSettings settings = Settings::syncSettings(m_folder);
    Request request = asked;
    if (request.kind == Kind::Sync && settings.awaitingFirstSync &&
        SyncEngine::isFirstSync(m_folder, settings)) {
        // The first sync with this account waits for the user's yes to what it will do.
        if (!request.userAsked)
            return;
        request.kind = Kind::Preview;
    }
    if (request.kind == Kind::Sync && (!settings.enabled || !settings.configured())) {
        if (request.userAsked) {
            SyncResult result;
            result.kind = SyncResult::Kind::NotConfigured;
            result.at = m_clock.now();
            result.message = QStringLiteral("de synchronisatie is nog niet ingesteld; dat kan bij "
                                            "Opties, \"Agenda synchroniseren...\"");
            Q_EMIT finished(result, true);
        }
        return;
    }
    m_running = true;
    m_changedWhileRunning = false;
    m_change.stop();
    Q_EMIT started(request.kind == Kind::Preview, request.here, request.there);
    const QDateTime now = m_clock.now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    m_tryingKey = passwordKey(settings);
    m_trying = m_untried.value(m_tryingKey);
    post([this, settings, request, now, zone, typed = m_trying] {
        const QList<FileStamp::Stamp> before = stamps();
        SyncResult result;
        PasswordStore::Answer why;
        const QString secret = typed.isEmpty() ? password(settings, why) : typed;
        if (!why.ok()) {
            result.kind = SyncResult::Kind::NoPassword;
            result.at = now;
            result.calendar = settings.calendarName;
            result.message = QStringLiteral("er is geen wachtwoord bekend; voer het in bij "
                                            "Opties, \"Agenda synchroniseren...\"");
            if (why.result != PasswordStore::Result::NotFound)
                result.keyring = why.message;
        } else {
            CalDavClient client(accountOf(settings, secret));
            SyncEngine::Options options{now, zone, request.kind == Kind::Preview};
            options.here = request.here;
            options.there = request.there;
            result = SyncEngine(m_folder, settings, client).run(options);
        }
        const QList<FileStamp::Stamp> left = stamps();
        QMetaObject::invokeMethod(
            this, [this, result, request, before, left] { ended(result, request, before, left); },
            Qt::QueuedConnection);
    });
}

void SyncService::ended(const SyncResult &result, const Request &request,
                        const QList<FileStamp::Stamp> &before, const QList<FileStamp::Stamp> &left)
{
    m_running = false;
    // The files as the run itself left them, when it got as far as the files.
    m_leftBySync = result.filesLeft.isEmpty() ? left : result.filesLeft;
    settle(m_tryingKey, std::exchange(m_trying, {}), result.succeeded(),
           result.failure == Status::Unauthorised);
    // Another program's sync of this folder says what it did itself. What a sync the user
    // started did, its box shows; the status keeps it for the report.
    if (request.kind == Kind::Sync && result.kind != SyncResult::Kind::Busy) {
        SyncStatus status = SyncStatus::read(m_folder);
        status.take(result, request.userAsked);
        status.write(m_folder);
        Q_EMIT statusChanged();
    }
    Q_EMIT finished(result, request.userAsked);
    if (m_startUpPending) {
        m_startUpPending = false;
        if (auto then = std::exchange(m_afterStartUp, {}))
            then();
    }
    if (m_forgetWhenIdle)
        switchOff();
    // Only a write of another program (or of this one's window) during the run, or a change of
    // a data file since, asks for another sync: the run's own writes never do, else every sync
    // that changed something would call the next.
    const bool changedSince = stamps() != m_leftBySync;
    const bool unknown = result.filesLeft.isEmpty() && left != before; // a run broken off
    if (result.othersWrote || (m_changedWhileRunning && (changedSince || unknown)))
        m_change.start();
    if (auto waiting = std::exchange(m_waiting, std::nullopt))
        begin(*waiting);
}

void SyncService::setPassword(const Settings::SyncSettings &settings, const QString &password)
{
    m_untried.insert(passwordKey(settings), password);
    // The status no longer waits for one; what the server says of it, the next run tells.
    if (SyncStatus status = SyncStatus::read(m_folder); status.noPassword) {
        status.noPassword = false;
        status.write(m_folder);
        Q_EMIT statusChanged();
    }
}

// A typed password after a run or discovery that tried it: the server took it, refused it, or
// said nothing of it (no connection, say), when it stays untried. One typed again since is the
// next one's to settle.
void SyncService::settle(const QString &key, const QString &password, bool taken, bool refused)
{
    if (password.isEmpty() || m_untried.value(key) != password || !(taken || refused))
        return;
    m_untried.remove(key);
    if (taken)
        keep(key, password);
}

// The password the server took, at once for this run, and in the keyring too where one can be
// reached.
void SyncService::keep(const QString &key, const QString &password)
{
    m_memory.store(key, password);
    // Every keyring call runs in the worker: the keyring library queues its jobs in one object
    // per process, which two threads must not share. A sync asked for after this finds the
    // password in memory, and comes after this write in the worker's queue.
    post([this, key, password] {
        PasswordStore::Answer answer = m_keyring.store(key, password);
        answer.password.clear();
        // Said once: a keyring the run could not ask was named in the box that asked for the
        // password.
        if (!answer.ok() && !std::exchange(m_keyringSaidNo, true))
            QMetaObject::invokeMethod(
                this, [this, answer] { Q_EMIT passwordRefused(answer); }, Qt::QueuedConnection);
    });
}

void SyncService::checkPassword(const Settings::SyncSettings &settings)
{
    post([this, settings] {
        PasswordStore::Answer answer = m_keyring.read(passwordKey(settings));
        answer.password.clear(); // whether one is kept, not what it is
        // The dialog says so beside the password: said once, as when a run asked.
        if (!answer.ok() && answer.result != PasswordStore::Result::NotFound)
            m_keyringSaidNo = true;
        QMetaObject::invokeMethod(
            this, [this, answer] { Q_EMIT passwordChecked(answer); }, Qt::QueuedConnection);
    });
}

void SyncService::discover(const Settings::SyncSettings &settings, const QString &password)
{
    const QString key = passwordKey(settings);
    const QString given = password.isEmpty() ? m_untried.value(key) : password;
    post([this, settings, key, given] {
        Discovery found;
        PasswordStore::Answer why;
        const QString secret = given.isEmpty() ? this->password(settings, why) : given;
        if (!why.ok()) {
            found.status = Status::Unauthorised;
            found.message = QStringLiteral("Voer je wachtwoord in.");
        } else {
            CalDavClient client(accountOf(settings, secret));
            found = client.discover();
        }
        QMetaObject::invokeMethod(
            this,
            [this, found, key, given] {
                settle(key, given, found.ok(), found.status == Status::Unauthorised);
                Q_EMIT discovered(found);
            },
            Qt::QueuedConnection);
    });
}

void SyncService::switchOff()
{
    m_interval.stop();
    m_change.stop();
    m_waiting.reset();
    // Another program's sync may hold the folder: tried again each second until it is done.
    m_forgetWhenIdle = m_running || !SyncEngine::forget(m_folder);
    if (m_forgetWhenIdle && !m_running)
        QTimer::singleShot(1000, this, [this] {
            if (m_forgetWhenIdle && !m_running)
                switchOff();
        });
}

} // namespace Core::Sync
