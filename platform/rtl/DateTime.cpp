/*
 * Gives the present time through a replaceable clock and turns a time into date or time text,
 * using a time locale built from the environment on each call.
 */
#include "DateTime.h"

#include <langinfo.h>
#include <locale.h>

namespace rtl {

namespace {
std::function<time_t()>& Clock()
{
    static std::function<time_t()> clock;
    return clock;
}

// t formatted with the format item (D_FMT or T_FMT) of the user's time locale.
std::string UserFormat(time_t t, nl_item item)
{
    locale_t loc = ::newlocale(LC_TIME_MASK, "", locale_t(0));
    // If the environment's locale cannot be made, the C locale serves; with neither, the text is
    // empty.
    if (!loc) loc = ::newlocale(LC_TIME_MASK, "C", locale_t(0));
    if (!loc) return std::string();
    std::tm tm {};
    localtime_r(&t, &tm);
    char buf[256];
    size_t n = ::strftime_l(buf, sizeof buf, ::nl_langinfo_l(item, loc), &tm, loc);
    ::freelocale(loc);
    return std::string(buf, n);
}
} // namespace

time_t Now() { return Clock() ? Clock()() : std::time(nullptr); }
void SetClock(std::function<time_t()> clock) { Clock() = std::move(clock); }

std::string ShortDateText(time_t t) { return UserFormat(t, D_FMT); }
std::string LongTimeText(time_t t) { return UserFormat(t, T_FMT); }

} // namespace rtl
