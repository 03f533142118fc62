// Planwacht's command-line switches and the window position stored in the appointments file.
#include "startup.h"

#include <gtest/gtest.h>

using namespace Core;

TEST(Switches, OnlyTheCombinationsTheStartUpHonours)
{
    const struct
    {
        // The rows fit this reading: /m counts only in first place, /v only alone or as the second
        // of exactly two. So /m /v sets both, /v /m neither, and a third parameter cancels /v.
        QStringList parameters;
        bool minimise, hideWindow;
    } cases[] = {
        {{}, false, false},
        {{"/m"}, true, false},
        {{"/M"}, true, false},
        {{"/v"}, false, true},
        {{"/m", "/v"}, true, true},
        {{"/M", "/V"}, true, true},
        {{"/v", "/m"}, false, false},
        {{"/x", "/v"}, false, true},
        {{"/m", "/v", "/x"}, true, false},
        {{"/v", "/v", "/v"}, false, false},
        {{"m"}, false, false},
        {{"/m "}, false, false},
        {{QString::fromUtf8("/ṁ")}, false, false}, // only a to z are upper-cased
    };
    for (const auto &c : cases) {
        const Switches s = readSwitches(c.parameters);
        EXPECT_EQ(s.minimise, c.minimise) << c.parameters.join(' ').toStdString();
        EXPECT_EQ(s.hideWindow, c.hideWindow) << c.parameters.join(' ').toStdString();
    }
}

TEST(WindowPosition, ReadFromTheFirstTwoLinesOrNotAtAll)
{
    const auto p = readWindowPosition({"107", "-192", "07-03-2004"});
    // Has to end the test on failure, because p is dereferenced below.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->top, 107);
    EXPECT_EQ(p->left, -192);
    EXPECT_TRUE(readWindowPosition({" 5", "6"}));
    // The last of these is a file that starts with a record: 07-03-2004 is not a whole number, so
    // a date is not taken for a position.
    for (const QStringList &damaged :
         {QStringList{}, QStringList{"107"}, QStringList{"abc", "192"}, QStringList{"107", ""},
          QStringList{"07-03-2004", "09:00", "09:30", "Tandarts", "0"}})
        EXPECT_FALSE(readWindowPosition(damaged)) << damaged.join('|').toStdString();
}

TEST(WindowPosition, MissingPositionLinesAreSuppliedAndNothingElseChanges)
{
    QStringList none;
    completePositionLines(none, {107, 192});
    EXPECT_EQ(none, QStringList({"107", "192"}));

    QStringList one = {"50"};
    completePositionLines(one, {107, 192});
    EXPECT_EQ(one, QStringList({"50", "192"}));

    // x and y are no usable position, yet they stay: only lines that are absent are supplied, and
    // the date after them keeps its index.
    QStringList whole = {"x", "y", "07-03-2004"};
    completePositionLines(whole, {107, 192});
    EXPECT_EQ(whole, QStringList({"x", "y", "07-03-2004"}));
}
