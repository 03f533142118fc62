// The appointment editors: the entry dialog's keys, refusals and stored lines, and the list
// dialog's new, change and delete with the file checked after each.
#include "editorfixture.h"
#include "testrecords.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>

namespace {

using TestRecords::afspraak;

const QString Afspraken = QStringLiteral("Planwacht.dat");
const QStringList Header = {"107", "192"};

struct Input
{
    QString datum, tijd, alarm, beschrijving;
};

void fillAll(TAfspraakInvoerenForm &d, const Input &input)
{
    fillIn(d.Tijd, input.tijd);
    fillIn(d.AlarmTijd, input.alarm);
    fillIn(d.Beschrijving, input.beschrijving);
    fillIn(d.Datum, input.datum);
}

QStringList details(const TAlleAfsprakenForm &list)
{
    return {list.Datum->text(), list.AlarmTijd->text(), list.Tijd->text(), list.AlGemeld->text()};
}

} // namespace

using AfspraakInvoeren = EditorFixture;
using AfsprakenListDialog = EditorFixture;

// Ctrl+N on the main window, the date, time, alarm time and description typed with Tab between
// them, and Enter: the appointment is stored in date order, not yet reported.
TEST_F(AfspraakInvoeren, CtrlNTypeAndEnterStoresTheAppointmentInDateOrder)
{
    write(Afspraken, Header + afspraak("Eerder", "0", "08-03-2004", "12:30", "12:00") +
                         afspraak("Later", "0", "10-03-2004", "08:30", "08:00"));
    TPlanwachtForm &f = begin();
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        EXPECT_EQ(d.windowTitle(), "Afspraak invoeren");
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
        EXPECT_EQ(d.Datum->value(), "  -  -    ");
        EXPECT_EQ(d.Tijd->value(), "  :  ");
        type("09032004");
        pressKey(Qt::Key_Tab);
        type("1000");
        pressKey(Qt::Key_Tab);
        type("0945");
        pressKey(Qt::Key_Tab);
        type("Tandarts");
        pressKey(Qt::Key_Return);
    });
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(read(Afspraken), Header + afspraak("Eerder", "0", "08-03-2004", "12:30", "12:00") +
                                   afspraak("Tandarts", "0", "09-03-2004", "10:00", "09:45") +
                                   afspraak("Later", "0", "10-03-2004", "08:30", "08:00"));
    EXPECT_EQ(listed().value(1).left(8), "Tandarts");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// The window's small button opens the same dialog; Escape, the frame and Alt+A store nothing.
TEST_F(AfspraakInvoeren, ButtonOpensItCancelStoresNothingAltKeysPressButtons)
{
    TPlanwachtForm &f = begin();
    const QByteArray before = bytes(Afspraken);
    onceOpen("AfspraakInvoerenForm", [&](QWidget *) {
        type("09032004");
        pressKey(Qt::Key_Escape);
    });
    QTest::mouseClick(child<QToolButton>("NieuweAfspraak_Btn"), Qt::LeftButton);
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        type("09032004");
        w->close();
    });
    f.Afspraakinvoeren_MnuClick();
    // Alt with the underlined letter presses Annuleren.
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        type("09032004");
        pressKey(Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000));
    });
    f.Afspraakinvoeren_MnuClick();
    EXPECT_EQ(bytes(Afspraken), before);
    EXPECT_TRUE(listed().isEmpty());

    // And Alt+O presses OK.
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        fillAll(static_cast<TAfspraakInvoerenForm &>(*w), {"09032004", "1000", "0945", "Alt"});
        pressKey(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000));
    });
    f.Afspraakinvoeren_MnuClick();
    EXPECT_EQ(read(Afspraken), Header + afspraak("Alt", "0", "09-03-2004", "10:00", "09:45"));
}

