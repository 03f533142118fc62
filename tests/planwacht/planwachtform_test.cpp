// The main window: start-up, switches, hiding, the list, its menus and the alarm check's effects.
#include "handoff.h"
#include "planwachtfixture.h"
#include "testrecords.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using TestRecords::afspraak;

// Runs the real main window against files in a temporary folder and looks at what the user or the
// alarm program would get. A test first writes its data files and sets switches such as
// trayAvailable, because start() loads the files and does the first alarm check at once. After
// that it moves clock.moment and calls the window's handlers directly instead of waiting for
// timers. Results are read back from the files, the widgets, the recorded launcher calls and the
// collected message and error texts.
const QString Afspraken = QStringLiteral("Planwacht.dat");
const QString Herhaald = QStringLiteral("Planwacht_Herhaald.dat");
const QString Verjaardagen = QStringLiteral("Planwacht_Verjaardagen.dat");
const QString Alarm = QStringLiteral("~Afspraken.tmp");

// Reads the model and not the view, so it also works while the window is hidden or covered.
QStringList list(const TPlanwachtForm &form)
{
    return form.findChild<AfsprakenListModel *>()->stringList();
}

// The visible items of a menu: captions with their shortcuts, "-" for a separator.
QStringList items(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        // An item and its counterpart, such as minimise and restore, can both be in the menu with
        // one of them hidden; only what the user would see is listed.
        if (!a->isVisible())
            continue;
        // An item without a shortcut gets no trailing space: "&Opties" stays as it is, while the
        // cover item becomes "Ver&berg afspraken Ctrl+B".
        out << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text() + (a->shortcut().isEmpty()
                                                    ? QString()
                                                    : u" " + a->shortcut().toString()));
    }
    return out;
}

} // namespace

using PlanwachtStart = PlanwachtFixture;

TEST_F(PlanwachtStart, FirstStartInAnEmptyFolderCreatesTheFiles)
{
    TPlanwachtForm &form = start();
    // Compared as bytes because read() would hide the line ends: the file must have CR LF after
    // each line, the last one included.
    EXPECT_EQ(bytes(Afspraken), QByteArray("107\r\n192\r\n"));
    // bytes() gives "<missing>" for an absent file, so an empty result proves that the file was
    // created.
    EXPECT_EQ(bytes(Herhaald), QByteArray());
    EXPECT_EQ(bytes(Verjaardagen), QByteArray());
    EXPECT_TRUE(list(form).isEmpty());
    EXPECT_EQ(form.pos(), QPoint(192, 107));
    EXPECT_EQ(child<QLabel>("WelkeDag")->text(), "Zondag");
    EXPECT_EQ(child<QLabel>("Datum")->text(), "07-03-2004");
    EXPECT_EQ(child<QLabel>("Tijd")->text(), "09:05");
    EXPECT_TRUE(programInstance->minuteClock.isRunning());
    // From 09:05:30 it is 31 seconds to 09:06:01.
    EXPECT_EQ(programInstance->minuteClock.interval(), 31000); // second 1 of the next minute
    EXPECT_TRUE(form.inTray());
    EXPECT_EQ(form.windowType(), Qt::Tool); // no taskbar entry while the tray holds the icon
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlanwachtStart, PlacesTheWindowAndListsTheStoredAppointments)
{
    write(Afspraken, QStringList{"300", "400"} + afspraak("Tandarts", "0", "07-03-2004", "10:00", "09:45") +
                         afspraak(QString(30, u'x'), "1", "08-03-2004", "08:30", "08:00"));
    TPlanwachtForm &form = start();
    // The first line is the top and the second the left, so 300 and 400 give x 400, y 300.
    EXPECT_EQ(form.pos(), QPoint(400, 300));
    // The description fills 25 columns and a space follows it. "Tandarts" has 8 characters, so 17
    // are padding and one is the separator; the 30 x's are cut to 25.
    EXPECT_EQ(list(form), QStringList({"Tandarts" + QString(18, u' ') + "07-03-2004 10:00",
                                       QString(25, u'x') + " 08-03-2004 08:30"}));
}

