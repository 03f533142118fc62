// Copying, deleting, editing and sorting appointments, with every file checked byte for byte.
#include "backupfixture.h"

#include "maskedfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The tests run the backup form on real files in a scratch folder and compare the bytes
// afterwards, along with the lists, the info bars and the boxes asked for. Planwacht.dat, the
// source, starts with these two lines and the backup with one header line; behind them both hold
// records of five lines: date, time, alarm time, description and flag. A test writes its files,
// starts the form, chooses the backup, then calls a handler or plays the user, with the answers to
// the boxes set beforehand.
const QStringList Positie = {QStringLiteral("120"), QStringLiteral("640")};

class Actions : public BackupFixture
{
protected:
    // Records start at line index 2, so A is at 2, B at 7 and C at 12. The flag "x" of C is
    // neither "0" nor "1", which the editing test relies on.
    QStringList source() const
    {
        return Positie + afspraak("A", "0") + afspraak("B", "1") + afspraak("C", "x");
    }
    // Only one line precedes the records here, so P starts at index 1 and Q at 6.
    QStringList backup() const
    {
        return QStringList{Header} + afspraak("P", "0") + afspraak("Q", "1");
    }

    // Writes both files afresh, so a test can call it again in a loop to undo what the previous
    // round changed. The backup is picked by name after the start; the source is never named to
    // the form.
    void startBoth()
    {
        write(QStringLiteral("Planwacht.dat"), source());
        write(QStringLiteral("b.bak"), backup());
        start();
        chooseBackup(QStringLiteral("b.bak"));
    }
    QByteArray bronBytes() const { return read(QStringLiteral("Planwacht.dat")); }
    QByteArray backupBytes() const { return read(QStringLiteral("b.bak")); }
};

using Action = void (TBackupForm::*)();
// Pairs a handler with the name that a failure message shows for it.
struct Guard
{
    const char *name;
    Action action;
};
// The expected lists below are matched to this table by position, so an entry added or moved here
// needs the same change in each of them.
const Guard Guards[] = {
    {"Toevoegen", &TBackupForm::Toevoegen_BtnClick},
    {"Toevoegen2", &TBackupForm::Toevoegen2_BtnClick},
    {"VoegAllesToe", &TBackupForm::VoegAllesToe_BtnClick},
    {"VoegAllesToe2", &TBackupForm::VoegAllesToe2_BtnClick},
    {"VerwijderBron", &TBackupForm::VerwijderBron_BtnClick},
    {"VerwijderBackup", &TBackupForm::VerwijderBackup_BtnClick},
    {"Wijzigen", &TBackupForm::Wijzigen_BtnClick},
    {"Wijzigen2", &TBackupForm::Wijzigen2_BtnClick},
};

TEST_F(Actions, GuardsReportTheFirstMissingFileOnly)
{
    const QString noSource = QStringLiteral("Geen bronbestand geopend!");
    const QString noBackup = QStringLiteral("Geen backupbestand geopend!");
    struct State
    {
        const char *name;
        bool source;
        bool backup;
        QStringList expected; // per action, in the order of Acties; "" for nothing at all
    };
    // Copying needs both files and names the source first, whichever way it copies. Deleting and
    // editing need only the file they work on. "ask" stands for the delete question and "dialog"
    // for the edit dialog.
    const State states[] = {
        {"neither",
         false,
         false,
         {noSource, noSource, noSource, noSource, noSource, noBackup, noSource, noBackup}},
        {"source only",
         true,
         false,
         {noBackup, noBackup, noBackup, noBackup, "ask", noBackup, "dialog", noBackup}},
        {"backup only",
         false,
         true,
         {noSource, noSource, noSource, noSource, noSource, "ask", noSource, "dialog"}},
    };
    for (const State &state : states) {
        SCOPED_TRACE(state.name);
        // Files left by the previous state would make a missing file seem present.
        QFile::remove(path(QStringLiteral("Planwacht.dat")));
        QFile::remove(path(QStringLiteral("b.bak")));
        if (state.source)
            write(QStringLiteral("Planwacht.dat"), source());
        if (state.backup)
            write(QStringLiteral("b.bak"), backup());
        start();
        if (state.backup)
            chooseBackup(QStringLiteral("b.bak"));
        for (size_t i = 0; i < std::size(Guards); ++i) {
            SCOPED_TRACE(Guards[i].name);
            requests.clear();
            // Answering No to the delete question keeps the record, so the actions after it in the
            // table still find one.
            answers = {false};
            const QString expected = state.expected.at(int(i));
            if (expected == u"dialog") {
                // The handler does not return while its dialog is open, so the key that closes it
                // has to come from the callback.
                withOpenDialog(
                    [](QWidget *dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape); },
                    [&] { (form.get()->*Guards[i].action)(); });
                EXPECT_TRUE(requests.isEmpty());
                continue;
            }
            (form.get()->*Guards[i].action)();
            // Exactly one box, even with both files missing. The assertion stops the test here,
            // because first() needs an element.
            ASSERT_EQ(requests.size(), 1);
            if (expected == u"ask") {
                EXPECT_EQ(requests.first().title, QStringLiteral("Item verwijderen?"));
            } else {
                EXPECT_EQ(requests.first().text, expected);
                EXPECT_EQ(requests.first().kind, Ui::MessageRequest::Information);
            }
        }
    }
}

