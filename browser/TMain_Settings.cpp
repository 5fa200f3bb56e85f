// The main window's look from the document's settings list.
#include "browser/NavigationRules.h"
#include "browser/SettingsRules.h"
#include "browser/TMain.h"
#include "common/UMain.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/ui/QtText.h"

#include <QFrame>
#include <QIcon>
#include <QToolButton>
#include <QPixmap>

#include <cstdio>

namespace browser {

void TMain::ApplySettings()
{
    const auto take = [this](const char* key, std::string& into) {
        const std::string value = Utils->GetRec(key);
        if (!TUMain::Empty(value)) into = value;
    };
    take("Start", StartPage);
    take("Logo", LogoFile);
    take("Width", WidthText);
    take("Height", HeightText);
    take("Splash", SplashFile);
    take("Title", TitlePrefix);
    take("Icon", IconFile);

    const bool navigation = TUMain::IndexOfText(Utils->RecList, "Navigation", true) != -1;
    const bool addressBar = TUMain::IndexOfText(Utils->RecList, "AddressBar", true) != -1;
    // Every control of the tool bar but the last one, the address panel.
    for (QToolButton* button : {TBBack, TBForward, TBStop, TBHome, TBRefresh}) button->setVisible(navigation);
    Panel1->setVisible(addressBar);
    if (!navigation && !addressBar) CoolBar1->hide();

    int w = width();
    int h = height();
    if (!WidthText.empty()) w = BoundedSize(WidthText, w, MinWindowWidth);
    if (!HeightText.empty()) h = BoundedSize(HeightText, h, MinWindowHeight);
    SetWindowSize(w, h);
    FormResize();  // the address panel and status panel 0 (window width - 100) follow

    // The window icon is the author's picture itself.
    if (!IconFile.empty()) {
        IconFile = TempDir + PictureFileName(IconFile);
        if (rtl::FileExists(IconFile)) {
            ui::TImage holder;
            if (LoadPicture(holder, IconFile)) setWindowIcon(QIcon(QPixmap::fromImage(holder.Picture().Image())));
        }
    }

    if (WidthText.empty() && HeightText.empty()) SetSingleBorder(false);

    if (!LogoFile.empty()) {
        LogoFile = TempDir + PictureFileName(LogoFile);
        if (rtl::FileExists(LogoFile)) {
            LoadPicture(*Image1, LogoFile);
            std::remove(LogoFile.c_str());
        }
    }
    if (!SplashFile.empty()) {
        SplashFile = TempDir + PictureFileName(SplashFile);
        if (rtl::FileExists(SplashFile)) {
            LoadPicture(*Image2, SplashFile);
            std::remove(SplashFile.c_str());
        }
    }

    if (!StartPage.empty()) {
        StartPage = InProgramFolder(AppDir, StartPage);
        Web->Navigate(StartPage);
    }

    if (!TitlePrefix.empty()) {
        setWindowTitle(ui::QStr(TitlePrefix));
        TitlePrefix += " - ";
    } else {
        TitlePrefix = std::string(DesignedCaption) + " - ";
    }
}

// Loads a picture of the document; one that cannot be read is noted for the one report at
// the end of loading, and loading goes on.
bool TMain::LoadPicture(ui::TImage& image, const std::string& file)
{
    try {
        image.Picture().LoadFromFile(file);
        image.PictureChanged();
        return true;
    } catch (const std::exception& e) {
        const auto slash = file.find_last_of('/');
        unreadablePictures_.push_back(file.substr(slash + 1) + ": " + e.what());
        return false;
    }
}

} // namespace browser
