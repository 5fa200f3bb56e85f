// An animation control after the class library's: while active it plays its frames from
// StartFrame to StopFrame over and over on the window thread; inactive it shows the frame it
// stopped at. Its one clip is the "searching a folder" picture (a magnifying glass sweeping
// over a folder), drawn in code and centred in the control.
#pragma once
#include <QWidget>

class QTimer;

namespace ui {

class TAnimate : public QWidget {
public:
    explicit TAnimate(QWidget* parent = nullptr);

    bool Active() const { return active_; }
    // Starting plays from StartFrame; stopping keeps the frame shown.
    void SetActive(bool on);
    int StartFrame() const { return startFrame_; }
    int StopFrame() const { return stopFrame_; }
    // The frames played, each within 0..FrameCount() - 1 (StopFrame not before StartFrame).
    void SetFrames(int startFrame, int stopFrame);
    int Frame() const { return frame_; }
    static constexpr int FrameCount() { return 30; }
    static constexpr int FrameInterval() { return 60; }   // milliseconds

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextFrame();

    QTimer* timer_;
    bool active_ = false;
    int startFrame_ = 0;
    int stopFrame_ = FrameCount() - 1;
    int frame_ = 0;
};

} // namespace ui
