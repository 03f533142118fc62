// "Agenda synchroniseren" and the sync's boxes: another account in the dialog, the question about
// the deletes the guard held back, the tip and the report of "Laatste synchronisatie...", and a
// start without a keyring. The server is an address where nothing listens.
#include "SyncOptions.h"
#include "SynchroniserenFrm.h"
#include "planwachtfixture.h"
#include "settings.h"
#include "syncengine.h"
#include "synclock.h"
#include "syncsetup.h"
#include "syncstatus.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace Core;
using namespace Core::Sync;
using MassDelete = SyncEngine::MassDelete;

namespace {

class SyncDialog : public PlanwachtFixture
{
protected:
    // Anna's account, synced before: her password in the keyring, her last sync's line.
    void SetUp() override
    {
        PlanwachtFixture::SetUp();
        anna.enabled = true;
        anna.server = QStringLiteral("http://127.0.0.1:1/anna/werk/");
        anna.user = QStringLiteral("anna");
        anna.calendar = QStringLiteral("/anna/werk/");
        anna.calendarName = QStringLiteral("Werk");
        ASSERT_TRUE(Settings::setSyncSettings(dir.path(), anna).ok);
        Settings::setSyncMemory(dir.path(), {anna.account(), {}, {}});
        passwords.store(passwordKey(anna), QStringLiteral("annapw"));
        start();
        idle(); // the sync at start, which finds no server
        SyncStatus annas;
        SyncResult result;
        result.at = QDateTime(QDate(2004, 3, 7), QTime(8, 15));
        result.addedHere = 2;
        annas.take(result, false);
        ASSERT_TRUE(annas.write(dir.path()));
        QObject::connect(&sync(), &SyncService::started, [this](bool preview, MassDelete here,
                                                                MassDelete there) {
            runs.append({preview, here, there});
        });
    }

    SyncService &sync() { return programInstance->sync; }
    TSynchroniserenForm &dialog() { return *programInstance->SynchroniserenForm; }
    QString tip() const { return form->findChild<TTrayIcon *>()->tip(); }

    // Until the sync's run (and the one the answer to its box starts) has ended.
    void idle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !sync().isRunning(); }, 30000));
        QCoreApplication::processEvents();
    }

    // Opens the dialog, lets `edit` change its fields, and presses OK.
    void okWith(const std::function<void(TSynchroniserenForm &)> &edit)
    {
        QTimer::singleShot(0, &dialog(), [this, edit] {
            edit(dialog());
            dialog().Ok_BtnClick();
        });
        dialog().showDialog();
    }

    struct Run
    {
        bool preview;
        MassDelete here;
        MassDelete there;
        bool operator==(const Run &other) const
        {
            return preview == other.preview && here == other.here && there == other.there;
        }
    };
    static inline const QString AnnasLine =
        QStringLiteral("Bijgewerkt om 08:15: 2 nieuw van de server");
    Settings::SyncSettings anna;
    QList<Run> runs;
};

} // namespace

