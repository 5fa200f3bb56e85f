// The settings dialog's two bar previews, drawn in code: ZTBrowser's address bar (an address
// box with its label) and its navigation bar (back, forward, stop, home, refresh), in colour
// when the bar is shown and greyed when it is not.
#pragma once
#include <QImage>

namespace maker {

inline constexpr int PreviewWidth = 113;
inline constexpr int PreviewHeight = 26;

QImage AddressBarPreview(bool On);
QImage NavigationBarPreview(bool On);

} // namespace maker
