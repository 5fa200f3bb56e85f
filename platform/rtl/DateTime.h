// Date and time text in the user's formats, with a clock that tests can fix.
#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace rtl {

// The present time; tests replace the clock (an empty function restores the real one).
time_t Now();
void SetClock(std::function<time_t()> clock);

std::string ShortDateText(time_t t);   // "dd.mm.yyyy", 10 characters
std::string LongTimeText(time_t t);    // "hh:mm:ss", 8 characters

} // namespace rtl