// Both files exist but hold no records, so neither a missing-file message nor a delete question
// may appear, and sorting may not write either.
TEST_F(Actions, EmptyListsMakeEveryActionDoNothing)
{
    // Without a final line break: any write would add one.
    writeBytes(QStringLiteral("Planwacht.dat"), "120\r\n640");
    writeBytes(QStringLiteral("b.bak"), Header.toLatin1());
    start();
    chooseBackup(QStringLiteral("b.bak"));
    for (const Guard &guard : Guards)
        (form.get()->*guard.action)();
    form->Sorteer1_BtnClick();
    form->Sorteer2_BtnClick();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(bronBytes(), QByteArray("120\r\n640"));
    EXPECT_EQ(backupBytes(), Header.toLatin1());
}

TEST_F(Actions, CopyingTheSelectedItemAppendsItToTheOtherFileOnly)
{
    startBoth();
    bronList()->setCurrentRow(1);
    form->Toevoegen_BtnClick();
    // The second copy shows that duplicates are kept: B ends up in the backup twice.
    form->Toevoegen_BtnClick();
    EXPECT_EQ(backupBytes(), bytes(backup() + afspraak("B", "1") + afspraak("B", "1")));
    EXPECT_EQ(bronBytes(), bytes(source()));
    EXPECT_EQ(items(backupList()), (QStringList{"P", "Q", "B", "B"}));
    // The receiving list keeps its selection on P, and its info bar still shows P's values: date,
    // alarm time, time and flag, with the alarm before the time.
    EXPECT_EQ(backupList()->currentRow(), 0);
    EXPECT_EQ(infoBar("2"), (QStringList{"24-12-2001", "19:30", "20:00", "Nee"}));

    backupList()->setCurrentRow(1);
    form->Toevoegen2_BtnClick();
    EXPECT_EQ(bronBytes(), bytes(source() + afspraak("Q", "1")));
    EXPECT_EQ(items(bronList()), (QStringList{"A", "B", "C", "Q"}));
    EXPECT_EQ(bronList()->currentRow(), 1);
}

TEST_F(Actions, CopyingAllAppendsBehindWhatIsThere)
{
    startBoth();
    form->VoegAllesToe_BtnClick();
    const QStringList backupAfter =
        backup() + afspraak("A", "0") + afspraak("B", "1") + afspraak("C", "x");
    EXPECT_EQ(backupBytes(), bytes(backupAfter));
    form->VoegAllesToe2_BtnClick();
    // The backup now holds P, Q, A, B and C, and all five go behind the three source records, so
    // A, B and C are there twice. mid(1) leaves out the header line, which is not copied.
    EXPECT_EQ(bronBytes(), bytes(source() + backupAfter.mid(1)));
    EXPECT_EQ(bronList()->count(), 3 + 5);
    EXPECT_TRUE(requests.isEmpty());
}