TEST_F(PlanwachtStart, DamagedOrOffScreenPositionUsesTheDesignedPlace)
{
    // In turn: no lines, a left position missing, words instead of numbers, and numbers outside
    // the screen. The record in the third file has its alarm at 09:45, after the clock's 09:05, so
    // no reported mark is due that would change the file.
    const QList<QStringList> files = {
        {},
        {"50"},
        {"boven", "links", "07-03-2004", "09:45", "10:00", "Tandarts", "0"},
        {"-5000", "-5000"},
    };
    for (const QStringList &lines : files) {
        write(Afspraken, lines);
        const QByteArray before = bytes(Afspraken);
        TPlanwachtForm &form = start();
        EXPECT_EQ(form.pos(), QPoint(192, 107)) << lines.join('|').toStdString();
        // Even an empty file leaves two position lines in the book, so records start at index 2
        // whatever was on disk.
        EXPECT_GE(book().afspraken().size(), 2);
        EXPECT_EQ(book().afspraken().mid(2), lines.mid(2)); // every record line kept
        EXPECT_EQ(bytes(Afspraken), before);                // nothing written
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(PlanwachtStart, UnreadableFileIsReportedAndStartUpGoesOn)
{
    write(Verjaardagen, {"07-03", "Anna"});
    // Opening a folder as a file fails, whereas a file that is simply absent would just be
    // created.
    QDir(dir.path()).mkdir(Herhaald); // a folder where the file should be
    start();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Cannot open file ")) << errors.first().toStdString();
    EXPECT_TRUE(book().herhaald().isEmpty());
    // Anna's birthday is the clock's date, so her entry shows that the birthdays were loaded and
    // checked in spite of the error.
    EXPECT_EQ(read(Alarm).last(), "Verjaardag Anna"); // the first check still ran
}

struct SwitchCase
{
    QStringList parameters;
    bool hidden, covered;
};

class PlanwachtSwitches : public PlanwachtFixture, public testing::WithParamInterface<SwitchCase>
{
};

TEST_P(PlanwachtSwitches, TakeEffectAsTheStartUpTimerStates)
{
    TPlanwachtForm &form = start(GetParam().parameters);
    // Called by hand so that the test need not wait for the timer. The handler must also stop the
    // timer, or the switches would be applied again later.
    form.Opstart_TimerTimer();
    EXPECT_FALSE(child<QTimer>("Opstart_Timer")->isActive());
    EXPECT_EQ(form.isHidden(), GetParam().hidden);
    // A child of a hidden window is not visible to Qt even when it was shown itself. For a hidden
    // window the panel's own hidden flag is read instead, so that "/m /v" still counts as covered.
    EXPECT_EQ(child<QWidget>("Panel_Verberg")->isVisible() || (form.isHidden() && !child<QWidget>("Panel_Verberg")->isHidden()),
              GetParam().covered);
    // The default action is the opposite of the present state, as it is what a double-click on the
    // tray icon does.
    EXPECT_EQ(child<QMenu>("Icon_PopupMenu")->defaultAction()->text(),
              GetParam().hidden ? "Laat venster weer zien" : "Minimaliseer venster");
    EXPECT_TRUE(child<QMenu>("Icon_PopupMenu")->defaultAction()->font().bold());
}

// The rows fit one rule: "/m", in either case, counts only as the first parameter and "/v" only as
// the last. With "/v /m" neither is in its place, so nothing happens; with "/m /v /x" the window
// hides but is not covered.
INSTANTIATE_TEST_SUITE_P(
    Table, PlanwachtSwitches,
    testing::Values(SwitchCase{{}, false, false}, SwitchCase{{"/M"}, true, false},
                    SwitchCase{{"/m"}, true, false}, SwitchCase{{"/v"}, false, true},
                    SwitchCase{{"/m", "/v"}, true, true}, SwitchCase{{"/v", "/m"}, false, false},
                    SwitchCase{{"/x", "/v"}, false, true},
                    SwitchCase{{"/m", "/v", "/x"}, true, false}));

using PlanwachtWindow = PlanwachtFixture;

TEST_F(PlanwachtWindow, TrayDoubleClickHidesAndRestoresWithoutRepeatingStartUp)
{
    TPlanwachtForm &form = start();
    // A place other than the stored one, so that a restore that repeated the start-up placement
    // would be noticed.
    form.move(250, 260);
    form.TrayIcon1DblClick();
    EXPECT_TRUE(form.isHidden());
    EXPECT_FALSE(child<QAction>("Minimaliseervenster_Mnu")->isVisible());
    EXPECT_TRUE(child<QAction>("Laatvensterweerzien_Mnu")->isVisible());

    // Written while the window is hidden. The test does not wait for events before it looks, so
    // the list could only fill if restoring the window loaded the files.
    write(Afspraken, QStringList{"107", "192"} + afspraak("Nieuw", "0", "07-03-2004", "23:30", "23:00"));
    form.TrayIcon1DblClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), QPoint(250, 260));
    EXPECT_TRUE(list(form).isEmpty()); // not loaded again
    EXPECT_EQ(child<QMenu>("Icon_PopupMenu")->defaultAction(), child<QAction>("Minimaliseervenster_Mnu"));
}

