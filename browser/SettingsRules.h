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

// One side of the window reduced to the screen: the side with its frame (what the window
// manager adds around it) lies within the screen's available side. A side that fits, or an
// available side that is not known (0 or less), stays as it is; at least 1 is left.
int FitToScreen(int side, int frame, int available);

} // namespace browser
