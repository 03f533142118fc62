// The calendar picker: how the entry dialog's date loads it, its month and year steps, today,
// and choosing a day by keys and by mouse.
#include "editorfixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QToolButton>

namespace {

QAbstractItemView *raster(const TKalenderForm &k)
{
    return k.Calendar->findChild<QAbstractItemView *>();
}

// The centre of the grid cell that shows `dag` of the shown month, or of a blank cell of another
// month when `dag` is 0.
QPoint cell(const TKalenderForm &k, int day)
{
    QAbstractItemView *view = raster(k);
    const QAbstractItemModel *model = view->model();
    for (int r = 1; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            const bool inMonth = model->flags(i).testFlag(Qt::ItemIsEnabled);
            if ((day == 0 && !inMonth) || (inMonth && i.data().toInt() == day))
                return view->visualRect(i).center();
        }
    }
    ADD_FAILURE() << "no cell for day " << day;
    return {};
}

struct CalendarState
{
    QDate datum;
    QString month;
    QString year;
};

CalendarState state(const TKalenderForm &k)
{
    return {k.datum(), k.Maand->text(), k.Jaar->text()};
}

} // namespace

class Kalender : public EditorFixture
{
protected:
    // Opens the entry dialog, lets `actie` work in it, and cancels it afterwards.
    void inAfspraakInvoeren(std::function<void(TAfspraakInvoerenForm &)> action)
    {
        onceOpen("AfspraakInvoerenForm", [action](QWidget *w) {
            auto &d = static_cast<TAfspraakInvoerenForm &>(*w);
            action(d);
            d.reject();
        });
        form->Afspraakinvoeren_MnuClick();
    }
    TKalenderForm &kalender() { return *programInstance->KalenderForm; }
};

TEST_F(Kalender, MonthGridStartsOnSundayWithDutchNamesAndBlankDaysAround)
{
    begin();
    TKalenderForm &k = kalender();
    EXPECT_EQ(k.windowTitle(), "Kalender");
    EXPECT_EQ(k.Calendar->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(raster(k)->model()->index(0, 0).data().toString(), "zo");
    // Until its first use the grid holds the day the program started.
    EXPECT_EQ(k.datum(), QDate(2004, 3, 7));
    EXPECT_EQ(k.Maand->text(), "Maart");
    EXPECT_EQ(k.Jaar->text(), "2004");
    const QList<QPair<QToolButton *, QStringList>> buttons = {
        {k.JaarTerug_Btn, {"<<", "Ga een jaar terug"}},
        {k.MaandTerug_Btn, {"<", "Ga een maand terug"}},
        {k.MaandVooruit_Btn, {">", "Ga een maand vooruit"}},
        {k.JaarVooruit_Btn, {">>", "Ga een jaar vooruit"}},
        {k.Nu_Btn, {"&Nu", "De datum van nu"}},
        {k.Ok_Btn, {"&OK", ""}},
        {k.Annuleren_Btn, {"&Annuleren", ""}},
    };
    for (const auto &[button, texts] : buttons) {
        EXPECT_EQ(button->text(), texts.at(0));
        EXPECT_EQ(button->toolTip(), texts.at(1));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

// The picker opens on the typed parts, today's value standing in for each part not typed; a
// part out of range keeps the grid's own value.
TEST_F(Kalender, OpensOnTheDateTypedSoFar)
{
    const struct
    {
        QString typed;
        QDate earlier;
        CalendarState state;
    } cases[] = {
        {"", {2010, 6, 20}, {{2004, 3, 7}, "Maart", "2004"}},
        {"1508", {2010, 6, 20}, {{2004, 8, 15}, "Augustus", "2004"}},
        {"05032024", {2010, 6, 20}, {{2024, 3, 5}, "Maart", "2024"}},
        {"29022024", {2023, 1, 31}, {{2024, 2, 29}, "Februari", "2024"}},
        {"31052024", {2024, 4, 12}, {{2024, 5, 31}, "Mei", "2024"}},
        {"00130000", {2010, 6, 20}, {{2010, 6, 20}, "Juni", "2010"}},
    };
    begin();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        kalender().setDatum(c.earlier);
        CalendarState seen;
        inAfspraakInvoeren([&](TAfspraakInvoerenForm &d) {
            fillIn(d.Datum, c.typed);
            const QString before = d.Datum->value();
            onceOpen("KalenderForm", [&](QWidget *) {
                seen = state(kalender());
                pressKey(Qt::Key_Escape);
            });
            pressKey(Qt::Key_K, Qt::ControlModifier);
            EXPECT_EQ(d.Datum->value(), before); // cancelled: blanks and all
        });
        EXPECT_EQ(seen.datum, c.state.datum);
        EXPECT_EQ(seen.month, c.state.month);
        EXPECT_EQ(seen.year, c.state.year);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A date that does not exist, or a part with a blank after its first digit: the platform's error
// box, no picker, and the field as it was.
TEST_F(Kalender, ImpossibleOrHalfTypedDateGivesTheErrorBoxAndNoPicker)
{
    const struct
    {
        QString typed;
        QString error;
    } cases[] = {
        {"31042024", "Invalid argument to date encode."},
        {"29022023", "Invalid argument to date encode."},
        {"3 042024", "'3 ' is not a valid integer value."},
        {"05032 24", "'2 24' is not a valid integer value."},
    };
    begin();
    kalender().setDatum({2024, 1, 31});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        errors.clear();
        inAfspraakInvoeren([&](TAfspraakInvoerenForm &d) {
            fillIn(d.Datum, c.typed);
            const QString before = d.Datum->value();
            pressKey(Qt::Key_K, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), &d);
            EXPECT_EQ(d.Datum->value(), before);
        });
        EXPECT_EQ(errors, QStringList{c.error});
    }
}

// The four steps carry the year and keep the day inside the new month; "Nu" goes to today.
TEST_F(Kalender, StepButtonsAndNow)
{
    begin();
    TKalenderForm &k = kalender();
    inAfspraakInvoeren([&](TAfspraakInvoerenForm &d) {
        fillIn(d.Datum, "31012024");
        onceOpen("KalenderForm", [&](QWidget *) {
            const QList<QPair<QToolButton *, CalendarState>> steps = {
                {k.MaandVooruit_Btn, {{2024, 2, 29}, "Februari", "2024"}},
                {k.JaarVooruit_Btn, {{2025, 2, 28}, "Februari", "2025"}},
                {k.MaandTerug_Btn, {{2025, 1, 28}, "Januari", "2025"}},
                {k.MaandTerug_Btn, {{2024, 12, 28}, "December", "2024"}},
                {k.JaarTerug_Btn, {{2023, 12, 28}, "December", "2023"}},
                {k.Nu_Btn, {{2004, 3, 7}, "Maart", "2004"}},
            };
            for (const auto &[button, expected] : steps) {
                QTest::mouseClick(button, Qt::LeftButton);
                const CalendarState s = state(k);
                EXPECT_EQ(s.datum, expected.datum) << button->objectName().toStdString();
                EXPECT_EQ(s.month, expected.month);
                EXPECT_EQ(s.year, expected.year);
            }
            // Alt with the underlined letter presses the button; the grid keeps the focus.
            k.setDatum({1999, 9, 9});
            pressKey(Qt::Key_N, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return k.datum() == QDate(2004, 3, 7); }, 5000));
            EXPECT_EQ(QApplication::focusWidget(), raster(k));
            pressKey(Qt::Key_Escape);
        });
        pressKey(Qt::Key_K, Qt::ControlModifier);
    });
}

