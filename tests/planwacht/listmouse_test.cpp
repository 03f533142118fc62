// The three list dialogs under the mouse: a list with items always keeps one selected item, and
// a double-click anywhere in the list changes that item.
#include "editorfixture.h"
#include "testrecords.h"

#include <QLabel>

namespace {

struct ListDialog
{
    const char *name;
    const char *dataFile;
    QStringList lines;              // the file: three records
    void (TPlanwachtForm::*open)(); // the main window's menu item
    const char *entryDialog;
    const char *entryField; // the entry field that shows the item's text
    QString second;         // the second item as listed
};

QStringList verjaardagen()
{
    return {"12-03", "Anna", "21-04", "Bart", " 3-07", "Carla"};
}

QStringList herhaald()
{
    return {"08:00", "07:55", "0",     "Anna",  "17:30", "17:15",
            "5",     "Bart",  "20:00", "19:45", "4",     "Carla"};
}

const ListDialog Dialogs[] = {
    {"AlleAfsprakenForm", "Planwacht.dat",
     TestRecords::afsprakenBestand({TestRecords::afspraak("Anna", "0", "08-03-2004", "09:30", "09:00"),
                                    TestRecords::afspraak("Bart", "0", "09-03-2004", "09:30", "09:00"),
                                    TestRecords::afspraak("Carla", "0", "10-03-2004", "09:30", "09:00")}),
     &TPlanwachtForm::Lijstmetafsprakenbewerken_MnuClick, "AfspraakInvoerenForm", "Beschrijving",
     "Bart"},
    {"HerhAfsprakenForm", "Planwacht_Herhaald.dat", herhaald(),
     &TPlanwachtForm::Lijstmetherhalendeafsprakenbewerken_MnuClick, "HerhInvoerenForm",
     "Beschrijving", "Bart"},
    {"VerjaardagForm", "Planwacht_Verjaardagen.dat", verjaardagen(),
     &TPlanwachtForm::Lijstmetverjaardagenbewerken_MnuClick, "VerjaardagInvoerenForm", "Naam",
     "Bart"},
};

void PrintTo(const ListDialog &dialog, std::ostream *os)
{
    *os << dialog.name;
}

class ListMouse : public EditorFixture, public testing::WithParamInterface<ListDialog>
{
protected:
    static QListWidget *list(QWidget *dialog) { return dialog->findChild<QListWidget *>(); }

    static void click(QListWidget *l, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, modifiers, at);
    }
    static QPoint onItem(QListWidget *l, int row)
    {
        return l->visualItemRect(l->item(row)).center();
    }
    // Empty space under the last item, inside the list.
    static QPoint belowItems(QListWidget *l)
    {
        const QRect last = l->visualItemRect(l->item(l->count() - 1));
        const QPoint below(last.center().x(), last.bottom() + 2 * last.height());
        EXPECT_TRUE(l->viewport()->rect().contains(below));
        return below;
    }
    static QStringList selected(QListWidget *l)
    {
        QStringList texts;
        for (const QListWidgetItem *item : l->selectedItems())
            texts << item->text();
        return texts;
    }
    // The values of the dialog's detail strip.
    static QStringList details(QWidget *dialog)
    {
        QStringList values;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->objectName().endsWith("Lbl"))
                values << label->text();
        }
        return values;
    }
};

} // namespace

// A click on the second item selects it; a click on the empty space below the items and a
// Ctrl+click on the selected item keep it selected with its details; a double-click on the empty
// space opens the entry dialog on it, as a double-click on the item does.
TEST_P(ListMouse, EmptySpaceNeverClearsTheSelectionAndADoubleClickChangesTheSelectedItem)
{
    const ListDialog &c = GetParam();
    write(c.dataFile, c.lines);
    TPlanwachtForm &f = begin();
    QStringList shownInEntry;
    QStringList detailsOfSecond;
    onceOpen(c.name, [&](QWidget *dialog) {
        QListWidget *l = list(dialog);
        ASSERT_EQ(l->count(), 3);
        click(l, onItem(l, 1));
        EXPECT_EQ(selected(l), QStringList({c.second}));
        detailsOfSecond = details(dialog);

        click(l, belowItems(l));
        EXPECT_EQ(selected(l), QStringList({c.second})) << "after a click below the items";
        EXPECT_EQ(l->currentRow(), 1);
        EXPECT_EQ(details(dialog), detailsOfSecond);

        click(l, onItem(l, 1), Qt::ControlModifier);
        EXPECT_EQ(selected(l), QStringList({c.second})) << "after Ctrl+click on the item";

        for (const QPoint at : {belowItems(l), onItem(l, 1)}) {
            onceOpen(c.entryDialog, [&](QWidget *entry) {
                shownInEntry << entry->findChild<QLineEdit *>(c.entryField)->text();
                pressKey(Qt::Key_Escape);
            });
            doubleClick(l->viewport(), at);
            EXPECT_EQ(selected(l), QStringList({c.second}));
        }
        pressKey(Qt::Key_Escape);
    });
    (f.*c.open)();
    EXPECT_EQ(shownInEntry, QStringList({c.second, c.second}));
    EXPECT_EQ(read(c.dataFile), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ListMouse, testing::ValuesIn(Dialogs),
                         [](const testing::TestParamInfo<ListDialog> &info) {
                             return std::string(info.param.name);
                         });
