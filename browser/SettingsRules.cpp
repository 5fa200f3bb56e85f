#include "browser/SettingsRules.h"

#include "common/UMain_Strings.h"

#include <algorithm>

namespace browser {

std::string PictureFileName(const std::string& value)
{
    const auto cut = value.find_last_of("\\/");
    std::string name = cut == std::string::npos ? value : value.substr(cut + 1);
    if (name == "." || name == "..") name.clear();
    return name;
}

int BoundedSize(const std::string& text, int current, int min)
{
    // A sentinel that no bounded size can take tells a text that is no integer.
    constexpr int kNoInteger = -2147483647 - 1;
    const int value = TUStrings::StrToIntE(text, kNoInteger);
    if (value == kNoInteger) return current;
    return std::clamp(value, min, MaxWindowSize);
}

int FitToScreen(int side, int frame, int available)
{
    if (available <= 0) return side;
    return std::max(1, std::min(side, available - frame));
}

} // namespace browser
