// "Agenda synchroniseren" and the sync's boxes: another account in the dialog, and the question
// about the deletes the guard held back. The server is an address where nothing listens.
#include "SyncOptions.h"
#include "SynchroniserenFrm.h"
#include "planwachtfixture.h"
#include "settings.h"
#include "syncengine.h"
#include "syncsetup.h"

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
        Settings::setSyncStatus(dir.path(), AnnasLine);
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
        QStringLiteral("Gesynchroniseerd om 08:15: 2 nieuw, 0 gewijzigd, 0 verwijderd");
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
    EXPECT_EQ(sync().status(), notYet);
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
    EXPECT_EQ(Settings::syncStatus(dir.path()).left(26),
              QStringLiteral("Synchronisatie mislukt om "));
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