// A record cut short at the end of a hand-edited file keeps its lines and stays last: the copy
// goes before it, so every record starts on its own boundary.
TEST_F(Actions, CopyingIntoAFileEndingInAPartialRecordKeepsThatRecordLast)
{
    write(QStringLiteral("Planwacht.dat"), source());
    write(QStringLiteral("b.bak"), QStringList{Header} + afspraak("P") + afspraak("Q").mid(0, 3));
    start();
    chooseBackup(QStringLiteral("b.bak"));
    // The cut record has only its date, time and alarm time; without a description line it is
    // listed as an empty item.
    EXPECT_EQ(items(backupList()), (QStringList{"P", ""}));
    form->Toevoegen_BtnClick();
    const QStringList expected =
        QStringList{Header} + afspraak("P") + afspraak("A") + afspraak("Q").mid(0, 3);
    EXPECT_EQ(backupBytes(), bytes(expected));
    EXPECT_EQ(form->backupHList(), expected);
    // Read back, the file lists what the pane showed.
    EXPECT_EQ(items(backupList()), (QStringList{"P", "A", ""}));
    // Loads the file again, to show that the list built while copying equals one read from disk.
    form->File1Change();
    EXPECT_EQ(items(backupList()), (QStringList{"P", "A", ""}));
}

TEST_F(Actions, DeletingSelectsTheItemThatTookItsPlace)
{
    struct Case
    {
        int deleted;
        QStringList remaining;
        int selected;
    };
    // Deleting the last item, C, selects the new last row, 1. Deleting B keeps row 1, now C, and
    // deleting A keeps row 0, now B.
    const Case cases[] = {
        {2, {"A", "B"}, 1},
        {1, {"A", "C"}, 1},
        {0, {"B", "C"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted);
        startBoth();
        bronList()->setCurrentRow(c.deleted);
        requests.clear();
        answers = {true};
        form->VerwijderBron_BtnClick();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().kind, Ui::MessageRequest::YesNo);
        EXPECT_EQ(requests.first().title, QStringLiteral("Item verwijderen?"));
        // The question names the item by its description: row 2 gives "A" + 2, that is "C".
        EXPECT_EQ(requests.first().text, QString(QChar(u'A' + c.deleted)));
        EXPECT_EQ(items(bronList()), c.remaining);
        EXPECT_EQ(bronList()->currentRow(), c.selected);
        QStringList expected = source();
        expected.remove(2 + 5 * c.deleted, 5);
        EXPECT_EQ(bronBytes(), bytes(expected));
        EXPECT_EQ(backupBytes(), bytes(backup()));
        // The bar follows the new selection: only A has the flag "0".
        EXPECT_EQ(infoBar().last(), c.remaining.at(c.selected) == u"A" ? QStringLiteral("Nee")
                                                                       : QStringLiteral("Ja"));
    }
}

TEST_F(Actions, DeletingNeedsYesAndCanEmptyTheList)
{
    write(QStringLiteral("b.bak"), QStringList{Header} + afspraak("P"));
    start();
    chooseBackup(QStringLiteral("b.bak"));
    answers = {false};
    form->VerwijderBackup_BtnClick();
    EXPECT_EQ(read(QStringLiteral("b.bak")), bytes(QStringList{Header} + afspraak("P")));
    EXPECT_EQ(backupList()->count(), 1);

    // No source file is needed to delete from the backup.
    answers = {true};
    form->VerwijderBackup_BtnClick();
    // The header line stays when the last record goes, so the file remains a backup without
    // records.
    EXPECT_EQ(read(QStringLiteral("b.bak")), bytes({Header}));
    EXPECT_EQ(backupList()->count(), 0);
    // With nothing selected, all four places of the bar read "n.v.t.".
    EXPECT_EQ(infoBar("2"), QStringList(4, QStringLiteral("n.v.t.")));
}

// The dialog's fields, for a test that plays the user.
struct Fields
{
    // The lookups go by object name and give null for a name that is not found, which values()
    // does not check. The pointers are valid only while the dialog exists.
    explicit Fields(QWidget *dialog)
        : datum(dialog->findChild<Ui::MaskedField *>(QStringLiteral("Datum")))
        , tijd(dialog->findChild<Ui::MaskedField *>(QStringLiteral("Tijd")))
        , alarmTijd(dialog->findChild<Ui::MaskedField *>(QStringLiteral("AlarmTijd")))
        , beschrijving(dialog->findChild<QLineEdit *>(QStringLiteral("Beschrijving")))
        , geweest(dialog->findChild<QComboBox *>(QStringLiteral("Geweest")))
    {}
    // Gives the values in the order of a record's lines, which differs from the info bar's order.
    QStringList values() const
    {
        return {datum->value(), tijd->value(), alarmTijd->value(), beschrijving->text(),
                geweest->currentText()};
    }
    Ui::MaskedField *datum;
    Ui::MaskedField *tijd;
    Ui::MaskedField *alarmTijd;
    QLineEdit *beschrijving;
    QComboBox *geweest;
};