// The user's steps: another user name, the password field left empty, OK, and the password box
// cancelled. The sync stays on, for Carla, her first sync still to be asked about; Anna's line is
// gone from the dialog and the tray; nothing starts by itself, and "Nu synchroniseren" counts
// first.
TEST_F(SyncDialog, AnotherUserNameStaysOnAndAwaitsItsFirstSyncWhateverTheBoxesGet)
{
    QList<Ui::MessageRequest> asked;
    Ui::Messages::setHook([&asked](const Ui::MessageRequest &request) {
        asked.append(request);
        return QVariant(); // Annuleren
    });
    okWith([](TSynchroniserenForm &d) {
        EXPECT_EQ(d.Status_Lbl->text(), AnnasLine);
        d.Gebruiker_Edit->setText(QStringLiteral("carla"));
        Q_EMIT d.Gebruiker_Edit->editingFinished();
        EXPECT_EQ(d.Status_Lbl->text(), QStringLiteral("nog niet gesynchroniseerd"));
    });
    ASSERT_TRUE(QTest::qWaitFor([&asked] { return !asked.isEmpty(); }, 30000));
    idle();

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, Ui::MessageRequest::Password);
    EXPECT_EQ(asked[0].text.toStdString(),
              "Er is geen wachtwoord bekend. Wachtwoord van carla op "
              "http://127.0.0.1:1/anna/werk/:");
    const Settings::SyncSettings stored = Settings::syncSettings(dir.path());
    EXPECT_TRUE(stored.enabled);
    EXPECT_TRUE(stored.awaitingFirstSync);
    EXPECT_EQ(stored.user, QStringLiteral("carla"));
    const QString notYet = QStringLiteral("Eerste synchronisatie nog niet gedaan");
    EXPECT_EQ(sync().status().line(), notYet);
    EXPECT_EQ(tip(), notYet);
    EXPECT_EQ(runs, QList<Run>({{true, MassDelete::Hold, MassDelete::Hold}}));

    sync().start();
    sync().syncNow(false);
    EXPECT_EQ(runs.size(), 1);

    asked.clear();
    form->findChild<QAction *>(QStringLiteral("NuSynchroniseren_Mnu"))->trigger();
    idle();
    EXPECT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs.last().preview);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, Ui::MessageRequest::Password);

    QTimer::singleShot(0, &dialog(), [this, notYet] {
        EXPECT_EQ(dialog().Status_Lbl->text(), notYet);
        dialog().Annuleren_BtnClick();
    });
    dialog().showDialog();
    EXPECT_FALSE(passwords.read(passwordKey(Settings::syncSettings(dir.path()))).ok());
}

// A password typed in the dialog is tried at once; the server did not take it (here: none
// answers), so the keyring still holds the old one.
TEST_F(SyncDialog, APasswordTypedInTheDialogIsTriedAtOnceAndKeptOnlyOnceTheServerTookIt)
{
    okWith([](TSynchroniserenForm &d) { d.Wachtwoord_Edit->setText(QStringLiteral("nieuw")); });
    idle();
    EXPECT_EQ(runs, QList<Run>({{false, MassDelete::Hold, MassDelete::Hold}}));
    EXPECT_EQ(passwords.read(passwordKey(anna)).password, QStringLiteral("annapw"));
    const QString report = sync().status().report();
    EXPECT_TRUE(report.contains(QStringLiteral("Op 07-03-2004 om 09:05 mislukt: ")))
        << report.toStdString();
    EXPECT_FALSE(Settings::syncSettings(dir.path()).awaitingFirstSync);
}

// Answering "Nee" to the first sync's question is the one way it goes off, and it says so.
TEST_F(SyncDialog, NoToTheFirstSyncSwitchesItOffAndSaysSo)
{
    SyncResult preview; // the count of a first sync, as the server would give it
    preview.kind = SyncResult::Kind::Preview;
    preview.calendar = QStringLiteral("Werk");
    preview.addedHere = 2;
    QList<Ui::MessageRequest> asked;
    Ui::Messages::setHook([&asked](const Ui::MessageRequest &request) {
        asked.append(request);
        return QVariant(false);
    });
    Q_EMIT sync().finished(preview, true);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].kind, Ui::MessageRequest::YesNo);
    EXPECT_EQ(asked[0].title, QStringLiteral("Eerste synchronisatie"));
    EXPECT_EQ(asked[0].text, previewText(preview) + QStringLiteral(" Wil je dat nu doen?"));
    EXPECT_EQ(asked[1].text,
              QStringLiteral("Er is niets gesynchroniseerd. De synchronisatie staat uit; zet haar "
                             "aan bij Opties, \"Agenda synchroniseren...\"."));
    EXPECT_FALSE(Settings::syncSettings(dir.path()).enabled);
    EXPECT_TRUE(runs.isEmpty());
}

