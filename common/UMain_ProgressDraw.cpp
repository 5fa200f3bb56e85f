#include "common/UMain_ProgressDraw.h"

#include "platform/ui/Pump.h"

#include <algorithm>

TProgressDraw::TProgressDraw()
    : Timer(std::make_unique<ui::TTimer>(100, true)), Graph(std::make_unique<TGraph>())
{
    Font.Color = ui::clWhite;
    Timer->OnTimer = [this]() { TimerTick(); };
}

TProgressDraw::~TProgressDraw()
{
    // A completion run pumping messages further up the stack stops at once.
    state_->destroyed = true;
    Timer.reset();
    Graph.reset();
}

bool TProgressDraw::Bound() const
{
    return Canvas != nullptr && !canvasAlive_.expired();
}

void TProgressDraw::ParentDraw(ui::TCanvas* canvas, uint16_t x, uint16_t y, uint16_t height)
{
    Canvas = canvas;
    canvasAlive_ = canvas ? canvas->Lifetime() : std::weak_ptr<void>();
    SetBounds(x, y, height);
}

void TProgressDraw::SetBounds(uint16_t x, uint16_t y, uint16_t height)
{
    if (!Bound()) return;
    X = x;
    Y = y;
    Height = height;
    Area = ui::TRect{X, 0, X + BarWidth, Height};
    // The bar erases itself by giving the parent its own look back (see Draw), so no copy of
    // the pixels beneath is kept: a copy taken while a bar is shown would bring that bar
    // back as a ghost.
    TGraph::LineToFrame3D(*Canvas, Area, Color, Color);
}

void TProgressDraw::SetActive(bool value)
{
    if (value == Active) return;
    Active = value;
    if (!value) Clear();
}

void TProgressDraw::SetPosition(int value)
{
    if (!Bound() || !Active) return;
    Percent = value;
    Position = value;
    if (value <= BarWidth + 1) Draw();
}

std::string TProgressDraw::Caption() const
{
    std::string s = ShowText ? Text : std::string();
    if (ShowPercent && Percent >= 0 && Percent <= 100) s += std::to_string(Percent) + "%";
    return s;
}

void TProgressDraw::Erase()
{
    Canvas->EraseRect(Area);
    if (!captionRect_.IsEmpty()) Canvas->EraseRect(captionRect_);
    captionRect_ = {};
}

void TProgressDraw::Draw()
{
    if (!Bound()) return;
    Canvas->Brush.Color = Color;
    Erase();
    // The stored position may lie outside the bar; what is drawn stays inside its area.
    const int width = std::clamp(Position, 0, BarWidth);
    if (width > 0) Canvas->Rectangle(ui::TRect{X, Y, X + width, Height});
    Canvas->Font.Color = Font.Color;
    const std::string caption = Caption();
    if (!caption.empty()) {
        const auto x = static_cast<uint16_t>(TextX), y = static_cast<uint16_t>(TextY);
        TGraph::CanvasTranspTextOut(*Canvas, x, y, caption);
        captionRect_ = ui::Bounds(x, y, Canvas->TextWidth(caption) + 1, Canvas->TextHeight(caption));
    }
}

void TProgressDraw::RePaint()
{
    Timer->SetEnabled(true);
}

void TProgressDraw::TimerTick()
{
    Timer->SetEnabled(false);
    if (Active && Bound()) Draw();
}

void TProgressDraw::Clear()
{
    if (Bound()) Erase();
    Position = 0;
    Percent = 0;
    SetActive(false);
}

void TProgressDraw::Complete()
{
    // Handlers run inside the loop. A nested call leaves the bar to the run already going;
    // the bar itself may be destroyed (its window closing), and then the run stops at once.
    const std::shared_ptr<State> state = state_;
    if (state->completing) return;
    ui::TReentryGuard guard(state->completing);
    SetActive(true);
    const int from = Position;
    for (int i = from; i <= BarWidth; ++i) {
        for (int n = 0; n < PumpsPerStep; ++n) {
            ui::ProcessMessages();
            if (state->destroyed) return;
        }
        SetPosition(i);
    }
    Clear();
}
