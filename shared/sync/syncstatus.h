// What the user is told of the sync from run to run: when it last looked, what the last run that
// changed something did, and what waits in the report ("Laatste synchronisatie...") until the user
// has opened it. Kept in the settings file, so that a restart forgets none of it.
#pragma once

#include "syncresult.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace Core::Sync {

struct SyncStatus
{
    // The account's first sync waits for the user's yes: there is nothing else to say yet.
    bool firstSyncPending = false;
    // When the sync last looked (the last run that reached its end), and the last run that
    // changed something on either side, with what it did: new, changed and removed here, then
    // the same on the server.
    QDateTime looked;
    QDateTime changed;
    std::array<int, 6> changes{};
    // The state the latest run left, until a run says otherwise: no password known, the server
    // refused the password, deletes the guard holds back for the user's choice.
    bool noPassword = false;
    bool refused = false;
    int held = 0;
    // Named until the report is opened, whatever the runs after them did: appointments kept in
    // both versions, brought back, or left out (left on the server, or not done this time), and
    // the last failure.
    int conflicts = 0;
    int restored = 0;
    int leftOut = 0;
    QDateTime failed;
    // The report: what the last runs had to say, newest first, with the names (two runs in a
    // row that said the same, at the later's moment); and what the last run that changed
    // something did, however many came after it.
    QStringList sections;
    QString lastChange;

    // A run's end. `shown`: the user saw its summary (a sync the user started), so what it says
    // is no news for the tip; the report keeps it all the same.
    void take(const SyncResult &result, bool shown);
    // The user opened the report: what it named is no longer news.
    void opened();
    // The state of an account whose first sync waits for the user's yes.
    static SyncStatus awaitingFirstSync();

    // The tray's tip, written to fit in `most` characters: what needs the user first (a failure,
    // held deletes, appointments kept twice, ...), else when the sync last looked and what the
    // last change was: "Bijgewerkt om 05:42; om 05:39: 1 nieuw van de server".
    QString tip(int most) const;
    // The dialog's "Laatste keer": the same, whole, and what needs the user on a line of its own.
    QString line() const;
    // The whole report, with the names.
    QString report() const;

    // As the settings file keeps it ([Sync]); an account never synced has an empty status.
    static SyncStatus read(const QString &dataFolder);
    // False when the file cannot be written (it stays as it was).
    bool write(const QString &dataFolder) const;

private:
    QString lastLook() const;
    QString notice(int most) const;
};

} // namespace Core::Sync
