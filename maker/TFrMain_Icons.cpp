// The pictures of ZTMaker, drawn once each time they are asked for (the windows keep them).
#include "maker/TFrMain_Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace maker {

namespace {

// One palette per picture state. Every drawing helper takes its pens and brushes from here, so
// switching the state recolours each picture without touching the shapes.
struct Colors {
    QColor ink;      // outlines
    QColor main;     // the picture's own colour
    QColor paper;    // pages and light faces
    QColor accent;   // the "+" badge, arrows
    QColor alert;    // delete
    bool grey = false;  // the disabled state: every colour is grey
};

// A colour of its own, or the state's grey.
QColor Tint(const Colors& c, const QColor& own) { return c.grey ? c.main : own; }

// Hot and Disabled return their own palettes. Normal breaks out to the return after the switch,
// which also serves any value outside the three enumerators. Only Disabled sets grey; the
// five-colour initialisers leave it false.
Colors ColorsOf(TPictureState state)
{
    switch (state) {
    case TPictureState::Hot:
        return {QColor(0x12, 0x3f, 0x8c), QColor(0xff, 0xc8, 0x3a), QColor(0xff, 0xff, 0xff), QColor(0x1e, 0x9e, 0x3a),
                QColor(0xe8, 0x2a, 0x2a)};
    case TPictureState::Disabled:
        return {QColor(0xa0, 0xa0, 0xa0), QColor(0xc8, 0xc8, 0xc8), QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0),
                QColor(0xb0, 0xb0, 0xb0), true};
    case TPictureState::Normal:
        break;
    }
    return {QColor(0x2b, 0x3a, 0x55), QColor(0xf0, 0xb4, 0x2a), QColor(0xfa, 0xfa, 0xf5), QColor(0x1c, 0x86, 0x34),
            QColor(0xc0, 0x20, 0x20)};
}

// Round caps and joins, so the short strokes of a 16-unit picture end and turn smoothly.
QPen Pen(const QColor& c, double w = 1.0) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A closed outline through the given points.
QPainterPath Outline(std::initializer_list<QPointF> points)
{
    // The first point starts the path and each later point adds a line to it. closeSubpath joins
    // the last point back to the first, so callers list each corner once.
    QPainterPath path;
    for (const QPointF& pt : points) {
        if (path.elementCount() == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Cuts the top-right corner 4 units diagonally and draws the fold's two edges. Example: r = (2.5,
// 1.5, 11, 13) has right 13.5, so the cut runs from (9.5, 1.5) to (13.5, 5.5).
void Page(QPainter& p, const Colors& c, QRectF r)
{
    const QPainterPath page = Outline({r.topLeft(), {r.right() - 4, r.top()}, {r.right(), r.top() + 4}, r.bottomRight(), r.bottomLeft()});
    p.setPen(Pen(c.ink));
    p.setBrush(c.paper);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

// The back, with its tab, is drawn first in a darker shade so the front covers its lower part. An
// open folder's front is a slanted shape reaching to x 15; a closed one is a plain rectangle.
void Folder(QPainter& p, const Colors& c, bool open)
{
    p.setPen(Pen(c.ink));
    p.setBrush(c.main.darker(115));
    const QPainterPath back = Outline({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}});
    p.drawPath(back);
    p.setBrush(c.main);
    if (open) {
        const QPainterPath front = Outline({{1.5, 13.5}, {4, 7.5}, {15, 7.5}, {13.5, 13.5}});
        p.drawPath(front);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 12, 7));
    }
}

// The gradient's focus sits r/3 up and left of the centre, with radius 1.6 r, so the highlight is
// off-centre. The brush is then cleared so the meridian ellipse and equator are outlines only.
// Tint keeps the fill grey in the disabled state.
void Globe(QPainter& p, const Colors& c, QPointF centre, double r)
{
    QRadialGradient g(centre - QPointF(r / 3, r / 3), r * 1.6);
    g.setColorAt(0, c.paper);
    g.setColorAt(1, Tint(c, QColor(0x3f, 0x8f, 0xdf)));
    p.setPen(Pen(c.ink));
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r / 2.4, r);
    p.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));
}

// A body with a cut corner, then the shutter at the top and the label at the bottom in the paper
// colour, and a small ink slot inside the shutter.
void Floppy(QPainter& p, const Colors& c)
{
    p.setPen(Pen(c.ink));
    p.setBrush(Tint(c, QColor(0x3a, 0x5f, 0xa8)));
    const QPainterPath body = Outline({{1.5, 1.5}, {12, 1.5}, {14.5, 4}, {14.5, 14.5}, {1.5, 14.5}});
    p.drawPath(body);
    p.setBrush(c.paper);
    p.drawRect(QRectF(4, 1.5, 7, 4.5));
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setBrush(c.ink);
    p.drawRect(QRectF(8.5, 2.5, 1.5, 2.5));
}