// Arrow keys and Enter, a double-click on a day, a click on a blank cell, and the date written
// back as DD-MM-YYYY with the year in four digits; the focus stays where it was.
TEST_F(Kalender, ChosenDayIsWrittenIntoTheDateField)
{
    begin();
    TKalenderForm &k = kalender();
    inAfspraakInvoeren([&](TAfspraakInvoerenForm &d) {
        fillIn(d.Datum, "05032024");
        fillIn(d.Beschrijving, "x");
        onceOpen("KalenderForm", [&](QWidget *) {
            pressKey(Qt::Key_Right);
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return, Qt::ShiftModifier);
        });
        pressKey(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(d.Datum->value(), "13-03-2024");
        EXPECT_EQ(d.focusWidget(), static_cast<QWidget *>(d.Beschrijving));

        onceOpen("KalenderForm", [&](QWidget *) {
            QTest::mouseClick(raster(k)->viewport(), Qt::LeftButton, {}, cell(k, 0));
            EXPECT_EQ(k.datum(), QDate(2024, 3, 13));
            doubleClick(raster(k)->viewport(), cell(k, 20));
        });
        pressKey(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(d.Datum->value(), "20-03-2024");

        fillIn(d.Datum, "25120812");
        onceOpen("KalenderForm", [&](QWidget *) { QTest::mouseClick(k.Ok_Btn, Qt::LeftButton); });
        pressKey(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(d.Datum->value(), "25-12-0812");

        onceOpen("KalenderForm", [&](QWidget *w) {
            pressKey(Qt::Key_Left);
            w->close(); // the frame counts as cancel
        });
        pressKey(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(d.Datum->value(), "25-12-0812");
    });
    EXPECT_TRUE(errors.isEmpty());
}

// Ctrl+K opens the picker from each of the four fields, with Caps Lock on or off; any other
// modifier with it does nothing. Alt+K presses the button.
TEST_F(Kalender, CtrlKFromEveryFieldAndNothingElse)
{
    begin();
    inAfspraakInvoeren([&](TAfspraakInvoerenForm &d) {
        for (QLineEdit *field :
             {static_cast<QLineEdit *>(d.Datum), static_cast<QLineEdit *>(d.Tijd),
              static_cast<QLineEdit *>(d.AlarmTijd), d.Beschrijving}) {
            for (char letter : {'k', 'K'}) {
                SCOPED_TRACE(field->objectName().toStdString() + letter);
                field->setFocus();
                bool opened = false;
                onceOpen("KalenderForm", [&](QWidget *) {
                    opened = true;
                    pressKey(Qt::Key_Escape);
                });
                QTest::keyClick(field, letter, Qt::ControlModifier);
                EXPECT_TRUE(opened);
            }
            for (auto modifiers :
                 {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier}) {
                bool opened = false;
                const auto wait = onceOpen("KalenderForm", [&](QWidget *w) {
                    opened = true;
                    static_cast<QDialog *>(w)->reject();
                });
                QTest::keyClick(field, Qt::Key_K, modifiers);
                QTest::qWait(20);
                stopWaiting(wait);
                EXPECT_FALSE(opened);
            }
        }
        bool opened = false;
        onceOpen("KalenderForm", [&](QWidget *) {
            opened = true;
            pressKey(Qt::Key_Escape);
        });
        pressKey(Qt::Key_K, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
    });
}
