// What the tip, the dialog's "Laatste keer" and the report say of the sync from run to run: what
// a run changed stays named through the runs after it, what needs the user stays until the report
// is opened, also across a restart, and every tip fits the tray in whole words.
#include "syncstatus.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core::Sync;

namespace {

constexpr int TipLength = 63; // the tray's tip

QDateTime at(int hour, int minute, int day = 18)
{
    return QDateTime(QDate(2025, 12, day), QTime(hour, minute));
}

SyncResult done(const QDateTime &when)
{
    SyncResult result;
    result.kind = SyncResult::Kind::Done;
    result.at = when;
    result.calendar = QStringLiteral("Werk");
    return result;
}

SyncResult failed(const QDateTime &when, Status failure, const QString &message)
{
    SyncResult result;
    result.kind = SyncResult::Kind::Failed;
    result.at = when;
    result.failure = failure;
    result.message = message;
    return result;
}

SyncResult conflict(const QDateTime &when)
{
    SyncResult result = done(when);
    result.addedHere = 1;
    result.addedThere = 1;
    result.conflicts = {QStringLiteral("20-01-2027 Yoga"), QStringLiteral("21-01-2027 Pilates")};
    return result;
}

// The status after `runs`, each in the background, written and read again as a restart does.
SyncStatus after(const QList<SyncResult> &runs, const QString &folder)
{
    SyncStatus status;
    for (const SyncResult &run : runs)
        status.take(run, false);
    EXPECT_TRUE(status.write(folder));
    return SyncStatus::read(folder);
}

} // namespace

// The follow-up that found nothing new does not take the place of what the run before it did,
// here or on the server, in the tip or in the dialog.
TEST(SyncStatus, TheTipAfterASyncThatChangedSomethingThenItsFollowUp)
{
    QTemporaryDir folder;
    SyncResult first = done(at(5, 39));
    first.addedHere = 3;
    SyncResult imported = done(at(5, 39));
    imported.addedThere = 13;
    SyncResult edited = done(at(5, 39));
    edited.changedHere = 1;
    edited.addedThere = 2;
    SyncResult yesterday = done(at(23, 58, 17));
    yesterday.removedThere = 1;
    const struct
    {
        SyncResult change;
        const char *tip;
        const char *line; // the dialog's, whole; the tip's when empty
    } cases[] = {
        {first, "Bijgewerkt om 05:42; om 05:39: 3 nieuw van de server", ""},
        {imported, "Bijgewerkt om 05:42; om 05:39: 13 nieuw naar de server", ""},
        // Both sides do not fit the tip: the counts of both together.
        {edited, "Bijgewerkt om 05:42; om 05:39: 2 nieuw, 1 gewijzigd",
         "Bijgewerkt om 05:42; om 05:39: 1 gewijzigd van de server; 2 nieuw naar de server"},
        {yesterday, "Bijgewerkt om 05:42; op 17-12 om 23:58: 1 verwijderd",
         "Bijgewerkt om 05:42; op 17-12 om 23:58: 1 verwijderd naar de server"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip);
        const SyncStatus status = after({c.change, done(at(5, 42))}, folder.path());
        EXPECT_EQ(status.tip(TipLength), QString::fromUtf8(c.tip));
        EXPECT_EQ(status.line(), QString::fromUtf8(*c.line ? c.line : c.tip));
    }
    // The run that changed something is also the last that looked.
    EXPECT_EQ(after({first}, folder.path()).tip(TipLength),
              QStringLiteral("Bijgewerkt om 05:39: 3 nieuw van de server"));
    // Not even that fits: cut after a whole word.
    SyncResult many = done(at(5, 39));
    many.addedHere = 1234;
    many.changedHere = 56;
    many.removedThere = 7890;
    EXPECT_EQ(after({many, done(at(5, 42))}, folder.path()).tip(TipLength),
              QString::fromUtf8("Bijgewerkt om 05:42; om 05:39: 1.234 nieuw, 56 gewijzigd…"));
}

// A conflict stays named through the follow-up and a restart, until the report has been opened;
// the report names both versions' appointments, and keeps what the last change did after.
TEST(SyncStatus, AConflictIsNamedAfterTheFollowUpUntilTheReportIsOpened)
{
    QTemporaryDir folder;
    SyncStatus status =
        after({conflict(at(5, 39)), done(at(5, 42)), done(at(5, 47))}, folder.path());
    EXPECT_EQ(status.tip(TipLength),
              QStringLiteral("2 afspraken: beide versies bewaard - zie Laatste synchronisatie"));
    EXPECT_EQ(status.line(), QStringLiteral("Bijgewerkt om 05:47; om 05:39: 1 nieuw van de "
                                            "server; 1 nieuw naar de server\n2 afspraken in beide "
                                            "versies bewaard - zie Laatste synchronisatie"));
    const QString report = status.report();
    EXPECT_TRUE(report.contains(QStringLiteral("Op 18-12-2025 om 05:39: 2 nieuw, 0 gewijzigd, 0 "
                                               "verwijderd.\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("beide versies bewaard: 2\n    20-01-2027 Yoga\n"
                                               "    21-01-2027 Pilates")))
        << report.toStdString();

    status.opened();
    ASSERT_TRUE(status.write(folder.path()));
    status = SyncStatus::read(folder.path());
    EXPECT_EQ(status.tip(TipLength), QStringLiteral("Bijgewerkt om 05:47; om 05:39: 2 nieuw"));
    EXPECT_TRUE(status.report().contains(QStringLiteral("    20-01-2027 Yoga")));

    // A sync the user started showed its own summary: no news for the tip.
    status.take(conflict(at(6, 1)), true);
    EXPECT_EQ(status.tip(TipLength), QStringLiteral("Bijgewerkt om 06:01: 2 nieuw"));
}

