// The appointment editors: the entry dialog's keys, refusals and stored lines, and the list
// dialog's new, change and delete with the file checked after each.
#include "editorfixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>

namespace {

const QString Afspraken = QStringLiteral("Planwacht.dat");
const QStringList Kop = {"107", "192"};

QStringList afspraak(const QString &datum, const QString &alarm, const QString &tijd,
                     const QString &beschrijving, const QString &vlag = "0")
{
    return {datum, alarm, tijd, beschrijving, vlag};
}

struct Invoer
{
    QString datum, tijd, alarm, beschrijving;
};

void vulAlles(TAfspraakInvoerenForm &d, const Invoer &invoer)
{
    vulIn(d.Tijd, invoer.tijd);
    vulIn(d.AlarmTijd, invoer.alarm);
    vulIn(d.Beschrijving, invoer.beschrijving);
    vulIn(d.Datum, invoer.datum);
}

QStringList details(const TAlleAfsprakenForm &lijst)
{
    return {lijst.Datum->text(), lijst.AlarmTijd->text(), lijst.Tijd->text(),
            lijst.AlGemeld->text()};
}

} // namespace

using AfspraakInvoeren = EditorFixture;
using AfsprakenLijst = EditorFixture;

// Ctrl+N on the main window, the date, time, alarm time and description typed with Tab between
// them, and Enter: the appointment is stored in date order, not yet reported.
TEST_F(AfspraakInvoeren, CtrlNTypeAndEnterStoresTheAppointmentInDateOrder)
{
    write(Afspraken, Kop + afspraak("08-03-2004", "12:00", "12:30", "Eerder") +
                         afspraak("10-03-2004", "08:00", "08:30", "Later"));
    TPlanwachtForm &f = begin();
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        EXPECT_EQ(d.windowTitle(), "Afspraak invoeren");
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
        EXPECT_EQ(d.Datum->value(), "  -  -    ");
        EXPECT_EQ(d.Tijd->value(), "  :  ");
        typ("09032004");
        toets(Qt::Key_Tab);
        typ("1000");
        toets(Qt::Key_Tab);
        typ("0945");
        toets(Qt::Key_Tab);
        typ("Tandarts");
        toets(Qt::Key_Return);
    });
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(read(Afspraken), Kop + afspraak("08-03-2004", "12:00", "12:30", "Eerder") +
                                   afspraak("09-03-2004", "09:45", "10:00", "Tandarts") +
                                   afspraak("10-03-2004", "08:00", "08:30", "Later"));
    EXPECT_EQ(f.AfsprakenRegels->stringList().value(1).left(8), "Tandarts");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// The window's small button opens the same dialog; Escape, the frame and Alt+A store nothing.
TEST_F(AfspraakInvoeren, ButtonOpensItCancelStoresNothingAltKeysPressButtons)
{
    TPlanwachtForm &f = begin();
    const QByteArray voor = bytes(Afspraken);
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *) {
        typ("09032004");
        toets(Qt::Key_Escape);
    });
    QTest::mouseClick(f.NieuweAfspraak_Btn, Qt::LeftButton);
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        typ("09032004");
        w->close();
    });
    f.Afspraakinvoeren_MnuClick();
    // Alt with the underlined letter presses Annuleren.
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        typ("09032004");
        toets(Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000));
    });
    f.Afspraakinvoeren_MnuClick();
    EXPECT_EQ(bytes(Afspraken), voor);
    EXPECT_TRUE(f.AfsprakenRegels->stringList().isEmpty());

    // And Alt+O presses OK.
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        vulAlles(static_cast<TAfspraakInvoerenForm &>(*w), {"09032004", "1000", "0945", "Alt"});
        toets(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000));
    });
    f.Afspraakinvoeren_MnuClick();
    EXPECT_EQ(read(Afspraken), Kop + afspraak("09-03-2004", "09:45", "10:00", "Alt"));
}

