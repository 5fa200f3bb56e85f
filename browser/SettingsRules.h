// How the browser reads single settings values, free of any window.
#pragma once
#include <string>

namespace browser {

// Window sizes outside these bounds are brought within them.
inline constexpr int MinWindowWidth = 200;
inline constexpr int MinWindowHeight = 150;
inline constexpr int MaxWindowSize = 8192;

// The bare file name of a picture setting: the part after its last '\' or '/'. Empty when
// nothing usable is left ("", ".", "..").
std::string PictureFileName(const std::string& value);

// A window size from its setting: the value as an integer, brought within [min, MaxWindowSize];
// current when the text is no integer.
int BoundedSize(const std::string& text, int current, int min);

} // namespace browser