// Every way OK can refuse: the dialog stays open with its fields, the message or the error box
// shows the system's text, and nothing is stored.
TEST_F(AfspraakInvoeren, OkRefusesWithTheSystemsMessagesAndStoresNothing)
{
    const struct
    {
        Input input;
        QString message;
        QString error;
    } cases[] = {
        // Never nothing: an empty or half-typed date or time meets the checks' conversion.
        {{"070320 4", "1000", "0945", "x"}, {}, "'20 4' is not a valid integer value."},
        {{"", "1000", "0945", "x"}, {}, "'  ' is not a valid integer value."},
        {{"07032004", "", "0945", "x"}, {}, "'  ' is not a valid integer value."},
        {{"29022027", "1000", "0945", "x"},
         "De datum klopt niet: er is een te hoog aantal dagen aangegeven.",
         {}},
        {{"07032004", "2400", "9999", "x"},
         "De tijd klopt niet: er is een te hoog aantal uren aangegeven.",
         {}},
        {{"07032004", "1260", "0945", "x"},
         "De tijd klopt niet: er is een te hoog aantal minuten aangegeven.",
         {}},
        {{"07032004", "1000", "1260", "x"},
         "De alarmtijd klopt niet: er is een te hoog aantal minuten aangegeven.",
         {}},
        {{"07032004", "1000", "2500", "x"},
         "De alarmtijd klopt niet: er is een te hoog aantal uren aangegeven.",
         {}},
        {{"07032004", "1000", "", "x"}, {}, "'  ' is not a valid integer value."},
        {{"07032004", "1000", "1 30", "x"}, {}, "'1 ' is not a valid integer value."},
        {{"30022004", "1000", "0945", "x"},
         "De datum klopt niet: er is een te hoog aantal dagen aangegeven.",
         {}},
        {{"31042004", "1000", "0945", "x"},
         "De datum klopt niet: er is een te hoog aantal dagen aangegeven.",
         {}},
        {{"32132004", "1000", "0945", "x"},
         "De datum klopt niet: er is een te hoog aantal maanden aangegeven.",
         {}},
    };
    TPlanwachtForm &f = begin();
    const QByteArray before = bytes(Afspraken);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.datum.toStdString() + " " + c.input.tijd.toStdString() + " " +
                     c.input.alarm.toStdString());
        messages.clear();
        errors.clear();
        bool stillOpen = false;
        onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
            fillAll(d, c.input);
            pressKey(Qt::Key_Return);
            stillOpen = d.isVisible();
            pressKey(Qt::Key_Escape);
        });
        f.Afspraakinvoeren_MnuClick();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
    }
    EXPECT_EQ(bytes(Afspraken), before);
}

// What OK takes: an alarm time with a blank first digit as typed, an empty description as
// "Geen gegevens", and the dates the checks let through.
TEST_F(AfspraakInvoeren, OkStoresTheFieldsAsTyped)
{
    const struct
    {
        Input input;
        QStringList record;
    } cases[] = {
        {{"15062004", "1000", " 930", "Kapper"},
         afspraak("Kapper", "0", "15-06-2004", "10:00", " 9:30")},
        // The manual's own example: an hour with a blank instead of its first digit.
        {{"17062004", " 930", "0915", "Bakker"},
         afspraak("Bakker", "0", "17-06-2004", " 9:30", "09:15")},
        {{"16062004", "0000", "2359", ""},
         afspraak("Geen gegevens", "0", "16-06-2004", "00:00", "23:59")},
        {{"29022024", "1200", "1100", "  spaties  "},
         afspraak("  spaties  ", "0", "29-02-2024", "12:00", "11:00")},
    };
    TPlanwachtForm &f = begin();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.datum.toStdString());
        onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            fillAll(static_cast<TAfspraakInvoerenForm &>(*w), c.input);
            pressKey(Qt::Key_Return);
        });
        f.Afspraakinvoeren_MnuClick();
        const QStringList lines = read(Afspraken);
        EXPECT_TRUE(lines.join('|').contains(c.record.join('|'))) << lines.join('|').toStdString();
    }
    EXPECT_EQ(read(Afspraken).size(), 2 + 4 * 5);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// "Geen gegevens" goes into the field even when a later check refuses.
