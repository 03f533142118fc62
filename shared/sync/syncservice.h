// The sync as Planwacht runs it beside its window: at start, every few minutes, a few seconds
// after a change of the data files, and on demand. Each run goes to a worker thread to its end,
// and its result comes back by a queued call, so neither the window nor the minute clock ever
// waits for the network (but for the first alarm check, at most a few seconds, see
// whenStartedUp).
#pragma once

#include "caldavclient.h"
#include "filestamp.h"
#include "passwordstore.h"
#include "settings.h"
#include "syncengine.h"
#include "syncresult.h"
#include "syncstatus.h"

#include <QHash>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace Core {
class Clock;
}

namespace Core::Sync {

class SyncService : public QObject
{
    Q_OBJECT
public:
    // How long after a change of the data files the sync comes.
    static constexpr int ChangeDelayMs = 3000;
    using MassDelete = SyncEngine::MassDelete;

    // The sync of the data files in `dataFolder`, the moment of each run from `clock`, the
    // password from `keyring` or, where none is reachable, this run's memory.
    SyncService(QString dataFolder, const Clock &clock, PasswordStore &keyring,
                QObject *parent = nullptr);
    ~SyncService() override;

    // Reads the settings again and aims the timer: every N minutes while the sync is on.
    void reload();
    // Stores the settings the user chose and aims the timer. Another user, server or calendar
    // than the stored one is another account: the old one's status is not shown for it, which
    // has not synced yet. A file that cannot be written stays as it was, and the check's
    // message says so.
    Check configure(const Settings::SyncSettings &settings);
    // At the program's start: a sync now when the sync is on.
    void start();
    // A sync now; `userAsked` when the user chose it (the result then comes with a summary box,
    // and a wrong password is asked for again). A first sync that waits for the user's yes
    // (SyncSettings::awaitingFirstSync) is only counted (preview) when the user starts it, and
    // not run at all otherwise. `here` and `there`: what the user chose for the deletes the
    // guard held back (see SyncEngine::Options); a run in the background always holds them.
    void syncNow(bool userAsked, MassDelete here = MassDelete::Hold,
                 MassDelete there = MassDelete::Hold);
    // Counts what the first sync would do, changing nothing: finished() gives a Preview.
    void preview();
    // A data file changed (here or in another program): a sync in a few seconds, unless it was
    // the sync's own write.
    void localChange();
    // Calls `then` once the start-up sync has ended, or after `timeoutMs` at the latest, or at
    // once when there is none.
    void whenStartedUp(int timeoutMs, std::function<void()> then);

    // A password the user typed: the runs and discoveries that come take it at once, from this
    // run's memory. Only once the server took it (one of them succeeded with it) does it go to
    // the keyring too, where one can be reached; a keyring that refuses it is told by
    // passwordRefused(), unless a run's box told already that none could be asked. A server
    // that refuses it (401) makes it forgotten again.
    void setPassword(const Settings::SyncSettings &settings, const QString &password);
    // Asks, in the worker, whether a password is kept for the account: passwordChecked() tells.
    void checkPassword(const Settings::SyncSettings &settings);
    // Finds the user's calendars with the settings' address, user and `password` (empty: the
    // one kept): discovered() tells.
    void discover(const Settings::SyncSettings &settings, const QString &password);
    // The sync switched off: what it knew is forgotten (once no run of this program or another
    // is busy), every record stays. Throws PlatformError when a file cannot be written.
    void switchOff();

    bool isRunning() const { return m_running; }
    // What the user is told of the sync: the last runs' status, kept across restarts.
    SyncStatus status() const;
    // The user opened the report: what it named is no longer news.
    void reportOpened();

Q_SIGNALS:
    // A run begins: a first sync's count (`preview`) or a sync, with what it does with the
    // deletes the guard would hold back.
    void started(bool preview, Core::Sync::SyncEngine::MassDelete here,
                 Core::Sync::SyncEngine::MassDelete there);
    void finished(const Core::Sync::SyncResult &result, bool userAsked);
    // status() changed: a run ended, another account was chosen, or the report was opened.
    void statusChanged();
    void passwordChecked(const Core::Sync::PasswordStore::Answer &answer);
    void passwordRefused(const Core::Sync::PasswordStore::Answer &answer);
    void discovered(const Core::Sync::Discovery &discovery);

private:
    enum class Kind { Sync, Preview };
    struct Request
    {
        Kind kind = Kind::Sync;
        bool userAsked = false;
        MassDelete here = MassDelete::Hold;
        MassDelete there = MassDelete::Hold;
    };
    void begin(const Request &request);
    void ended(const SyncResult &result, const Request &request,
               const QList<FileStamp::Stamp> &before, const QList<FileStamp::Stamp> &left);
    QList<FileStamp::Stamp> stamps() const;
    QString password(const Settings::SyncSettings &settings, PasswordStore::Answer &why) const;
    void keep(const QString &key, const QString &password);
    void settle(const QString &key, const QString &password, bool taken, bool refused);
    void post(std::function<void()> work);

    const QString m_folder;
    const Clock &m_clock;
    PasswordStore &m_keyring;
    // Where no keyring is reachable: for this run only; read by the const password lookup.
    mutable MemoryPasswordStore m_memory;
    // The keyring could not be asked, or refused, when a run or the dialog looked for the
    // password: the box that asked for it, or the dialog, said so, and a refused store is no
    // news. Worker thread only.
    mutable bool m_keyringSaidNo = false;
    // Passwords the user typed that no server has taken yet, by key: tried before any other,
    // never in the keyring. Read and written in this thread only; a run gets its copy.
    QHash<QString, QString> m_untried;
    // The typed password the running run tries, with its key.
    QString m_tryingKey;
    QString m_trying;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives in m_thread
    QTimer m_interval;
    QTimer m_change;
    bool m_running = false;
    bool m_changedWhileRunning = false;
    std::optional<Request> m_waiting;
    QList<FileStamp::Stamp> m_leftBySync; // the files as the last run left them
    bool m_startUpPending = false;
    std::function<void()> m_afterStartUp;
    bool m_forgetWhenIdle = false;
};

} // namespace Core::Sync
