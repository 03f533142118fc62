// The recurring appointment editors: kinds, refusals, records kept in the order they were entered,
// and codes that a file edited by hand may hold.
#include "editorfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace {

// Drives the list of recurring appointments and its entry dialog by keys and mouse, and compares
// what they show with the lines of the data file. A record is four lines: time, alarm time, kind
// code, description. Each test starts the program with begin() and arms onceOpen() before the key
// or click that opens a dialog, because that call returns after the dialog has closed. Entry
// dialogs are armed inside the list's own action, so the steps nest as the dialogs do. Records
// must be written before begin(), and the file is read back at the end.
const QString Herhaald = QStringLiteral("Planwacht_Herhaald.dat");

// The labels of the selected record, with the alarm time first. The file has the time first, so
// 08:00 with alarm 07:45 gives "07:45", "08:00" here.
QStringList details(const THerhAfsprakenForm &l)
{
    return {l.AlarmTijd->text(), l.Tijd->text(), l.Soort->text()};
}

} // namespace

using HerhalendeAfspraken = EditorFixture;

// Ctrl+H opens the list; Nieuw starts on "Elke dag" with the focus on the time. A time without
// its first digit, "Elke zondag" and an empty description are stored as entered.
TEST_F(HerhalendeAfspraken, EmptyFileAndANewRecurringAppointment)
{
    TPlanwachtForm &f = begin();
    THerhAfsprakenForm &l = *programInstance->HerhAfsprakenForm;
    THerhInvoerenForm &d = *programInstance->HerhInvoerenForm;
    onceOpen("HerhAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(l.windowTitle(), "Herhalende afspraken");
        EXPECT_EQ(l.AfsprakenList->count(), 0);
        EXPECT_EQ(details(l), QStringList({"n.v.t.", "n.v.t.", "n.v.t."}));
        // With an empty list there is no record to change or delete, so these keys must bring up
        // no question.
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_W, Qt::ControlModifier);
        pressKey(Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(requests.isEmpty());

        onceOpen("HerhInvoerenForm", [&](QWidget *) {
            EXPECT_EQ(d.windowTitle(), "Herhaalde afspraak invoeren");
            EXPECT_EQ(d.Soort->count(), 10);
            EXPECT_EQ(d.Soort->currentText(), "Elke dag");
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Tijd));
            // The blank takes the place of the first digit, so the four positions hold " 9:30",
            // and that is also what the file gets.
            type(" 930");
            pressKey(Qt::Key_Tab);
            type("0915");
            pressKey(Qt::Key_Tab);
            // End picks the last of the ten kinds, index 9, which the file stores as "9".
            pressKey(Qt::Key_End);
            pressKey(Qt::Key_Tab);
            pressKey(Qt::Key_Return);
        });
        // The action armed above runs during this key press, so the lines below already see the
        // stored record.
        pressKey(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(items(l.AfsprakenList), QStringList({""}));
        EXPECT_EQ(details(l), QStringList({"09:15", " 9:30", "Elke zondag"}));
        pressKey(Qt::Key_Escape);
    });
    QTest::keyClick(&f, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(read(Herhaald), QStringList({" 9:30", "09:15", "9", ""}));
    EXPECT_TRUE(messages.isEmpty());
}