TEST_F(Actions, EditingWritesAllFiveLinesBack)
{
    startBoth();
    bronList()->setCurrentRow(2);
    // Filled while the dialog is open and compared after it has closed.
    QStringList shown;
    withOpenDialog(
        [&](QWidget *dialog) {
            Fields fields(dialog);
            shown = fields.values();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Afspraak wijzigen"));
            EXPECT_EQ(dialog->focusWidget(), fields.datum);
            QTest::keyClick(fields.datum, Qt::Key_Return);
        },
        [&] { form->Wijzigen_BtnClick(); });
    // The flag "x" shows as "Ja" and comes back as "1".
    EXPECT_EQ(shown, (QStringList{"24-12-2001", "20:00", "19:30", "C", "Ja"}));
    QStringList expected = source();
    // Two leading lines, two records of five lines, then the fifth line of C: index 16.
    expected[2 + 10 + 4] = QStringLiteral("1");
    EXPECT_EQ(bronBytes(), bytes(expected));
    EXPECT_EQ(bronList()->currentRow(), 2);

    backupList()->setCurrentRow(1);
    withOpenDialog(
        [&](QWidget *dialog) {
            Fields fields(dialog);
            fields.datum->setValue(QStringLiteral("28-02-2001"));
            // The first hour digit is optional, and its blank is stored: the file gets " 9:05" at
            // full length.
            fields.tijd->setValue(QStringLiteral(" 9:05"));
            fields.alarmTijd->setValue(QStringLiteral("08:50"));
            fields.beschrijving->setText(QStringLiteral("Kapper"));
            // Index 0 is "Nee", written as the flag "0".
            fields.geweest->setCurrentIndex(0);
            QTest::keyClick(fields.beschrijving, Qt::Key_Enter);
        },
        [&] { form->Wijzigen2_BtnClick(); });
    EXPECT_EQ(backupBytes(), bytes(QStringList{Header} + afspraak("P") +
                                   afspraak("Kapper", "0", "28-02-2001", " 9:05", "08:50")));
    EXPECT_EQ(items(backupList()), (QStringList{"P", "Kapper"}));
    EXPECT_EQ(backupList()->currentRow(), 1);
    EXPECT_EQ(infoBar("2"), (QStringList{"28-02-2001", "08:50", " 9:05", "Nee"}));
}

TEST_F(Actions, EditingCancelledChangesNothing)
{
    startBoth();
    for (Qt::Key key : {Qt::Key_Escape}) {
        withOpenDialog(
            [&](QWidget *dialog) {
                Fields fields(dialog);
                fields.beschrijving->setText(QStringLiteral("weg"));
                QTest::keyClick(fields.beschrijving, key);
            },
            [&] { form->Wijzigen_BtnClick(); });
    }
    withOpenDialog(
        [&](QWidget *dialog) {
            // An emptied date must not stand in the way of cancelling. setValue also leaves the
            // field counted as unchanged, so its check on leaving does not apply.
            Fields(dialog).datum->setValue(QString());
            dialog->findChild<QToolButton *>(QStringLiteral("Annuleren_Btn"))->click();
        },
        [&] { form->Wijzigen_BtnClick(); });
    EXPECT_EQ(bronBytes(), bytes(source()));
    EXPECT_EQ(items(bronList()), (QStringList{"A", "B", "C"}));
}

