// One two-way sync of the data folder with one calendar on a CalDAV server, in plain sequential
// steps: what changed there, what changed here, each side's changes made on the other, and what
// both changed kept twice. Run to its end in one thread (a worker, or the command line's).
#pragma once

#include "calendarserver.h"
#include "settings.h"
#include "syncresult.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace Core::Sync {

class SyncEngine
{
public:
    // What becomes of deletes the guard would hold back (see SyncResult::Held).
    enum class MassDelete {
        Hold,    // held, and asked about again next time
        Restore, // the side that still has them wins: sent again, or brought back here
        Delete   // deleted on the other side too
    };
    struct Options
    {
        QDateTime now;
        QTimeZone zone;
        // Counts what the sync would do, and changes nothing here or there: asked before a
        // first sync with a calendar.
        bool preview = false;
        // Deletes here that the server's loss calls for, and deletes there that the loss of
        // this folder's files calls for, when they are many or the calendar went empty.
        MassDelete here = MassDelete::Hold;
        MassDelete there = MassDelete::Hold;
    };

    // `client` speaks to the server of `settings` with the user's password.
    SyncEngine(QString dataFolder, Settings::SyncSettings settings, CalendarServer &client);

    // One sync. Only one runs per data folder at a time (Busy otherwise). The data files and the
    // UID file change only through their record files under their locks, and every step leaves
    // them whole: a sync broken off anywhere is completed by the next one, without doubles. The
    // collection's sync-token is kept only once the files hold the changes it covers.
    SyncResult run(const Options &options);

    // Whether the next run is the first with the chosen calendar (no state of it is kept).
    static bool isFirstSync(const QString &dataFolder, const Settings::SyncSettings &settings);
    // Forgets what the sync knew: every entry's sync state and the calendar's memory (token). Every record
    // stays where it is. False, and nothing forgotten, while a sync of the folder runs. Throws
    // PlatformError when a file cannot be written.
    static bool forget(const QString &dataFolder);

    // Answers to writes one sync may hold before the UID file is written, at least (an eighth
    // of the records, when that is more: every save writes the whole file); the rest wait in
    // memory, and a sync broken off finds them on the server again.
    static constexpr int WritesPerSave = 50;

private:
    QString m_folder;
    Settings::SyncSettings m_settings;
    CalendarServer &m_client;
};

} // namespace Core::Sync