// A sync the user started that held deletes asks one question, with the guard's text and its
// three choices; the first two sync again at once with the matching choice for that side, the
// last does nothing more. The summary of the run is not shown as well.
TEST_F(SyncDialog, HeldDeletesAskOnceAndTheAnswerSyncsWithThatChoice)
{
    using Side = SyncResult::Held::Side;
    constexpr MassDelete Hold = MassDelete::Hold;
    struct Case
    {
        Side side;
        QVariant answer;
        QList<Run> then;
    } cases[] = {
        {Side::Here, 0, {{false, MassDelete::Restore, Hold}}},
        {Side::Here, 1, {{false, MassDelete::Delete, Hold}}},
        {Side::There, 0, {{false, Hold, MassDelete::Restore}}},
        {Side::There, 1, {{false, Hold, MassDelete::Delete}}},
        {Side::There, 2, {}},
        {Side::Here, QVariant(), {}}, // Escape
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.side) * 10 + c.answer.toInt());
        SyncResult result;
        result.kind = SyncResult::Kind::Done;
        result.calendar = QStringLiteral("Werk");
        result.held.side = c.side;
        result.held.count = 7;
        result.held.total = 9;
        QList<Ui::MessageRequest> asked;
        Ui::Messages::setHook([&asked, &c](const Ui::MessageRequest &request) {
            asked.append(request);
            return request.kind == Ui::MessageRequest::Choice ? c.answer : QVariant(true);
        });
        runs.clear();
        Q_EMIT sync().finished(result, true);
        EXPECT_EQ(runs, c.then);
        idle();
        ASSERT_GE(asked.size(), 1);
        EXPECT_EQ(asked[0].kind, Ui::MessageRequest::Choice);
        EXPECT_EQ(asked[0].title, QStringLiteral("Verwijderen tegengehouden"));
        EXPECT_EQ(asked[0].text, heldText(result));
        EXPECT_EQ(asked[0].choices, heldChoices(result));
        // After the choice only the new run's own box (here: its failure) may follow.
        for (qsizetype i = 1; i < asked.size(); ++i)
            EXPECT_NE(asked[i].kind, Ui::MessageRequest::Choice);
        EXPECT_EQ(asked.size() > 1, !c.then.isEmpty());
    }
}

// In the background the guard's question never comes: the status line tells what waits.
TEST_F(SyncDialog, HeldDeletesOfASyncInTheBackgroundAskNothing)
{
    SyncResult result;
    result.kind = SyncResult::Kind::Done;
    result.held.side = SyncResult::Held::Side::Here;
    result.held.count = 7;
    messages.clear();
    Q_EMIT sync().finished(result, false);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(runs.isEmpty());
}

// A conflict the sync met in the background stays in the tip, also across a restart, until the
// report has been opened, from Opties or from the tray's menu; the report names the appointments.
TEST_F(SyncDialog, TheTipNamesAConflictUntilLaatsteSynchronisatieIsOpened)
{
    SyncResult conflict;
    conflict.at = QDateTime(QDate(2004, 3, 7), QTime(8, 40));
    conflict.addedHere = 1;
    conflict.addedThere = 1;
    conflict.conflicts = {QStringLiteral("08-03-2004 Yoga"), QStringLiteral("09-03-2004 Pilates")};
    SyncResult followUp;
    followUp.at = QDateTime(QDate(2004, 3, 7), QTime(8, 42));
    // Another program's sync holds the folder: the sync at each start says nothing of its own.
    const auto lock = SyncLock::tryTake(dir.path());
    ASSERT_NE(lock, nullptr);
    for (const char *item : {"LaatsteSynchronisatie_Mnu", "LaatsteSynchronisatie2_Mnu"}) {
        SCOPED_TRACE(item);
        SyncStatus status = sync().status();
        status.take(conflict, false);
        status.take(followUp, false);
        ASSERT_TRUE(status.write(dir.path()));
        start(); // a restart, which has only the settings file to go on
        idle();
        const QString named =
            QStringLiteral("2 afspraken: beide versies bewaard - zie Laatste synchronisatie");
        EXPECT_EQ(tip(), named);
        QTimer::singleShot(0, &dialog(), [this] {
            EXPECT_TRUE(dialog().Status_Lbl->text().endsWith(
                u"\n2 afspraken in beide versies bewaard - zie Laatste synchronisatie"))
                << dialog().Status_Lbl->text().toStdString();
            dialog().Annuleren_BtnClick();
        });
        dialog().showDialog();

        QAction *report = form->findChild<QAction *>(QLatin1String(item));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->text().remove(u'&'), QStringLiteral("Laatste synchronisatie..."));
        messages.clear();
        report->trigger();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("Op beide plaatsen gewijzigd, beide "
                                                        "versies bewaard: 2\n    08-03-2004 Yoga\n"
                                                        "    09-03-2004 Pilates")))
            << messages[0].toStdString();
        EXPECT_EQ(tip(), QStringLiteral("Bijgewerkt om 08:42; om 08:40: 2 nieuw"));
        start();
        idle();
        EXPECT_FALSE(tip().contains(QStringLiteral("beide versies"))) << tip().toStdString();
    }
}

