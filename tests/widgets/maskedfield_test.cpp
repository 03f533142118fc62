// The masked entry field: its stored values, what can be typed, and leaving it half filled.
#include "application.h"
#include "maskedfield.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using Ui::MaskedField;

namespace {

// One row of the value test: `loaded` goes into a field with `mask`, and `read` is what the field
// must give back.
struct ValueCase
{
    QString mask;
    QString loaded;
    QString read;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of ValueCase. The
// quotes make leading and trailing blanks visible in a failure.
void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.mask.toStdString() << " '" << c.loaded.toStdString() << "'";
}

class MaskedFieldValues : public testing::TestWithParam<ValueCase>
{
};

// The value read back has its separators and a blank for each open position. Loading must not
// count as a change, because the focus tests below rely on a loaded, incomplete field being left
// freely.
TEST_P(MaskedFieldValues, LoadedValueReadsBackWithBlanksInPlace)
{
    MaskedField field(GetParam().mask);
    field.setValue(GetParam().loaded);
    EXPECT_EQ(field.value(), GetParam().read);
    EXPECT_FALSE(field.isModified());
}

// An empty value still reads back at full length: a date gives ten characters, eight blanks and
// two dashes. In "24-1 -2001" the blank keeps its place, so the year does not shift to the left.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskedFieldValues,
    testing::Values(
        ValueCase{MaskedField::DatumMask, QString(), QStringLiteral("  -  -    ")},
        ValueCase{MaskedField::TijdMask, QString(), QStringLiteral("  :  ")},
        ValueCase{MaskedField::DagMaandMask, QString(), QStringLiteral("  -  ")},
        ValueCase{MaskedField::DatumMask, QStringLiteral("24-12-2001"),
                  QStringLiteral("24-12-2001")},
        ValueCase{MaskedField::DatumMask, QStringLiteral("24-1 -2001"),
                  QStringLiteral("24-1 -2001")},
        ValueCase{MaskedField::DatumMask, QStringLiteral("  -  -    "),
                  QStringLiteral("  -  -    ")},
        ValueCase{MaskedField::TijdMask, QStringLiteral(" 9:30"), QStringLiteral(" 9:30")},
        ValueCase{MaskedField::TijdMask, QStringLiteral("09:05"), QStringLiteral("09:05")},
        ValueCase{MaskedField::DagMaandMask, QStringLiteral("31-01"), QStringLiteral("31-01")},
        // A stored date with another separator is shown in the field's own form.
        ValueCase{MaskedField::DatumMask, QStringLiteral("24/12/2001"),
                  QStringLiteral("24-12-2001")}));

// Loads a full date first, so that the empty value has something to erase; a new field could not
// show that old digits are gone.
TEST(MaskedField, EmptyValueBlanksEveryPosition)
{
    MaskedField field(MaskedField::DatumMask);
    field.setValue(QStringLiteral("24-12-2001"));
    field.setValue(QString());
    EXPECT_EQ(field.value(), QStringLiteral("  -  -    "));
}

// Of "2x4/12a2001" only the digits 2, 4, 1, 2, 2, 0, 0, 1 end up in the field, and the dashes of
// the mask are stepped over. Unlike loading, typing marks the field as modified.
TEST(MaskedField, TypingFillsDigitsOnlyAndSkipsSeparators)
{
    MaskedField date(MaskedField::DatumMask);
    date.setValue(QString());
    date.setCursorPosition(0);
    QTest::keyClicks(&date, QStringLiteral("2x4/12a2001"));
    EXPECT_EQ(date.value(), QStringLiteral("24-12-2001"));
    EXPECT_TRUE(date.isModified());

    // Here no separator is typed at all: after "09" the next digit lands behind the colon.
    MaskedField time(MaskedField::TijdMask);
    time.setValue(QString());
    time.setCursorPosition(0);
    QTest::keyClicks(&time, QStringLiteral("0930"));
    EXPECT_EQ(time.value(), QStringLiteral("09:30"));
}