// Every way OK can refuse: the dialog stays open with its fields, the message or the error box
// shows the system's text, and nothing is stored.
TEST_F(AfspraakInvoeren, OkRefusesWithTheSystemsMessagesAndStoresNothing)
{
    const struct
    {
        Invoer invoer;
        QString melding;
        QString fout;
    } cases[] = {
        {{"070320 4", "1000", "0945", "x"}, {}, {}}, // a blank in the date: silently nothing
        {{"07032004", " 930", "0945", "x"}, {}, {}}, // the time without its first digit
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
    const QByteArray voor = bytes(Afspraken);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.invoer.datum.toStdString() + " " + c.invoer.tijd.toStdString() + " " +
                     c.invoer.alarm.toStdString());
        messages.clear();
        errors.clear();
        bool nogOpen = false;
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
            vulAlles(d, c.invoer);
            toets(Qt::Key_Return);
            nogOpen = d.isVisible();
            toets(Qt::Key_Escape);
        });
        f.Afspraakinvoeren_MnuClick();
        EXPECT_TRUE(nogOpen);
        EXPECT_EQ(messages, c.melding.isEmpty() ? QStringList() : QStringList{c.melding});
        EXPECT_EQ(errors, c.fout.isEmpty() ? QStringList() : QStringList{c.fout});
    }
    EXPECT_EQ(bytes(Afspraken), voor);
}

// What OK takes: an alarm time with a blank first digit as typed, an empty description as
// "Geen gegevens", and the dates the checks let through.
TEST_F(AfspraakInvoeren, OkStoresTheFieldsAsTyped)
{
    const struct
    {
        Invoer invoer;
        QStringList record;
    } cases[] = {
        {{"15062004", "1000", " 930", "Kapper"},
         afspraak("15-06-2004", " 9:30", "10:00", "Kapper")},
        {{"16062004", "0000", "2359", ""},
         afspraak("16-06-2004", "23:59", "00:00", "Geen gegevens")},
        {{"29022023", "1200", "1100", "  spaties  "},
         afspraak("29-02-2023", "11:00", "12:00", "  spaties  ")},
    };
    TPlanwachtForm &f = begin();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.invoer.datum.toStdString());
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            vulAlles(static_cast<TAfspraakInvoerenForm &>(*w), c.invoer);
            toets(Qt::Key_Return);
        });
        f.Afspraakinvoeren_MnuClick();
        const QStringList lines = read(Afspraken);
        EXPECT_TRUE(lines.join('|').contains(c.record.join('|'))) << lines.join('|').toStdString();
    }
    EXPECT_EQ(read(Afspraken).size(), 2 + 3 * 5);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// "Geen gegevens" goes into the field even when a later check refuses.
TEST_F(AfspraakInvoeren, EmptyDescriptionIsFilledInBeforeTheChecks)
{
    TPlanwachtForm &f = begin();
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        vulAlles(d, {"07032004", "2500", "0900", ""});
        toets(Qt::Key_Return);
        EXPECT_EQ(d.Beschrijving->text(), "Geen gegevens");
        toets(Qt::Key_Escape);
    });
    f.Afspraakinvoeren_MnuClick();
}

// Leaving a half-typed date with Tab raises the masked field's error and keeps the focus there;
// Enter does not move the focus and so only meets OK's silent blank test.
TEST_F(AfspraakInvoeren, HalfTypedDateKeepsTheFocusOnTab)
{
    TPlanwachtForm &f = begin();
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        typ("0703");
        toets(Qt::Key_Return);
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_TRUE(d.isVisible());
        toets(Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 10000));
        EXPECT_EQ(errors.value(0), "Invalid input value.  Use escape key to abandon changes.");
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
        toets(Qt::Key_Escape);
    });
    f.Afspraakinvoeren_MnuClick();
    EXPECT_FALSE(programma->AfspraakInvoerenForm->isVisible());
}

