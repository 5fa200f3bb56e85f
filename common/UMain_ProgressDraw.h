// TProgressDraw: a 100-pixel progress bar with a caption, painted onto another control's
// canvas (the status bar's overlay) just right of its first panel. It repaints itself from a
// one-shot timer and has a completion run that keeps the window responsive.
#pragma once
#include "common/UMain_Graph.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Timer.h"

#include <cstdint>
#include <memory>
#include <string>

class TProgressDraw {
public:
    TProgressDraw();
    ~TProgressDraw();
    TProgressDraw(const TProgressDraw&) = delete;
    TProgressDraw& operator=(const TProgressDraw&) = delete;

    // Fields open to the client, as a client binds and captions the bar.
    ui::TCanvas* Canvas = nullptr;     // the parent canvas, not owned; set by ParentDraw
    std::unique_ptr<ui::TTimer> Timer; // repaint timer, 100 ms, one tick per RePaint
    uint16_t X = 0;                    // left edge of the bar area
    uint16_t Y = 0;                    // top of the filled bar
    uint16_t Height = 0;               // bottom of the bar area and of the filled bar
    bool ShowPercent = false;
    bool ShowText = false;
    ui::TColor Color = 0x800000;       // fill and frame
    std::unique_ptr<TGraph> Graph;
    std::string Text;
    ui::TFont Font;                    // only its colour is used: the caption's colour
    ui::TRect Area;                    // (X, 0, X + 100, Height)
    int TextY = 0;
    int TextX = 0;
    int Position = 0;                  // length of the filled bar, as given
    bool Active = false;
    int Percent = 0;

    void ParentDraw(ui::TCanvas* canvas, uint16_t x, uint16_t y, uint16_t height);
    void SetBounds(uint16_t x, uint16_t y, uint16_t height);
    void SetActive(bool value);
    void SetPosition(int value);
    void Draw();
    void RePaint();
    void TimerTick();
    void Clear();
    void Complete();

    // True while a canvas is bound and its owner still exists.
    bool Bound() const;
    // The caption that Draw writes.
    std::string Caption() const;

    static constexpr int BarWidth = 100;
    static constexpr int PumpsPerStep = 1002;

private:
    struct State {
        bool completing = false;
        bool destroyed = false;
    };
    // Erases the bar area and the caption last written, which may reach past the area.
    void Erase();
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::weak_ptr<void> canvasAlive_;
    ui::TRect captionRect_;
};
