/*
 * Provides the proxy style that lets owner-drawn menus measure and paint their own items. Each
 * hook first asks TMenuBridge whether the widget, or the item behind the option, belongs to an
 * owner-drawn menu. If it does not, or if the item lacks the needed handler, the call goes to
 * QProxyStyle with the option's styleObject set back to the widget. Otherwise sizeFromContents
 * runs OnMeasureItem on a default-constructed TCanvas, and drawControl runs OnAdvancedDrawItem on
 * a canvas over the painter and then draws the submenu arrow itself. Owner-drawn menus get zero
 * margins, menu-coloured panels and a one-pixel shadow-coloured frame.
 */
#include "platform/ui/MenuStyle.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/MenuBridge.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace ui {

namespace {

// The item behind a menu option, when its menu is owner-drawn.
TMenuItem* OwnerDrawnItem(const QStyleOption* option)
{
    // Gives nullptr for a null option, a styleObject that maps to no item, an item with no root
    // menu, or a menu that is not owner-drawn.
    if (!option) return nullptr;
    TMenuItem* item = TMenuBridge::ItemOfStyleObject(option->styleObject);
    if (!item) return nullptr;
    TMenu* menu = item->GetParentMenu();
    return (menu && menu->OwnerDraw()) ? item : nullptr;
}

// A copy of a menu option that names its widget again, for the base style.
QStyleOptionMenuItem Restored(const QStyleOptionMenuItem& option, const QWidget* widget)
{
    // styleObject is what ItemOfStyleObject resolves to an item; the copy handed to QProxyStyle
    // carries the widget there instead.
    QStyleOptionMenuItem copy = option;
    copy.styleObject = const_cast<QWidget*>(widget);
    return copy;
}

} // namespace

TMenuStyle::TMenuStyle() = default;

TMenuStyle* TMenuStyle::Instance()
{
    // QPointer turns null if the style is destroyed, so the next call makes a new one; parenting
    // it to qApp ties its lifetime to the application.
    static QPointer<TMenuStyle> instance;
    if (!instance) {
        instance = new TMenuStyle;
        instance->setParent(qApp);
    }
    return instance;
}

TOwnerDrawState TMenuStyle::StateOf(const QStyleOptionMenuItem& option, const TMenuItem& item, bool barItem)
{
    TOwnerDrawState state = 0;
    const bool selected = option.state & State_Selected;
    // A bar item that is selected and sunken (pressed) counts as selected, and one that is only
    // selected counts as hot-light. Popup items are selected whenever Qt marks them so.
    if (barItem) {
        if (selected && (option.state & State_Sunken)) state |= odSelected;
        else if (selected) state |= odHotLight;
    } else if (selected) {
        state |= odSelected;
    }
    // Disabled items get both odDisabled and odGrayed. Default and checked come from the item, not
    // from the option.
    if (!(option.state & State_Enabled)) state |= odDisabled | odGrayed;
    if (item.Default()) state |= odDefault;
    if (item.Checked()) state |= odChecked;
    return state;
}

int TMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Only owner-drawn widgets lose their margins. A panel width of 1 matches the one-pixel frame
    // drawn in drawPrimitive.
    if (TMenuBridge::IsOwnerDrawn(widget)) {
        switch (metric) {
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_MenuBarPanelWidth:
        case PM_MenuDesktopFrameWidth:
        case PM_MenuTearoffHeight:
            return 0;
        case PM_MenuPanelWidth:
            return 1;  // the flat frame
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int TMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    // Removes the gap below the menu bar of owner-drawn menus.
    if (hint == SH_MainWindow_SpaceBelowMenuBar && TMenuBridge::IsOwnerDrawn(widget)) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize TMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Other contents types, or an option that is not a menu item, go to the base style unchanged.
    if (!mi || (type != CT_MenuItem && type != CT_MenuBarItem)) return QProxyStyle::sizeFromContents(type, option, size, widget);
    TMenuItem* item = OwnerDrawnItem(option);
    if (!item || !item->OnMeasureItem()) {
        const QStyleOptionMenuItem base = Restored(*mi, widget);
        return QProxyStyle::sizeFromContents(type, &base, size, widget);
    }
    // The handler starts from the size of the item's contents, without the base style's
    // margins and minimum widths.
    int width = size.width();
    int height = size.height();
    TCanvas canvas;
    // The handler may change width and height in place. Negative results clamp to 0, and
    // kExtraWidth is added to the width only, so a handler that reports 80 by 20 gives a 96 by 20
    // item.
    item->OnMeasureItem().Code(item, canvas, width, height);
    return QSize(std::max(0, width) + kExtraWidth, std::max(0, height));
}

void TMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (mi && (element == CE_MenuItem || element == CE_MenuBarItem)) {
        TMenuItem* item = OwnerDrawnItem(option);
        if (!item || !item->OnAdvancedDrawItem()) {
            const QStyleOptionMenuItem base = Restored(*mi, widget);
            QProxyStyle::drawControl(element, &base, painter, widget);
            return;
        }
        const QRect r = mi->rect;
        // TRect's right and bottom are left plus width and top plus height, one past
        // QRect::right(). A 100-wide rect at x 10 spans 10 to 110.
        const TRect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        // The submenu arrow is drawn in the text colour that the handler leaves set, as the
        // platform draws it with the text colour of the item's device context: the menu's
        // text colour (grey when disabled) unless the handler chose another for its face.
        TColor arrowColor = item->Enabled() ? clMenuText : clBtnShadow;
        {
            // The canvas is scoped so that it ends before the base style paints the arrow with the
            // same painter; the font colour it was left with is read first.
            TCanvas canvas(painter);
            canvas.Font.Color = arrowColor;
            item->OnAdvancedDrawItem().Code(item, canvas, rect, StateOf(*mi, *item, element == CE_MenuBarItem));
            arrowColor = canvas.Font.Color;
        }
        // Only popup items with a submenu get the arrow; bar items never do.
        if (element == CE_MenuItem && mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
            QStyleOptionMenuItem arrow = Restored(*mi, widget);
            // The arrow square is at most 10 pixels, placed 3 pixels in from the right edge and
            // centred vertically. A 24-high item at top 0 gets a 10 by 10 square at y 7.
            const int size = std::min(r.height(), 10);
            arrow.rect = QRect(r.right() - size - 3, r.top() + (r.height() - size) / 2, size, size);
            // Selected is cleared so that the arrow is drawn unselected, using the palette colours
            // set below.
            arrow.state &= ~State_Selected;
            arrow.palette.setColor(QPalette::ButtonText, ToQColor(arrowColor));
            arrow.palette.setColor(QPalette::WindowText, ToQColor(arrowColor));
            QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
        return;
    }
    // The empty bar or menu area of owner-drawn widgets is filled with clMenu, the same fill as
    // the panels in drawPrimitive.
    if ((element == CE_MenuBarEmptyArea || element == CE_MenuEmptyArea) && TMenuBridge::IsOwnerDrawn(widget)) {
        painter->fillRect(option->rect, ToQColor(clMenu));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (TMenuBridge::IsOwnerDrawn(widget)) {
        switch (element) {
        case PE_PanelMenu:
        case PE_PanelMenuBar:
            painter->fillRect(option->rect, ToQColor(clMenu));
            return;
        case PE_FrameMenu: {
            painter->save();
            painter->setPen(ToQColor(clBtnShadow));
            painter->setBrush(Qt::NoBrush);
            // Shrinking the rect by one pixel right and down keeps the one-pixel outline inside
            // option->rect.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        default:
            break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace ui