// The description takes any text of the code page and nothing that would break the file.
TEST_F(AfspraakInvoeren, DescriptionRefusesWhatTheFileCannotHold)
{
    TPlanwachtForm &f = begin();
    zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
        auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
        vulAlles(d, {"07032004", "1000", "0945", ""});
        typTekens(d.Beschrijving, QString::fromUtf8("Café € 5 😀ł"));
        d.Beschrijving->insert(QStringLiteral("\r\nx") + QChar(0) + "y");
        EXPECT_EQ(d.Beschrijving->text(), QString::fromUtf8("Café € 5 xy"));
        toets(Qt::Key_Return);
    });
    f.Afspraakinvoeren_MnuClick();
    const QStringList verwacht =
        Kop + afspraak("07-03-2004", "09:45", "10:00", QString::fromUtf8("Café € 5 xy"));
    EXPECT_EQ(read(Afspraken), verwacht);
}

TEST_F(AfsprakenLijst, DialogHasTheCaptionsHintsAndMenu)
{
    begin();
    TAlleAfsprakenForm &l = *programma->AlleAfsprakenForm;
    EXPECT_EQ(l.windowTitle(), "Afspraken");
    const QList<QPair<QToolButton *, QStringList>> knoppen = {
        {l.Sluiten_Btn, {"Sluiten", "Sluit venster"}},
        {l.Nieuw_Btn, {"Nieuw", "Nieuwe afspraak (Ctrl+N)"}},
        {l.Wijzig_Btn, {"Wijzig", "Wijzig afspraak (Ctrl+W / Enter)"}},
        {l.Verwijderen_Btn, {"Wis", "Verwijder afspraak (Ctrl+D)"}},
    };
    for (const auto &[knop, teksten] : knoppen) {
        EXPECT_EQ(knop->text(), teksten.at(0));
        EXPECT_EQ(knop->toolTip(), teksten.at(1));
        EXPECT_FALSE(knop->icon().isNull());
    }
    QStringList menu;
    for (const QAction *a : l.PopupMenu1->actions())
        menu << (a->isSeparator() ? QStringLiteral("-")
                                  : a->text() + " " + a->shortcut().toString());
    EXPECT_EQ(menu, QStringList({"Nieuw Ctrl+N", "Wijzigen Ctrl+W", "-", "Verwijderen Ctrl+D"}));
    for (const char *naam : {"DatumLbl", "AlarmTijdLbl", "TijdLbl", "AlGemeldLbl"})
        EXPECT_NE(l.findChild<QLabel *>(naam), nullptr) << naam;
    EXPECT_EQ(l.findChild<QLabel *>("AlGemeldLbl")->text(), "Al gemeld:");
}

// With only the two position lines: nothing listed, every detail "n.v.t.", Wijzig and Wis do
// nothing, Nieuw works and Escape closes.
TEST_F(AfsprakenLijst, EmptyFileListsNothingAndOnlyNewWorks)
{
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programma->AlleAfsprakenForm;
    bool gesloten = false;
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(l.AfsprakenList->count(), 0);
        EXPECT_EQ(details(l), QStringList({"n.v.t.", "n.v.t.", "n.v.t.", "n.v.t."}));
        toets(Qt::Key_Return);
        toets(Qt::Key_W, Qt::ControlModifier);
        toets(Qt::Key_D, Qt::ControlModifier);
        dubbelklik(l.AfsprakenList->viewport(), {10, 10});
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), &l);
        EXPECT_TRUE(verzoeken.isEmpty());

        zodraOpen("AfspraakInvoerenForm", [&](QWidget *) {
            typ("09032004");
            toets(Qt::Key_Tab);
            typ("1000");
            toets(Qt::Key_Tab);
            typ("0945");
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Geen gegevens"}));
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);
        EXPECT_EQ(details(l), QStringList({"09-03-2004", "09:45", "10:00", "Nee"}));
        toets(Qt::Key_Escape);
        gesloten = !l.isVisible();
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_TRUE(gesloten);
    EXPECT_EQ(read(Afspraken), Kop + afspraak("09-03-2004", "09:45", "10:00", "Geen gegevens"));
}