// A "+" centred near (12, 12.2), drawn after the base picture so it lies on top of it in the lower
// right.
void Badge(QPainter& p, const Colors& c)
{
    p.setPen(Pen(c.accent, 2.2));
    p.drawLine(QPointF(12, 9.5), QPointF(12, 15));
    p.drawLine(QPointF(9.3, 12.2), QPointF(14.7, 12.2));
}

// The down arrow is the up arrow mirrored: translate by 16, then scale y by -1, maps y to 16 - y.
// For example, the tip at y 1.5 lands at 14.5. The transform stays on the painter, and nothing
// else is drawn after the arrow.
void Arrow(QPainter& p, const Colors& c, bool up)
{
    const QPainterPath a = Outline({{8, 1.5}, {14, 8}, {10.5, 8}, {10.5, 14.5}, {5.5, 14.5}, {5.5, 8}, {2, 8}});
    if (!up) {
        p.translate(0, 16);
        p.scale(1, -1);
    }
    p.setPen(Pen(c.ink));
    p.setBrush(c.accent);
    p.drawPath(a);
}

// The disc is filled first, then the letter is centred in the same square with the pen switched to
// the paper colour.
void Circled(QPainter& p, const Colors& c, const QString& letter, const QColor& fill)
{
    p.setPen(Pen(c.ink));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c.paper);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

// Two horizontal strokes. The line tool and the line kind picture both use them.
void LinePicture(QPainter& p, const Colors& c)
{
    p.setPen(Pen(c.ink, 1.0));
    p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
    p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
}

// A page with three text strokes. The strokes use the ink in the grey state instead of their own
// colour.
void LocalPage(QPainter& p, const Colors& c)
{
    Page(p, c, QRectF(2.5, 1.5, 10, 13));
    p.setPen(Pen(c.grey ? c.ink : QColor(0x2a, 0x6f, 0xc8)));
    for (double y : {6.5, 8.5, 10.5}) p.drawLine(QPointF(4.5, y), QPointF(10.5, y));
}

// The index picks the picture in the order of the header's list. Every index outside 0 to 15,
// negative ones included, falls to default and draws the save-as picture.
void DrawTool(QPainter& p, int index, const Colors& c)
{
    switch (index) {
    case 0:  // new
        Page(p, c, QRectF(2.5, 1.5, 11, 13));
        p.setPen(Pen(c.main, 1.6));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    case 1:  // open
        Folder(p, c, true);
        break;
    case 2:  // save
        Floppy(p, c);
        break;
    // Eight teeth, each a rectangle from y -7.2 to -3.7, are rotated in 45° steps about (8, 8) and
    // overlap the radius-5 disc. simplified() merges them into one outline so no inner edges are
    // stroked. A paper-coloured hole of radius 2 goes on top.
    case 3: {  // settings: a cog
        p.setPen(Pen(c.ink));
        p.setBrush(Tint(c, QColor(0x7a, 0x86, 0x9a)));
        QPainterPath cog;
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(8, 8);
            t.rotate(i * 45.0);
            QPainterPath tooth;
            tooth.addRect(QRectF(-1.6, -7.2, 3.2, 3.5));
            cog.addPath(t.map(tooth));
        }
        cog.addEllipse(QPointF(8, 8), 5, 5);
        p.drawPath(cog.simplified());
        p.setBrush(c.paper);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    case 4:  // exit
        p.setPen(Pen(c.alert, 2.2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case 5:  // add menu group
        Folder(p, c, false);
        Badge(p, c);
        break;
    case 6:  // add line
        LinePicture(p, c);
        Badge(p, c);
        break;
    case 7:  // add hyperlink
        Globe(p, c, QPointF(7, 7), 5.5);
        Badge(p, c);
        break;
    case 8:  // add local file
        LocalPage(p, c);
        Badge(p, c);
        break;
    case 9: {  // edit: a pencil
        const QPainterPath pencil = Outline({{2, 14}, {3, 10.5}, {11.5, 2}, {14, 4.5}, {5.5, 13}});
        p.setPen(Pen(c.ink));
        p.setBrush(c.main);
        p.drawPath(pencil);
        p.drawLine(QPointF(3, 10.5), QPointF(5.5, 13));
        break;
    }
    // Two ink list lines at y 3.5 and 12.5, an accent arrow ending at x 10 on the middle row, then
    // the middle list line after the arrow's head.
    case 10: {  // insert: an arrow into a list
        p.setPen(Pen(c.ink));
        for (double y : {3.5, 12.5}) p.drawLine(QPointF(7, y), QPointF(14.5, y));
        p.setPen(Pen(c.accent, 2));
        p.drawLine(QPointF(1.5, 8), QPointF(10, 8));
        p.drawLine(QPointF(7, 5), QPointF(10, 8));
        p.drawLine(QPointF(7, 11), QPointF(10, 8));
        p.setPen(Pen(c.ink));
        p.drawLine(QPointF(11.5, 8), QPointF(14.5, 8));
        break;
    }
    case 11:  // delete
        p.setPen(Pen(c.alert, 2.6));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case 12:  // up
        Arrow(p, c, true);
        break;
    case 13:  // down
        Arrow(p, c, false);
        break;
    case 14:  // help
        Circled(p, c, "?", Tint(c, QColor(0x2a, 0x6f, 0xc8)));
        break;
    case 15:  // about
        Circled(p, c, "i", Tint(c, QColor(0x1c, 0x86, 0x34)));
        break;
    // The disk first, then a small pencil along its lower-right edge, drawn over it.
    default: {  // save as: the disk with a pencil
        Floppy(p, c);
        p.setPen(Pen(c.ink));
        p.setBrush(c.main);
        const QPainterPath pencil = Outline({{8, 15}, {8.6, 12.6}, {14, 7.2}, {15.6, 8.8}, {10.2, 14.2}});
        p.drawPath(pencil);
        break;
    }
    }
}

// The pixels are filled with transparency, because a QImage's data starts uninitialised. The
// premultiplied format suits antialiased drawing on a transparent ground.
QImage Blank()
{
    QImage img(ToolPictureSize, ToolPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace

// Draws a fresh image on each call with antialiasing on. Nothing is cached here.
QImage ToolPicture(int index, TPictureState state)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTool(p, index, ColorsOf(state));
    return img;
}

// Qt chooses the pixmap by mode: Normal, Active for the hot look, and Disabled. Each call draws
// all three pictures anew.
QIcon ToolIcon(int index)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ToolPicture(index, TPictureState::Normal)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(ToolPicture(index, TPictureState::Hot)), QIcon::Active);
    icon.addPixmap(QPixmap::fromImage(ToolPicture(index, TPictureState::Disabled)), QIcon::Disabled);
    return icon;
}

// Kinds 0 to 2 have their own pictures; any other value gets the line picture. Kind pictures
// always use the Normal palette. The globe is larger and centred because no badge shares the
// square.
QImage KindPicture(int kind)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Colors c = ColorsOf(TPictureState::Normal);
    switch (kind) {
    case 0: Folder(p, c, false); break;
    case 1: Globe(p, c, QPointF(8, 8), 6.5); break;
    case 2: LocalPage(p, c); break;
    default: LinePicture(p, c); break;
    }
    return img;
}