TEST_F(PlanwachtWindow, WithoutATrayHidingMinimisesAndTheTaskbarEntryStays)
{
    // Set before start(), which looks for the tray; the fixture's callback reads this member at
    // each call, so changing it later is seen too.
    trayAvailable = false;
    TPlanwachtForm &form = start();
    EXPECT_FALSE(form.inTray());
    EXPECT_EQ(form.windowType(), Qt::Window);
    form.Minimaliseervenster_MnuClick();
    EXPECT_TRUE(form.isMinimized());
    EXPECT_FALSE(form.isHidden());

    trayAvailable = true; // the panel comes up later
    // The window keeps looking for a tray by itself, so nothing is called here; the test only lets
    // events run until it is found.
    QTRY_VERIFY_WITH_TIMEOUT(form.inTray(), 10000);
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.isHidden()); // hidden to the tray now, as the tray menu says
    form.Laatvensterweerzien_MnuClick();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PlanwachtWindow, CoverToggles)
{
    TPlanwachtForm &form = start();
    form.Verberg_BtnClick();
    EXPECT_TRUE(child<QWidget>("Panel_Verberg")->isVisible());
    EXPECT_TRUE(child<QLabel>("Datum")->isVisible());
    // A widget under another one still counts as visible in Qt, so the cover is checked by place:
    // it must lie over the middle of the list.
    EXPECT_TRUE(child<QWidget>("Panel_Verberg")->geometry().contains(child<QListView>("AfsprakenList")->geometry().center()));
    form.Verberg_BtnClick();
    EXPECT_FALSE(child<QWidget>("Panel_Verberg")->isVisible());
}

TEST_F(PlanwachtWindow, DoubleClickShowsTheAppointmentsDetails)
{
    // The double space and the space at the end must come back unchanged in the box. Neither
    // record is due at 09:05 on 07-03, so messages holds only what the double-clicks show.
    write(Afspraken, QStringList{"107", "192"} +
                         afspraak("Tandarts  controle ", "1", "07-03-2004", "10:00", "09:45") +
                         afspraak("Kapper", "0", "08-03-2004", "08:30", "08:00"));
    TPlanwachtForm &form = start();
    form.AfsprakenListDblClick();
    EXPECT_TRUE(messages.isEmpty()); // nothing selected

    // The handler works on the list's current item, so the row is chosen first; row 0 has the mark
    // 1 and shows "Ja", row 1 has 0 and shows "Nee".
    child<QListView>("AfsprakenList")->setCurrentIndex(child<QListView>("AfsprakenList")->model()->index(0, 0));
    form.AfsprakenListDblClick();
    child<QListView>("AfsprakenList")->setCurrentIndex(child<QListView>("AfsprakenList")->model()->index(1, 0));
    form.AfsprakenListDblClick();
    EXPECT_EQ(messages, QStringList({"Afspraak:\r\rop: 07-03-2004\rom: 10:00\ralarm om: 09:45\r"
                                     "al gemeld: Ja\r\rBeschrijving:\rTandarts  controle ",
                                     "Afspraak:\r\rop: 08-03-2004\rom: 08:30\ralarm om: 08:00\r"
                                     "al gemeld: Nee\r\rBeschrijving:\rKapper"}));
}

