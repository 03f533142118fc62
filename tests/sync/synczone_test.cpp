// A change of this computer's zone, or of the zone database's rules for it, moves the sync's
// records to name the same moments: their times under the new rules, a field the user changed
// left as typed.
#include "records.h"
#include "synczone.h"

#include <gtest/gtest.h>

using namespace Core;
using namespace Core::Sync;

namespace {

const QDate Today(2027, 1, 10);

ZoneRules rulesOf(const char *zone)
{
    return ZoneRules::of(QTimeZone(zone), Today);
}

// Amsterdam as a zone database without summer time would have it: one hour ahead all year.
ZoneRules amsterdamWithoutSummerTime()
{
    QString text = rulesOf("Europe/Amsterdam").toText();
    text = text.section(u';', 0, 3) + u';'; // no transitions
    return *ZoneRules::fromText(text);
}

TEST(Zone, RulesAreKeptAsTextAndToldApartByNameAndOffsets)
{
    const ZoneRules amsterdam = rulesOf("Europe/Amsterdam");
    const auto back = ZoneRules::fromText(amsterdam.toText());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->sameAs(amsterdam));
    // A year later the rules cover other years, and are the same where both reach.
    EXPECT_TRUE(ZoneRules::of(QTimeZone("Europe/Amsterdam"), Today.addYears(1)).sameAs(amsterdam));
    EXPECT_FALSE(rulesOf("Europe/London").sameAs(amsterdam));
    EXPECT_FALSE(amsterdamWithoutSummerTime().sameAs(amsterdam));
    EXPECT_FALSE(ZoneRules::fromText(QStringLiteral("geen regels")).has_value());
}

TEST(Zone, ARecordMovesToNameTheSameMomentUnderTheNewRules)
{
    const ZoneRules amsterdam = rulesOf("Europe/Amsterdam");
    const ZoneRules london = rulesOf("Europe/London");
    struct Case
    {
        const char *what;
        UidList list;
        QStringList record;
        ZoneRules from;
        ZoneRules to;
        QStringList moved;
    };
    const Case cases[] = {
        {"winter", UidList::Afspraken, afspraakLines("20-01-2027", "09:45", "10:00", "Overleg"),
         amsterdam, london, afspraakLines("20-01-2027", "08:45", "09:00", "Overleg")},
        {"summer", UidList::Afspraken, afspraakLines("20-07-2027", "09:45", "10:00", "Overleg"),
         amsterdam, london, afspraakLines("20-07-2027", "08:45", "09:00", "Overleg")},
        {"across midnight", UidList::Afspraken,
         afspraakLines("20-01-2027", "00:15", "00:30", "Nacht"), amsterdam, london,
         afspraakLines("19-01-2027", "23:15", "23:30", "Nacht")},
        {"the zone database without summer time", UidList::Afspraken,
         afspraakLines("20-07-2027", "09:45", "10:00", "Overleg"), amsterdamWithoutSummerTime(),
         amsterdam, afspraakLines("20-07-2027", "10:45", "11:00", "Overleg")},
        {"recurring", UidList::Herhaald, {"08:00", "07:55", "1", "Ontbijt"}, amsterdam, london,
         {"07:00", "06:55", "1", "Ontbijt"}},
        {"a birthday has no time", UidList::Verjaardagen, {"12-03", "Anna"}, amsterdam, london,
         {"12-03", "Anna"}},
        {"the same rules change nothing, not even how a time is written", UidList::Afspraken,
         afspraakLines("20-01-2027", " 9:45", "10:00", "Overleg"), amsterdam, amsterdam,
         afspraakLines("20-01-2027", " 9:45", "10:00", "Overleg")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rezoned(c.list, c.record, c.from, c.to, Today), c.moved) << c.what;
}

TEST(Zone, AFieldTheUserChangedSinceTheLastSyncStaysAsTyped)
{
    const QStringList base = afspraakLines("20-01-2027", "09:45", "10:00", "Overleg");
    const QStringList moved = afspraakLines("20-01-2027", "08:45", "09:00", "Overleg");
    // Only the description changed here: the times move along.
    EXPECT_EQ(rezonedHere(UidList::Afspraken,
                          afspraakLines("20-01-2027", "09:45", "10:00", "Overleg hier"), base,
                          moved),
              afspraakLines("20-01-2027", "08:45", "09:00", "Overleg hier"));
    // The time was changed here: it stays; the alarm time, untouched, moves.
    EXPECT_EQ(rezonedHere(UidList::Afspraken,
                          afspraakLines("20-01-2027", "09:45", "11:00", "Overleg"), base, moved),
              afspraakLines("20-01-2027", "08:45", "11:00", "Overleg"));
}

} // namespace
