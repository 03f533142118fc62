// Texts made to fit where they are shown: cut after a whole word with "…", never in one, and a
// sentence ended once.
#include "textforms.h"

#include <gtest/gtest.h>

using namespace Core;

TEST(TextForms, AShortenedTextEndsAfterAWholeWordWithAnEllipsis)
{
    const struct
    {
        const char *text;
        int most;
        const char *shown;
    } cases[] = {
        {"Bijgewerkt om 05:42", 63, "Bijgewerkt om 05:42"},
        {"Synchronisatie mislukt om 05:46: De server 127.0.0.1:42585 weigert de verbinding", 63,
         "Synchronisatie mislukt om 05:46: De server 127.0.0.1:42585…"},
        // Exactly at a space: the whole word before it stays.
        {"aaaa bbbb cccc", 10, "aaaa bbbb…"},
        // What would dangle before the ellipsis goes with the word cut off.
        {"Mislukt om 05:46: De server weigert", 19, "Mislukt om 05:46…"},
        {"een, twee, drie", 12, "een, twee…"},
        // One word longer than the room: cut within it, as nothing else fits.
        {"https://agenda.voorbeeld.nl/dav/anna/werk/", 20, "https://agenda.voor…"},
        // Runs of white space count as one.
        {"  twee   woorden  ", 63, "twee woorden"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString shown = shortened(QString::fromUtf8(c.text), c.most);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_LE(shown.size(), c.most);
    }
}

TEST(TextForms, TheFirstTextThatFitsIsTakenElseTheLastShortened)
{
    EXPECT_EQ(firstThatFits({"lang lang lang", "kort"}, 10), QStringLiteral("kort"));
    EXPECT_EQ(firstThatFits({"past", "kort"}, 10), QStringLiteral("past"));
    EXPECT_EQ(firstThatFits({"lang lang lang", "ook te lang"}, 10), QString::fromUtf8("ook te…"));
}

TEST(TextForms, ASentenceEndsInOneFullStop)
{
    EXPECT_EQ(withFullStop(QStringLiteral("De agenda bestaat niet")),
              QStringLiteral("De agenda bestaat niet."));
    EXPECT_EQ(withFullStop(QStringLiteral("De agenda bestaat niet (meer) op de server 1.2.3.4.")),
              QStringLiteral("De agenda bestaat niet (meer) op de server 1.2.3.4."));
    EXPECT_EQ(withFullStop(QStringLiteral("Gaat het? ")), QStringLiteral("Gaat het?"));
    EXPECT_EQ(withFullStop(QString::fromUtf8("en meer…")), QString::fromUtf8("en meer…"));
    EXPECT_EQ(withFullStop(QString()), QString());
}