TEST_F(PlanwachtWindow, ReloadPicksUpOutsideChangesButDoesNotMove)
{
    TPlanwachtForm &form = start();
    write(Afspraken, QStringList{"10", "20"} + afspraak("Van buiten", "0", "09-03-2004", "08:30", "08:00"));
    // Anna's birthday is today, but start() already did the day's first check while the file was
    // still empty, so the reload may not raise an alarm for her.
    write(Verjaardagen, {"07-03", "Anna"});
    form.HerlaadAlleLijsten_MnuClick();
    EXPECT_EQ(form.pos(), QPoint(192, 107));
    ASSERT_EQ(list(form).size(), 1);
    EXPECT_TRUE(list(form).first().startsWith("Van buiten"));
    EXPECT_EQ(book().verjaardagen(), QStringList({"07-03", "Anna"}));
    EXPECT_FALSE(QFile::exists(path(Alarm))); // birthdays only at the first check of the day
}

TEST_F(PlanwachtWindow, MenusHoldTheirItemsInOrderWithShortcuts)
{
    start();
    EXPECT_EQ(items(child<QMenu>("PopupMenu1")),
              QStringList({"&Planwacht... Ctrl+I", "Planwacht &manual F1", "-",
                           "&Afspraak invoeren Ctrl+N", "&Lijst met afspraken bewerken Ctrl+L", "-",
                           "Lijst met &herhalende afspraken bewerken Ctrl+H",
                           "Lijst met &verjaardagen bewerken Ctrl+V", "-", "&Opties",
                           "Ver&berg afspraken Ctrl+B", "-", "M&inimaliseer venster Ctrl+M"}));
    EXPECT_EQ(items(child<QMenu>("PopupMenu1")->findChild<QMenu *>("Opties_HMnu")),
              QStringList({"&Planwacht instellen", "&Positie Ctrl+P", "&Geluid bij alarm", "-",
                           "Start Planwacht&Backup Ctrl+S", "&Herlaad alle lijsten Ctrl+R", "-",
                           "&Exporteren naar iCalendar...", "&Importeren uit iCalendar...", "-",
                           "Agenda &synchroniseren...", "&Nu synchroniseren",
                           "&Laatste synchronisatie..."}));
    // The item that brings the window back is hidden while the window shows, so items() leaves it
    // out.
    EXPECT_EQ(items(child<QMenu>("Icon_PopupMenu")),
              QStringList({"Planwacht...", "-", "Minimaliseer venster", "-", "Nu synchroniseren",
                           "Laatste synchronisatie...", "Planwacht instellen", "-", "Afsluiten"}));
}

TEST_F(PlanwachtWindow, ShortcutsWorkOnTheWindow)
{
    TPlanwachtForm &form = start();
    QApplication::setActiveWindow(&form);
    // Shortcuts only work in the active window, so without activation the key press below would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(child<QWidget>("Panel_Verberg")->isVisible());
}

using PlanwachtAlarm = PlanwachtFixture;

