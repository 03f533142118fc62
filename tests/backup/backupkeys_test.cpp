// The keyboard commands: every key press of the seven focus controls, matched exactly.
#include "backupfixture.h"

#include "maskedfield.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

namespace {

// Three source items and two backup items make the copy directions distinguishable: copying
// everything gives "backup+3" one way and "bron+2" the other.
class Keys : public BackupFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, because it sets up the folder and the hooks that the lines below rely
        // on.
        BackupFixture::SetUp();
        write(QStringLiteral("Planwacht.dat"),
              QStringList{"120", "640"} + afspraak("A") + afspraak("B") + afspraak("C"));
        write(QStringLiteral("b.bak"), QStringList{Header} + afspraak("P") + afspraak("Q"));
        start();
        chooseBackup(QStringLiteral("b.bak"));
        // Changed behind the window's back, so that a reload shows.
        write(QStringLiteral("Planwacht.dat"),
              QStringList{"120", "640"} + afspraak("A*") + afspraak("B") + afspraak("C"));
    }

    // What one key press did, as a short text: the boxes it showed, the dialog it opened, the
    // items it added, a reload, or closing the window.
    QString press(const char *control, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Counted before the key press, so that the text reports the change and not the total.
        const int source = bronList()->count();
        const int backup = backupList()->count();
        QStringList seen;
        QTimer poll;
        // A modal dialog blocks keyClick until it closes, so the timer reads its description field
        // and sends Escape from inside the dialog's own event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                seen += QStringLiteral("dialoog:") +
                        dialog->findChild<QLineEdit *>(QStringLiteral("Beschrijving"))->text();
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
            }
        });
        poll.start(10);
        QTest::keyClick(child<QWidget>(control), key, modifiers);
        poll.stop();

        // Opening b.bak in SetUp shows no box, so all the requests found here come from this key
        // press.
        for (const Ui::MessageRequest &r : requests) {
            switch (r.kind) {
            case Ui::MessageRequest::YesNo:
                seen += QStringLiteral("janee:") + r.title + u':' + r.text;
                break;
            case Ui::MessageRequest::Input:
                seen += QStringLiteral("invoer:") + r.title;
                break;
            default:
                // The information texts separate their lines with a carriage return. The first
                // line is enough to tell them apart: "Bronbestand:\r\rBestandsnaam: ..." becomes
                // "info:Bronbestand:".
                seen += QStringLiteral("info:") + r.text.section(u'\r', 0, 0);
            }
        }
        if (bronList()->count() != source)
            seen += QStringLiteral("bron+%1").arg(bronList()->count() - source);
        if (backupList()->count() != backup)
            seen += QStringLiteral("backup+%1").arg(backupList()->count() - backup);
        // "A*" was written to disk after the window had loaded "A", so it can appear in the list
        // only if the file was read again.
        if (bronList()->count() > 0 && bronList()->text(0) == u"A*")
            seen += QStringLiteral("herladen");
        if (!form->isVisible())
            seen += QStringLiteral("sluiten");
        // The parts keep the order of the checks above, as in "bron+1 herladen". A key that did
        // nothing gives an empty text.
        return seen.join(u' ');
    }
};

struct KeyCase
{
    const char *control;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *effect;
};

// GoogleTest finds this function by its name and parameter type and uses it to show a failing case
// readably, for example "BronList Ctrl+D", instead of as raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.control << ' ' << QKeySequence(int(c.modifiers) | c.key).toString().toStdString();
}

const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Adds the table parameter to the Keys setup, while plain TEST_F tests can go on using Keys
// without one. Each table row starts with a fresh window and fresh files.
class KeyTable : public Keys, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyTable, RunsExactlyTheCommandOfTheKey)
{
    const KeyCase &c = GetParam();
    QString effect = QString::fromUtf8(c.effect);
    // The temporary folder is known only at run time, so the table holds a placeholder:
    // "%DIR%/b.bak" becomes the full path of the open backup file.
    effect.replace(QStringLiteral("%DIR%"), dir.path());
    EXPECT_EQ(press(c.control, c.key, c.modifiers), effect);
}

