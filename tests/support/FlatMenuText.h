// The designed properties of a flat menu as one line of text, for comparing a window's flat
// menus with their design.
#pragma once
#include "menu/FlatMenu.h"

#include <cstdio>
#include <string>

namespace zt_test {

// A flat menu's designed properties in one line: its menus, fonts, margins, colours ($BBGGRR,
// system colours in full) and switches.
inline std::string FlatMenuText(TFlatMenu& f)
{
    auto font = [](const ui::TFont& t) {
        return t.Name + " " + std::to_string(t.Size) + ((t.Style & ui::fsBold) ? " bold" : "") + " colour " +
               std::to_string(t.Color);
    };
    std::string menus;
    for (int i = 0; i < f.AssignedMenus().Count(); ++i) {
        const ui::TMenu* menu = f.AssignedMenus().Items(i)->Menu();
        menus += (i ? "," : "") + (menu ? menu->Name() : std::string("none"));
    }
    char colours[160];
    std::snprintf(colours, sizeof colours, "FocusedFace=%06X NormalFace=%08X DownFace=%06X LineColor=%06X Highlight=%06X Shadow=%08X",
                  f.FocusedFace(), f.NormalFace(), f.DownFace(), f.LineColor(), f.HighlightColor(), f.ShadowColor());
    return "menus=" + menus + " FontActive=" + font(f.FontActive()) + " FontNormal=" + font(f.FontNormal()) +
           " LeftMargin=" + std::to_string(f.LeftMargin()) + " RightMargin=" + std::to_string(f.RightMargin()) +
           " TextVertMargin=" + std::to_string(f.TextVertMargin()) + " " + colours +
           " LinuxStyle=" + std::to_string(f.LinuxStyle()) + " Active=" + std::to_string(f.Active()) +
           " ShortcutDelimiter=" + std::to_string(f.ShortcutDelimiter()) + " TopSizes=" + std::to_string(f.TopActiveSize()) +
           "," + std::to_string(f.TopNormalSize()) + " DecreaseTopItemWidth=" + std::to_string(f.DecreaseTopItemWidth());
}

} // namespace zt_test
