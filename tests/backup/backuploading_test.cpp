// Opening the source pane and the backup pane from what lies in their folders.
#include "backupfixture.h"

namespace {

using Loading = BackupFixture;

// One entry for each of the four labels that infoBar() reads.
const QStringList NotApplicableRow(4, QStringLiteral("n.v.t."));

TEST_F(Loading, StartWithoutFilesLeavesBothPanesClosed)
{
    start();
    EXPECT_TRUE(form->sourceFile().isEmpty());
    EXPECT_TRUE(form->backupFile().isEmpty());
    EXPECT_FALSE(child<QLabel>("Geladen1")->isVisible());
    EXPECT_FALSE(child<QLabel>("Geladen2")->isVisible());
    EXPECT_EQ(infoBar(), NotApplicableRow);
    EXPECT_EQ(infoBar("2"), NotApplicableRow);
    EXPECT_EQ(child<QLabel>("Beschrijving_Lbl")->text(),
              QStringLiteral("LET OP: alle wijzigingen worden direct opgeslagen!"));
    EXPECT_TRUE(requests.isEmpty());
    // For a window, focusWidget() names the child that gets the focus once the window is active,
    // so the check does not depend on the test window being active.
    EXPECT_EQ(form->focusWidget(), child<FolderList>("Dir1"));
}

// Each case writes the file, opens a new window on it and compares the item texts, the bar for the
// first item and the raw lines that the window keeps.
TEST_F(Loading, SourcePaneListsOneItemPerRecordAndShowsTheFirst)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        QStringList items;
        QStringList bar;
    };
    const QStringList pos = {QStringLiteral("120"), QStringLiteral("640")};
    // The second argument is the flag line. The "0" of the first record shows as "Nee" in the bar.
    const QStringList three = pos + afspraak("A", "0") + afspraak("B", "1") + afspraak("C", "x");
    // A record has five lines, so the 16 lines of the partial case are 2 position lines, two whole
    // records and four lines of the third, enough to show "C". With just two lines of a record,
    // the description and the time stay empty and the missing flag shows as "Ja".
    const Case cases[] = {
        {"position lines only", pos, {}, NotApplicableRow},
        {"three records", three, {"A", "B", "C"}, {"24-12-2001", "19:30", "20:00", "Nee"}},
        // A hand-edited file cut short: the partial record shows what it has.
        {"partial last record",
         three.mid(0, 16),
         {"A", "B", "C"},
         {"24-12-2001", "19:30", "20:00", "Nee"}},
        {"partial record without description",
         pos + afspraak("A").mid(0, 2),
         {""},
         {"24-12-2001", "19:30", "", "Ja"}},
        {"damaged, one line", {QStringLiteral("120")}, {}, NotApplicableRow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("Planwacht.dat"), c.lines);
        // Replaces the window of the previous case, so nothing loaded earlier can influence this
        // one.
        start();
        EXPECT_EQ(form->sourceFile(), path(QStringLiteral("Planwacht.dat")));
        EXPECT_TRUE(child<QLabel>("Geladen1")->isVisible());
        EXPECT_EQ(items(bronList()), c.items);
        // The first item is selected on opening; a file without records has no current row, yet it
        // still counts as open.
        EXPECT_EQ(bronList()->currentRow(), c.items.isEmpty() ? -1 : 0);
        EXPECT_EQ(infoBar(), c.bar);
        // The lines are kept as they were read: a partial record is not filled up and a damaged
        // file is not repaired.
        EXPECT_EQ(form->bronHList(), c.lines);
    }
}

TEST_F(Loading, SelectingAnItemShowsItsDetails)
{
    // The last two arguments are the time and the alarm time. The bar shows them the other way
    // round, so 08:45 comes before 09:00.
    write(QStringLiteral("Planwacht.dat"), QStringList{"1", "2"} + afspraak("A") +
                                               afspraak("B", "1", "05-01-2002", "09:00", "08:45"));
    start();
    bronList()->setCurrentRow(1);
    EXPECT_EQ(infoBar(), (QStringList{"05-01-2002", "08:45", "09:00", "Ja"}));
}

TEST_F(Loading, UnreadableSourceLeavesThePaneWithNoFileOpen)
{
    // A folder with the name of the source file is found but cannot be opened as a file, which
    // forces the error without changing any access rights.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Planwacht.dat")));
    start();
    EXPECT_EQ(errors,
              QStringList{QStringLiteral("Cannot open file ") + path("Planwacht.dat") + u'.'});
    EXPECT_TRUE(form->sourceFile().isEmpty());
    EXPECT_TRUE(form->bronHList().isEmpty());
    EXPECT_FALSE(child<QLabel>("Geladen1")->isVisible());
    EXPECT_EQ(infoBar(), NotApplicableRow);
}