TEST_F(AfspraakInvoeren, EmptyDescriptionIsFilledInBeforeTheChecks)
{
    TPlanwachtForm &f = begin();
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        fillAll(d, {"07032004", "2500", "0900", ""});
        pressKey(Qt::Key_Return);
        EXPECT_EQ(d.Beschrijving->text(), "Geen gegevens");
        pressKey(Qt::Key_Escape);
    });
    f.Afspraakinvoeren_MnuClick();
}

// Leaving a half-typed date with Tab raises the masked field's error and keeps the focus there;
// Enter does not move the focus and meets OK's checks, which refuse the empty time first.
TEST_F(AfspraakInvoeren, HalfTypedDateKeepsTheFocusOnTab)
{
    TPlanwachtForm &f = begin();
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        type("0703");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(errors, QStringList{"'  ' is not a valid integer value."});
        EXPECT_TRUE(d.isVisible());
        errors.clear();
        pressKey(Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 10000));
        EXPECT_EQ(errors.value(0), "Invalid input value.  Use escape key to abandon changes.");
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
        pressKey(Qt::Key_Escape);
    });
    f.Afspraakinvoeren_MnuClick();
    EXPECT_FALSE(programInstance->AfspraakInvoerenForm->isVisible());
}

// The description takes any text of the code page and nothing that would break the file.
TEST_F(AfspraakInvoeren, DescriptionRefusesWhatTheFileCannotHold)
{
    TPlanwachtForm &f = begin();
    onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        fillAll(d, {"07032004", "1000", "0945", ""});
        typeCharacters(d.Beschrijving, QString::fromUtf8("Café € 5 😀ł"));
        d.Beschrijving->insert(QStringLiteral("\r\nx") + QChar(0) + "y");
        EXPECT_EQ(d.Beschrijving->text(), QString::fromUtf8("Café € 5 xy"));
        pressKey(Qt::Key_Return);
    });
    f.Afspraakinvoeren_MnuClick();
    const QStringList expected =
        Header + afspraak(QString::fromUtf8("Café € 5 xy"), "0", "07-03-2004", "10:00", "09:45");
    EXPECT_EQ(read(Afspraken), expected);
}

TEST_F(AfsprakenListDialog, DialogHasTheCaptionsHintsAndMenu)
{
    begin();
    TAlleAfsprakenForm &l = *programInstance->AlleAfsprakenForm;
    EXPECT_EQ(l.windowTitle(), "Afspraken");
    const QList<QPair<QToolButton *, QStringList>> buttons = {
        {l.Sluiten_Btn, {"Sluiten", "Sluit venster"}},
        {l.Nieuw_Btn, {"Nieuw", "Nieuwe afspraak (Ctrl+N)"}},
        {l.Wijzig_Btn, {"Wijzig", "Wijzig afspraak (Ctrl+W / Enter)"}},
        {l.Verwijderen_Btn, {"Wis", "Verwijder afspraak (Ctrl+D)"}},
    };
    for (const auto &[button, texts] : buttons) {
        EXPECT_EQ(button->text(), texts.at(0));
        EXPECT_EQ(button->toolTip(), texts.at(1));
        EXPECT_FALSE(button->icon().isNull());
    }
    QStringList menu;
    for (const QAction *a : l.PopupMenu1->actions())
        menu << (a->isSeparator() ? QStringLiteral("-")
                                  : a->text() + " " + a->shortcut().toString());
    EXPECT_EQ(menu, QStringList({"Nieuw Ctrl+N", "Wijzigen Ctrl+W", "-", "Verwijderen Ctrl+D"}));
    for (const char *name : {"DatumLbl", "AlarmTijdLbl", "TijdLbl", "AlGemeldLbl"})
        EXPECT_NE(l.findChild<QLabel *>(name), nullptr) << name;
    EXPECT_EQ(l.findChild<QLabel *>("AlGemeldLbl")->text(), "Al gemeld:");
}

