// Whole-number conversion: what reads as a number, and the error text of what does not.
#include "conversion.h"
#include "errors.h"

#include <gtest/gtest.h>

using namespace Core;

TEST(StrToInt, ReadsNumbersWithLeadingBlanksAndSign)
{
    const std::pair<QString, int> cases[] = {
        {"7", 7}, {"09", 9}, {" 9", 9}, {"   12", 12}, {"-5", -5}, {"+3", 3}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(StrToInt(text), value) << text.toStdString();
}

TEST(StrToInt, RefusesWhatIsNoWholeNumberWithTheErrorText)
{
    const QString refused[] = {"", "  ", "3 ", " 3 ", "1a", "x", "-", " -", "1.5", "2147483648", "\t4"};
    for (const QString &text : refused) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text.toStdString() << "'";
        } catch (const PlatformError &e) {
            EXPECT_EQ(e.text(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(DigitsAt, ReadsFixedPlacesOfDateAndTimeLines)
{
    EXPECT_EQ(digitsAt(" 9:30", 0, 2), 9);
    EXPECT_EQ(digitsAt("09:30", 3, 2), 30);
    EXPECT_EQ(digitsAt("07-03-2004", 6, 4), 2004);
    EXPECT_FALSE(digitsAt("9 :30", 0, 2));  // blank after a digit
    EXPECT_FALSE(digitsAt("  :30", 0, 2));  // all blanks
    EXPECT_FALSE(digitsAt("ab:cd", 0, 2));
    EXPECT_FALSE(digitsAt("-1:30", 0, 2));  // no sign in a time
    EXPECT_FALSE(digitsAt("07-03", 6, 4));  // line too short
}
