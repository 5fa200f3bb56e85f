// ZTBrowser's navigation bar as its painter draws it; ZTMaker's settings dialog previews the bar
// with the same painter.
#include "platform/ui/NavigationBar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The picture (TNavigationPicture) whose normal state fills a button's place on the face (the
// bar's buttons begin at Origin), or -1.
int PictureAt(const QImage& bar, int place, QPoint origin = {})
{
    const QRect cell(origin.x() + place * ui::NavigationButtonWidth, origin.y(), ui::NavigationButtonWidth,
                     ui::NavigationButtonHeight);
    const QImage shown = bar.copy(cell);
    for (int picture = ui::npBack; picture <= ui::npHome; ++picture) {
        QImage expected(cell.size(), QImage::Format_ARGB32);
        expected.fill(QGuiApplication::palette().color(QPalette::Window));
        QPainter p(&expected);
        const int inset = (ui::NavigationButtonWidth - ui::NavigationPictureSize) / 2;
        const int top = (ui::NavigationButtonHeight - ui::NavigationPictureSize) / 2;
        p.drawPixmap(inset, top, ui::NavigationIcon(picture).pixmap(ui::NavigationPictureSize));
        p.end();
        if (expected == shown) return picture;
    }
    return -1;
}

} // namespace

TEST(NavigationBar, TheButtonsStandInTheBrowsersOrderEachWithItsPicture)
{
    QImage bar(5 * ui::NavigationButtonWidth, ui::NavigationButtonHeight, QImage::Format_ARGB32);
    bar.fill(Qt::black);
    QPainter p(&bar);
    ui::PaintNavigationBar(p, bar.rect());
    p.end();
    std::string order;
    for (int place = 0; place < 5; ++place) order += std::to_string(PictureAt(bar, place)) + " ";
    // Back, forward, stop, home, refresh: the order of ZTBrowser's tool bar.
    EXPECT_EQ(order, std::to_string(ui::npBack) + " " + std::to_string(ui::npForward) + " " + std::to_string(ui::npStop) +
                         " " + std::to_string(ui::npHome) + " " + std::to_string(ui::npRefresh) + " ");
}

TEST(NavigationBar, ALargerPlaceShowsTheBarAtItsDesignedSize)
{
    // Wider and higher than the bar: the buttons keep their size, from the left, centred in
    // the height; the rest is the bar's face.
    QImage bar(300, 41, QImage::Format_ARGB32);
    bar.fill(Qt::black);
    QPainter p(&bar);
    ui::PaintNavigationBar(p, bar.rect());
    p.end();
    const int top = (41 - ui::NavigationButtonHeight) / 2;
    std::string order;
    for (int place = 0; place < 5; ++place) order += std::to_string(PictureAt(bar, place, {0, top})) + " ";
    EXPECT_EQ(order, std::to_string(ui::npBack) + " " + std::to_string(ui::npForward) + " " + std::to_string(ui::npStop) +
                         " " + std::to_string(ui::npHome) + " " + std::to_string(ui::npRefresh) + " ");
    const QRgb face = QGuiApplication::palette().color(QPalette::Window).rgba();
    const QRect buttons(0, top, 5 * ui::NavigationButtonWidth, ui::NavigationButtonHeight);
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            if (!buttons.contains(x, y)) {
                ASSERT_EQ(bar.pixel(x, y), face) << x << "," << y;
            }
}

TEST(NavigationBar, ANarrowerPlaceTakesTheWholeBarScaledDown)
{
    // The settings dialog's preview: 113 x 26. Nothing is drawn outside it, and the last button
    // ends inside it.
    QImage bar(140, 40, QImage::Format_ARGB32);
    bar.fill(Qt::black);
    QPainter p(&bar);
    ui::PaintNavigationBar(p, QRect(2, 3, 113, 26));
    p.end();
    const QRgb outside = QColor(Qt::black).rgba();
    const QRgb face = QGuiApplication::palette().color(QPalette::Window).rgba();
    for (int y = 0; y < bar.height(); ++y) {
        for (int x = 0; x < bar.width(); ++x) {
            if (!QRect(2, 3, 113, 26).contains(x, y)) {
                ASSERT_EQ(bar.pixel(x, y), outside) << x << "," << y;
            }
        }
    }
    // The refresh picture's pixels reach past the middle of the place, not past its end.
    int rightmost = -1;
    for (int y = 3; y < 29; ++y)
        for (int x = 2; x < 115; ++x)
            if (bar.pixel(x, y) != face) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 2 + 113 * 4 / 5);
    EXPECT_LT(rightmost, 2 + 113);
}