// With only the two position lines: nothing listed, every detail "n.v.t.", Wijzig and Wis do
// nothing, Nieuw works and Escape closes.
TEST_F(AfsprakenListDialog, EmptyFileListsNothingAndOnlyNewWorks)
{
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programInstance->AlleAfsprakenForm;
    bool closed = false;
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(l.AfsprakenList->count(), 0);
        EXPECT_EQ(details(l), QStringList({"n.v.t.", "n.v.t.", "n.v.t.", "n.v.t."}));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_W, Qt::ControlModifier);
        pressKey(Qt::Key_D, Qt::ControlModifier);
        doubleClick(l.AfsprakenList->viewport(), {10, 10});
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), &l);
        EXPECT_TRUE(requests.isEmpty());

        onceOpen("AfspraakInvoerenForm", [&](QWidget *) {
            type("09032004");
            pressKey(Qt::Key_Tab);
            type("1000");
            pressKey(Qt::Key_Tab);
            type("0945");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Geen gegevens"}));
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);
        EXPECT_EQ(details(l), QStringList({"09-03-2004", "09:45", "10:00", "Nee"}));
        pressKey(Qt::Key_Escape);
        closed = !l.isVisible();
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(read(Afspraken), Header + afspraak("Geen gegevens", "0", "09-03-2004", "10:00", "09:45"));
}

// Change by Enter and by double-click, delete with its confirmation: each is saved at once, the
// records stay in date order and the selection goes back to the first item.
TEST_F(AfsprakenListDialog, ChangeAndDeleteSaveSortedAndSelectTheFirstItem)
{
    const QStringList a = afspraak("Tandarts", "1", "07-03-2004", "08:30", "08:00");
    const QStringList b = afspraak("Kapper", "0", "08-03-2004", "12:30", "12:00");
    const QStringList c = afspraak("Kapper", "0", "09-03-2004", "10:30", "10:00");
    write(Afspraken, Header + a + b + c);
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programInstance->AlleAfsprakenForm;
    TAfspraakInvoerenForm &d = *programInstance->AfspraakInvoerenForm;
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Tandarts", "Kapper", "Kapper"}));
        EXPECT_EQ(details(l), QStringList({"07-03-2004", "08:00", "08:30", "Ja"}));
        pressKey(Qt::Key_Down);
        EXPECT_EQ(details(l), QStringList({"08-03-2004", "12:00", "12:30", "Nee"}));

        // Enter on the second item: moved two days on, it goes after the third.
        onceOpen("AfspraakInvoerenForm", [&](QWidget *) {
            EXPECT_EQ(d.Datum->value(), "08-03-2004");
            EXPECT_EQ(d.AlarmTijd->value(), "12:00");
            EXPECT_EQ(d.Tijd->value(), "12:30");
            EXPECT_EQ(d.Beschrijving->text(), "Kapper");
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
            type("10");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_Return);
        EXPECT_EQ(read(Afspraken),
                  Header + a + c + afspraak("Kapper", "0", "10-03-2004", "12:30", "12:00"));
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);

        // A reported appointment changed without a change counts as not yet reported again.
        onceOpen("AfspraakInvoerenForm", [&](QWidget *) { pressKey(Qt::Key_Return); });
        doubleClick(l.AfsprakenList->viewport(),
                    l.AfsprakenList->visualItemRect(l.AfsprakenList->item(0)).center());
        EXPECT_EQ(read(Afspraken).mid(2, 5), afspraak("Tandarts", "0", "07-03-2004", "08:30", "08:00"));
        EXPECT_EQ(l.AlGemeld->text(), "Nee");

        // Delete the second: the box names the item; No keeps it, Yes removes it.
        pressKey(Qt::Key_Down);
        yes = false;
        pressKey(Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.at(0).kind, Ui::MessageRequest::YesNo);
        EXPECT_EQ(requests.at(0).title, "Item verwijderen?");
        EXPECT_EQ(requests.at(0).text, "Kapper");
        EXPECT_EQ(read(Afspraken).size(), 17);
        yes = true;
        QTest::mouseClick(l.Verwijderen_Btn, Qt::LeftButton);
        EXPECT_EQ(read(Afspraken), Header + afspraak("Tandarts", "0", "07-03-2004", "08:30", "08:00") +
                                       afspraak("Kapper", "0", "10-03-2004", "12:30", "12:00"));
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);

        // Deleting the rest leaves the two position lines and empties the main window's list.
        pressKey(Qt::Key_D, Qt::ControlModifier);
        pressKey(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(bytes(Afspraken), QByteArray("107\r\n192\r\n"));
        EXPECT_EQ(details(l), QStringList({"n.v.t.", "n.v.t.", "n.v.t.", "n.v.t."}));
        EXPECT_TRUE(listed().isEmpty());
        QTest::mouseClick(l.Sluiten_Btn, Qt::LeftButton);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_FALSE(l.isVisible());
}