// Change by Enter and by double-click, delete with its confirmation: each is saved at once, the
// records stay in date order and the selection goes back to the first item.
TEST_F(AfsprakenLijst, ChangeAndDeleteSaveSortedAndSelectTheFirstItem)
{
    const QStringList a = afspraak("07-03-2004", "08:00", "08:30", "Tandarts", "1");
    const QStringList b = afspraak("08-03-2004", "12:00", "12:30", "Kapper");
    const QStringList c = afspraak("09-03-2004", "10:00", "10:30", "Kapper");
    write(Afspraken, Kop + a + b + c);
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programma->AlleAfsprakenForm;
    TAfspraakInvoerenForm &d = *programma->AfspraakInvoerenForm;
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Tandarts", "Kapper", "Kapper"}));
        EXPECT_EQ(details(l), QStringList({"07-03-2004", "08:00", "08:30", "Ja"}));
        toets(Qt::Key_Down);
        EXPECT_EQ(details(l), QStringList({"08-03-2004", "12:00", "12:30", "Nee"}));

        // Enter on the second item: moved two days on, it goes after the third.
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *) {
            EXPECT_EQ(d.Datum->value(), "08-03-2004");
            EXPECT_EQ(d.AlarmTijd->value(), "12:00");
            EXPECT_EQ(d.Tijd->value(), "12:30");
            EXPECT_EQ(d.Beschrijving->text(), "Kapper");
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.Datum));
            typ("10");
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_Return);
        EXPECT_EQ(read(Afspraken),
                  Kop + a + c + afspraak("10-03-2004", "12:00", "12:30", "Kapper"));
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);

        // A reported appointment changed without a change counts as not yet reported again.
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *) { toets(Qt::Key_Return); });
        dubbelklik(l.AfsprakenList->viewport(),
                   l.AfsprakenList->visualItemRect(l.AfsprakenList->item(0)).center());
        EXPECT_EQ(read(Afspraken).mid(2, 5), afspraak("07-03-2004", "08:00", "08:30", "Tandarts"));
        EXPECT_EQ(l.AlGemeld->text(), "Nee");

        // Delete the second: the box names the item; No keeps it, Yes removes it.
        toets(Qt::Key_Down);
        ja = false;
        toets(Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(verzoeken.size(), 1);
        EXPECT_EQ(verzoeken.at(0).kind, Ui::MessageRequest::JaNee);
        EXPECT_EQ(verzoeken.at(0).title, "Item verwijderen?");
        EXPECT_EQ(verzoeken.at(0).text, "Kapper");
        EXPECT_EQ(read(Afspraken).size(), 17);
        ja = true;
        QTest::mouseClick(l.Verwijderen_Btn, Qt::LeftButton);
        EXPECT_EQ(read(Afspraken), Kop + afspraak("07-03-2004", "08:00", "08:30", "Tandarts") +
                                       afspraak("10-03-2004", "12:00", "12:30", "Kapper"));
        EXPECT_EQ(l.AfsprakenList->currentRow(), 0);

        // Deleting the rest leaves the two position lines and empties the main window's list.
        toets(Qt::Key_D, Qt::ControlModifier);
        toets(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(bytes(Afspraken), QByteArray("107\r\n192\r\n"));
        EXPECT_EQ(details(l), QStringList({"n.v.t.", "n.v.t.", "n.v.t.", "n.v.t."}));
        EXPECT_TRUE(f.AfsprakenRegels->stringList().isEmpty());
        QTest::mouseClick(l.Sluiten_Btn, Qt::LeftButton);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_FALSE(l.isVisible());
}

// The minute clock marks an appointment reported while the list is open; it reorders nothing, so
// changing that item still changes that record, which then counts as not reported.
TEST_F(AfsprakenLijst, MinuteClockWhileOpenKeepsItemsOnTheirRecords)
{
    const QStringList b = afspraak("08-03-2004", "12:00", "12:30", "Kapper");
    write(Afspraken, Kop + afspraak("07-03-2004", "09:10", "09:30", "Tandarts") + b);
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programma->AlleAfsprakenForm;
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 10, 1));
        f.Minuten_TimerTimer();
        EXPECT_EQ(read(Afspraken).mid(2, 5),
                  afspraak("07-03-2004", "09:10", "09:30", "Tandarts", "1"));
        EXPECT_EQ(launcher.started.size(), 1);
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            vulIn(static_cast<TAfspraakInvoerenForm &>(*w).Beschrijving, "Tandarts later");
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_Return);
        toets(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Afspraken),
              Kop + afspraak("07-03-2004", "09:10", "09:30", "Tandarts later") + b);
    Q_UNUSED(l);
}

