/*
 * Sets every look property of a flat menu from one shared design, then turns the flat menu on and
 * assigns the given menu to it.
 */
#include "menu/FlatMenuDesign.h"

#include "menu/FlatMenu.h"

void DesignFlatMenu(TFlatMenu& Flat, ui::TMenu& Menu, TFlatMenuDesign Design)
{
    // The tree popup design differs in two settings only: a left margin of 24 instead of 16, and
    // the Linux style turned off.
    const bool popup = Design == TFlatMenuDesign::TreePopup;
    ui::TFont active, normal;
    active.Name = normal.Name = "Verdana";
    active.Size = normal.Size = 9;
    active.Style = ui::fsBold;
    active.Color = normal.Color = ui::clWindowText;
    Flat.SetFontActive(active);
    Flat.SetFontNormal(normal);
    Flat.SetLeftMargin(popup ? 24 : 16);
    Flat.SetTextVertMargin(4);
    Flat.SetFocusedFace(ui::TColor(0xFFD2C4));
    Flat.SetNormalFace(ui::clWhite);
    Flat.SetDownFace(ui::TColor(0xFF9977));
    Flat.SetLinuxStyle(!popup);
    Flat.SetHighlightColor(ui::TColor(0xFFD9CC));
    Flat.SetShortcutDelimiter(0);
    Flat.SetTopActiveSize(9);
    Flat.SetTopNormalSize(9);
    Flat.SetDecreaseTopItemWidth(3);
    Flat.SetActive(true);
    Flat.AssignedMenus().Add()->SetMenu(&Menu);
}