TEST_F(Loading, AnotherFolderWithoutSourceEmptiesThePane)
{
    write(QStringLiteral("Planwacht.dat"), QStringList{"1", "2"} + afspraak("A") + afspraak("B"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("leeg")));
    start();
    child<FolderList>("Dir1")->setDirectory(path(QStringLiteral("leeg")));
    EXPECT_TRUE(form->sourceFile().isEmpty());
    EXPECT_TRUE(form->bronHList().isEmpty());
    EXPECT_EQ(bronList()->count(), 0);
    EXPECT_EQ(infoBar(), NotApplicableRow);
    // With no file open there is nothing to sort, and the command must not create a Planwacht.dat
    // in the empty folder either.
    form->Sorteer1_BtnClick();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("leeg/Planwacht.dat"))));
}

// Validity is judged when a file is chosen and not when it is listed, so File1 shows the invalid
// .bak files as well. geen.txt has a correct header but is left out for its extension.
TEST_F(Loading, BackupPaneOpensValidFilesOnly)
{
    write(QStringLiteral("goed.bak"), QStringList{Header} + afspraak("P") + afspraak("Q", "1"));
    write(QStringLiteral("kop.bak"), {Header});
    writeBytes(QStringLiteral("leeg.bak"), QByteArray());
    write(QStringLiteral("spatie.bak"), {Header + u' '});
    write(QStringLiteral("letters.bak"), {Header.toLower()});
    write(QStringLiteral("half.bak"),
          QStringList{Header} + afspraak("P") + afspraak("Q").mid(0, 4));
    write(QStringLiteral("geen.txt"), {Header});
    start();
    EXPECT_EQ(items(file1()), (QStringList{"goed.bak", "half.bak", "kop.bak", "leeg.bak",
                                           "letters.bak", "spatie.bak"}));
    EXPECT_EQ(file1()->currentRow(), -1);

    chooseBackup(QStringLiteral("goed.bak"));
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("goed.bak")));
    EXPECT_TRUE(child<QLabel>("Geladen2")->isVisible());
    EXPECT_EQ(items(backupList()), (QStringList{"P", "Q"}));
    EXPECT_EQ(infoBar("2"), (QStringList{"24-12-2001", "19:30", "20:00", "Nee"}));

    // A header without records is a valid, empty backup: the pane is open and the bar has nothing
    // to show.
    chooseBackup(QStringLiteral("kop.bak"));
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("kop.bak")));
    EXPECT_TRUE(child<QLabel>("Geladen2")->isVisible());
    EXPECT_EQ(backupList()->count(), 0);
    EXPECT_EQ(infoBar("2"), NotApplicableRow);

    // The second record lacks its last line, but its description is among the four that are there,
    // so "Q" is still listed.
    chooseBackup(QStringLiteral("half.bak"));
    EXPECT_EQ(items(backupList()), (QStringList{"P", "Q"}));

    for (const char *invalid : {"leeg.bak", "spatie.bak", "letters.bak"}) {
        SCOPED_TRACE(invalid);
        // Every round starts from an open, filled pane; otherwise the empty pane checked below
        // could be left over from the round before.
        chooseBackup(QStringLiteral("goed.bak"));
        requests.clear();
        // Kept to compare with afterwards: a refused file must stay byte for byte as it was.
        const QByteArray before = read(QString::fromLatin1(invalid));
        chooseBackup(QString::fromLatin1(invalid));
        EXPECT_EQ(texts(),
                  QStringList{QStringLiteral("Dit is geen geldig PlanwachtBackup-bestand!")});
        EXPECT_EQ(requests.first().kind, Ui::MessageRequest::Information);
        EXPECT_EQ(requests.first().title, QStringLiteral("PlanwachtBackup"));
        EXPECT_TRUE(form->backupFile().isEmpty());
        EXPECT_TRUE(form->backupHList().isEmpty());
        EXPECT_EQ(backupList()->count(), 0);
        EXPECT_FALSE(child<QLabel>("Geladen2")->isVisible());
        EXPECT_EQ(infoBar("2"), NotApplicableRow);
        // The refused file stays selected in File1 although the pane has no file open, so the two
        // names differ here.
        EXPECT_EQ(file1()->fileName(), path(QString::fromLatin1(invalid)));
        EXPECT_EQ(read(QString::fromLatin1(invalid)), before);
    }
}

TEST_F(Loading, AnotherBackupFolderEmptiesTheBackupPane)
{
    write(QStringLiteral("goed.bak"), QStringList{Header} + afspraak("P"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elders")));
    // A valid backup on purpose: it is listed after the change of folder but must not be opened
    // until it is chosen.
    write(QStringLiteral("elders/ander.bak"), {Header});
    start();
    chooseBackup(QStringLiteral("goed.bak"));
    child<FolderList>("Dir2")->setDirectory(path(QStringLiteral("elders")));
    EXPECT_EQ(items(file1()), QStringList{"ander.bak"});
    EXPECT_TRUE(file1()->fileName().isEmpty());
    EXPECT_TRUE(form->backupFile().isEmpty());
    EXPECT_EQ(backupList()->count(), 0);
    EXPECT_FALSE(child<QLabel>("Geladen2")->isVisible());
    EXPECT_EQ(infoBar("2"), NotApplicableRow);
}

} // namespace