// RGB32 has no alpha, and the sky gradient covers every pixel, so no uninitialised data remains.
QImage AboutPicture()
{
    QImage img(500, 376, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 376);
    sky.setColorAt(0, QColor(0x1b, 0x3a, 0x6b));
    sky.setColorAt(0.55, QColor(0x3c, 0x78, 0xb8));
    sky.setColorAt(1, QColor(0xe8, 0xf0, 0xfa));
    p.fillRect(img.rect(), sky);

    // A browser window made of menus: the product in one picture.
    const QRectF window(150, 22, 200, 120);
    p.setPen(QPen(QColor(0x0e, 0x22, 0x44), 2));
    p.setBrush(QColor(0xfa, 0xfa, 0xf5));
    p.drawRoundedRect(window, 6, 6);
    p.setBrush(QColor(0xf0, 0xb4, 0x2a));
    p.drawRoundedRect(QRectF(window.left(), window.top(), window.width(), 22), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0xc4));
    p.drawRect(QRectF(window.left() + 12, window.top() + 30, 52, 14));
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.setPen(QPen(QColor(0x88, 0x99, 0xaa), 1));
    p.drawRect(QRectF(window.left() + 12, window.top() + 44, 80, 60));
    p.setPen(QPen(QColor(0x2b, 0x3a, 0x55), 2));
    for (int i = 0; i < 4; ++i) {
        const double y = window.top() + 54 + i * 13;
        p.drawLine(QPointF(window.left() + 20, y), QPointF(window.left() + 70 - (i % 2) * 14, y));
    }
    p.setPen(QPen(QColor(0x3f, 0x8f, 0xdf), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(window.right() - 50, window.top() + 76), 28, 28);
    p.drawEllipse(QPointF(window.right() - 50, window.top() + 76), 12, 28);
    p.drawLine(QPointF(window.right() - 78, window.top() + 76), QPointF(window.right() - 22, window.top() + 76));

    QFont title("DejaVu Sans");
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.drawText(QRectF(0, 146, 500, 48), Qt::AlignCenter, "Zentrel");

    // The lower half carries the credit lines, on a light band.
    p.setPen(Qt::NoPen);
    // A translucent band at alpha 150 from y 198 to 332. This function leaves it empty.
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(40, 198, 420, 134), 10, 10);
    return img;
}

} // namespace maker
