// Date and time text in the user's formats, with a clock that tests can fix.
#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace rtl {

// The present time; tests replace the clock (an empty function restores the real one).
time_t Now();
void SetClock(std::function<time_t()> clock);

// t in local time, as text in the user's short date format and long time format: those of
// the time locale the environment names (LC_ALL, LC_TIME, LANG), whatever locale the program
// has set for itself; the "C" locale's when that one is not installed.
std::string ShortDateText(time_t t);
std::string LongTimeText(time_t t);

} // namespace rtl