// A file cut short in its last record: that record is listed with what it holds, a new record
// goes before those lines instead of merging with them, and changing the short record completes it.
TEST_F(AfsprakenLijst, DamagedLastRecordIsListedAndCanBeRepaired)
{
    const QStringList a = afspraak("07-03-2004", "09:45", "10:00", "Heel");
    write(Afspraken, Kop + a + QStringList{"09-03-2004", "11:00"});
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programma->AlleAfsprakenForm;
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Heel", ""}));
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            vulAlles(static_cast<TAfspraakInvoerenForm &>(*w),
                     {"08032004", "0800", "0730", "Nieuw"});
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(read(Afspraken), Kop + a + afspraak("08-03-2004", "07:30", "08:00", "Nieuw") +
                                       QStringList({"09-03-2004", "11:00"}));
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Heel", "Nieuw", ""}));

        l.AfsprakenList->setCurrentRow(2);
        EXPECT_EQ(details(l), QStringList({"09-03-2004", "11:00", "", "Ja"}));
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
            EXPECT_EQ(d.Tijd->value(), "  :  ");
            vulIn(d.Tijd, "1130");
            vulIn(d.Beschrijving, "Hersteld");
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_W, Qt::ControlModifier);
        toets(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    EXPECT_EQ(read(Afspraken), Kop + a + afspraak("08-03-2004", "07:30", "08:00", "Nieuw") +
                                   afspraak("09-03-2004", "11:00", "11:30", "Hersteld"));
    EXPECT_TRUE(errors.isEmpty());
}

// A file that cannot be written: the error box says so once, and both lists still show what is
// in memory, so that no later change lands on the wrong record.
TEST_F(AfsprakenLijst, FailedSaveReportsAndKeepsTheListsOnTheRecords)
{
    write(Afspraken, Kop + afspraak("09-03-2004", "09:45", "10:00", "Later"));
    TPlanwachtForm &f = begin();
    TAlleAfsprakenForm &l = *programma->AlleAfsprakenForm;
    maakBestandenOnschrijfbaar();
    zodraOpen("AlleAfsprakenForm", [&](QWidget *) {
        zodraOpen("AfspraakInvoerenForm", [&](QWidget *w) {
            vulAlles(static_cast<TAfspraakInvoerenForm &>(*w),
                     {"08032004", "0800", "0730", "Eerder"});
            toets(Qt::Key_Return);
        });
        toets(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(items(l.AfsprakenList), QStringList({"Eerder", "Later"}));
        toets(Qt::Key_Escape);
    });
    f.Lijstmetafsprakenbewerken_MnuClick();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith("Cannot create file ")) << errors.at(0).toStdString();
    EXPECT_EQ(f.AfsprakenRegels->stringList().size(), 2);
    EXPECT_EQ(f.book().afspraken().size(), 12);
}
