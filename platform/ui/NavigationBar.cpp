// The navigation buttons' pictures, drawn in code, and the bar they make.
#include "platform/ui/NavigationBar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace ui {

namespace {

constexpr int kSize = NavigationPictureSize;

// Paints glyph index in colour c on a kSize square: 0 back, 1 forward, 2 stop, 3 refresh, and any
// other index home.
void DrawGlyph(QPainter& p, int index, const QColor& c)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(c);
    switch (index) {
    case 0:  // back
    case 1: {  // forward
        QPainterPath arrow;
        arrow.moveTo(3, 9);
        arrow.lineTo(9, 3);
        arrow.lineTo(9, 6.5);
        arrow.lineTo(15, 6.5);
        arrow.lineTo(15, 11.5);
        arrow.lineTo(9, 11.5);
        arrow.lineTo(9, 15);
        arrow.closeSubpath();
        // Forward is the back arrow mirrored about the vertical centre; translating by kSize and
        // scaling x by -1 maps x to kSize - x.
        if (index == 1) {
            p.translate(kSize, 0);
            p.scale(-1, 1);
        }
        // The arrow is filled only; the pen is removed so its width does not thicken the outline.
        p.setPen(Qt::NoPen);
        p.drawPath(arrow);
        break;
    }
    case 2:  // stop
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 14, 14));
        p.drawLine(QPointF(6, 6), QPointF(12, 12));
        p.drawLine(QPointF(12, 6), QPointF(6, 12));
        break;
    case 3: {  // refresh
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree. The arc starts at 30 degrees and sweeps
        // 280, leaving a gap on the right where the head goes.
        p.drawArc(QRectF(3, 3, 12, 12), 30 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(15.5, 2.5);
        head.lineTo(15.5, 8);
        head.lineTo(10, 8);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(head);
        break;
    }
    default: {  // home
        QPainterPath roof;
        roof.moveTo(1.5, 9);
        roof.lineTo(9, 2);
        roof.lineTo(16.5, 9);
        p.setBrush(Qt::NoBrush);
        p.drawPath(roof);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(4.5, 9, 9, 7));
        // The door is painted white whatever c is, so it stays white in the disabled and active
        // icons too.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 11, 3, 5));
        break;
    }
    }
}

QPixmap Glyph(int index, const QColor& c)
{
    QPixmap pm(kSize, kSize);
    // The transparent fill makes only the glyph visible over the button.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    DrawGlyph(p, index, c);
    return pm;
}

} // namespace

// Each call builds fresh pixmaps for the normal, disabled and active modes. The stop glyph (index
// 2) has its own normal and active colours.
QIcon NavigationIcon(int index)
{
    static const QColor visible(0x1f, 0x3b, 0x73);
    static const QColor disabled(0xa8, 0xa8, 0xa8);
    static const QColor active(0x2a, 0x7a, 0xd8);
    const QColor stop = index == 2 ? QColor(0xb0, 0x20, 0x20) : visible;
    QIcon icon;
    icon.addPixmap(Glyph(index, stop), QIcon::Normal);
    icon.addPixmap(Glyph(index, disabled), QIcon::Disabled);
    icon.addPixmap(Glyph(index, index == 2 ? QColor(0xe0, 0x30, 0x30) : active), QIcon::Active);
    return icon;
}

void PaintNavigationBar(QPainter& Painter, const QRect& Rect)
{
    Painter.save();
    Painter.fillRect(Rect, QGuiApplication::palette().color(QPalette::Window));
    const int count = static_cast<int>(NavigationBarOrder.size());
    // The scale never exceeds 1. It shrinks uniformly so that all buttons fit the rect's width and
    // one button fits its height; a rect half the needed width gives 0.5.
    const double scale = std::min({1.0, double(Rect.width()) / (count * NavigationButtonWidth),
                                   double(Rect.height()) / NavigationButtonHeight});
    // The row starts at the rect's left and is centred vertically at its scaled height.
    Painter.translate(Rect.left(), Rect.top() + (Rect.height() - NavigationButtonHeight * scale) / 2);
    Painter.scale(scale, scale);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each picture is centred in its button slot in unscaled units; the painter's scale then
    // applies to the whole row.
    const int inset = (NavigationButtonWidth - NavigationPictureSize) / 2;
    const int top = (NavigationButtonHeight - NavigationPictureSize) / 2;
    for (int i = 0; i < count; ++i)
        Painter.drawPixmap(i * NavigationButtonWidth + inset, top,
                           NavigationIcon(NavigationBarOrder[size_t(i)]).pixmap(NavigationPictureSize));
    // Restoring undoes the translate, scale and render hint, so the caller's painter is left as it
    // was.
    Painter.restore();
}

} // namespace ui
