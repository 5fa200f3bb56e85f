// The page-load progress bar on the status bar, resizing, and the splash at the first show.
#include "browser/TMain.h"
#include "common/UMain.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NavigationBar.h"

#include <QComboBox>
#include <QFrame>
#include <QToolButton>

namespace browser {

void TMain::CreateBar()
{
    auto& bar = *Utils->FBar;
    const int panel0 = SB->Panels()[0].Width;
    bar.ParentDraw(&SB->Canvas(), panel0, 0, SB->height());
    bar.TextX = panel0 + 25;
    bar.TextY = 4;
    bar.Text = "Loading..";
    bar.ShowText = true;
    bar.SetPosition(0);
}

bool TMain::NavigationIsLocal() const
{
    return rtl::FileExists(CurrentUrl);
}

void TMain::WebDownloadBegin()
{
    if (NavigationIsLocal()) return;
    Utils->FBar->SetPosition(Utils->FBar->Position + 2);
}

void TMain::WebProgressChange(int, int)
{
    if (NavigationIsLocal()) return;
    if (++ProgressTicks >= 100) {
        Utils->FBar->SetPosition(Utils->FBar->Position + 1);
        ProgressTicks = 0;
    }
}

// The bar is completed once per page, while it runs; a local page's bar is cleared without
// the run, so that no "Loading.." stays behind.
void TMain::FinishBar()
{
    auto& bar = *Utils->FBar;
    if (!bar.Active) return;
    if (NavigationIsLocal()) bar.SetActive(false);
    else bar.Complete();
}

void TMain::WebDownloadComplete()
{
    FinishBar();
}

void TMain::WebNavigateComplete2(const std::string&)
{
    FinishBar();
}

void TMain::AppEventActivate()
{
    if (Utils && Utils->FBar->Active) Utils->FBar->RePaint();
}

void TMain::AppEventRestore()
{
    if (Utils && Utils->FBar->Active) Utils->FBar->RePaint();
}

void TMain::FormResize()
{
    // The tool bar spans the cool bar's band; its visible controls stand side by side.
    ToolBar1->resize(width() - 4 - 2 * CoolBar1->frameWidth(), ToolBar1->height());
    int x = 0;
    for (const int picture : ui::NavigationBarOrder) {
        QToolButton* b = NavigationButton(picture);
        if (b->isHidden()) continue;
        b->move(x, 0);
        x += b->width();
    }
    Panel1->move(x, 0);
    if (!Panel1->isHidden()) {
        const int width = TBBack->isHidden() ? ToolBar1->width() - 1 : ToolBar1->width() - 125;
        Panel1->resize(width, Panel1->height());
        URLs->resize(Panel1->width() - 55, URLs->height());
    }
    SB->Panels()[0].Width = width() - 100;
    SB->update();
}

void TMain::FormShow()
{
    if (SplashFile.empty() || !FrSplash) return;
    FrSplash->FitTo(Image2->Picture(), this);
    ui::Dialogs().ShowModal(*FrSplash);
}

} // namespace browser
