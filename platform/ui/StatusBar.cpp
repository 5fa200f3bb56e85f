/*
 * The bar paints in two layers: PaintOwnLook draws the panels, or the one simple panel, then
 * paintEvent draws overlay_ over them. The canvas draws into overlay_ and repaints the bar through
 * OnChange. resizeEvent assigns the resized image to that same overlay_ member, whose address is
 * the one handed to the canvas.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <qdrawutil.h>

namespace ui {

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The widget has no real size yet, so the overlay starts at least 1 x 1; resizeEvent gives it
    // the bar's size.
    overlay_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
    canvas_ = std::make_unique<TCanvas>(&overlay_);
    canvas_->OnChange = [this]() { update(); };
}

TStatusBar::~TStatusBar() = default;

QSize TStatusBar::sizeHint() const
{
    return QSize(200, std::max(19, fontMetrics().height() + 6));
}

void TStatusBar::AddPanel(const std::string& text, int width)
{
    panels_.push_back({text, width});
    update();
}

void TStatusBar::SetPanelText(int index, const std::string& text)
{
    if (index < 0 || index >= static_cast<int>(panels_.size())) return;
    panels_[static_cast<size_t>(index)].Text = text;
    update();
}

void TStatusBar::SetSimpleText(const std::string& text)
{
    simpleText_ = text;
    update();
}

void TStatusBar::SetSimplePanel(bool on)
{
    simplePanel_ = on;
    update();
}

void TStatusBar::ClearOverlay()
{
    overlay_.fill(Qt::transparent);
    update();
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    // The overlay follows the bar's size and keeps what lies inside both.
    QImage next(std::max(1, event->size().width()), std::max(1, event->size().height()), QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::transparent);
    {
        QPainter p(&next);
        // Source mode copies the old pixels, transparency included, instead of blending them; what
        // lies beyond the new size is clipped, and a grown area stays transparent.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, overlay_);
    }
    overlay_ = std::move(next);
    QWidget::resizeEvent(event);
}

void TStatusBar::PaintOwnLook(QPainter& p)
{
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const int h = height();
    auto cell = [&](int left, int right, const std::string& text) {
        // Each cell starts 2 pixels down and leaves a 2-pixel gap at its right; a panel narrower
        // than 2 pixels gets width 0.
        QRect r(left, 2, std::max(0, right - left - 2), h - 2);
        qDrawShadePanel(&p, r, pal, true, 1);
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, QStr(text));
    };
    if (simplePanel_) {
        cell(0, width(), simpleText_);
        return;
    }
    int left = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        // Panels sit side by side by their widths, but the last reaches the bar's right edge
        // whatever its Width: widths 50, 80 and 30 on a 300-pixel bar span 0 to 50, 50 to 130 and
        // 130 to 300.
        int right = last ? width() : left + panels_[i].Width;
        cell(left, right, panels_[i].Text);
        left = right;
    }
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintOwnLook(p);
    p.drawImage(0, 0, overlay_);
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    // OnClick runs only when the left button is released over the bar, so a press dragged off it
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
    QWidget::mouseReleaseEvent(event);
}

} // namespace ui
