// Creating and deleting backup files, and the information messages about both files.
#include "backupfixture.h"

#include "backupfile.h"

#include <QFileInfo>
#include <QTest>
#include <QToolButton>

namespace {

using Files = BackupFixture;

// The pane is already open on oud.bak with one item, so the new path and the empty list checked
// below show that creating a file also switches the backup pane to it. The typed name "test" has
// no extension, yet the file becomes test.bak.
TEST_F(Files, NewNameBecomesAnEmptyOpenBackupFile)
{
    write(QStringLiteral("oud.bak"), QStringList{Header} + afspraak("P"));
    start();
    chooseBackup(QStringLiteral("oud.bak"));
    answers = {QStringLiteral("test")};
    child<QToolButton>("Nieuw_Btn")->click();

    // ASSERT ends the test when no box was shown, because first() must not be called on an empty
    // list.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, Ui::MessageRequest::Input);
    EXPECT_EQ(requests.first().title, QStringLiteral("Nieuw bestand"));
    EXPECT_EQ(requests.first().text, QDir::toNativeSeparators(dir.path()));
    EXPECT_TRUE(requests.first().value.isEmpty());
    // Only the header line and its CR LF are expected. A file that was not created would read as
    // "<missing>" and fail here too.
    EXPECT_EQ(read(QStringLiteral("test.bak")), bytes({Header}));
    EXPECT_EQ(file1()->fileName(), path(QStringLiteral("test.bak")));
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("test.bak")));
    EXPECT_EQ(backupList()->count(), 0);
    EXPECT_TRUE(child<QLabel>("Geladen2")->isVisible());
    EXPECT_EQ(items(file1()), (QStringList{"oud.bak", "test.bak"}));
}

TEST_F(Files, ExistingNameIsOverwrittenOnlyAfterYes)
{
    write(QStringLiteral("test.bak"), QStringList{Header} + afspraak("P"));
    start();
    chooseBackup(QStringLiteral("test.bak"));

    // "test.txt" names the same file; No leaves it and the open pane alone.
    answers = {QStringLiteral("test.txt"), false};
    // Two boxes follow and the hook answers them in order: the name goes to the input box, then
    // false to the overwrite question.
    form->Nieuw_BtnClick();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(1).kind, Ui::MessageRequest::YesNo);
    EXPECT_EQ(requests.at(1).title, QStringLiteral("Bestand bestaat al. Overschrijven?"));
    EXPECT_EQ(requests.at(1).text, path(QStringLiteral("test.bak")));
    EXPECT_EQ(read(QStringLiteral("test.bak")), bytes(QStringList{Header} + afspraak("P")));
    EXPECT_EQ(items(backupList()), QStringList{"P"});

    // The requests of the first round are still in the list, so this round is judged by its
    // results: the file shrinks to its header and the pane shows no items.
    answers = {QStringLiteral("test"), true};
    form->Nieuw_BtnClick();
    EXPECT_EQ(read(QStringLiteral("test.bak")), bytes({Header}));
    EXPECT_EQ(backupList()->count(), 0);
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("test.bak")));
}

TEST_F(Files, CancelOrEmptyNameCreatesNothing)
{
    start();
    // The invalid QVariant answers the first box as Cancel, and the empty string answers the
    // second as a confirmed but empty name.
    answers = {QVariant(), QString()};
    form->Nieuw_BtnClick();
    form->Nieuw_BtnClick();
    // Exactly two boxes means that neither call went on to a further question or message.
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(file1()->count(), 0);
    // The folder is read directly, because File1 does not show files with other extensions.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Files, FailedCreateLeavesTheOpenPaneAsItWas)
{
    write(QStringLiteral("oud.bak"), QStringList{Header} + afspraak("P"));
    start();
    chooseBackup(QStringLiteral("oud.bak"));
    // No folder "bestaat" exists in the temporary folder, so bestaat/niet.bak cannot be created.
    answers = {QStringLiteral("bestaat/niet")};
    // Through the event loop, where the central error box takes what the action raises.
    QTest::mouseClick(child<QToolButton>("Nieuw_Btn"), Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot create file ") +
                                  path(QStringLiteral("bestaat/niet.bak")) + u'.'});
    // The path and the items are both checked, so a failed create may not leave the pane half
    // switched to the new name.
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("oud.bak")));
    EXPECT_EQ(items(backupList()), QStringList{"P"});
}

