// The flat look that the programs' forms design for their flat menus, set here once: ZTBrowser's
// menu and ZTMaker's preview of that menu share one design, so the preview shows the menu as
// the browser will paint it; ZTMaker's tree popup differs in its left margin and its style.
#pragma once

class TFlatMenu;

namespace ui {
class TMenu;
}

enum class TFlatMenuDesign {
    BrowserMenu,  // ZTBrowser's MainMenu, and ZTMaker's MainMenu that previews it
    TreePopup,    // ZTMaker's PopMenu on the tree
};

// Gives Flat the designed fonts, faces, colours, margins and sizes of Design, turns it on and
// assigns Menu to it.
void DesignFlatMenu(TFlatMenu& Flat, ui::TMenu& Menu, TFlatMenuDesign Design);