// A new record goes last whatever its time; a change keeps its place and shows the stored kind.
TEST_F(HerhalendeAfspraken, NewGoesLastAndAChangeKeepsItsPlace)
{
    const QStringList a = {"12:00", "11:45", "0", "Lunch"};
    const QStringList b = {"08:00", "07:45", "1", "Werk"};
    write(Herhaald, a + b);
    TPlanwachtForm &f = begin();
    THerhAfsprakenForm &l = *programInstance->HerhAfsprakenForm;
    THerhInvoerenForm &d = *programInstance->HerhInvoerenForm;
    // The outer action covers the whole visit to the list; its Escape at the end lets the menu
    // call below return.
    onceOpen("HerhAfsprakenForm", [&](QWidget *) {
        // The kind is left alone here, so the new record gets code "0" from "Elke dag".
        onceOpen("HerhInvoerenForm", [&](QWidget *) {
            fillIn(d.Tijd, "0700");
            fillIn(d.AlarmTijd, "0650");
            fillIn(d.Beschrijving, "Ontbijt");
            pressKey(Qt::Key_Return);
        });
        QTest::mouseClick(l.Nieuw_Btn, Qt::LeftButton);
        // Read while the list is still open: the record is stored when the entry dialog closes,
        // not when the list does.
        EXPECT_EQ(read(Herhaald), a + b + QStringList({"07:00", "06:50", "0", "Ontbijt"}));

        // The selection was still on Lunch after the addition, so one step down reaches Werk.
        pressKey(Qt::Key_Down);
        EXPECT_EQ(details(l), QStringList({"07:45", "08:00", "Alleen maandag t/m vrijdag"}));
        onceOpen("HerhInvoerenForm", [&](QWidget *) {
            EXPECT_EQ(d.Tijd->value(), "08:00");
            EXPECT_EQ(d.AlarmTijd->value(), "07:45");
            EXPECT_EQ(d.Soort->currentIndex(), 1);
            EXPECT_EQ(d.Beschrijving->text(), "Werk");
            d.Soort->setFocus();
            // One step down in the kinds goes from index 1 to 2, the "2" expected in the file
            // below.
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_Return);
        // After a change the selection is back on the first row, although the changed record stays
        // in the second.
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetherhalendeafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Herhaald), a + QStringList({"08:00", "07:45", "2", "Werk"}) +
                                  QStringList({"07:00", "06:50", "0", "Ontbijt"}));
}

// The two time checks and the conversion error: the dialog stays open and nothing is stored.
TEST_F(HerhalendeAfspraken, OkRefusesOutOfRangeAndHalfTypedTimes)
{
    // Either message or error is filled in per case. A blank after a digit fails the conversion,
    // as "1 00" leaves "1 " for the hours, while the first test shows that a blank before the
    // digit is accepted.
    const struct
    {
        QString tijd, alarm, message, error;
    } cases[] = {
        {"2400", "0900", "De tijd klopt niet: er is een te hoog aantal uren aangegeven.", {}},
        {"1000",
         "1260",
         "De alarmtijd klopt niet: er is een te hoog aantal minuten aangegeven.",
         {}},
        {"", "0900", {}, "'  ' is not a valid integer value."},
        {"1 00", "0900", {}, "'1 ' is not a valid integer value."},
        {"1000", "0 30", {}, "'0 ' is not a valid integer value."},
    };
    TPlanwachtForm &f = begin();
    THerhInvoerenForm &d = *programInstance->HerhInvoerenForm;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tijd.toStdString() + " " + c.alarm.toStdString());
        // All cases share one running program, so what an earlier case reported must go first.
        messages.clear();
        errors.clear();
        onceOpen("HerhAfsprakenForm", [&](QWidget *) {
            onceOpen("HerhInvoerenForm", [&](QWidget *) {
                fillIn(d.Tijd, c.tijd);
                fillIn(d.AlarmTijd, c.alarm);
                pressKey(Qt::Key_Return);
                // Still visible after Enter means refused. The Escape that follows is needed to
                // end the dialog, or the Ctrl+N call would not return.
                EXPECT_TRUE(d.isVisible());
                pressKey(Qt::Key_Escape);
            });
            pressKey(Qt::Key_N, Qt::ControlModifier);
            pressKey(Qt::Key_Escape);
        });
        f.Lijstmetherhalendeafsprakenbewerken_MnuClick();
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
    }
    // Checked once after all cases: none of them may have left a byte in the file.
    EXPECT_EQ(bytes(Herhaald), QByteArray());
}

// Codes no version of Planwacht writes: a number outside the list is shown as unknown and kept
// unless a kind is chosen; a code that is no number stops Wijzig with the conversion error.
TEST_F(HerhalendeAfspraken, KindCodesFromAFileEditedByHand)
{
    const QStringList strange = {"10:00", "09:50", "12", "Vreemd"};
    const QStringList damaged = {"11:00", "10:50", "x", "Kapot"};
    write(Herhaald, strange + damaged);
    TPlanwachtForm &f = begin();
    THerhAfsprakenForm &l = *programInstance->HerhAfsprakenForm;
    THerhInvoerenForm &d = *programInstance->HerhInvoerenForm;
    onceOpen("HerhAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(l.Soort->text(), "Onbekende soort (12)");
        onceOpen("HerhInvoerenForm", [&](QWidget *) {
            // Code 12 lies outside indexes 0 to 9, so no kind is selected. Changing just the
            // description must then write 12 back.
            EXPECT_EQ(d.Soort->currentIndex(), -1);
            fillIn(d.Beschrijving, "Nog steeds vreemd");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_Return);
        EXPECT_EQ(read(Herhaald).mid(0, 4),
                  QStringList({"10:00", "09:50", "12", "Nog steeds vreemd"}));

        pressKey(Qt::Key_Down);
        // This action is a guard: it runs if the dialog opens against expectation, fails the test
        // and closes the dialog so that the rest can go on.
        const auto wait = onceOpen("HerhInvoerenForm", [&](QWidget *w) {
            ADD_FAILURE() << "the entry dialog opened";
            static_cast<QDialog *>(w)->reject();
        });
        pressKey(Qt::Key_Return);
        // The timer polls every 5 ms, so 20 ms gives it the chance to see a dialog. The wait must
        // then be ended, as TearDown() reports a timer that is still active.
        QTest::qWait(20);
        stopWaiting(wait);
        EXPECT_EQ(errors, QStringList{"'x' is not a valid integer value."});
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetherhalendeafsprakenbewerken_MnuClick();
    // Skips the four lines of the first record; the damaged one must be unchanged, "x" included.
    EXPECT_EQ(read(Herhaald).mid(4), damaged);
}

// Deleting asks first, with the description as the text of the question. The fixture's hook
// answers yes, so the second record goes and the first stays as it was.
TEST_F(HerhalendeAfspraken, DeleteAsksWithTheDescription)
{
    const QStringList a = {"12:00", "11:45", "0", "Lunch"};
    const QStringList b = {"08:00", "07:45", "1", "Werk"};
    write(Herhaald, a + b);
    TPlanwachtForm &f = begin();
    onceOpen("HerhAfsprakenForm", [&](QWidget *) {
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_D, Qt::ControlModifier);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetherhalendeafsprakenbewerken_MnuClick();
    // Stops the test here when nothing was asked, since the lines below read the first request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).title, "Item verwijderen?");
    EXPECT_EQ(requests.at(0).text, "Werk");
    EXPECT_EQ(read(Herhaald), a);
}
