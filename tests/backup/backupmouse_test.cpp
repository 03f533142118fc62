// The backup tool under the mouse: a clicked item shows its record in the info bar, and no click
// on empty space takes a pane's selection or its open backup file away.
#include "backupfixture.h"
#include "testrecords.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace {

using TestRecords::afspraak;

const QStringList Anna = afspraak("Anna", "0", "01-03-2004", "10:00", "09:45");
const QStringList Bart = afspraak("Bart", "1", "02-03-2004", "11:00", "10:30");
const QStringList Carla = afspraak("Carla", "0", "03-03-2004", "12:00", "11:15");

struct Pane
{
    const char *name;
    const char *list;
    const char *infoSuffix;
};

const Pane Panes[] = {{"Bron", "BronList", ""}, {"Backup", "BackupList", "2"}};

class BackupMouse : public BackupFixture
{
protected:
    void startWithBothPanes()
    {
        write("Planwacht.dat", TestRecords::afsprakenBestand({Anna, Bart, Carla}));
        write("a.bak", TestRecords::backupFile({Anna, Bart, Carla}));
        start();
        click(file1()->viewport(), onItem(file1(), 0));
        ASSERT_FALSE(form->backupFile().isEmpty());
    }

    static void click(QWidget *viewport, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(viewport, Qt::LeftButton, modifiers, at);
    }
    static QPoint onItem(const QAbstractItemView *view, int row)
    {
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    // Empty space under the last item, inside the list.
    static QPoint belowItems(const QAbstractItemView *view)
    {
        const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 0));
        const QPoint below(last.center().x(), last.bottom() + 2 * last.height());
        EXPECT_TRUE(view->viewport()->rect().contains(below));
        return below;
    }
    static QList<int> selectedRows(const QAbstractItemView *view)
    {
        QList<int> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
            rows << index.row();
        return rows;
    }
};

// The details a record shows in the info bar: date, alarm time, time, reported.
QStringList info(const QStringList &record)
{
    return {record.at(0), record.at(1), record.at(2), record.at(4) == "0" ? "Nee" : "Ja"};
}

} // namespace

// A mouse click on an item shows that record in its half of the info bar, in both panes.
TEST_F(BackupMouse, AClickedItemShowsItsRecordInTheInfoBar)
{
    startWithBothPanes();
    for (const Pane &pane : Panes) {
        SCOPED_TRACE(pane.name);
        RecordList *list = child<RecordList>(pane.list);
        click(list->viewport(), onItem(list, 1));
        EXPECT_EQ(selectedRows(list), QList<int>({1}));
        EXPECT_EQ(infoBar(pane.infoSuffix), info(Bart));
        click(list->viewport(), onItem(list, 2));
        EXPECT_EQ(infoBar(pane.infoSuffix), info(Carla));
    }
}

// A click below the last item and a Ctrl+click on the selected item keep the item selected and
// shown, and the pane's commands go on acting on it: W edits it, X deletes it.
TEST_F(BackupMouse, EmptySpaceAndCtrlClickKeepTheSelectedItem)
{
    startWithBothPanes();
    for (const Pane &pane : Panes) {
        SCOPED_TRACE(pane.name);
        RecordList *list = child<RecordList>(pane.list);
        click(list->viewport(), onItem(list, 1));
        click(list->viewport(), belowItems(list));
        EXPECT_EQ(selectedRows(list), QList<int>({1})) << "after a click below the items";
        EXPECT_EQ(infoBar(pane.infoSuffix), info(Bart));
        click(list->viewport(), onItem(list, 1), Qt::ControlModifier);
        EXPECT_EQ(selectedRows(list), QList<int>({1})) << "after Ctrl+click on the item";
        EXPECT_EQ(infoBar(pane.infoSuffix), info(Bart));

        // A double-click on the empty space edits the selected item.
        bool edited = false;
        withOpenDialog(
            [&](QWidget *dialog) {
                edited = dialog->findChild<QLineEdit *>("Beschrijving")->text() == "Bart";
                static_cast<QDialog *>(dialog)->reject();
            },
            [&] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowItems(list)); });
        EXPECT_TRUE(edited);

        answers = {true};
        list->setFocus();
        QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(items(list), QStringList({"Anna", "Carla"}));
    }
}

// A click below the file names, or a Ctrl+click on the chosen file, neither deselects the backup
// file nor closes the backup pane.
TEST_F(BackupMouse, ClicksBesideTheFileNamesKeepTheBackupOpen)
{
    write("b.bak", TestRecords::backupFile({Carla}));
    startWithBothPanes();
    const QString open = form->backupFile();
    click(file1()->viewport(), belowItems(file1()));
    EXPECT_EQ(file1()->fileName(), open);
    EXPECT_EQ(form->backupFile(), open);
    EXPECT_EQ(items(backupList()), QStringList({"Anna", "Bart", "Carla"}));
    click(file1()->viewport(), onItem(file1(), 0), Qt::ControlModifier);
    EXPECT_EQ(form->backupFile(), open);
    EXPECT_EQ(items(backupList()), QStringList({"Anna", "Bart", "Carla"}));

    // Another file is chosen by a click on it.
    click(file1()->viewport(), onItem(file1(), 1));
    EXPECT_EQ(form->backupFile(), path("b.bak"));
    EXPECT_EQ(items(backupList()), QStringList({"Carla"}));
}
