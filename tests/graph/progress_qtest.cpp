// The status-bar progress bar drawn on a status bar of ours and grabbed into an image.
#include "common/UMain_ProgressDraw.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPanel = 80;   // width of the first panel: the bar starts there
const QColor kNavy(0, 0, 128);

struct BarFixture : ::testing::Test {
    ui::TStatusBar bar;
    QImage plain;
    std::unique_ptr<TProgressDraw> pd = std::make_unique<TProgressDraw>();

    void SetUp() override
    {
        bar.AddPanel("Done", kPanel);
        bar.AddPanel("", 50);
        bar.resize(320, 20);
        plain = Grab();
    }
    QImage Grab() { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // As the browser starts a page load.
    void Start()
    {
        pd->ParentDraw(&bar.Canvas(), kPanel, 0, 20);
        pd->TextX = kPanel + 25;
        pd->TextY = 4;
        pd->Text = "Loading..";
        pd->ShowText = true;
        pd->SetPosition(0);
        pd->SetActive(true);
    }
    bool SameAsPlain(const QImage& img, int fromX, int toX)
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (img.pixel(x, y) != plain.pixel(x, y)) return false;
        return true;
    }
    int WhitePixels(const QImage& img, int fromX, int toX)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (QColor(img.pixel(x, y)) == QColor(Qt::white)) ++n;
        return n;
    }
};

} // namespace

TEST_F(BarFixture, BindingDrawsAFlatFrameAndPositionsFillTheBar)
{
    pd->ParentDraw(&bar.Canvas(), kPanel, 0, 20);
    QImage img = Grab();
    EXPECT_EQ(QColor(img.pixel(kPanel, 0)), kNavy);          // top line
    EXPECT_EQ(QColor(img.pixel(kPanel + 99, 0)), kNavy);
    EXPECT_EQ(QColor(img.pixel(kPanel, 19)), kNavy);         // left line
    EXPECT_EQ(QColor(img.pixel(kPanel + 100, 10)), kNavy);   // right line
    EXPECT_TRUE(SameAsPlain(img, 0, kPanel));

    pd->SetPosition(30);   // not active yet: nothing happens
    EXPECT_EQ(pd->Position, 0);
    EXPECT_EQ(Grab(), img);

    Start();
    pd->SetPosition(40);
    img = Grab();
    EXPECT_EQ(QColor(img.pixel(kPanel + 39, 1)), kNavy);      // the fill's last column
    EXPECT_EQ(img.pixel(kPanel + 40, 1), plain.pixel(kPanel + 40, 1));   // and the bar's own look after it
    EXPECT_EQ(img.pixel(kPanel + 60, 0), plain.pixel(kPanel + 60, 0));   // drawing erased the frame's top line
    EXPECT_GT(WhitePixels(img, kPanel + 25, kPanel + 100), 10);          // the caption in white
    EXPECT_EQ(pd->Percent, 40);
}

TEST_F(BarFixture, ClearingShowsTheStatusBarsOwnLookEvenAfterRebinding)
{
    Start();
    pd->SetPosition(70);
    // Rebinding while the bar is drawn: its image must not come back when it is erased.
    pd->ParentDraw(&bar.Canvas(), kPanel, 0, 20);
    pd->Text = "Loading.. a caption longer than the bar";   // reaches past the bar's area
    pd->SetPosition(20);
    EXPECT_GT(WhitePixels(Grab(), kPanel + 101, 320), 0);
    pd->Clear();
    QImage img = Grab();
    EXPECT_TRUE(SameAsPlain(img, 0, kPanel + 100));
    EXPECT_TRUE(SameAsPlain(img, kPanel + 101, 320));   // only the frame's right line stays
    EXPECT_FALSE(pd->Active);
    EXPECT_EQ(pd->Position, 0);
    EXPECT_EQ(pd->Percent, 0);

    Start();
    pd->SetPosition(50);
    pd->SetActive(false);   // stopping erases
    EXPECT_TRUE(SameAsPlain(Grab(), 0, kPanel + 100));
}

TEST_F(BarFixture, DrawnWidthStaysInsideTheBarWhilePositionKeepsItsValue)
{
    Start();
    pd->SetPosition(101);
    QImage img = Grab();
    EXPECT_EQ(QColor(img.pixel(kPanel + 99, 1)), kNavy);
    EXPECT_EQ(img.pixel(kPanel + 101, 1), plain.pixel(kPanel + 101, 1));

    pd->SetPosition(150);   // stored, not drawn
    EXPECT_EQ(pd->Position, 150);
    EXPECT_EQ(Grab(), img);
    pd->TimerTick();        // a repaint draws it, clamped
    img = Grab();
    EXPECT_EQ(pd->Position, 150);
    EXPECT_EQ(QColor(img.pixel(kPanel + 99, 1)), kNavy);
    EXPECT_TRUE(SameAsPlain(img, kPanel + 101, 320));

    pd->SetPosition(-20);
    EXPECT_TRUE(SameAsPlain(Grab(), 0, kPanel + 25));
}

