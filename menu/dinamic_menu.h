// The menu model: builds the entries of a menu from a menu tree file ("menu.dat") and edits
// them one by one, addressing an entry by its group path (captions joined by TAB, root first)
// and its index in that group.
//
// A line of the file is the entry's depth as leading TABs, then its item text: a group's
// caption, "-" for a horizontal line, or caption, byte 1, "(" target ")" for a link, with
// byte 1, "(" shortcut text ")" after it when the link has a shortcut.
#pragma once
#include "platform/rtl/StringList.h"
#include "platform/ui/Menus.h"

#include <memory>
#include <string>

enum TMenuItemKind : int {
    ikMenuGroup = 0,
    ikHyperlink = 1,
    ikLocalFile = 2,
    ikLine = 3,
};

// The kind of a link follows from its target: a hyperlink when it begins with "http://" or
// "https://" in any letter case, else a local HTML file.
int LinkKind(const std::string& target);
// A parenthesised field's content: the field without its first and last character; a
// field shorter than two characters gives the empty text.
std::string FieldContent(const std::string& field);

class TDinamicMenu {
public:
    TDinamicMenu(ui::TMenu* AMenu, bool AWithAddItems, bool AUseImages, ui::TNotifyEvent AOnItemClick);
    ~TDinamicMenu();  // leaves the menu's entries in place
    TDinamicMenu(const TDinamicMenu&) = delete;
    TDinamicMenu& operator=(const TDinamicMenu&) = delete;

    ui::TMenu* Menu;                 // not owned
    rtl::TStringList UsedShortcuts;  // the shortcut text of every entry that has a shortcut
    int ItemKind = 0;
    bool WithAddItems;
    bool UseImages;
    ui::TNotifyEvent OnItemClick;

    // Building.
    void LoadFromFile(const std::string& FileName, char LevelChar);
    void Clear();
    void AddItem(const std::string& GroupPath, const std::string& Caption, int Kind, const std::string& Url,
                 const std::string& ShortcutText);
    void SetItemKind(int Kind) { ItemKind = Kind; }
    std::unique_ptr<ui::TMenuItem> NewItem(const std::string& Caption, const std::string& Hint,
                                           const std::string& ShortcutText, int Kind);
    // The group that Path (a group path followed by one TAB) names below Root: at each level
    // groups of the caption come first, then other entries of it that hold entries (a link
    // with entries read under it); nullptr when no chain of entries matches every caption
    // (callers then use the top level).
    ui::TMenuItem* FindGroup(ui::TMenuItem* Root, const std::string& Path) const;
    // Moves the model's "Add" entry of Parent (nullptr: the top level) to the end.
    void KeepAddLast(ui::TMenuItem* Parent, const std::string& Caption, const std::string& GroupPath);

    // Editing. Index errors ("List index out of bounds (%d)", "Menu index out of range") are
    // raised before anything changes; a model "Add" entry is never an editable position.
    void InsertItem(int Index, const std::string& GroupPath, const std::string& Caption, int Kind,
                    const std::string& Url, const std::string& ShortcutText);
    void AddLine(const std::string& GroupPath);
    void InsertLine(int Index, const std::string& GroupPath);
    void DeleteItem(const std::string& GroupPath, int Index);
    void MoveItem(int Index, const std::string& GroupPath, bool Up);
    void MoveToGroup(int Index, const std::string& FromPath, const std::string& ToPath);
    void EditItem(const std::string& GroupPath, int Index, int Kind, const std::string& Caption,
                  const std::string& Url, const std::string& ShortcutText);

    // The same operations with the group given by its own entry (nullptr or the menu's root
    // item: the top level) in place of its path: for a caller that keeps its own copy of the
    // tree and knows which group it means, also where sibling captions collide. An entry of
    // another menu raises "Menu index out of range"; a move into the moved entry itself or its
    // own subtree leaves it where it is.
    void AddItem(ui::TMenuItem* Group, const std::string& Caption, int Kind, const std::string& Url,
                 const std::string& ShortcutText);
    void InsertItem(int Index, ui::TMenuItem* Group, const std::string& Caption, int Kind, const std::string& Url,
                    const std::string& ShortcutText);
    void AddLine(ui::TMenuItem* Group);
    void InsertLine(int Index, ui::TMenuItem* Group);
    void DeleteItem(ui::TMenuItem* Group, int Index);
    void MoveItem(int Index, ui::TMenuItem* Group, bool Up);
    void MoveToGroup(int Index, ui::TMenuItem* From, ui::TMenuItem* To);
    void EditItem(ui::TMenuItem* Group, int Index, int Kind, const std::string& Caption, const std::string& Url,
                  const std::string& ShortcutText);

    // Text helpers.
    static rtl::TStringList SplitText(const std::string& S, char Ch);
    static int CountChar(const std::string& S, char Ch);
    static std::string RemoveChar(const std::string& S, char Ch);
    static std::string CutPath(const std::string& S, char Ch, int K);

    // Whether Item is one of the model's own "Add" entries (an author's entry titled "Add" is not).
    static bool IsAddItem(const ui::TMenuItem* Item);
    // The kind the model gave Item, or -1 for an entry the model did not make (or an "Add" entry).
    static int KindOf(const ui::TMenuItem* Item);
    // The group path of the entries of Item: the captions from the top level down to Item.
    static std::string PathOf(const ui::TMenuItem* Item);

private:
    ui::TMenuItem* Top() const { return Menu->Items(); }
    ui::TMenuItem* Resolve(const std::string& GroupPath) const;
    ui::TMenuItem* GroupEntry(ui::TMenuItem* Group) const;
    void MoveEntry(ui::TMenuItem* From, int Index, ui::TMenuItem* To);
    ui::TMenuItem* FindGroupExcept(ui::TMenuItem* Root, const std::string& Path, const ui::TMenuItem* Except) const;
    static int EditableCount(const ui::TMenuItem* Parent);
    static void CheckIndex(const ui::TMenuItem* Parent, int Index, int Limit);
    ui::TMenuItem* PlaceEntry(ui::TMenuItem* Parent, int Index, const std::string& Caption, int Kind,
                              const std::string& Url, const std::string& ShortcutText);
    void AddTopAddItem();
    void ListShortcut(uint16_t ShortCut);
    void UnlistShortcut(uint16_t ShortCut);
    void UnlistShortcuts(const ui::TMenuItem* Item);
    static void UpdateAddHints(ui::TMenuItem* Group);
};
