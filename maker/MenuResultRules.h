// The entry dialog's exchange with the tree editor, TActiveMenuResult, and the checks the
// dialog makes at Ok; no window here.
#pragma once
#include <string>

namespace maker {

// What the shortcut box shows when there is no shortcut.
inline constexpr const char* NoShortCutText = "[None]";

// The record through which the tree editor and the entry dialog exchange one entry. The
// editor fills Kind and NoShortCut (and, to edit, ItemText through SetItemText), shows the
// dialog and, when Accepted, reads Kind, Caption, Url and ShortCut.
class TActiveMenuResult {
public:
    TActiveMenuResult();

    std::string Caption;       // the entry's title
    std::string Url;           // the link target ('' for a group)
    std::string ShortCut;      // the shortcut text, '' for none
    int SelectedKind = -1;     // the kind chosen at Ok; -1 after Cancel or Clear
    int Kind = -1;             // the kind given by the caller; at Ok the chosen kind
    bool Accepted = false;     // Ok was pressed
    bool NoShortCut = false;   // the entry may carry no shortcut (top-level entries)
    std::string ItemText;      // the item text being edited with one byte 1 appended; '' to add

    // Edit mode for an item text (field 1 the caption, 2 the parenthesised
    // target, 3 the parenthesised shortcut); '' returns to add mode. The fields are cleared
    // first, so a field the text lacks is empty rather than left from an earlier entry.
    void SetItemText(const std::string& Text);
    // Caption, Url, ShortCut empty; not accepted; no kind chosen. Kind, NoShortCut and
    // ItemText stay.
    void Clear();
};

// The dialog's input at Ok.
struct TEntryInput {
    int Kind = 0;               // the kind selected: 0 group, 1 hyperlink, 2 local HTML file
    std::string Title;          // the title box
    std::string Url;            // the target box
    std::string ShortCutBox;    // the shortcut box ("[None]" for none)
    bool NoShortCut = false;
};

// What Ok makes of it: an error message (the dialog stays open), or the entry's fields.
struct TEntryResult {
    std::string Error;
    std::string Caption;
    std::string Url;
    std::string ShortCut;
};

// The title must be given; a link needs a target ("http://" or "https://" alone is none); a
// hyperlink target that is no web address gets "http://" in front; the titles "Add" and "-"
// become "Add " and "- " (those texts are the preview's "Add" entries and lines). Title and
// target may not hold a control character, which would break the menu tree file. A group
// has neither target nor shortcut, nor has an entry that may carry no shortcut.
TEntryResult CheckEntryInput(const TEntryInput& Input);

// Whether a text holds a control character (bytes 0 to 31 and 127): a line of the menu tree
// file or of the settings list cannot hold them. TAB, CR, LF and byte 1 would end the line or
// the field, or start another one; a NUL makes the menu file unreadable and ends a settings
// line for ZTBrowser; the others are no text an author means to type.
bool HasForbiddenChar(const std::string& Text);

// The messages of the checks.
inline constexpr const char* NoTitleMessage = "Please enter item title";
inline constexpr const char* NoUrlMessage = "Please enter URL";
inline constexpr const char* BadCharMessage =
    "The item title and the URL must not contain tabs, line breaks or other control characters.";

} // namespace maker