TEST_F(Actions, FailedWriteKeepsTheChangeForTheNextWrite)
{
    startBoth();
    // The folder is gone: nothing can be written there.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    // Ctrl+Return in the source list copies the selected item, here A, to the backup.
    QTest::keyClick(bronList(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot create file ") + path("b.bak") + u'.'});
    // The list and the lines in memory both keep the copy although the file could not be written.
    EXPECT_EQ(items(backupList()), (QStringList{"P", "Q", "A"}));
    EXPECT_EQ(form->backupHList(), backup() + afspraak("A"));

    ASSERT_TRUE(QDir().mkpath(dir.path()));
    QTest::keyClick(bronList(), Qt::Key_Return, Qt::ControlModifier);
    // A appears twice: once from the failed attempt, kept in memory, and once from this one.
    EXPECT_EQ(backupBytes(), bytes(backup() + afspraak("A") + afspraak("A")));
}

TEST_F(Actions, SortingOrdersByDateThenTimeAndKeepsEqualOnesInOrder)
{
    const QStringList records[] = {
        afspraak("later", "0", "05-01-2002", "09:00"),
        afspraak("avond", "0", "24-12-2001", "20:00"),
        afspraak("ochtend A", "1", "24-12-2001", "08:15", "08:00"),
        afspraak("ochtend B", "0", "24-12-2001", "08:15", "07:00"),
        afspraak("oudjaar", "0", "31-12-2001", "23:00"),
        afspraak("nieuwjaar", "0", "01-01-2002", "00:00"),
        afspraak("schuin", "0", "24/12/2001", "08:30"),
    };
    QStringList lines = Positie;
    for (const QStringList &r : records)
        lines += r;
    // Records 2 and 3 share date and time and keep their order although their alarm times run the
    // other way, so the alarm is no sort key. Record 6 falls on the same day despite its slashes.
    // Compared as text, "01-01-2002" would come before "24-12-2001"; here it follows "31-12-2001".
    const int order[] = {2, 3, 6, 1, 4, 5, 0};
    QStringList sorted = Positie;
    QStringList names;
    for (int i : order) {
        sorted += records[i];
        names += records[i].at(3);
    }

    write(QStringLiteral("Planwacht.dat"), lines);
    // The same records behind the other kind of start: mid(2) drops the two source lines and the
    // header takes their place.
    write(QStringLiteral("b.bak"), QStringList{Header} + lines.mid(2));
    start();
    chooseBackup(QStringLiteral("b.bak"));
    bronList()->setCurrentRow(3);
    backupList()->setCurrentRow(3);

    QTest::mouseClick(child<QToolButton>("Sorteer1_Btn"), Qt::LeftButton);
    EXPECT_EQ(bronBytes(), bytes(sorted));
    EXPECT_EQ(items(bronList()), names);
    // Sorting moves the selection from row 3 to the first row, and the bar below shows the record
    // that is now there.
    EXPECT_EQ(bronList()->currentRow(), 0);
    EXPECT_EQ(infoBar(), (QStringList{"24-12-2001", "08:00", "08:15", "Ja"}));

    QTest::mouseClick(child<QToolButton>("Sorteer2_Btn"), Qt::LeftButton);
    EXPECT_EQ(backupBytes(), bytes(QStringList{Header} + sorted.mid(2)));
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("b.bak")));
    EXPECT_EQ(items(backupList()), names);
    EXPECT_EQ(backupList()->currentRow(), 0);
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(Actions, SortingOneRecordWritesItAgain)
{
    // Without final line breaks, so the write shows.
    const QByteArray source = bytes(Positie + afspraak("A")).chopped(2);
    const QByteArray backup = bytes(QStringList{Header} + afspraak("P")).chopped(2);
    writeBytes(QStringLiteral("Planwacht.dat"), source);
    writeBytes(QStringLiteral("b.bak"), backup);
    start();
    chooseBackup(QStringLiteral("b.bak"));
    form->Sorteer1_BtnClick();
    form->Sorteer2_BtnClick();
    EXPECT_EQ(bronBytes(), source + "\r\n");
    EXPECT_EQ(backupBytes(), backup + "\r\n");
}

// As after every failed write, the pane shows what it holds: the new order, in step with its
// list, and written by its next write.
TEST_F(Actions, FailedSortKeepsThePaneInStepWithItsLines)
{
    const QStringList lines = Positie + afspraak("later", "0", "05-01-2002") + afspraak("eerder");
    write(QStringLiteral("Planwacht.dat"), lines);
    start();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Planwacht.dat"))));
    // A folder with the file's name makes the write fail while the rest of the test folder stays
    // usable.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Planwacht.dat")));
    QTest::mouseClick(child<QToolButton>("Sorteer1_Btn"), Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    const QStringList sorted = Positie + afspraak("eerder") + afspraak("later", "0", "05-01-2002");
    EXPECT_EQ(form->bronHList(), sorted);
    EXPECT_EQ(items(bronList()), (QStringList{"eerder", "later"}));

    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Planwacht.dat")));
    bronList()->setCurrentRow(0);
    answers = {true};
    // Row 0 is "eerder" only if the list and the lines were sorted together; otherwise the wrong
    // record would go. This write also saves the order that the failed one could not.
    form->VerwijderBron_BtnClick();
    EXPECT_EQ(bronBytes(), bytes(Positie + afspraak("later", "0", "05-01-2002")));
}

} // namespace
