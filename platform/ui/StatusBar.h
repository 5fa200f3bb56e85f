// A status bar of ours with panels, on which another object can paint: Canvas() draws onto
// a transparent overlay that paintEvent composites over the bar's own look. Erasing on the
// canvas (EraseRect) or ClearOverlay makes the overlay transparent again, which shows the
// bar's own look beneath.
#pragma once
#include "platform/ui/Canvas.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct TStatusPanel {
    std::string Text;
    int Width = 50;   // the last panel fills the rest of the bar
};

class TStatusBar : public QWidget {
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    ~TStatusBar() override;

    std::vector<TStatusPanel>& Panels() { return panels_; }
    void AddPanel(const std::string& text, int width);
    void SetPanelText(int index, const std::string& text);   // ignores a missing panel
    // Text shown across the whole bar instead of the panels when SimplePanel is set.
    void SetSimpleText(const std::string& text);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimplePanel(bool on);

    // The overlay canvas, in the bar's coordinates; valid until the bar is destroyed.
    TCanvas& Canvas() { return *canvas_; }
    void ClearOverlay();
    const QImage& Overlay() const { return overlay_; }

    std::function<void()> OnClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintOwnLook(QPainter& p);
    std::vector<TStatusPanel> panels_;
    std::string simpleText_;
    bool simplePanel_ = false;
    QImage overlay_;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace ui
