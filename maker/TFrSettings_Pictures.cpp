// The two bar previews of the settings dialog, drawn once for each dialog; the navigation bar
// with ZTBrowser's own painter.
#include "maker/TFrSettings_Pictures.h"

#include "platform/ui/NavigationBar.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace maker {

namespace {

// The bar's face, as ZTBrowser's tool bar looks.
void Face(QPainter& p)
{
    QLinearGradient face(0, 0, 0, PreviewHeight);
    face.setColorAt(0, QColor(0xfb, 0xfb, 0xf8));
    face.setColorAt(1, QColor(0xe2, 0xe0, 0xd6));
    p.fillRect(QRect(0, 0, PreviewWidth, PreviewHeight), face);
    p.setPen(QColor(0xb8, 0xb5, 0xa6));
    p.drawRect(QRect(0, 0, PreviewWidth - 1, PreviewHeight - 1));
}

// The greyed form: every pixel's brightness, lifted towards the light face.
QImage Greyed(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = 150 + qGray(line[x]) * 95 / 255;
            line[x] = qRgb(g, g, g);
        }
    }
    return out;
}

QImage AddressBar()
{
    QImage img(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    QPainter p(&img);
    Face(p);
    QFont font("Verdana");
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRect(4, 0, 40, PreviewHeight), Qt::AlignVCenter | Qt::AlignLeft, "Address");
    // The box with a web address in it and its drop-down button.
    const QRect box(45, 5, 64, 16);
    p.fillRect(box, Qt::white);
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x1a, 0x4f, 0xa0));
    p.drawText(box.adjusted(3, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft, "http://");
    const QRect drop(box.right() - 12, box.top() + 1, 12, box.height() - 2);
    QLinearGradient button(drop.topLeft(), drop.bottomLeft());
    button.setColorAt(0, QColor(0xd6, 0xe6, 0xfb));
    button.setColorAt(1, QColor(0x9c, 0xbd, 0xec));
    p.fillRect(drop, button);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x70));
    const QPointF c(drop.center().x() + 0.5, drop.center().y() + 1.0);
    p.drawPolygon(QPolygonF({c + QPointF(-3, -2), c + QPointF(3, -2), c + QPointF(0, 1.5)}));
    return img;
}

QImage NavigationBar()
{
    QImage img(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    QPainter p(&img);
    ui::PaintNavigationBar(p, QRect(0, 0, PreviewWidth, PreviewHeight));
    return img;
}

} // namespace

QImage AddressBarPreview(bool On)
{
    return On ? AddressBar() : Greyed(AddressBar());
}

QImage NavigationBarPreview(bool On)
{
    return On ? NavigationBar() : Greyed(NavigationBar());
}

} // namespace maker
