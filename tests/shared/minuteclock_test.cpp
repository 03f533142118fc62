// The minute clock: each tick aimed from the wall clock at second 1 of the next minute, whatever
// the previous tick's lateness or a clock set by hand.
#include "clock.h"
#include "minuteclock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Core;

namespace {

struct SetClock : Clock
{
    QDateTime moment;
    QDateTime now() const override { return moment; }
};

} // namespace

TEST(MinuteClock, EachTickIsAimedAtSecondOneOfTheNextMinute)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr); // the clock's timer needs an event loop's thread
    SetClock clock;
    MinuteClock minuteClock(clock);
    QList<Now> said;
    QObject::connect(&minuteClock, &MinuteClock::minute, [&said](const Now &now) { said << now; });

    clock.moment = QDateTime(QDate(2004, 3, 7), QTime(10, 15, 42));
    minuteClock.start();
    EXPECT_TRUE(minuteClock.isRunning());
    EXPECT_EQ(minuteClock.interval(), 19000); // 10:16:01

    const struct
    {
        QTime reading;
        int interval;
    } ticks[] = {
        {QTime(10, 16, 1, 250), 59750}, // a quarter second late
        {QTime(10, 17, 0, 900), 60100}, // a little early, yet in its minute: next at 10:18:01
        {QTime(11, 15, 42), 19000},     // the clock set forward by hand
        {QTime(9, 0, 30), 31000},       // and back
    };
    for (const auto &tick : ticks) {
        clock.moment = QDateTime(QDate(2004, 3, 7), tick.reading);
        minuteClock.tick();
        EXPECT_EQ(minuteClock.interval(), tick.interval) << tick.reading.toString().toStdString();
    }
    ASSERT_EQ(said.size(), 5);
    EXPECT_EQ(said.first().datum, "07-03-2004");
    EXPECT_EQ(said.first().tijd, "10:15");
    EXPECT_EQ(said.first().weekday, 1); // Sunday
    EXPECT_EQ(said.last().tijd, "09:00");
    EXPECT_EQ(minuteClock.current().tijd, "09:00");
}