TEST_F(PlanwachtAlarm, DueAppointmentIsHandedToBelmelderMarkedAndSaved)
{
    // One alarm time is a day old and the other is at 09:45 today, so the start at 09:05 must
    // report the first and leave the second alone.
    write(Afspraken, QStringList{"107", "192"} + afspraak("Gisteren", "0", "06-03-2004", "17:30", "17:00") +
                         afspraak("Tandarts", "0", "07-03-2004", "10:00", "09:45"));
    TPlanwachtForm &form = start();
    // Four lines per entry: date, alarm time, time, description. The reported mark of the record
    // is not handed over.
    EXPECT_EQ(read(Alarm), QStringList({"06-03-2004", "17:00", "17:30", "Gisteren"}));
    EXPECT_EQ(read(Afspraken).at(6), "1");
    EXPECT_EQ(read(Afspraken).at(11), "0");
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, path("Belmelder"));
    EXPECT_TRUE(launcher.started[0].arguments.isEmpty());
    EXPECT_EQ(launcher.started[0].folder, dir.path());

    // Removed so that the next read can only find what the 09:45 check writes.
    QFile::remove(path(Alarm));
    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 45, 1));
    form.Minuten_TimerTimer();
    EXPECT_EQ(child<QLabel>("Tijd")->text(), "09:45");
    EXPECT_EQ(read(Alarm), QStringList({"07-03-2004", "09:45", "10:00", "Tandarts"}));
    EXPECT_EQ(read(Afspraken).at(11), "1");
    EXPECT_EQ(launcher.started.size(), 2);
}

TEST_F(PlanwachtAlarm, NothingDueWritesNothingAndStartsNothing)
{
    write(Afspraken, QStringList{"107", "192"} + afspraak("Morgen", "0", "08-03-2004", "10:00", "09:45"));
    const QByteArray before = bytes(Afspraken);
    start();
    EXPECT_FALSE(QFile::exists(path(Alarm)));
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_EQ(bytes(Afspraken), before);
}

TEST_F(PlanwachtAlarm, MissingBelmelderIsReportedButTheAlarmStillGoesOut)
{
    setBelmelderPresent(false);
    write(Afspraken, QStringList{"107", "192"} + afspraak("Gisteren", "0", "06-03-2004", "17:30", "17:00"));
    TPlanwachtForm &form = start();
    // In order: the program is missing, something is due while it is missing, and then the entry
    // itself, which the user would otherwise not get to see.
    EXPECT_EQ(messages,
              QStringList({"LET OP!  Het bij Planwacht behorende programma 'Belmelder' is niet "
                           "gevonden. Hierdoor kan er geen alarm worden gegeven als er een "
                           "afspraak is!",
                           "LET OP!  Er is een afspraak of er zijn meerdere afspraken, maar het "
                           "programma 'Belmelder' is niet gevonden!",
                           "LET OP!  Het programma 'Belmelder' kon deze afspraken niet tonen:\r\r"
                           "Gisteren\rDatum: 06-03-2004   Alarmtijd: 17:00   Tijd: 17:30"}));
    EXPECT_EQ(read(Afspraken).at(6), "1"); // shown, so reported
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(path(Alarm)));

    messages.clear();
    form.Minuten_TimerTimer();
    // The appointment is marked by now, so the other two messages do not come back.
    EXPECT_EQ(messages.size(), 1); // the first warning at every check
}

