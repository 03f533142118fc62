// The alarm window offscreen: what it lists from the hand-off file, what it shows for the
// selection, which keys close it, when it plays its sound, and how it puts an alarm off.
#include "AlarmSound.h"
#include "AlarmSoundRepeater.h"
#include "BelmelderFrm.h"

#include "application.h"
#include "clock.h"
#include "linefile.h"
#include "messages.h"
#include "settings.h"
#include "testrecords.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages for Qt's texts and shapes.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
// Prints a rectangle as position and size, such as "10,20 300x200", when a geometry check fails.
// It stands outside the unnamed namespace, beside QRect's own global scope, so that gtest's
// streaming can find it.
std::ostream &operator<<(std::ostream &os, const QRect &r)
{
    return os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

// Four lines per entry: date, alarm time, time, description. The three entries differ in what they
// lack: the first is complete, the second has no date and the third has neither time. Tests slice
// this list in steps of four, so mid(8) is the third entry.
const QStringList ThreeEntries = {
    "07-03-2004", "09:45",  "10:00",  "Tandarts",
    "n.v.t.",     "09:44",  "09:50",  "Medicijnen innemen",
    "07-03",      "n.v.t.", "n.v.t.", "Verjaardag Marieke",
};

// Runs a real alarm window on a temporary folder. A test writes the hand-off file first and then
// calls open(), because the window reads the file while it is being shown. Beeps, messages and
// errors, and in the sound tests the player's calls, all go into the one list events, so a single
// comparison checks both what happened and in which order.
class BelmelderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Ui::Messages::setHook([this](const Ui::MessageRequest &request) {
            events << "message:" + request.text;
            return QVariant();
        });
        Ui::Application::setErrorReporter(
            [this](const QString &text) { events << "error:" + text; });
    }

    void TearDown() override
    {
        // The hooks refer to this fixture, so they are removed while it still exists and cannot
        // reach the next test.
        Ui::Messages::setHook({});
        Ui::Application::setErrorReporter({});
    }

    QString handOffPath() const { return folder.filePath("~Afspraken.tmp"); }
    void writeHandOff(const QStringList &lines) { Core::LineFile::save(handOffPath(), lines); }

    // A shown window whose Enter and Esc work at once unless a test wants the wait. It has no
    // sound unless a test gives it a loader.
    TBelmelderForm &open(
        int closeKeyDelay = 0,
        AlarmSoundRepeater::Loader soundLoader = [](QObject *) { return nullptr; })
    {
        // Assigning a new form destroys the one from an earlier open(), so widget pointers taken
        // before that are no longer valid.
        form = std::make_unique<TBelmelderForm>(folder.path());
        // The beeper, the loader and the delay have to be in place before show(): the beep sounds
        // during that call, and a later setting would miss it.
        form->setBeeper([this] { events << "beep"; });
        form->alarmSound()->setLoader(std::move(soundLoader));
        form->setCloseKeyDelay(closeKeyDelay);
        form->show();
        return *form;
    }

    // Searches the current form by type and object name. A failed search is reported with the
    // name, but null is still returned and the callers do not test for it.
    template<typename T> T *child(const char *name) const
    {
        T *widget = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget *list() const { return child<QListWidget>("AfsprakenList"); }
    QLineEdit *edit() const { return child<QLineEdit>("AfpraakTekst_Edit"); }
    // Gives the four values in the order of a hand-off entry, so they can be compared directly
    // with four lines of the file.
    QStringList details() const
    {
        return {child<QLabel>("Datum")->text(), child<QLabel>("AlarmTijd")->text(),
                child<QLabel>("Tijd")->text(), edit()->text()};
    }
    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }

    QTemporaryDir folder;
    QStringList events;
    // Declared after folder and events and therefore destroyed before them, so the callbacks that
    // write to events never outlive the list.
    std::unique_ptr<TBelmelderForm> form;
};

struct LoadCase
{
    // Becomes part of the gtest name, so it may hold letters and digits but no spaces, and must be
    // unique in the suite.
    const char *name;
    QStringList lines;
    QStringList items;
    QStringList details; // date, alarm time, time, description box
};

class BelmelderLoadTest : public BelmelderTest, public testing::WithParamInterface<LoadCase>
{
};

