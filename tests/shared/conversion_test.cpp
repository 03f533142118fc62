// Whole-number conversion: what reads as a number, and the error text of what does not.
#include "conversion.h"
#include "errors.h"

#include <gtest/gtest.h>

using namespace Core;

TEST(StrToInt, ReadsNumbersWithLeadingBlanksAndSign)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    const std::pair<QString, int> cases[] = {
        {"7", 7}, {"09", 9}, {" 9", 9}, {"   12", 12}, {"-5", -5}, {"+3", 3}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(StrToInt(text), value) << text.toStdString();
}

TEST(StrToInt, RefusesWhatIsNoWholeNumberWithTheErrorText)
{
    // Blanks may lead but not follow, a tab is no blank, and 2147483648 is one above the highest
    // int.
    const QString refused[] = {"", "  ", "3 ", " 3 ", "1a", "x", "-", " -", "1.5", "2147483648", "\t4"};
    for (const QString &text : refused) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text.toStdString() << "'";
        } catch (const PlatformError &e) {
            // The text is quoted unchanged, blanks included.
            EXPECT_EQ(e.text(), "'" + text + "' is not a valid integer value");
        }
    }
}
