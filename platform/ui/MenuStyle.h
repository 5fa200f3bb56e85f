// The style of the bridge's menus (MenuBridge.h). For an owner-drawn menu it asks an item's
// OnMeasureItem for its size and lets its OnAdvancedDrawItem paint it through a canvas, with
// Qt's item states given as owner-draw states; it draws the submenu arrow after the handler
// and gives the menus flat frames and no margins. Items without handlers, and menus that are
// not owner-drawn, are left to the application's style.
#pragma once
#include "platform/ui/Menus.h"

#include <QProxyStyle>

class QStyleOptionMenuItem;

namespace ui {

class TMenuStyle : public QProxyStyle {
public:
    // Room that the platform adds to an owner-drawn item beyond its measured width: the
    // space for the check mark and the submenu arrow of popup items, and the space around
    // the caption of menu bar items.
    static constexpr int kExtraWidth = 16;

    TMenuStyle();
    // The one instance, owned by the application.
    static TMenuStyle* Instance();

    // The owner-draw state of an item as Qt's option describes it.
    static TOwnerDrawState StateOf(const QStyleOptionMenuItem& option, const TMenuItem& item, bool barItem);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

} // namespace ui