// Checks one file content from loading to clean-up. Only whole groups of four lines become list
// items, while AlarmData keeps each line read: nine lines give two items and the ninth stays in
// AlarmData. With fewer than four lines the window still opens, with nothing selected and "n.v.t."
// in the labels.
TEST_P(BelmelderLoadTest, ListsCompleteRecordsInFileOrderAndRemovesTheFile)
{
    const LoadCase &c = GetParam();
    writeHandOff(c.lines);
    open();

    EXPECT_TRUE(form->isVisible());
    // value() gives an empty text when nothing was logged, so the check fails cleanly where an
    // index would be out of range.
    EXPECT_EQ(events.value(0), "beep");
    EXPECT_EQ(events.size(), 1) << events.join(" | ").toStdString();
    EXPECT_EQ(form->AlarmData, c.lines);
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(list()->currentRow(), c.items.isEmpty() ? -1 : 0);
    EXPECT_EQ(details(), c.details);
    // The file is gone even when it held no complete entry, so the same alarms are not listed a
    // second time.
    EXPECT_FALSE(QFile::exists(handOffPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BelmelderLoadTest,
    testing::Values(LoadCase{"FourLines",
                             {"07-03-2004", "09:45", "10:00", " Tandarts  "},
                             {" Tandarts  "},
                             {"07-03-2004", "09:45", "10:00", " Tandarts  "}},
                    LoadCase{"NineLinesNeverShowTheNinth",
                             {"07-03-2004", "09:45", "10:00", "Tandarts", "08-03-2004", "11:00",
                              "11:30", "Kapper", "negende regel"},
                             {"Tandarts", "Kapper"},
                             {"07-03-2004", "09:45", "10:00", "Tandarts"}},
                    LoadCase{"EntriesWithoutDateOrTimeAsStored",
                             ThreeEntries.mid(8) + ThreeEntries.mid(0, 8),
                             {"Verjaardag Marieke", "Tandarts", "Medicijnen innemen"},
                             {"07-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke"}},
                    LoadCase{"EmptyDescription",
                             {"07-03-2004", "09:45", "10:00", ""},
                             {""},
                             {"07-03-2004", "09:45", "10:00", ""}},
                    LoadCase{"EmptyFile", {}, {}, {"n.v.t.", "n.v.t.", "n.v.t.", ""}},
                    LoadCase{"OneLine", {"07-03-2004"}, {}, {"n.v.t.", "n.v.t.", "n.v.t.", ""}},
                    LoadCase{"ThreeLines",
                             {"07-03-2004", "09:45", "10:00"},
                             {},
                             {"n.v.t.", "n.v.t.", "n.v.t.", ""}}),
    [](const testing::TestParamInfo<LoadCase> &info) { return info.param.name; });

TEST_F(BelmelderTest, ReadsTheDesktopCodePageWithAnyLineEnd)
{
    QFile file(handOffPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Raw bytes let the test choose each line end: LF, CR and CR LF each end one line, and the
    // last line counts without one. Bytes E9 and 80 have to arrive as é and the euro sign. The
    // space after \x80 ends the escape, which would otherwise take in the 5.
    file.write("07-03-2004\n09:45\r10:00\r\nCaf\xe9 \x80 5");
    file.close();
    open();
    EXPECT_EQ(details(), QStringList({"07-03-2004", "09:45", "10:00", "Caf\u00e9 \u20ac 5"}));
}

// A file that does not exist is treated differently from an empty one: the empty file opens a
// window without items, while here show() leads to a message and the form stays hidden.
TEST_F(BelmelderTest, WithoutAFileItBeepsThenSaysGeenAfsprakenAndStaysClosed)
{
    open();
    EXPECT_EQ(events, QStringList({"beep", "message:Geen afspraken"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(handOffPath()));
}

TEST_F(BelmelderTest, AnUnreadableFileOpensAnEmptyWindowThatStillCloses)
{
    // A folder in the file's place cannot be read, even by the superuser.
    ASSERT_TRUE(QDir(folder.path()).mkdir("~Afspraken.tmp"));
    open();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(details(), QStringList({"n.v.t.", "n.v.t.", "n.v.t.", ""}));
    // The error box follows once the window is up.
    EXPECT_TRUE(QTest::qWaitFor([this] { return events.size() >= 2; }, 10'000));
    // The beep comes during open(), but the error arrives through the event loop, which is why the
    // test waits for a second event before comparing.
    EXPECT_EQ(events, QStringList({"beep", "error:Cannot open file " + handOffPath() + "."}));
    // What could not be read is not removed either; the clean-up of the file belongs to a
    // successful read.
    EXPECT_TRUE(QFileInfo(handOffPath()).isDir()) << "left alone";

    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(BelmelderTest, DetailsFollowTheSelectionByMouseAndByArrowKeys)
{
    writeHandOff(ThreeEntries);
    open();
    const QStringList first = {"07-03-2004", "09:45", "10:00", "Tandarts"};
    const QStringList second = {"n.v.t.", "09:44", "09:50", "Medicijnen innemen"};
    const QStringList third = {"07-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke"};

    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(details(), second);
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(details(), third);
    QTest::keyClick(list(), Qt::Key_Down);
    // The selection does not wrap round to the first entry.
    EXPECT_EQ(details(), third) << "the last entry stays selected";
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_EQ(details(), second);

    // Item rectangles are relative to the viewport, so the click is sent there and not to the list
    // itself.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(0)).center());
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(details(), first);

    // Typing into the description box changes the box alone; a click shows the entry afresh.
    QTest::keyClick(edit(), Qt::Key_End);
    // The cursor was put at the end first, so the text is added behind "Tandarts" and does not
    // replace it.
    QTest::keyClicks(edit(), " morgen");
    EXPECT_EQ(edit()->text(), "Tandarts morgen");
    EXPECT_EQ(items().value(0), "Tandarts");
    EXPECT_EQ(form->AlarmData, ThreeEntries);
    // Row 0 is already the current row, so no change of selection takes place here. The box is
    // filled again because of the click itself.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(0)).center());
    EXPECT_EQ(edit()->text(), "Tandarts");
}

TEST_F(BelmelderTest, EnterAndEscCloseFromTheListOnly)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // Written anew in each round, since the previous window removed the file while loading it.
        writeHandOff(ThreeEntries);
        open();
        // The window has no close delay here, so it is the focus in the description box that keeps
        // it open, not the wait.
        QTest::keyClick(edit(), key);
        EXPECT_TRUE(form->isVisible()) << "not from the description box";
        QTest::keyClick(list(), key);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(BelmelderTest, CloseKeysWaitUntilTheWindowHasHeldTheKeyboardForAMoment)
{
    writeHandOff(ThreeEntries);
    // A minute is far longer than the test takes, so all three keys fall inside the waiting time.
    open(60'000);
    // The waiting time counts from the moment the window gets the keyboard, so the window must be
    // active before the keys mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(list(), key);
    EXPECT_TRUE(form->isVisible()) << "keys meant for another program";
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(list()->currentRow(), 1) << "other keys work at once";
}

TEST_F(BelmelderTest, AHeldDownKeyNeverCloses)
{
    writeHandOff(ThreeEntries);
    open(50);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->closeKeysAccepted(); }, 10'000));

    // The last argument marks the event as an auto-repeat, which keyClick cannot send. The wait is
    // already over at this point, so the repeat mark is the one reason left to ignore the key.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(list(), &repeated);
    EXPECT_TRUE(form->isVisible());
    // The same key pressed afresh does close the window, which shows that the press above was
    // refused for being a repeat.
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
}

// The close delay is set to a minute and the button still works at once: the wait guards keys, not
// the mouse.
TEST_F(BelmelderTest, SluitenClosesWithAClick)
{
    writeHandOff(ThreeEntries);
    open(60'000);
    auto *closeButton = child<QToolButton>("Sluiten_Btn");
    EXPECT_EQ(closeButton->focusPolicy(), Qt::NoFocus) << "a click only, never a stray key";
    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(BelmelderTest, AFixedWindowOnTopCentredWithEveryTextWhole)
{
    writeHandOff(ThreeEntries);
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    EXPECT_EQ(form->windowTitle(), "Belmelder");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size";
    // Centred with its frame, once the frame is known.
    const QRect area = form->screen()->availableGeometry();
    // The frame is known only after the window system has answered, so the position is polled for
    // up to ten seconds. A distance of 1 is allowed because the centre of a rectangle is rounded
    // to whole pixels.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (form->frameGeometry().center() - area.center()).manhattanLength() <= 1; },
        10'000))
        << form->frameGeometry() << " in " << area;

    EXPECT_EQ(child<QLabel>("DatumLbl")->text(), "Datum:");
    EXPECT_EQ(child<QLabel>("AlarmTijdLbl")->text(), "Alarmtijd:");
    EXPECT_EQ(child<QLabel>("TijdLbl")->text(), "Tijd:");
    auto *closeButton = child<QToolButton>("Sluiten_Btn");
    EXPECT_EQ(closeButton->text(), "Sluiten");
    EXPECT_EQ(closeButton->toolTip(), "Sluit venster");
    EXPECT_FALSE(closeButton->icon().isNull());

    // Every caption and value has its full width, for each entry in turn.
    for (int row = 0; row < list()->count(); ++row) {
        list()->setCurrentRow(row);
        // The check covers captions as well as values, and runs for each row because the values
        // change with the selection. A label narrower than its size hint would cut its text.
        for (QLabel *label : form->findChildren<QLabel *>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
        }
    }
    EXPECT_GE(closeButton->width(), closeButton->sizeHint().width());
    const QSize size = form->size();
    list()->setCurrentRow(0);
    // The size was taken with the last row selected and is compared after going back to the first,
    // whose texts have other widths.
    EXPECT_EQ(form->size(), size) << "the window keeps its size while the selection moves";
}

TEST_F(BelmelderTest, AValueTooLongForTheScreenIsShortenedWithItsWholeTextAsHint)
{
    // 400 digits are meant to be wider than the screen. The label then ends in an ellipsis, the
    // tooltip keeps the whole text, and the window still fits the available width.
    const QString longDate(400, u'7');
    writeHandOff({longDate, "09:45", "10:00", "Tandarts"});
    open();
    auto *datum = child<QLabel>("Datum");
    EXPECT_NE(datum->text(), longDate);
    EXPECT_TRUE(datum->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(datum->toolTip(), longDate);
    EXPECT_LE(form->frameGeometry().width(), form->screen()->availableGeometry().width());
}

// The player in place of the sound module: it notes what it is asked into the window's events.
class FakeSound : public AlarmSound
{
public:
    explicit FakeSound(QStringList &events)
        : m_events(events)
    {}
    void play() override { m_events << "play"; }
    void stop() override { m_events << "stop"; }

private:
    // A reference to the fixture's own list, so play and stop are logged in one sequence with the
    // beep and the messages. The list must outlive the player.
    QStringList &m_events;
};

// Adds a player to the alarm window. The window beeps while it opens; once it is on the screen the
// repeater asks the loader for the player and plays for the first time, after which its timer
// takes over. Tests call repeat() themselves instead of waiting for whole minutes.
class BelmelderSoundTest : public BelmelderTest
{
protected:
    // Opens the alarm window with the fake player; the loader notes whether the window was
    // already on the screen when the player was asked for.
    TBelmelderForm &openWithSound(int closeKeyDelay = 0)
    {
        writeHandOff(ThreeEntries);
        return open(closeKeyDelay, [this](QObject *) -> AlarmSound * {
            // The loader runs after open() has stored the new form, so it can ask that form about
            // its state. isVisible() is tested first, as a window that was never shown may have no
            // window handle.
            events << (form->isVisible() && form->windowHandle()->isExposed() ? "load on screen"
                                                                              : "load unseen");
            // The player is a member of the fixture, which keeps ownership; the parent object
            // offered to the loader is not used.
            return &sound;
        });
    }
    AlarmSoundRepeater *repeater() const { return form->alarmSound(); }
    // Runs the event loop until the repeater has made its start. That says nothing about sound: it
    // also becomes true with the setting off or without a player.
    bool waitForStart() const
    {
        return QTest::qWaitFor([this] { return repeater()->isStarted(); }, 10'000);
    }

    // The list belongs to the base class and so already exists when this member is built.
    FakeSound sound{events};
};

TEST_F(BelmelderSoundTest, PlaysAfterTheBeepOnceOnTheScreenThenEveryMinuteAtMostTenTimes)
{
    openWithSound();
    EXPECT_EQ(events, QStringList({"beep"})) << "nothing is loaded before the window is up";
    ASSERT_TRUE(waitForStart());
    EXPECT_EQ(events, QStringList({"beep", "load on screen", "play"}));

    QTimer *timer = repeater()->timer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60'000);
    // Eleven calls after the first play would make twelve in all, two more than the limit, so the
    // test sees the repeater stop at ten.
    for (int minute = 1; minute < 12; ++minute)
        repeater()->repeat(); // as the timer would, each minute
    EXPECT_EQ(events.count("play"), 10);
    EXPECT_EQ(repeater()->plays(), 10);
    EXPECT_FALSE(timer->isActive()) << "no repeats after the tenth";
    EXPECT_TRUE(form->isVisible()) << "the window stays, silent";
}

TEST_F(BelmelderSoundTest, ClosingTheWindowStopsTheSoundAndItsRepeats)
{
    struct Way
    {
        const char *name;
        // Each way looks up its widgets when it is called, because every round works on a newly
        // opened window.
        std::function<void()> close;
    };
    const Way ways[] = {
        {"Sluiten",
         [this] {
             QTest::mouseClick(child<QToolButton>("Sluiten_Btn"), Qt::LeftButton);
         }},
        {"Esc",
         [this] {
             QTest::keyClick(list(), Qt::Key_Escape);
         }},
        {"the window's close box",
         [this] {
             form->close();
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        events.clear();
        openWithSound();
        ASSERT_TRUE(waitForStart());
        repeater()->repeat();
        way.close();
        EXPECT_FALSE(form->isVisible());
        // The first event, the beep, is skipped. The two plays are the one at the start and the
        // one from repeat(), and closing adds a single stop.
        EXPECT_EQ(events.mid(1), QStringList({"load on screen", "play", "play", "stop"}));
        EXPECT_FALSE(repeater()->timer()->isActive());
        // Stands for a timer event that was already on its way when the window closed.
        repeater()->repeat();
        EXPECT_EQ(events.count("play"), 2) << "a minute that was already due plays no more";
    }
}

TEST_F(BelmelderSoundTest, WithTheSettingOffOrWithoutSoundTheWindowWorksAsBefore)
{
    // The setting off: the player is never even loaded.
    ASSERT_TRUE(Core::Settings::setSoundOnAlarm(folder.path(), false).ok);
    // The setting is saved in the window's own folder before the window opens, so it applies from
    // the first play on.
    openWithSound();
    ASSERT_TRUE(waitForStart());
    // "load on screen" is absent as well, so the setting is looked at before the loader is called.
    EXPECT_EQ(events, QStringList({"beep"}));
    EXPECT_FALSE(repeater()->timer()->isActive());
    repeater()->repeat();
    EXPECT_EQ(events, QStringList({"beep"}));
    form->close();

    // No sound to be had (no module, no device): the beep alone, and no message.
    ASSERT_TRUE(Core::Settings::setSoundOnAlarm(folder.path(), true).ok);
    events.clear();
    writeHandOff(ThreeEntries);
    // This open() has the default loader, which returns null. The repeater has to accept that: it
    // starts, but leaves its timer off and reports nothing.
    open();
    ASSERT_TRUE(waitForStart());
    repeater()->repeat();
    EXPECT_EQ(events, QStringList({"beep"}));
    EXPECT_FALSE(repeater()->timer()->isActive());
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(BelmelderSoundTest, NoSoundWhenThereIsNothingToShow)
{
    // Without a hand-off file the window never opens: "Geen afspraken", and no sound.
    open(0, [this](QObject *) -> AlarmSound * { return &sound; });
    // Gives the event loop time to run a start that was wrongly queued; without it the check below
    // would pass too early.
    QTest::qWait(50);
    EXPECT_EQ(events, QStringList({"beep", "message:Geen afspraken"}));
    EXPECT_FALSE(repeater()->isStarted());
}

// The clock the snooze reads: a set moment, five minutes before midnight.
struct SetClock : Core::Clock
{
    // The odd 20 seconds show that results are cut to whole minutes: 23:55:20 plus 15 minutes is
    // stored as 00:10 on the next day. Tests change this field to move the time.
    QDateTime moment = QDateTime(QDate(2004, 3, 7), QTime(23, 55, 20));
    QDateTime now() const override { return moment; }
};

// Adds the snooze controls, a settable clock and the appointments file to the sound fixture.
// Putting an entry off writes its new alarm to Planwacht.dat in the same folder and takes the
// entry out of the window, so tests compare that file, the list and AlarmData together.
class BelmelderSluimerTest : public BelmelderSoundTest
{
protected:
    TBelmelderForm &openToSnooze(int closeKeyDelay = 0)
    {
        openWithSound(closeKeyDelay);
        // The form keeps working with this very object: a later change of clock.moment is seen by
        // the next snooze.
        form->setClock(clock);
        return *form;
    }
    QToolButton *sluimer() const { return child<QToolButton>("Sluimer_Btn"); }
    QComboBox *sluimerTijd() const { return child<QComboBox>("SluimerTijd"); }
    QString afsprakenPath() const { return folder.filePath("Planwacht.dat"); }
    QStringList afspraken() const { return Core::LineFile::load(afsprakenPath()); }

    SetClock clock;
};

TEST_F(BelmelderSluimerTest, TheControlsOfferFiveToSixtyMinutesWithTenChosenAndEachTextWhole)
{
    openToSnooze();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    auto *label = child<QLabel>("SluimerLbl");
    EXPECT_EQ(label->text(), "Sluimer&tijd:");
    // The buddy makes Alt+T, from the & in the label, move the focus to the box with the choices.
    EXPECT_EQ(label->buddy(), sluimerTijd());
    QStringList choices;
    for (int i = 0; i < sluimerTijd()->count(); ++i)
        choices << sluimerTijd()->itemText(i);
    EXPECT_EQ(choices,
              QStringList({"5 minuten", "10 minuten", "15 minuten", "30 minuten", "60 minuten"}));
    EXPECT_EQ(sluimerTijd()->currentText(), "10 minuten");
    EXPECT_EQ(sluimer()->text(), "&Sluimer");
    EXPECT_FALSE(sluimer()->icon().isNull());
    EXPECT_EQ(sluimer()->focusPolicy(), Qt::NoFocus) << "its key, or a click; never a stray key";

    for (QWidget *widget :
         {static_cast<QWidget *>(sluimer()), static_cast<QWidget *>(sluimerTijd())}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_GE(widget->width(), widget->sizeHint().width());
        EXPECT_GE(widget->height(), widget->sizeHint().height());
    }
    // Sluimer stands under Sluiten, as wide, below the details.
    auto *closeButton = child<QToolButton>("Sluiten_Btn");
    const QRect above = closeButton->geometry();
    // The position is converted to the form's coordinates, as geometry() would be relative to
    // whichever widget holds the button. Only then can it be compared with Sluiten.
    const QRect below(sluimer()->mapTo(form.get(), QPoint()), sluimer()->size());
    EXPECT_EQ(below.left(), above.left());
    EXPECT_EQ(below.width(), above.width());
    EXPECT_GT(below.top(), above.bottom());
    EXPECT_TRUE(form->rect().contains(below));
}

// Puts all three entries off one by one, each over midnight, and follows the file, the list and
// the sound. No appointments file exists at the start, so the first snooze has to create it.
TEST_F(BelmelderSluimerTest, EachEntryPutOffLeavesTheListUntilTheWindowCloses)
{
    openToSnooze();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->alarmSound()->isStarted(); }, 10'000));
    const QStringList second = {"n.v.t.", "09:44", "09:50", "Medicijnen innemen"};
    const QStringList third = {"07-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke"};

    // The recurring entry, by a quarter of an hour: after midnight, at that time.
    list()->setCurrentRow(1);
    sluimerTijd()->setCurrentIndex(sluimerTijd()->findText("15 minuten"));
    QTest::mouseClick(sluimer(), Qt::LeftButton);
    const QStringList medicine =
        TestRecords::afspraak("Medicijnen innemen", "0", "08-03-2004", "00:10", "00:10");
    EXPECT_EQ(afspraken(), TestRecords::afsprakenBestand({medicine}));
    EXPECT_EQ(items(), QStringList({"Tandarts", "Verjaardag Marieke"}));
    EXPECT_EQ(form->AlarmData, ThreeEntries.mid(0, 4) + ThreeEntries.mid(8));
    // The row number stays 1, but it now belongs to the entry that moved up.
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(details(), third) << "the details follow the selection";

    // The birthday, which has no time of its own, then the last entry by an hour: the choice
    // stays as it was made.
    clock.moment = clock.moment.addSecs(40);
    // The clock now stands at 23:56:00 and the choice is still 15 minutes, which gives 00:11. The
    // entry was in the last row, so the selection has to move to the one above.
    QTest::mouseClick(sluimer(), Qt::LeftButton);
    EXPECT_EQ(items(), QStringList({"Tandarts"}));
    EXPECT_EQ(details(), QStringList({"07-03-2004", "09:45", "10:00", "Tandarts"}));
    sluimerTijd()->setCurrentIndex(sluimerTijd()->findText("60 minuten"));
    QTest::mouseClick(sluimer(), Qt::LeftButton);

    EXPECT_FALSE(form->isVisible()) << "nothing left to show";
    // One play and one stop, and no message: the dated appointment moves to the next day as a new
    // record without a warning.
    EXPECT_EQ(events.mid(1), QStringList({"load on screen", "play", "stop"}))
        << "the sound ends with the last entry";
    // The last entry was put off by 60 minutes from 23:56, hence 00:56. New records carry the same
    // value as time and alarm time, and flag "0", so that they are still to be reported.
    EXPECT_EQ(afspraken(),
              TestRecords::afsprakenBestand(
                  {medicine,
                   TestRecords::afspraak("Verjaardag Marieke", "0", "08-03-2004", "00:11", "00:11"),
                   TestRecords::afspraak("Tandarts", "0", "08-03-2004", "00:56", "00:56")}));
}

// Within its own day a one-off appointment's alarm moves in its own record, which Planwacht
// marked reported when it gave the alarm: no second record, and it is due again. One that
// another program removed meanwhile comes back as a new record, and the user is told.
TEST_F(BelmelderSluimerTest, AOneOffAppointmentKeepsItsRecordOrComesBackWhenItWasGone)
{
    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(9, 45, 20));
    const QStringList given =
        TestRecords::afspraak("Tandarts", "1", "07-03-2004", "10:00", "09:45");
    const QStringList other = TestRecords::afspraak("Kapper", "0", "07-03-2004", "11:00", "10:45");
    // The record is stored with flag "1", as already reported, and a second appointment is there
    // to show that others are left alone.
    Core::LineFile::save(afsprakenPath(), TestRecords::afsprakenBestand({given, other}));
    openToSnooze();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->alarmSound()->isStarted(); }, 10'000));
    QTest::mouseClick(sluimer(), Qt::LeftButton);
    // 09:45:20 plus the default 10 minutes gives alarm time 09:55. The appointment's own time
    // stays 10:00 and the flag goes back to "0"; with "1" the alarm would count as given.
    EXPECT_EQ(afspraken(),
              TestRecords::afsprakenBestand(
                  {TestRecords::afspraak("Tandarts", "0", "07-03-2004", "10:00", "09:55"), other}));
    EXPECT_EQ(items(), QStringList({"Medicijnen innemen", "Verjaardag Marieke"}));
    EXPECT_EQ(events.mid(1), QStringList({"load on screen", "play"})) << "nothing to tell";

    // Gone from the file by the time it is put off again.
    Core::LineFile::save(afsprakenPath(), TestRecords::afsprakenBestand({other}));
    writeHandOff({"07-03-2004", "09:55", "10:00", "Tandarts"});
    events.clear();
    // Opened without a player, so beep and message are the events to expect here, and with the
    // clock set again because this is a new form.
    open().setClock(clock);
    // The time becomes 09:55:20, so ten more minutes lead to 10:05, which is past the
    // appointment's own time of 10:00.
    clock.moment = clock.moment.addSecs(10 * 60);
    QTest::mouseClick(sluimer(), Qt::LeftButton);
    const QStringList again =
        TestRecords::afspraak("Tandarts", "0", "07-03-2004", "10:05", "10:05");
    // The new record has 10:05 for both times and stands before the appointment of 11:00 in the
    // file.
    EXPECT_EQ(afspraken(), TestRecords::afsprakenBestand({again, other}));
    EXPECT_EQ(events.filter("message:"),
              QStringList({"message:De afspraak \"Tandarts\" staat niet meer in het "
                           "afsprakenbestand: een ander programma heeft haar intussen gewijzigd "
                           "of verwijderd. Het uitgestelde alarm is toegevoegd als nieuwe "
                           "afspraak op 07-03-2004 om 10:05."}));
    EXPECT_FALSE(form->isVisible()) << "the only entry was put off";
}

TEST_F(BelmelderSluimerTest, AFailedWriteSaysWhyAndKeepsTheEntry)
{
    // A folder under the file's name makes reading the appointments fail, whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Planwacht.dat"));
    openToSnooze();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->alarmSound()->isStarted(); }, 10'000));
    list()->setCurrentRow(1);
    QTest::mouseClick(sluimer(), Qt::LeftButton);

    // The four events are the beep, the load, the first play and the message about the failure.
    ASSERT_EQ(events.size(), 4) << events.join(" | ").toStdString();
    EXPECT_EQ(events.last(), "message:Het alarm is niet uitgesteld: het afsprakenbestand " +
                                 QDir::toNativeSeparators(afsprakenPath()) +
                                 " kan niet worden gelezen. Controleer of je dat bestand mag "
                                 "lezen. Het alarm blijft in de lijst staan.");
    EXPECT_TRUE(form->isVisible());
    // The entry leaves the window only after its new alarm has been stored. Removing it earlier
    // would lose the alarm when the file cannot be used.
    EXPECT_EQ(form->AlarmData, ThreeEntries);
    EXPECT_EQ(items().size(), 3);
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_TRUE(form->alarmSound()->timer()->isActive()) << "the alarm goes on";
    EXPECT_TRUE(QFileInfo(afsprakenPath()).isDir());

    // Once the file can be written, the same entry is put off.
    ASSERT_TRUE(QDir(folder.path()).rmdir("Planwacht.dat"));
    QTest::mouseClick(sluimer(), Qt::LeftButton);
    EXPECT_EQ(items(), QStringList({"Tandarts", "Verjaardag Marieke"}));
    // Two lines at the head of the file and five for the single record.
    EXPECT_EQ(afspraken().size(), 7);
}

// Takes Alt+S through three stages: too early after opening, as an auto-repeat once the wait is
// over, and as a fresh press. Alt+T is exempt from the wait, since choosing a time changes nothing
// in the list or the file.
TEST_F(BelmelderSluimerTest, ItsKeyWaitsLikeEnterAndEscAndNeverRepeats)
{
    openToSnooze(60'000);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(list(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(items().size(), 3) << "a key meant for another program";
    EXPECT_FALSE(QFile::exists(afsprakenPath()));

    // The choice is reached by its own key at once; choosing puts nothing off.
    QTest::keyClick(list(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), sluimerTijd());
    QTest::keyClick(sluimerTijd(), Qt::Key_Down);
    EXPECT_EQ(sluimerTijd()->currentText(), "15 minuten");
    EXPECT_EQ(items().size(), 3);

    // Shortens the wait on the open window, so that the rest of the test need not last a minute.
    form->setCloseKeyDelay(50);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->closeKeysAccepted(); }, 10'000));
    // A key held down since before repeats: that is no deliberate press.
    qt_sendShortcutOverrideEvent(sluimerTijd(), 0, Qt::Key_S, Qt::AltModifier, "s", true);
    // The call above is Qt's own test hook for shortcuts; its last argument marks the press as an
    // auto-repeat, which keyClick has no way to do.
    EXPECT_EQ(items().size(), 3);

    // Pressed once, from the choice or from the description box, it puts an entry off.
    QTest::keyClick(sluimerTijd(), Qt::Key_S, Qt::AltModifier);
    // The first entry was selected and 15 minutes chosen, so Tandarts is the one to go, to 00:10.
    EXPECT_EQ(items(), QStringList({"Medicijnen innemen", "Verjaardag Marieke"}));
    EXPECT_EQ(afspraken(), TestRecords::afsprakenBestand({TestRecords::afspraak("Tandarts", "0", "08-03-2004", "00:10", "00:10")}));
    // The description box must not keep Alt+S to itself as typed text.
    QTest::keyClick(edit(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(items(), QStringList({"Verjaardag Marieke"}));
    EXPECT_TRUE(form->isVisible());
}

// The manual's steps by keyboard: Alt+T, an arrow key, Alt+S. Then Enter or Esc closes the
// window at once, as the keyboard is back in the list and the wait counted from when the window
// got the keyboard, not from the last key.
TEST_F(BelmelderSluimerTest, AfterASnoozeByKeysEnterAndEscCloseFromTheList)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        writeHandOff(ThreeEntries);
        // Removes the appointments stored by the previous round, so both rounds start without a
        // file.
        QFile::remove(afsprakenPath());
        openToSnooze(50);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->closeKeysAccepted(); }, 10'000));
        const auto press = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            // Keys go to whichever widget has the focus, as from a real keyboard. Sending them to
            // a fixed widget would hide a snooze that leaves the focus in the wrong place.
            QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        };
        press(Qt::Key_T, Qt::AltModifier);
        press(Qt::Key_Down);
        press(Qt::Key_S, Qt::AltModifier);
        ASSERT_EQ(items(), QStringList({"Medicijnen innemen", "Verjaardag Marieke"}));
        // Enter and Esc close from the list only, so after the snooze the focus has to leave the
        // box with the choices.
        EXPECT_EQ(QApplication::focusWidget(), list());
        // Checked without any waiting: had a key press restarted the 50 ms, this would be false
        // and the next key would be ignored.
        EXPECT_TRUE(form->closeKeysAccepted());
        press(key);
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace
