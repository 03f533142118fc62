// Planwacht's command-line switches and the window position stored in the appointments file.
#include "startup.h"

#include <gtest/gtest.h>

using namespace Core;

TEST(Schakelaars, OnlyTheCombinationsTheStartUpHonours)
{
    const struct
    {
        QStringList parameters;
        bool minimaliseren, verbergen;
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
        const Schakelaars s = leesSchakelaars(c.parameters);
        EXPECT_EQ(s.minimaliseren, c.minimaliseren) << c.parameters.join(' ').toStdString();
        EXPECT_EQ(s.verbergen, c.verbergen) << c.parameters.join(' ').toStdString();
    }
}

TEST(VensterPositie, ReadFromTheFirstTwoLinesOrNotAtAll)
{
    const auto p = leesVensterPositie({"107", "-192", "07-03-2004"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->top, 107);
    EXPECT_EQ(p->left, -192);
    EXPECT_TRUE(leesVensterPositie({" 5", "6"}));
    for (const QStringList &damaged :
         {QStringList{}, QStringList{"107"}, QStringList{"abc", "192"}, QStringList{"107", ""},
          QStringList{"07-03-2004", "09:00", "09:30", "Tandarts", "0"}})
        EXPECT_FALSE(leesVensterPositie(damaged)) << damaged.join('|').toStdString();
}

TEST(VensterPositie, MissingPositionLinesAreSuppliedAndNothingElseChanges)
{
    QStringList none;
    vulPositieregelsAan(none, {107, 192});
    EXPECT_EQ(none, QStringList({"107", "192"}));

    QStringList one = {"50"};
    vulPositieregelsAan(one, {107, 192});
    EXPECT_EQ(one, QStringList({"50", "192"}));

    QStringList whole = {"x", "y", "07-03-2004"};
    vulPositieregelsAan(whole, {107, 192});
    EXPECT_EQ(whole, QStringList({"x", "y", "07-03-2004"}));
}