// Only the first hour digit of a time may stay blank: " 9:30" is complete, while "0 :30" and "09:3
// " are not. A date and a day with month need every digit, so " 4-12-2001" and "31- 1" are
// incomplete, and so is a time without any digit.
TEST(MaskedField, RequiredPositions)
{
    struct Case
    {
        QString mask;
        QString value;
        bool complete;
    };
    const Case cases[] = {
        {MaskedField::TijdMask, QStringLiteral(" 9:30"), true},
        {MaskedField::TijdMask, QStringLiteral("09:30"), true},
        {MaskedField::TijdMask, QStringLiteral("0 :30"), false},
        {MaskedField::TijdMask, QStringLiteral("09:3 "), false},
        {MaskedField::TijdMask, QString(), false},
        {MaskedField::DatumMask, QStringLiteral("24-12-2001"), true},
        {MaskedField::DatumMask, QStringLiteral(" 4-12-2001"), false},
        {MaskedField::DatumMask, QStringLiteral("24-12-200 "), false},
        {MaskedField::DagMaandMask, QStringLiteral("31-01"), true},
        {MaskedField::DagMaandMask, QStringLiteral("31- 1"), false},
    };
    for (const Case &c : cases) {
        MaskedField field(c.mask);
        field.setValue(c.value);
        // The mask and value are added to the message, since a bare true or false would not tell
        // which row failed.
        EXPECT_EQ(field.isComplete(), c.complete)
            << c.mask.toStdString() << " '" << c.value.toStdString() << "'";
    }
}

// A small window with two time fields and a button that takes no focus, as in the entry dialogs.
class MaskedFieldFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        // Collects error texts in `errors` in place of the usual report, so the tests can count
        // them.
        Ui::Application::setErrorReporter([this](const QString &text) { errors << text; });
        auto *layout = new QVBoxLayout(&window);
        first = new MaskedField(MaskedField::TijdMask, &window);
        second = new MaskedField(MaskedField::TijdMask, &window);
        button = new QToolButton(&window);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        window.show();
        // The window must be active before the focus is set, otherwise `hasFocus()` stays false
        // and the tests would have no starting point.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setValue(QString());
        second->setValue(QString());
        first->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(first->hasFocus());
    }
    // The reporter captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Ui::Application::setErrorReporter({}); }

    // Starts at the first position, wherever the caret was left, but does not clear what the field
    // already holds.
    void typeIntoFirst(const QString &keys)
    {
        first->setCursorPosition(0);
        QTest::keyClicks(first, keys);
    }
    // Lets the field take the focus back and raise its error.
    void settle() { QCoreApplication::sendPostedEvents(); }

    QWidget window;
    // The window is the parent of these three widgets and deletes them; the fixture must not.
    MaskedField *first = nullptr;
    MaskedField *second = nullptr;
    QToolButton *button = nullptr;
    QStringList errors;
};

// "093" fills the field as "09:3 ", with the last minute digit open, so Tab may not leave it. The
// focus returns to the first field and exactly one error is reported.
TEST_F(MaskedFieldFocus, TabAfterIncompleteChangeIsRefusedWithTheErrorBox)
{
    typeIntoFirst(QStringLiteral("093"));
    QTest::keyClick(first, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "Invalid input value.  Use escape key to abandon changes.")});
    // The refusal leaves the typed digits in place, so the user can finish the time.
    EXPECT_EQ(first->value(), QStringLiteral("09:3 "));
}

// The click does aim at a field that accepts focus. One error is expected, although the focus may
// go away and come back.
TEST_F(MaskedFieldFocus, ClickIntoAnotherFieldIsRefusedLikeTab)
{
    typeIntoFirst(QStringLiteral("1"));
    QTest::mouseClick(second, Qt::LeftButton);
    settle();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(errors.size(), 1);
}

// The three steps build on each other: each starts with the focus where the step before left it.
// `errors` is not emptied in between, so the check at the end covers them all.
TEST_F(MaskedFieldFocus, FocusLeavesFreelyWhenCompleteUnchangedOrByANoFocusButton)
{
    // Complete after a change, first hour digit left out.
    typeIntoFirst(QStringLiteral(" 930"));
    // The typed space takes the first hour position, which puts the 9 in the second one.
    EXPECT_EQ(first->value(), QStringLiteral(" 9:30"));
    QTest::keyClick(first, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(second->hasFocus());

    // Incomplete but loaded that way, not changed by the user.
    second->setValue(QStringLiteral("1 :  "));
    // Going back from the second field shows that a loaded value with open positions does not hold
    // the focus; only a change by the user can do that.
    QTest::keyClick(second, Qt::Key_Backtab);
    settle();
    EXPECT_TRUE(first->hasFocus());

    // Incomplete after a change, but the button does not take the focus.
    typeIntoFirst(QStringLiteral("1"));
    // The button's focus policy keeps the click from moving the focus, so the first field is not
    // left and has nothing to refuse.
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