// No answers are queued for these rows, so the questions are not confirmed. That is why the delete
// rows expect the question alone, with no change in the item counts. An empty effect means that
// the key must do nothing at all in that control.
INSTANTIATE_TEST_SUITE_P(
    Backup, KeyTable,
    testing::Values(
        // Window commands, wherever the focus is.
        KeyCase{"Dir1", Qt::Key_Escape, None, "sluiten"},
        KeyCase{"DriveComboBox2", Qt::Key_Escape, Shift, "sluiten"},
        KeyCase{"BackupList", Qt::Key_Escape, Ctrl | Alt, "sluiten"},
        KeyCase{"BronList", Qt::Key_I, Ctrl, "info:PlanwachtBackup"},
        KeyCase{"File1", Qt::Key_V, Ctrl, "herladen"},
        KeyCase{"Dir2", Qt::Key_N, Ctrl, "invoer:Nieuw bestand"},
        KeyCase{"DriveComboBox1", Qt::Key_Delete, Ctrl,
                "janee:Bestand verwijderen?:"
                "%DIR%/b.bak"},
        KeyCase{"BronList", Qt::Key_F1, None, "info:Bronbestand:"},
        KeyCase{"BackupList", Qt::Key_F1, Shift, "info:Bronbestand:"},
        KeyCase{"Dir1", Qt::Key_F2, None, "info:Backupbestand:"},
        KeyCase{"File1", Qt::Key_F2, Ctrl | Alt, "info:Backupbestand:"},
        // Item commands, only in their own list.
        KeyCase{"BronList", Qt::Key_Return, Ctrl, "backup+1"},
        // Copies into the source file, whose change behind the window's back is kept and shown.
        KeyCase{"BackupList", Qt::Key_Enter, Ctrl, "bron+1 herladen"},
        KeyCase{"BronList", Qt::Key_Return, Ctrl | Alt, "backup+3"},
        KeyCase{"BackupList", Qt::Key_Return, Ctrl | Alt, "bron+2 herladen"},
        KeyCase{"BronList", Qt::Key_D, Ctrl, "janee:Item verwijderen?:A"},
        KeyCase{"BackupList", Qt::Key_D, Ctrl, "janee:Item verwijderen?:P"},
        KeyCase{"BronList", Qt::Key_Return, Alt, "dialoog:A"},
        KeyCase{"BackupList", Qt::Key_Return, Alt, "dialoog:P"},
        // The same keys elsewhere, and near misses, do nothing.
        KeyCase{"Dir1", Qt::Key_Return, Ctrl, ""},
        KeyCase{"DriveComboBox1", Qt::Key_Return, Ctrl, ""},
        KeyCase{"File1", Qt::Key_Return, Ctrl | Alt, ""}, KeyCase{"Dir2", Qt::Key_D, Ctrl, ""},
        KeyCase{"File1", Qt::Key_Return, Alt, ""}, KeyCase{"BronList", Qt::Key_Return, None, ""},
        KeyCase{"BackupList", Qt::Key_Return, Shift, ""},
        KeyCase{"BronList", Qt::Key_Return, Ctrl | Shift, ""},
        KeyCase{"BronList", Qt::Key_D, Ctrl | Alt, ""},
        KeyCase{"Dir1", Qt::Key_N, Ctrl | Shift, ""},
        KeyCase{"BronList", Qt::Key_I, Ctrl | Shift, ""}, KeyCase{"BronList", Qt::Key_V, None, ""},
        KeyCase{"BackupList", Qt::Key_Delete, None, ""}));

TEST_F(Keys, KeysStillReachTheControl)
{
    // The folder is made after the window has opened, so the directory is set again below before
    // the list is searched for it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    auto *dir1 = child<FolderList>("Dir1");
    dir1->setDirectory(dir.path());
    // Folders sit at different depths of the tree; without MatchRecursive the search would cover
    // its top level alone.
    const QList<QTreeWidgetItem *> sub = dir1->findItems(QStringLiteral("sub"), Qt::MatchRecursive);
    ASSERT_EQ(sub.size(), 1);
    dir1->setCurrentItem(sub.first());
    // Enter in a folder list opens the folder there, which closes the source pane.
    QTest::keyClick(dir1, Qt::Key_Return);
    EXPECT_EQ(dir1->directory(), path(QStringLiteral("sub")));
    // The new folder holds no Planwacht.dat, so there is no source file to open in it.
    EXPECT_TRUE(form->sourceFile().isEmpty());

    // Arrow keys still move the selection, and the bar follows.
    QTest::keyClick(backupList(), Qt::Key_Down);
    // From P in row 0 to Q in row 1. The backup pane is still open, because changing Dir1 concerns
    // the source pane.
    EXPECT_EQ(backupList()->currentRow(), 1);
}

} // namespace
