// The world of the sync's model test: two desktops with Planwacht's files, a phone and one
// calendar server, the changes each makes as users make them, and what must hold once all have
// synced: every side holds the same appointments, nothing anybody made is lost unless a side that
// had it deleted it, nothing is held twice but a pair kept on purpose, and no desktop keeps a token
// ahead of its files.
#pragma once

#include "appointmentbook.h"
#include "faultyserver.h"
#include "memorycalendar.h"
#include "modelphone.h"
#include "settings.h"
#include "syncengine.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace ModelTest {

using Core::AppointmentBook;

struct Desk
{
    explicit Desk(const QString &name);

    QString name;
    QTemporaryDir dir;
    Core::Settings::SyncSettings settings;
    QTimeZone zone;
    AppointmentBook book;
    QList<QStringList> copies; // Planwacht.dat as it was at earlier moments, for putting back

    QString folder() const { return dir.path(); }
    // The complete records of a list as the file holds them now.
    QList<QStringList> records(AppointmentBook::List list);
};

class SyncWorld
{
public:
    // The calendar at `calendarHref` on `server` (the memory calendar, or a real one); `memory`
    // when it is the memory calendar (for the token check and a restore).
    SyncWorld(CalendarServer &server, const QString &serverUrl, const QString &calendarHref,
              MemoryCalendar *memory);

    Desk &desk(int i) { return *m_desks[i]; }
    const Desk &desk(int i) const { return *m_desks[i]; }
    ModelPhone &phone() { return m_phone; }
    QDateTime now() const;

    // ---- what the users do; `pick` chooses among what there is, whatever there is ----
    void bookAdd(int desk, int list, int day, int hour);
    void bookEdit(int desk, int pick, bool retime);
    void bookRemove(int desk, int pick);
    void bookGive(int desk, int pick);
    enum class Hand { Drop, Add, Change, Swap, PutBackOlder };
    void byHand(int desk, Hand what, int pick);
    void phoneAdd(int day, int hour, bool series);
    void phoneRename(int pick);
    void phoneMove(int pick, int day, int hour);
    void phoneRemove(int pick);
    void phoneDismiss(int pick);
    void calendarEmptied();
    void calendarMadeAgain(); // the memory calendar only
    void keepBackup();
    void serverRestored(); // to the backup kept last; the memory calendar only
    void zoneChanged(int desk);

    // One sync of a desktop, failing at request `at` with `fault`; the guard's choice for what
    // it holds. What it said goes to the log.
    Core::Sync::SyncResult sync(int desk, int at = 0,
                                FaultyServer::Fault fault = FaultyServer::Fault::None,
                                Core::Sync::SyncEngine::MassDelete choice =
                                    Core::Sync::SyncEngine::MassDelete::Hold);
    // Each desktop synced twice without failures, the guard's questions answered with `choice`;
    // then what must hold. Empty when it holds, else what is wrong.
    QString quietRound(Core::Sync::SyncEngine::MassDelete choice);
    // Whether any desktop keeps a token ahead of its files (the memory calendar only).
    QString tokenAhead();

    // Every side's appointments, in one text a failure can show.
    QString state();
    // The sides' appointments as comparable texts, for a replay against another server.
    QStringList contents();
    const QStringList &log() const { return m_log; }

private:
    QString fresh(const QString &prefix);
    void made(const QString &text);
    void killed(const QString &text);
    QMap<QString, int> appointments(Desk &desk);
    // The names of the appointments a calendar object gives.
    QSet<QString> namesIn(const QByteArray &data) const;
    QMap<QString, int> serverAppointments(const QTimeZone &zone);
    void note(const QString &line) { m_log.append(line); }

    CalendarServer &m_server;
    MemoryCalendar *m_memory;
    QString m_calendarHref;
    ModelPhone m_phone;
    std::unique_ptr<Desk> m_desks[2];
    int m_names = 0;
    QSet<QString> m_made;      // every description (or name, or summary) a side made
    QSet<QString> m_killed;    // those a side deleted or changed while it had them
    QSet<QString> m_series;    // the phone's series: their occurrences share a summary
    QStringList m_conflicts;   // what the syncs kept in both versions
    QSet<QString> m_revived;   // what an older copy of a file put back
    std::optional<MemoryCalendar::Backup> m_backup;
    QStringList m_log;
};

} // namespace ModelTest