// A failure's reason is one sentence: the box of a sync the user started ends it once.
TEST_F(SyncDialog, AFailuresBoxEndsItsSentenceOnce)
{
    SyncResult gone;
    gone.kind = SyncResult::Kind::Failed;
    gone.failure = Status::NotFound;
    gone.at = QDateTime(QDate(2004, 3, 7), QTime(9, 5));
    gone.message = QStringLiteral("De agenda 'Werk' bestaat niet (meer) op de server "
                                  "127.0.0.1:39883.");
    messages.clear();
    Q_EMIT sync().finished(gone, true);
    EXPECT_EQ(messages, QStringList(QStringLiteral("Synchronisatie mislukt om 09:05: De agenda "
                                                   "'Werk' bestaat niet (meer) op de server "
                                                   "127.0.0.1:39883.")));
}

// The tray shows 63 characters: a longer tip is cut after a whole word, and says so with "…".
TEST_F(SyncDialog, ALongTipIsCutAfterAWholeWordWithAnEllipsis)
{
    auto *tray = form->findChild<TTrayIcon *>();
    tray->setTip(QStringLiteral("Synchronisatie mislukt om 05:46: De server 127.0.0.1:42585 "
                                "weigert de verbinding"));
    EXPECT_EQ(tray->tip(), QString::fromUtf8("Synchronisatie mislukt om 05:46: De server "
                                             "127.0.0.1:42585…"));
}

namespace {

// The desktop's keyring where none can be reached: nothing is read or kept.
struct UnreachableKeyring : PasswordStore
{
    Answer answer() const
    {
        return {Result::NoKeyring, {}, QStringLiteral("Er is geen sleutelbos bereikbaar; je "
                                                      "wachtwoord wordt onthouden tot Planwacht "
                                                      "stopt.")};
    }
    Answer store(const QString &, const QString &) override { return answer(); }
    Answer read(const QString &) override { return answer(); }
    Answer forget(const QString &) override { return answer(); }
};

} // namespace

// A start at logon without a keyring: one box, in Dutch, that asks for the password and says in
// the same words why it must; the sync it lets go on is the one nobody asked for, which shows no
// box of its own (here it finds no server).
TEST_F(PlanwachtFixture, AStartWithoutAKeyringShowsOneBoxInDutch)
{
    Settings::SyncSettings anna;
    anna.enabled = true;
    anna.server = QStringLiteral("http://127.0.0.1:1/anna/werk/");
    anna.user = QStringLiteral("anna");
    anna.calendar = QStringLiteral("/anna/werk/");
    anna.calendarName = QStringLiteral("Werk");
    ASSERT_TRUE(Settings::setSyncSettings(dir.path(), anna).ok);
    Settings::setSyncMemory(dir.path(), {anna.account(), {}, {}});
    UnreachableKeyring unreachable;
    keyring = &unreachable;
    QList<Ui::MessageRequest> asked;
    Ui::Messages::setHook([&asked](const Ui::MessageRequest &request) {
        asked.append(request);
        return QVariant(QStringLiteral("annapw"));
    });
    start();
    SyncService &sync = programInstance->sync;
    // The sync at start asks; the one with the password fails, and then the sync rests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.status().failed.isValid(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.isRunning(); }, 30000));
    QCoreApplication::processEvents();

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, Ui::MessageRequest::Password);
    EXPECT_EQ(asked[0].text, QStringLiteral("Er is geen wachtwoord bekend.\nEr is geen sleutelbos "
                                            "bereikbaar; je wachtwoord wordt onthouden tot "
                                            "Planwacht stopt.\nWachtwoord van anna op "
                                            "http://127.0.0.1:1/anna/werk/:"));
    EXPECT_EQ(sync.status().tip(TTrayIcon::MaxTipLength),
              QStringLiteral("Synchronisatie mislukt om 09:05 - zie Laatste synchronisatie"));
}