TEST_F(Files, DeletingTheSelectedFile)
{
    write(QStringLiteral("a.bak"), QStringList{Header} + afspraak("P"));
    write(QStringLiteral("ongeldig.bak"), {QStringLiteral("iets anders")});
    start();

    // No file is selected after the start, so this must end in a message and not in a question.
    form->WisBestand_BtnClick();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Geen bestand geselecteerd!")});
    EXPECT_EQ(requests.first().kind, Ui::MessageRequest::Information);

    chooseBackup(QStringLiteral("a.bak"));
    // Clears the earlier message, so that the count and first() below refer to the question alone.
    requests.clear();
    answers = {false};
    form->WisBestand_BtnClick();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, Ui::MessageRequest::YesNo);
    EXPECT_EQ(requests.first().title, QStringLiteral("Bestand verwijderen?"));
    EXPECT_EQ(requests.first().text, path(QStringLiteral("a.bak")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.bak"))));
    EXPECT_EQ(form->backupFile(), path(QStringLiteral("a.bak")));

    // After Yes the selection does not move on to ongeldig.bak: that file stays listed, but both
    // panes' file names are empty.
    answers = {true};
    form->WisBestand_BtnClick();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.bak"))));
    EXPECT_EQ(items(file1()), QStringList{"ongeldig.bak"});
    EXPECT_TRUE(file1()->fileName().isEmpty());
    EXPECT_TRUE(form->backupFile().isEmpty());
    EXPECT_EQ(backupList()->count(), 0);
    EXPECT_FALSE(child<QLabel>("Geladen2")->isVisible());

    // A file that was refused as a backup can be deleted too.
    chooseBackup(QStringLiteral("ongeldig.bak"));
    // Queued after chooseBackup, because the refusal message passes through the same hook and
    // would otherwise use up this answer before the question is asked.
    answers = {true};
    form->WisBestand_BtnClick();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ongeldig.bak"))));
    EXPECT_EQ(file1()->count(), 0);
}

TEST_F(Files, InformationAboutTheOpenFiles)
{
    // The two position lines hold Y first and then X: "120", "640" is reported below as X: 640 and
    // Y: 120.
    write(QStringLiteral("Planwacht.dat"),
          QStringList{"120", "640"} + afspraak("A") + afspraak("B"));
    write(QStringLiteral("b.bak"), QStringList{Header} + afspraak("P"));
    start();

    child<QToolButton>("Info_Bron_Btn")->click();
    child<QToolButton>("Info_Backup_Btn")->click();
    chooseBackup(QStringLiteral("b.bak"));
    child<QToolButton>("Info_Backup_Btn")->click();

    // Takes the time from the file on disk, so the expected text does not depend on when the test
    // runs.
    const auto modified = [this](const char *name) {
        return Core::Backup::modifiedTimeText(
            QFileInfo(path(QString::fromLatin1(name))).lastModified());
    };
    // One text for each click, in click order. The second was asked for before b.bak was chosen,
    // so it has no path, count or time.
    EXPECT_EQ(
        texts(),
        (QStringList{
            QStringLiteral("Bronbestand:\r\rBestandsnaam: \r") + path("Planwacht.dat") +
                QStringLiteral("\r\rAantal items: 2\rDatum en tijd van laatste wijziging: ") +
                modified("Planwacht.dat") +
                QStringLiteral("\r\rPositie van het Planwacht-venster (X en Y gerekend van de "
                               "linkerbovenhoek): \rX: 640\rY: 120"),
            QStringLiteral(
                "Backupbestand:\r\rBestandsnaam: \rGeen bestand geopend\rAantal items: n.v.t.\r"),
            QStringLiteral("Backupbestand:\r\rBestandsnaam: \r") + path("b.bak") +
                QStringLiteral("\r\rAantal items: 1\rDatum en tijd van laatste wijziging: ") +
                modified("b.bak"),
        }));
    for (const Ui::MessageRequest &request : requests) {
        EXPECT_EQ(request.kind, Ui::MessageRequest::Information);
        EXPECT_EQ(request.title, QStringLiteral("PlanwachtBackup"));
    }
}

TEST_F(Files, ButtonsTakeNoFocusAndShareTheirPictures)
{
    start();
    // Covers every tool button found in the window, so a button added later is checked as well.
    // Without focus of their own, clicked buttons leave the keyboard focus where it was.
    for (QToolButton *button : form->findChildren<QToolButton *>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    // Equal cache keys mean that two icons share the same data; loading the same picture twice
    // would give two different keys.
    EXPECT_EQ(child<QToolButton>("Info_Bron_Btn")->icon().cacheKey(),
              child<QToolButton>("Info_Btn")->icon().cacheKey());
    EXPECT_EQ(child<QToolButton>("Sorteer2_Btn")->icon().cacheKey(),
              child<QToolButton>("Sorteer1_Btn")->icon().cacheKey());
    EXPECT_EQ(child<QLabel>("KVCopyright_Lbl")->text(), Core::Backup::rightsText());
}

} // namespace
