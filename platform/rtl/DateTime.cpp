#include "DateTime.h"

#include <cstdio>

namespace rtl {

namespace {
std::function<time_t()>& Clock()
{
    static std::function<time_t()> clock;
    return clock;
}

std::tm Local(time_t t)
{
    std::tm tm {};
    localtime_r(&t, &tm);
    return tm;
}
} // namespace

time_t Now() { return Clock() ? Clock()() : std::time(nullptr); }
void SetClock(std::function<time_t()> clock) { Clock() = std::move(clock); }

std::string ShortDateText(time_t t)
{
    std::tm tm = Local(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

std::string LongTimeText(time_t t)
{
    std::tm tm = Local(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

} // namespace rtl
