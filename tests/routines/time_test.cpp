/*
 * Checks the time helpers: converting between "hh:mm:ss" text and seconds, reading the date under
 * an injected clock and a foreign zone, and filling the fixed-size coordinate table. A scoped
 * object swaps TZ so later tests get the machine's zone back.
 */
#include "common/UMain_Time.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

TEST(TimeRoutines, ClockTextToSecondsAndBack)
{
    const struct {
        std::string text;
        int32_t seconds;
    } roundTrips[] = {
        {"01:02:03", 3723}, {"00:00:00", 0}, {"00:00:59", 59}, {"23:59:59", 86399}, {"10:10:10", 36610},
    };
    // Each row must convert both ways: 01:02:03 is 3600 + 120 + 3 = 3723.
    for (const auto& c : roundTrips) {
        EXPECT_EQ(TUTime::ExtractFromTime(c.text), c.seconds) << c.text;
        EXPECT_EQ(TUTime::ExtractToTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(TimeRoutines, ExtractFromTimeCutsAtFixedPlaces)
{
    // Fields sit at fixed places 0-1, 3-4 and 6-7, and a missing or non-numeric field counts 0:
    // "xx:02:03" gives 0 + 120 + 3 = 123.
    const struct {
        std::string text;
        int32_t seconds;
    } cases[] = {
        {"1:02:03", 3},       // "1:" and "2:" are no numbers, "3" is
        {"xx:02:03", 123},
        {"01:02", 3720},
        {"01", 3600},
        {"", 0},
        {"01-02-03", 3723},   // the separators are not looked at
        {"99:99:99", 99 * 3600 + 99 * 60 + 99},
    };
    for (const auto& c : cases) EXPECT_EQ(TUTime::ExtractFromTime(c.text), c.seconds) << c.text;
}

TEST(TimeRoutines, ExtractToTimeOfLargeAndNegativeValues)
{
    EXPECT_EQ(TUTime::ExtractToTime(360000), "100:00:00");
    EXPECT_EQ(TUTime::ExtractToTime(-3723), "0-1:0-2:0-3");
    // Hours are not wrapped at 24: INT_MAX = 596523 * 3600 + 847, and 847 s is 14:07.
    EXPECT_EQ(TUTime::ExtractToTime(INT_MAX), "596523:14:07");
}

// The machine's time zone for one test, restored afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* tz)
    {
        // Copied before setenv, since the text getenv points to may change with it.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // tzset makes the C library reread TZ, so localtime_r then uses the new zone.
        tzset();
    }
    ~TimeZone()
    {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset, which differs from TZ set to an empty string.
    std::optional<std::string> old_;
};

TEST(TimeRoutines, CurentDateIsTheUtcDate)
{
    // Five hours west of Greenwich (a POSIX zone, no zone database needed): at 2026-03-01
    // 00:30 UTC it is already March in Greenwich and still February there.
    TimeZone west("XST5");
    constexpr time_t instant = 1772325000;
    std::tm local {};
    // The local day is 28 here, so a result of day 1 can only come from the UTC date.
    ASSERT_EQ(localtime_r(&instant, &local)->tm_mday, 28);  // the zone is in force

    rtl::SetClock([] { return instant; });
    uint16_t y = 0, m = 0, d = 0;
    TUTime::CurentDate(y, m, d);
    // Cleared before the checks so no later test inherits the fixed clock.
    rtl::SetClock({});
    EXPECT_EQ(y, 2026);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 1);
}

TEST(TimeRoutines, CoordsResetsAndCoordAddAppends)
{
    TCoordTable t;
    t.Marks[3] = true;
    t.Points[5] = {9, 9};
    // Coords(t, n) sets entries 0..n-1 to (1, i + 1) with their marks, clears Marks[n] and sets
    // Last to n - 1.
    TUTime::Coords(t, 3);
    EXPECT_EQ(t.Last, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.Points[i].First, 1);
        EXPECT_EQ(t.Points[i].Second, i + 1);
        EXPECT_TRUE(t.Marks[i]);
    }
    EXPECT_FALSE(t.Marks[3]);
    EXPECT_EQ(t.Points[5].First, 9);   // entries beyond those touched keep their contents

    // CoordAdd writes at Last + 1 and marks that entry.
    TUTime::CoordAdd(t, 7, 8);
    EXPECT_EQ(t.Last, 3);
    EXPECT_EQ(t.Points[3].First, 7);
    EXPECT_EQ(t.Points[3].Second, 8);
    EXPECT_TRUE(t.Marks[3]);

    TUTime::Coords(t, 0);
    EXPECT_EQ(t.Last, -1);
    EXPECT_FALSE(t.Marks[0]);
}

TEST(TimeRoutines, TheTableNeverGrowsPastItsSize)
{
    TCoordTable t;
    // With 360 entries, Last 358 plus one CoordAdd reaches 359, and the next throws, leaving Last
    // and that point unchanged.
    TUTime::Coords(t, 359);
    TUTime::CoordAdd(t, 2, 2);
    EXPECT_EQ(t.Last, 359);
    EXPECT_THROW(TUTime::CoordAdd(t, 3, 3), rtl::ERangeError);
    EXPECT_EQ(t.Last, 359);
    EXPECT_EQ(t.Points[359].First, 2);

    TCoordTable u;
    // A count of 360 or more throws, and the fresh table keeps Last at -1.
    EXPECT_THROW(TUTime::Coords(u, 360), rtl::ERangeError);
    EXPECT_THROW(TUTime::Coords(u, 65535), rtl::ERangeError);
    EXPECT_EQ(u.Last, -1);
}

} // namespace
