// The browser's navigation buttons: their pictures (back, forward, stop, refresh, home in the
// states normal, disabled and hot, the image lists ImgVisible, ImgDisable and ImgActive), their
// order on ZTBrowser's tool bar and the bar they make. ZTBrowser builds its tool bar from them
// and ZTMaker's settings dialog paints its preview of that bar with them, so the two look alike.
#pragma once
#include <QIcon>

#include <array>

class QPainter;
class QRect;

namespace ui {

// The pictures by index.
enum TNavigationPicture { npBack = 0, npForward = 1, npStop = 2, npRefresh = 3, npHome = 4 };

// The buttons from left to right on ZTBrowser's tool bar.
inline constexpr std::array<TNavigationPicture, 5> NavigationBarOrder = {npBack, npForward, npStop, npHome, npRefresh};

// A button of the bar and the picture in it.
inline constexpr int NavigationButtonWidth = 25;
inline constexpr int NavigationButtonHeight = 23;
inline constexpr int NavigationPictureSize = 18;

// One picture in its three states.
QIcon NavigationIcon(int Picture);

// The bar as ZTBrowser shows it: the tool bar's face, then the buttons in their order from the
// left of Rect, each picture centred in its button, all scaled down when Rect is narrower or
// lower than the buttons.
void PaintNavigationBar(QPainter& Painter, const QRect& Rect);

} // namespace ui