// What needs the user, the most pressing first; each tip fits the tray in whole words.
TEST(SyncStatus, WhatNeedsTheUserComesFirstAndFitsTheTip)
{
    QTemporaryDir folder;
    const QString refusedHere = QStringLiteral("De server 127.0.0.1:42585 weigert de verbinding "
                                               "(controleer het adres en of de server draait).");
    SyncResult held = done(at(5, 44));
    held.held.side = SyncResult::Held::Side::Here;
    held.held.count = 7;
    held.held.total = 9;
    held.held.names = {QStringLiteral("20-01-2027 Tandarts")};
    SyncResult restored = done(at(5, 39));
    restored.addedHere = 1;
    restored.restored = {QStringLiteral("20-01-2027 Tandarts")};
    SyncResult leftAlone = done(at(5, 39));
    leftAlone.leftAlone[QStringLiteral("taak of notitie, geen afspraak")] = 1;
    leftAlone.leftAloneNames = {QStringLiteral("Boodschappen")};
    SyncResult noPassword;
    noPassword.kind = SyncResult::Kind::NoPassword;
    noPassword.at = at(5, 50);

    const struct
    {
        const char *what;
        QList<SyncResult> runs;
        const char *tip;
    } cases[] = {
        {"a failure in the background, also when the next run succeeded",
         {conflict(at(5, 30)), failed(at(5, 46), Status::Network, refusedHere), done(at(5, 51))},
         "Synchronisatie mislukt om 05:46 - zie Laatste synchronisatie"},
        {"deletes held",
         {done(at(5, 40)), held},
         "7 verwijderingen wachten op je keuze - kies Nu synchroniseren"},
        {"held deletes chosen for since", {held}, nullptr},
        {"the server refused the password",
         {failed(at(5, 46), Status::Unauthorised, QStringLiteral("De server weigert."))},
         "De server weigert je wachtwoord - kies Nu synchroniseren"},
        {"no password known",
         {done(at(5, 40)), noPassword},
         "Synchronisatie wacht op je wachtwoord - kies Nu synchroniseren"},
        {"brought back",
         {restored, done(at(5, 42))},
         "1 afspraak teruggezet - zie Laatste synchronisatie"},
        {"left on the server",
         {leftAlone, done(at(5, 42))},
         "Niet alles gesynchroniseerd - zie Laatste synchronisatie"},
        {"an account whose first sync waits", {}, "Eerste synchronisatie nog niet gedaan"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SyncStatus status = c.runs.isEmpty() ? SyncStatus::awaitingFirstSync() : SyncStatus();
        for (const SyncResult &run : c.runs)
            status.take(run, false);
        if (!c.tip) {
            // The user chose, and the next run holds nothing: nothing waits any more.
            status.take(done(at(5, 55)), false);
            EXPECT_FALSE(status.tip(TipLength).contains(QStringLiteral("verwijdering")));
            continue;
        }
        EXPECT_EQ(status.tip(TipLength), QString::fromUtf8(c.tip));
        EXPECT_LE(status.tip(TipLength).size(), TipLength);
    }

    // The report says the failure whole, once however often it came, with one full stop.
    SyncStatus status;
    for (int minute : {46, 51, 56})
        status.take(failed(at(5, minute), Status::Network, refusedHere), false);
    EXPECT_EQ(status.tip(TipLength),
              QStringLiteral("Synchronisatie mislukt om 05:56 - zie Laatste synchronisatie"));
    EXPECT_EQ(status.report(), QStringLiteral("Er is nog niet gesynchroniseerd.\n\nOp 18-12-2025 "
                                              "om 05:56 mislukt: ") +
                                   refusedHere);
    // Held deletes stay named while they wait, with what the guard said, opened or not.
    status.take(held, false);
    status.opened();
    EXPECT_EQ(status.tip(TipLength),
              QStringLiteral("7 verwijderingen wachten op je keuze - kies Nu synchroniseren"));
    EXPECT_TRUE(
        status.report().contains(QStringLiteral("7 verwijderingen wachten op je keuze: kies "
                                                "Nu synchroniseren")));
}
