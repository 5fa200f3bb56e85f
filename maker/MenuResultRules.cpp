/*
 * Holds the entry dialog's exchange record and its check at Ok. SetItemText splits an item text on
 * byte 1 into Caption, Url and ShortCut. CheckEntryInput checks the dialog's boxes, reports only
 * the first failing check, and otherwise returns normalised fields.
 */
#include "maker/MenuResultRules.h"

#include "menu/dinamic_menu.h"
#include "platform/rtl/Text.h"

namespace maker {

namespace {

constexpr char kField = '\x01';

// "http://" or "https://" alone, in any letter case.
bool BareScheme(const std::string& url)
{
    const std::string lower = rtl::LowerCase(url);
    return lower == "http://" || lower == "https://";
}

} // namespace

bool HasForbiddenChar(const std::string& Text)
{
    for (unsigned char c : Text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

TActiveMenuResult::TActiveMenuResult()
{
    Clear();
}

void TActiveMenuResult::SetItemText(const std::string& Text)
{
    if (Text == ItemText) return;
    Caption.clear();
    Url.clear();
    ShortCut.clear();
    // The appended byte 1 makes the last field end with a separator like the others. So "Home",
    // byte 1, "(x)" yields Caption "Home" and Url from "(x)".
    ItemText = Text.empty() ? std::string() : Text + kField;
    // Each part ends at a byte 1; text after the last one is no part.
    size_t start = 0;
    // At most three parts are read; any text after them is ignored.
    for (int part = 1; part <= 3; ++part) {
        const size_t end = ItemText.find(kField, start);
        if (end == std::string::npos) break;
        const std::string field = ItemText.substr(start, end - start);
        if (part == 1) Caption = field;
        else if (part == 2) Url = FieldContent(field);
        else ShortCut = FieldContent(field);
        start = end + 1;
    }
}

void TActiveMenuResult::Clear()
{
    Caption.clear();
    Url.clear();
    ShortCut.clear();
    Accepted = false;
    SelectedKind = -1;
}

TEntryResult CheckEntryInput(const TEntryInput& in)
{
    TEntryResult r;
    // Any kind but a group is checked as a link.
    const bool link = in.Kind != ikMenuGroup;
    if (in.Title.empty()) r.Error = NoTitleMessage;
    else if (link && (in.Url.empty() || BareScheme(in.Url))) r.Error = NoUrlMessage;
    else if (HasForbiddenChar(in.Title) || (link && HasForbiddenChar(in.Url))) r.Error = BadCharMessage;
    // The checks stop at the first message, in order: title, then target, then characters.
    if (!r.Error.empty()) return r;

    // For example, "Add" becomes "Add " and "-" becomes "- "; any other title is kept as typed.
    r.Caption = in.Title == "Add" ? "Add " : in.Title == "-" ? "- " : in.Title;
    if (link) {
        r.Url = in.Url;
        // Only a hyperlink gets the prefix; a local file target stays as typed.
        if (in.Kind == ikHyperlink && LinkKind(r.Url) != ikHyperlink) r.Url = "http://" + r.Url;
        // The "[None]" text in the box counts as no shortcut, as does NoShortCut.
        if (!in.NoShortCut && in.ShortCutBox != NoShortCutText) r.ShortCut = in.ShortCutBox;
    }
    return r;
}

} // namespace maker