// The minute clock marks an appointment reported while the list is open; it reorders nothing, so
// changing that item still changes that record, which then counts as not reported.
TEST_F(AfsprakenListDialog, MinuteClockWhileOpenKeepsItemsOnTheirRecords)
{
    const QStringList b = afspraak("Kapper", "0", "08-03-2004", "12:30", "12:00");
    write(Afspraken, Header + afspraak("Tandarts", "0", "07-03-2004", "09:30", "09:10") + b);
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programInstance->AlleAfsprakenForm;
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 10, 1));
        f.Minuten_TimerTimer();
        EXPECT_EQ(read(Afspraken).mid(2, 5),
                  afspraak("Tandarts", "1", "07-03-2004", "09:30", "09:10"));
        EXPECT_EQ(launcher.started.size(), 1);
        onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            fillIn(static_cast<TAfspraakInvoerenForm &>(*w).Beschrijving, "Tandarts later");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Afspraken),
              Header + afspraak("Tandarts later", "0", "07-03-2004", "09:30", "09:10") + b);
    Q_UNUSED(l);
}

// A file cut short in its last record: that record is listed with what it holds, a new record
// goes before those lines instead of merging with them, and changing the short record completes it.
TEST_F(AfsprakenListDialog, DamagedLastRecordIsListedAndCanBeRepaired)
{
    const QStringList a = afspraak("Heel", "0", "07-03-2004", "10:00", "09:45");
    write(Afspraken, Header + a + QStringList{"09-03-2004", "11:00"});
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programInstance->AlleAfsprakenForm;
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Heel", ""}));
        onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            fillAll(static_cast<TAfspraakInvoerenForm &>(*w),
                    {"08032004", "0800", "0730", "Nieuw"});
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(read(Afspraken), Header + a + afspraak("Nieuw", "0", "08-03-2004", "08:00", "07:30") +
                                       QStringList({"09-03-2004", "11:00"}));
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Heel", "Nieuw", ""}));

        l.AfsprakenList->setCurrentRow(2);
        EXPECT_EQ(details(l), QStringList({"09-03-2004", "11:00", "", "Ja"}));
        onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
            EXPECT_EQ(d.Tijd->value(), "  :  ");
            fillIn(d.Tijd, "1130");
            fillIn(d.Beschrijving, "Hersteld");
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_W, Qt::ControlModifier);
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Afspraken), Header + a + afspraak("Nieuw", "0", "08-03-2004", "08:00", "07:30") +
                                   afspraak("Hersteld", "0", "09-03-2004", "11:30", "11:00"));
    EXPECT_TRUE(errors.isEmpty());
}

// A file that cannot be written: the error box says so once, and both lists still show what is
// in memory, so that no later change lands on the wrong record.
TEST_F(AfsprakenListDialog, FailedSaveReportsAndKeepsTheListsOnTheRecords)
{
    write(Afspraken, Header + afspraak("Later", "0", "09-03-2004", "10:00", "09:45"));
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programInstance->AlleAfsprakenForm;
    makeFilesUnwritable();
    onceOpen("AlleAfsprakenForm", [&](QWidget *) {
        onceOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            fillAll(static_cast<TAfspraakInvoerenForm &>(*w),
                    {"08032004", "0800", "0730", "Eerder"});
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Eerder", "Later"}));
        pressKey(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith("Cannot create file ")) << errors.at(0).toStdString();
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(book().afspraken().size(), 12);
}