// An alarm program that is there but cannot be started, or starts and ends without taking the
// hand-off file: Planwacht shows the entries itself, so no appointment is marked reported
// without having been shown.
TEST_F(PlanwachtAlarm, AnAlarmProgramThatDoesNotShowTheEntriesLeavesNoAlarmUnseen)
{
    const QString shown = "LET OP!  Het programma 'Belmelder' kon deze afspraken niet tonen:\r\r"
                          "Gisteren\rDatum: 06-03-2004   Alarmtijd: 17:00   Tijd: 17:30";
    const struct
    {
        const char *name;
        std::function<void()> prepare;
    } cases[] = {
        {"without its run bit",
         [this] {
             QFile::setPermissions(path("Belmelder"), QFile::ReadOwner | QFile::WriteOwner);
         }},
        {"refused by the desktop",
         [this] {
             launcher.starts = false;
         }},
        {"ends without taking the file",
         [this] {
             // The recording launcher reports a start but leaves the file alone, so Planwacht has
             // to step in once these 20 milliseconds are over.
             belmelderWait = 20;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because the case before it has set the mark to 1 and
        // nothing would be due.
        write(Afspraken, QStringList{"107", "192"} +
                             afspraak("Gisteren", "0", "06-03-2004", "17:30", "17:00"));
        messages.clear();
        // Assigned in place: starts is true again and the calls are cleared, while the pointer
        // given to Launcher::setInstance() stays valid.
        launcher = {};
        belmelderWait = 10000;
        // Puts back the run bit that the first case took away.
        setBelmelderPresent(true);
        c.prepare();
        start();
        // Two seconds is well under the normal wait of ten, so the first two cases must fall back
        // at once and not wait for the file to be taken.
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{shown}, 2000);
        EXPECT_FALSE(QFile::exists(path(Alarm)));
        EXPECT_EQ(read(Afspraken).at(6), "1");
        EXPECT_TRUE(launcher.opened.isEmpty());
    }
}

TEST_F(PlanwachtAlarm, AnAlarmProgramThatTookTheFileIsLeftToShowIt)
{
    belmelderWait = 20;
    write(Afspraken, QStringList{"107", "192"} + afspraak("Gisteren", "0", "06-03-2004", "17:30", "17:00"));
    start();
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(Core::HandOff::take(path(Alarm))->last(), "Gisteren"); // as Belmelder does
    // Five times the wait of 20 milliseconds, so a fallback message would have come by now.
    QTest::qWait(100);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlanwachtAlarm, WarningsNeverPileUp)
{
    setBelmelderPresent(false);
    int nested = 0;
    onMessage = [&](const Ui::MessageRequest &) {
        // The minute clock keeps ticking while a box is open.
        if (nested++ < 3)
            form->Minuten_TimerTimer();
    };
    start();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(nested, 1);
}

TEST_F(PlanwachtAlarm, FailedHandOffKeepsTheAppointmentsUnreported)
{
    write(Afspraken, QStringList{"107", "192"} + afspraak("Gisteren", "0", "06-03-2004", "17:30", "17:00"));
    QDir(dir.path()).mkdir(Alarm); // the hand-off file cannot be written
    TPlanwachtForm &form = start();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "Cannot create file " + QDir::toNativeSeparators(path(Alarm)) + ".");
    // The mark must stay 0 in memory as well as on disk; a 1 in either would keep the next check
    // from reporting the appointment.
    EXPECT_EQ(book().afspraken().at(6), "0");
    EXPECT_EQ(read(Afspraken).at(6), "0");
    EXPECT_TRUE(launcher.started.isEmpty());

    QDir(dir.path()).rmdir(Alarm);
    // The clock has not moved: the appointment is still due because its alarm time has passed, not
    // because its minute is now.
    form.Minuten_TimerTimer();
    EXPECT_EQ(read(Alarm).last(), "Gisteren"); // reported at the next check
    EXPECT_EQ(read(Afspraken).at(6), "1");
}

TEST_F(PlanwachtAlarm, HolidaysAndBirthdaysAtStartAndAgainOnEachNewDay)
{
    write(Verjaardagen, {"26-12", "Jan"});
    clock.moment = QDateTime(QDate(2004, 12, 25), QTime(23, 58, 10));
    TPlanwachtForm &form = start();
    // Holidays and birthdays have no times, so "n.v.t." fills both lines and the entry keeps its
    // four lines.
    EXPECT_EQ(read(Alarm), QStringList({"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag"}));
    QFile::remove(path(Alarm));

    clock.moment = QDateTime(QDate(2004, 12, 25), QTime(23, 59, 1));
    form.Minuten_TimerTimer();
    // A new minute on the same day must not report the holiday again.
    EXPECT_FALSE(QFile::exists(path(Alarm)));

    clock.moment = QDateTime(QDate(2004, 12, 26), QTime(0, 0, 1));
    form.Minuten_TimerTimer();
    // Past midnight the date has changed, so both kinds are due again: two entries of four lines,
    // the holiday before the birthday.
    EXPECT_EQ(read(Alarm), QStringList({"26-12", "n.v.t.", "n.v.t.", "2e Kerstdag", "26-12",
                                        "n.v.t.", "n.v.t.", "Verjaardag Jan"}));
    EXPECT_EQ(child<QLabel>("WelkeDag")->text(), "Zondag");
}
