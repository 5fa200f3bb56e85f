// Compact text forms of a menu for the menu tests: "A{x,B{y,Add},Add},Add".
#pragma once
#include "menu/dinamic_menu.h"
#include "platform/rtl/KeyNames.h"

#include <algorithm>
#include <string>
#include <vector>

namespace menu_test {

// With both switches off a dump holds only captions and braces.
struct DumpOptions {
    bool kind = false;      // "#k": the image index
    bool details = false;   // "<hint>" and "[shortcut]"
};

// Writes parent's children in order, separated by commas, each as its caption, then "#image",
// "<hint>" and "[shortcut]" when asked, then its own children in braces, recursing to any depth; a
// child with no children gets no braces. Example: A holding x and B, B holding y, gives
// "A{x,B{y}}".
inline void DumpItems(const ui::TMenuItem* parent, const DumpOptions& o, std::string& out)
{
    for (int i = 0; i < parent->Count(); ++i) {
        const ui::TMenuItem* item = parent->Items(i);
        if (i) out += ',';
        out += item->Caption();
        if (o.kind) out += "#" + std::to_string(item->ImageIndex());
        if (o.details) {
            if (!item->Hint().empty()) {
                std::string hint = item->Hint();
                // A tab inside a hint is shown as '>', so the hint "a\tb" dumps as "<a>b>".
                std::replace(hint.begin(), hint.end(), '\t', '>');
                out += "<" + hint + ">";
            }
            // A shortcut of 0 means none and writes nothing.
            if (item->ShortCut()) out += "[" + rtl::ShortCutToText(item->ShortCut()) + "]";
        }
        if (item->Count()) {
            out += '{';
            DumpItems(item, o, out);
            out += '}';
        }
    }
}

inline std::string Dump(const ui::TMenu& menu, DumpOptions o = {})
{
    std::string out;
    // Starts from the menu's root item, whose own caption is never written: only its children and
    // below.
    DumpItems(menu.Items(), o, out);
    return out;
}

// A test file's text: '~' stands for TAB and '|' for byte 1.
inline std::string FileText(std::string s)
{
    // Example: "A~B|x" becomes "A", TAB, "B", byte 1, "x".
    std::replace(s.begin(), s.end(), '~', '\t');
    std::replace(s.begin(), s.end(), '|', '\x01');
    return s;
}

// The menu tree file that the authoring program would write for the model's entries.
inline void SaveItems(const ui::TMenuItem* parent, int depth, std::string& out)
{
    // One line per entry ended by CR LF, indented by one tab per level. Hyperlink and local-file
    // entries add byte 1 and "(hint)", and byte 1 and "(shortcut)" when one is set; a hyperlink
    // "Site" with hint "x" at depth 1 gives TAB, "Site", byte 1, "(x)", CR LF.
    for (int i = 0; i < parent->Count(); ++i) {
        const ui::TMenuItem* item = parent->Items(i);
        // The continue skips the recursion too, so nothing below an add item is written.
        if (TDinamicMenu::IsAddItem(item)) continue;
        out.append(static_cast<size_t>(depth), '\t');
        const int kind = TDinamicMenu::KindOf(item);
        if (kind == ikHyperlink || kind == ikLocalFile) {
            out += item->Caption() + "\x01(" + item->Hint() + ")";
            if (item->ShortCut()) out += "\x01(" + rtl::ShortCutToText(item->ShortCut()) + ")";
        } else {
            out += item->Caption();
        }
        out += "\r\n";
        SaveItems(item, depth + 1, out);
    }
}

inline std::string SaveText(const ui::TMenu& menu)
{
    std::string out;
    SaveItems(menu.Items(), 0, out);
    return out;
}

inline std::vector<std::string> Sorted(const rtl::TStringList& list)
{
    std::vector<std::string> v = list.Items();
    // Sorted bytewise, so a comparison does not depend on the list's order.
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace menu_test