TEST(ProgressCaption, TextAndPercent)
{
    struct Case { bool showText; const char* text; bool showPercent; int percent; const char* caption; };
    const Case cases[] = {
        {true, "Loading..", true, 45, "Loading..45%"},
        {true, "Loading..", true, 0, "Loading..0%"},
        {true, "Loading..", true, 100, "Loading..100%"},
        {true, "Loading..", true, 101, "Loading.."},
        {true, "Loading..", true, -1, "Loading.."},
        {false, "Loading..", true, 7, "7%"},
        {true, "", true, 7, "7%"},
        {false, "Loading..", false, 7, ""},
    };
    for (const Case& c : cases) {
        TProgressDraw pd;
        pd.ShowText = c.showText;
        pd.Text = c.text;
        pd.ShowPercent = c.showPercent;
        pd.Percent = c.percent;
        EXPECT_EQ(pd.Caption(), c.caption);
    }
}

TEST_F(BarFixture, RePaintDrawsOnceFromTheTimer)
{
    Start();
    pd->SetPosition(102);   // stored without drawing
    const QImage before = Grab();
    pd->RePaint();
    EXPECT_TRUE(pd->Timer->Enabled());
    EXPECT_TRUE(zt_test::WaitFor([&] { return !pd->Timer->Enabled(); }));
    EXPECT_NE(Grab(), before);
    EXPECT_EQ(QColor(Grab().pixel(kPanel + 50, 1)), kNavy);
}

namespace {

// Counts the bars drawn: one rectangle per drawn step.
class RecordingCanvas : public ui::TCanvas {
public:
    explicit RecordingCanvas(QImage* img) : ui::TCanvas(img) {}
    std::vector<int> widths;
    void Rectangle(const ui::TRect& r) override
    {
        widths.push_back(r.Width());
        ui::TCanvas::Rectangle(r);
    }
};

} // namespace

TEST(ProgressComplete, StepsFromThePositionToTheFullBarThenClears)
{
    QImage img(300, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    struct Case { int from; std::vector<int> widths; };
    const Case cases[] = {{97, {97, 98, 99, 100}}, {100, {100}}, {101, {}}, {160, {}}};
    for (const Case& c : cases) {
        RecordingCanvas canvas(&img);
        TProgressDraw pd;
        // The timer runs from the bar's creation to its first tick, and a tick inside the
        // loop would draw the position once more: the steps are counted after it.
        ASSERT_TRUE(zt_test::WaitFor([&] { return !pd.Timer->Enabled(); }));
        pd.ParentDraw(&canvas, 10, 0, 20);
        pd.SetActive(true);
        pd.SetPosition(c.from);
        canvas.widths.clear();
        pd.Complete();
        EXPECT_EQ(canvas.widths, c.widths) << "from " << c.from;
        EXPECT_FALSE(pd.Active);
        EXPECT_EQ(pd.Position, 0);
    }
}

TEST_F(BarFixture, CompleteSurvivesHandlersThatRunInsideIt)
{
    // A second Complete and a stop from handlers that run within the loop.
    Start();
    pd->SetPosition(96);
    int nested = 0;
    QTimer::singleShot(0, [&]() {
        ++nested;
        pd->Complete();
        pd->SetActive(false);
    });
    pd->Complete();
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(pd->Active);
    EXPECT_EQ(pd->Position, 0);
    EXPECT_TRUE(SameAsPlain(Grab(), 0, kPanel + 100));

    // The status bar goes away (its window closes) inside the loop.
    auto owned = std::make_unique<ui::TStatusBar>();
    owned->resize(320, 20);
    pd->ParentDraw(&owned->Canvas(), kPanel, 0, 20);
    pd->SetPosition(98);
    QTimer::singleShot(0, [&]() { owned.reset(); });
    pd->Complete();
    EXPECT_FALSE(pd->Bound());
    EXPECT_FALSE(pd->Active);

    // The bar itself is destroyed (its owner goes) inside the loop.
    Start();
    pd->SetPosition(98);
    QTimer::singleShot(0, [&]() { pd.reset(); });
    TProgressDraw* raw = pd.get();
    raw->Complete();
    EXPECT_EQ(pd, nullptr);
}
