/*
 * Converts between clock texts and seconds, reads today's date from rtl::Now, and fills a
 * TCoordTable, where Coords resets the table and rebuilds it through CoordAdd.
 */
#include "common/UMain_Time.h"

#include "common/UMain_Strings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <ctime>

namespace {

// Up to count characters from pos (counted from 0); shorter or empty past the end.
std::string Part(const std::string& s, size_t pos, size_t count)
{
    // substr raises for a start past the end; this gives empty instead, so a short text like
    // "01:02" counts 0 seconds.
    return pos < s.size() ? s.substr(pos, count) : std::string();
}

std::string TwoDigits(int32_t v)
{
    return (v <= 9 ? "0" : "") + std::to_string(v);
}

} // namespace

int32_t TUTime::ExtractFromTime(const std::string& s)
{
    int32_t hours = TUStrings::StrToIntE(Part(s, 0, 2), 0);
    int32_t minutes = TUStrings::StrToIntE(Part(s, 3, 2), 0);
    int32_t seconds = TUStrings::StrToIntE(Part(s, 6, 2), 0);
    // "01:02:03" gives 3600 + 120 + 3 = 3723, and ExtractToTime(3723) gives the same text back.
    return hours * 3600 + minutes * 60 + seconds;
}

std::string TUTime::ExtractToTime(int32_t seconds)
{
    int32_t h = seconds / 3600;
    int32_t m = (seconds % 3600) / 60;
    int32_t s = seconds % 60;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

void TUTime::CurentDate(uint16_t& year, uint16_t& month, uint16_t& day)
{
    time_t now = rtl::Now();
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    year = static_cast<uint16_t>(utc.tm_year + 1900);
    month = static_cast<uint16_t>(utc.tm_mon + 1);
    day = static_cast<uint16_t>(utc.tm_mday);
}

void TUTime::CoordAdd(TCoordTable& table, uint16_t first, uint16_t second)
{
    int32_t next = table.Last + 1;
    // Checked before Last moves, so a raise leaves the table as it was; with Last at 359, next is
    // 360 and raises.
    if (next < 0 || next >= TCoordTable::Capacity) rtl::RaiseRangeError();
    table.Last = next;
    table.Points[next] = {first, second};
    table.Marks[next] = true;
}

void TUTime::Coords(TCoordTable& table, uint16_t n)
{
    if (n >= TCoordTable::Capacity) rtl::RaiseRangeError();
    table.Last = -1;
    // With n = 3, entries 0 to 2 become (1,1), (1,2), (1,3), Last is 2, and Marks[3] stays false.
    for (int i = 0; i <= n; ++i) table.Marks[i] = false;
    for (uint16_t j = 1; j <= n; ++j) CoordAdd(table, 1, j);
}
