/*
 * Builds a menu's entry tree and edits it in place. LoadFromFile turns each text line into one
 * entry under the parent that its depth picks. Each edit has a path form and an entry form: it
 * first resolves a group, then works on indices that stop before that group's trailing model "Add"
 * entry. Entries made here are marked through Tag as the base plus their kind. UsedShortcuts gains
 * and loses shortcut texts as entries get and drop them, and each "Add" entry's hint holds its
 * group's path, which is rewritten when captions or positions change.
 */
#include "menu/dinamic_menu.h"

#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/KeyNames.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <vector>

using ui::TMenuItem;

namespace {

// The model marks its entries through Tag: the base plus the entry's kind, or the base plus
// kAddMark for its own "Add" entries.
constexpr intptr_t kTagBase = 0x5A540000;
// The mark lies above every kind value, so KindOf returns -1 for an "Add" entry instead of a kind.
constexpr intptr_t kAddMark = 0x100;

const std::string kAddCaption = "Add";

// Captions are compared after StripHotkey and lower-casing, so captions that differ only in letter
// case, or in what StripHotkey removes, name the same group.
std::string Fold(const std::string& caption) { return rtl::LowerCase(ui::StripHotkey(caption)); }

bool IsGroupEntry(const TMenuItem* item) { return TDinamicMenu::KindOf(item) == ikMenuGroup; }

// True when item is the ancestor itself or lies anywhere below it, found by following Parent links
// up to the root.
bool IsInside(const TMenuItem* item, const TMenuItem* ancestor)
{
    for (; item; item = item->Parent())
        if (item == ancestor) return true;
    return false;
}

// The lines of a text: a line ends at CR LF, a lone CR or a lone LF.
std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = bytes.size();
    // CR LF ends one line because the index skips the LF, so "a CR LF b LF LF c" gives "a", "b",
    // "" and "c".
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, i - start);
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line with no ending is kept, while an ending at the very end adds no empty line.
    if (start < n) lines.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, n - start);
    return lines;
}

} // namespace

int LinkKind(const std::string& target)
{
    const std::string scheme = rtl::LowerCase(target.substr(0, 8));
    return scheme.rfind("http://", 0) == 0 || scheme == "https://" ? ikHyperlink : ikLocalFile;
}

std::string FieldContent(const std::string& field)
{
    // For example "(abc)" gives "abc", and "x" gives the empty text.
    if (field.size() < 2) return {};
    return field.substr(1, field.size() - 2);
}

TDinamicMenu::TDinamicMenu(ui::TMenu* AMenu, bool AWithAddItems, bool AUseImages, ui::TNotifyEvent AOnItemClick)
    : Menu(AMenu), WithAddItems(AWithAddItems), UseImages(AUseImages), OnItemClick(std::move(AOnItemClick))
{
    // Whatever entries the menu had are wiped before the top-level "Add" entry is added.
    Top()->Clear();
    if (WithAddItems) AddTopAddItem();
}

TDinamicMenu::~TDinamicMenu() = default;

// ---- text helpers ----

rtl::TStringList TDinamicMenu::SplitText(const std::string& S, char Ch)
{
    rtl::TStringList list;
    // Empty input gives an empty list. Otherwise "a,,b" gives "a", "" and "b", and a trailing
    // separator adds a final empty element.
    if (S.empty()) return list;
    size_t start = 0;
    for (;;) {
        size_t pos = S.find(Ch, start);
        if (pos == std::string::npos) {
            list.Add(S.substr(start));
            break;
        }
        list.Add(S.substr(start, pos - start));
        start = pos + 1;
    }
    return list;
}

int TDinamicMenu::CountChar(const std::string& S, char Ch)
{
    int n = 0;
    for (char c : S) n += (c == Ch);
    return n;
}

std::string TDinamicMenu::RemoveChar(const std::string& S, char Ch)
{
    std::string out;
    out.reserve(S.size());
    for (char c : S)
        if (c != Ch) out += c;
    return out;
}

std::string TDinamicMenu::CutPath(const std::string& S, char Ch, int K)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Only segments followed by Ch count as parts, so text after the last Ch is dropped; then K
    // parts are cut from the end. For example CutPath("a/b/c/", '/', 1) gives "a/b", and
    // CutPath("a/b", '/', 0) gives "a".
    for (size_t pos; (pos = S.find(Ch, start)) != std::string::npos; start = pos + 1)
        parts.push_back(S.substr(start, pos - start));
    // A negative count keeps every part, as the other string routines take it as 0.
    const int n = static_cast<int>(parts.size()) - std::max(K, 0);
    std::string result;
    for (int i = 0; i < n; ++i) {
        if (result.empty()) result = parts[static_cast<size_t>(i)];
        else result += Ch + parts[static_cast<size_t>(i)];
    }
    return result;
}

// ---- entries ----

bool TDinamicMenu::IsAddItem(const TMenuItem* Item) { return Item && Item->Tag() == kTagBase + kAddMark; }

int TDinamicMenu::KindOf(const TMenuItem* Item)
{
    if (!Item) return -1;
    intptr_t k = Item->Tag() - kTagBase;
    return (k >= 0 && k < kAddMark) ? static_cast<int>(k) : -1;
}

std::string TDinamicMenu::PathOf(const TMenuItem* Item)
{
    std::vector<const std::string*> captions;
    // The root item has no parent, so its caption is never included. Captions are collected leaf
    // first and joined root first, e.g. "Tools" TAB "Web" for entry Web in group Tools, with no
    // trailing TAB.
    for (const TMenuItem* it = Item; it && it->Parent(); it = it->Parent()) captions.push_back(&it->Caption());
    std::string path;
    for (auto i = captions.rbegin(); i != captions.rend(); ++i) {
        // A TAB goes before every caption except the first, even when that first caption is empty.
        if (!path.empty() || i != captions.rbegin()) path += '\t';
        path += **i;
    }
    return path;
}

std::unique_ptr<TMenuItem> TDinamicMenu::NewItem(const std::string& Caption, const std::string& Hint,
                                                 const std::string& ShortcutText, int Kind)
{
    auto item = std::make_unique<TMenuItem>();
    item->SetCaption(Caption);
    item->SetHint(Hint);
    if (!ShortcutText.empty()) item->SetShortCut(rtl::TextToShortCut(ShortcutText));
    // The kind doubles as the image index.
    if (UseImages) item->SetImageIndex(Kind);
    // This tag marks the entry as the model's; "Add" entries overwrite it with the Add mark right
    // after creation.
    item->SetTag(kTagBase + Kind);
    item->SetOnClick(OnItemClick, this);
    return item;
}

void TDinamicMenu::AddTopAddItem()
{
    auto add = NewItem(kAddCaption, "", "", ikMenuGroup);
    add->SetTag(kTagBase + kAddMark);
    Top()->Add(std::move(add));
}

void TDinamicMenu::ListShortcut(uint16_t ShortCut)
{
    // A zero shortcut means none and is never listed, and an empty text from ShortCutToText is
    // skipped too.
    if (ShortCut == 0) return;
    std::string text = rtl::ShortCutToText(ShortCut);
    if (!text.empty()) UsedShortcuts.Add(text);
}

void TDinamicMenu::UnlistShortcut(uint16_t ShortCut)
{
    if (ShortCut == 0) return;
    // Only the first matching text is removed, so when two entries share a shortcut and one goes,
    // one listing stays.
    int i = UsedShortcuts.IndexOf(rtl::ShortCutToText(ShortCut));
    if (i >= 0) UsedShortcuts.Delete(i);
}

void TDinamicMenu::UnlistShortcuts(const TMenuItem* Item)
{
    UnlistShortcut(Item->ShortCut());
    // The recursion makes a removed group unlist the shortcuts of all its descendants.
    for (int i = 0; i < Item->Count(); ++i) UnlistShortcuts(Item->Items(i));
}

void TDinamicMenu::UpdateAddHints(TMenuItem* Group)
{
    if (Group->Count() == 0) return;
    const std::string path = PathOf(Group);
    // Each "Add" child gets Group's path as its hint. Other children recurse with their own path,
    // so nested "Add" entries get paths that include the changed caption.
    for (int i = 0; i < Group->Count(); ++i) {
        TMenuItem* child = Group->Items(i);
        if (IsAddItem(child)) child->SetHint(path);
        else UpdateAddHints(child);
    }
}

int TDinamicMenu::EditableCount(const TMenuItem* Parent)
{
    int n = Parent->Count();
    // Only a last child that is an "Add" entry is excluded; KeepAddLast keeps it in that position.
    if (n > 0 && IsAddItem(Parent->Items(n - 1))) --n;
    return n;
}

void TDinamicMenu::CheckIndex(const TMenuItem* Parent, int Index, int Limit)
{
    // An empty parent raises the menu error; otherwise Index must lie in [0, Limit). A group that
    // holds only its "Add" entry has Limit 0, so every index raises the list error.
    if (Parent->Count() == 0) throw ui::EMenuError("Menu index out of range");
    if (Index < 0 || Index >= Limit) rtl::RaiseListError(Index);
}

// Creates an entry and puts it at Index of Parent (-1: last, before the "Add" entry).
TMenuItem* TDinamicMenu::PlaceEntry(TMenuItem* Parent, int Index, const std::string& Caption, int Kind,
                                    const std::string& Url, const std::string& ShortcutText)
{
    ItemKind = Kind;
    auto owned = NewItem(Caption, Url, ShortcutText, Kind);
    TMenuItem* item = owned.get();
    // -1 resolves to just before the "Add" entry: with children X, Y and Add, the new entry lands
    // at index 2.
    Parent->Insert(Index < 0 ? EditableCount(Parent) : Index, std::move(owned));
    ListShortcut(item->ShortCut());
    // Each new group gets its own trailing "Add" entry, whose hint is the new group's path.
    if (Kind == ikMenuGroup && WithAddItems) {
        auto add = NewItem(kAddCaption, PathOf(item), "", ikMenuGroup);
        add->SetTag(kTagBase + kAddMark);
        item->Add(std::move(add));
    }
    return item;
}

// ---- group paths ----

// Caption by caption from Root. At each level the entries of that caption are tried in
// menu order, groups first, then other entries that hold entries (a group read under a link
// is reached through the link); the first chain that matches every caption wins, so a group
// is found whatever kind of entry holds it and whichever sibling of its caption comes first.
TMenuItem* TDinamicMenu::FindGroupExcept(TMenuItem* Root, const std::string& Path, const TMenuItem* Except) const
{
    std::vector<std::string> captions;
    size_t start = 0;
    for (size_t pos; (pos = Path.find('\t', start)) != std::string::npos; start = pos + 1)
        captions.push_back(Fold(Path.substr(start, pos - start)));
    // Only segments that end in TAB become captions, so "Tools" yields nothing and returns
    // nullptr, while "Tools" TAB yields one caption.
    if (captions.empty()) return nullptr;

    struct Step {
        TMenuItem* entry;
        size_t level;  // the index of the caption the entry matched
    };
    std::vector<Step> pending;  // the entries still to try, the next one last
    std::vector<TMenuItem*> groups, holders;
    auto push = [&](TMenuItem* parent, size_t level) {
        const std::string& caption = captions[level];
        // An empty caption matches nothing, so this chain fails and the search backtracks to the
        // next pending entry.
        if (caption.empty()) return;
        groups.clear();
        holders.clear();
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* child = parent->Items(i);
            // Except is skipped and never entered, so nothing in its subtree can match either.
            if (child == Except || Fold(child->Caption()) != caption) continue;
            if (IsGroupEntry(child)) groups.push_back(child);
            else if (child->Count() > 0 && !IsAddItem(child)) holders.push_back(child);
        }
        // Both lists are pushed in reverse so that pops come in menu order, groups before holders.
        for (auto i = holders.rbegin(); i != holders.rend(); ++i) pending.push_back({*i, level});
        for (auto i = groups.rbegin(); i != groups.rend(); ++i) pending.push_back({*i, level});
    };
    push(Root, 0);
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        // The search is depth-first with backtracking. For "A" TAB "B" TAB with two groups A where
        // only the second holds B, the first A pushes nothing, the second A is popped next, and
        // its B is returned.
        if (step.level + 1 == captions.size()) return step.entry;
        push(step.entry, step.level + 1);
    }
    return nullptr;
}

TMenuItem* TDinamicMenu::FindGroup(TMenuItem* Root, const std::string& Path) const
{
    return FindGroupExcept(Root, Path, nullptr);
}

TMenuItem* TDinamicMenu::Resolve(const std::string& GroupPath) const
{
    // The appended TAB puts the path into FindGroup's form. An unmatched or empty path falls back
    // to the top level, so the edit then acts there.
    TMenuItem* group = FindGroup(Top(), GroupPath + '\t');
    return group ? group : Top();
}

void TDinamicMenu::KeepAddLast(TMenuItem* Parent, const std::string&, const std::string&)
{
    if (!WithAddItems) return;
    if (!Parent) Parent = Top();
    // The loop stops before the last child, so an "Add" entry already in last place stays put; the
    // first earlier one found is moved to the end.
    for (int i = 0; i < Parent->Count() - 1; ++i) {
        if (IsAddItem(Parent->Items(i))) {
            Parent->Add(Parent->Extract(i));
            return;
        }
    }
}

// ---- building ----

void TDinamicMenu::Clear()
{
    Top()->Clear();
    // All entries are gone, so the shortcut list is emptied with them.
    UsedShortcuts.Clear();
    if (WithAddItems) AddTopAddItem();
}

void TDinamicMenu::AddItem(const std::string& GroupPath, const std::string& Caption, int Kind,
                           const std::string& Url, const std::string& ShortcutText)
{
    AddItem(Resolve(GroupPath), Caption, Kind, Url, ShortcutText);
}

void TDinamicMenu::AddItem(TMenuItem* Group, const std::string& Caption, int Kind, const std::string& Url,
                           const std::string& ShortcutText)
{
    TMenuItem* parent = GroupEntry(Group);
    PlaceEntry(parent, -1, Caption, Kind, Url, ShortcutText);
    KeepAddLast(parent, Caption, PathOf(parent));
}

void TDinamicMenu::LoadFromFile(const std::string& FileName, char LevelChar)
{
    Clear();
    // A missing file leaves the menu cleared, holding only its "Add" entry when that is enabled.
    if (!rtl::FileExists(FileName)) return;
    const std::vector<std::string> lines = SplitLines(rtl::ReadFileBytes(FileName));

    // P: the entries of the line before and of its chain of parents, as the depth rules
    // build them; an element without entry stands for a line that added none. G: the entry
    // that receives the line's entry (nullptr: the top level).
    struct Step {
        TMenuItem* entry;
    };
    std::vector<Step> P;
    int D = 0;
    TMenuItem* G = nullptr;
    for (const std::string& line : lines) {
        // Every LevelChar in the line counts toward the depth and is removed, not only the leading
        // ones.
        const int L = CountChar(line, LevelChar);
        const std::string T = L ? RemoveChar(line, LevelChar) : line;
        // For lines A (depth 0), B (1), C (2), D (1): B gets G=A, C gets G=B, and D cuts two
        // elements from P=[A,B,C], leaving [A], so G=A. A jump of more than one level still takes
        // the previous line's entry as parent.
        if (L == 0) {
            G = nullptr;
            P.clear();
        } else if (L == D) {
            if (!P.empty()) P.pop_back();
        } else if (L > D) {
            G = P.empty() ? nullptr : P.back().entry;
        } else {
            const size_t cut = static_cast<size_t>(D - L + 1);
            // The cut is clamped so that P never shrinks below empty.
            P.resize(P.size() > cut ? P.size() - cut : 0);
            G = P.empty() ? nullptr : P.back().entry;
        }
        D = L;

        TMenuItem* entry = nullptr;
        // A null G, including one that comes from a line that added no entry, places the entry at
        // the top level.
        TMenuItem* parent = G ? G : Top();
        if (T == "-") {
            entry = PlaceEntry(parent, -1, "-", ikLine, "", "");
        } else if (!T.empty()) {
            // The fields between the byte-1 separators (SplitText without the list).
            const size_t first = T.find('\x01');
            // A line with no separator becomes a group.
            if (first == std::string::npos) {
                entry = PlaceEntry(parent, -1, T, ikMenuGroup, "", "");
            } else {
                const size_t second = T.find('\x01', first + 1);
                const size_t third = second == std::string::npos ? second : T.find('\x01', second + 1);
                if (third == std::string::npos) {
                    const std::string target = FieldContent(T.substr(first + 1, second - first - 1));
                    const std::string shortcut =
                        second == std::string::npos ? std::string() : FieldContent(T.substr(second + 1));
                    entry = PlaceEntry(parent, -1, T.substr(0, first), LinkKind(target), target, shortcut);
                }
            }
        }
        // A line that adds nothing still pushes an element, so the depth bookkeeping stays aligned
        // with the lines.
        P.push_back({entry});
    }
}

// ---- editing ----

TMenuItem* TDinamicMenu::GroupEntry(TMenuItem* Group) const
{
    // Both nullptr and the root item mean the top level.
    if (!Group || Group == Top()) return Top();
    // An entry of another menu is rejected before anything changes.
    if (Group->GetParentMenu() != Menu) throw ui::EMenuError("Menu index out of range");
    return Group;
}

void TDinamicMenu::InsertItem(int Index, const std::string& GroupPath, const std::string& Caption, int Kind,
                              const std::string& Url, const std::string& ShortcutText)
{
    InsertItem(Index, Resolve(GroupPath), Caption, Kind, Url, ShortcutText);
}

void TDinamicMenu::InsertItem(int Index, TMenuItem* Group, const std::string& Caption, int Kind,
                              const std::string& Url, const std::string& ShortcutText)
{
    TMenuItem* parent = GroupEntry(Group);
    // Index may equal the editable count, which places the entry just before the "Add" entry; any
    // larger index raises the list error.
    if (Index < 0 || Index > EditableCount(parent)) rtl::RaiseListError(Index);
    PlaceEntry(parent, Index, Caption, Kind, Url, ShortcutText);
}

void TDinamicMenu::AddLine(const std::string& GroupPath) { AddItem(GroupPath, "-", ikLine, "", ""); }

void TDinamicMenu::AddLine(TMenuItem* Group) { AddItem(Group, "-", ikLine, "", ""); }

void TDinamicMenu::InsertLine(int Index, const std::string& GroupPath)
{
    InsertItem(Index, GroupPath, "-", ikLine, "", "");
}

void TDinamicMenu::InsertLine(int Index, TMenuItem* Group) { InsertItem(Index, Group, "-", ikLine, "", ""); }

void TDinamicMenu::DeleteItem(const std::string& GroupPath, int Index) { DeleteItem(Resolve(GroupPath), Index); }

void TDinamicMenu::DeleteItem(TMenuItem* Group, int Index)
{
    TMenuItem* parent = GroupEntry(Group);
    CheckIndex(parent, Index, EditableCount(parent));
    // The extracted entry is destroyed with its subtree at the end of the scope, after its
    // shortcuts have been unlisted.
    std::unique_ptr<TMenuItem> item = parent->Extract(Index);
    UnlistShortcuts(item.get());
}

void TDinamicMenu::MoveItem(int Index, const std::string& GroupPath, bool Up)
{
    MoveItem(Index, Resolve(GroupPath), Up);
}

void TDinamicMenu::MoveItem(int Index, TMenuItem* Group, bool Up)
{
    TMenuItem* parent = GroupEntry(Group);
    const int count = EditableCount(parent);
    CheckIndex(parent, Index, count);
    // The entry swaps places with its neighbour. The target must stay among the editable entries,
    // so the "Add" entry never moves; moving Up at index 0 raises the list error for -1.
    const int to = Up ? Index - 1 : Index + 1;
    if (to < 0 || to >= count) rtl::RaiseListError(to);
    parent->Insert(to, parent->Extract(Index));
}

void TDinamicMenu::MoveToGroup(int Index, const std::string& FromPath, const std::string& ToPath)
{
    TMenuItem* from = Resolve(FromPath);
    CheckIndex(from, Index, EditableCount(from));
    TMenuItem* item = from->Items(Index);

    // The target as it resolves once the entry is taken out: a path through the entry itself
    // may still find another group of that caption; one that finds only the entry's own
    // subtree leaves the entry where it is.
    TMenuItem* to = FindGroup(Top(), ToPath + '\t');
    if (to && IsInside(to, item)) {
        to = FindGroupExcept(Top(), ToPath + '\t', item);
        if (!to) return;
    }
    MoveEntry(from, Index, to ? to : Top());
}

void TDinamicMenu::MoveToGroup(int Index, TMenuItem* From, TMenuItem* To)
{
    TMenuItem* from = GroupEntry(From);
    CheckIndex(from, Index, EditableCount(from));
    TMenuItem* to = GroupEntry(To);
    // A move into the entry itself or into its own subtree is ignored.
    if (IsInside(to, from->Items(Index))) return;
    MoveEntry(from, Index, to);
}

// Takes the entry at Index out of From and appends it to To (the top level: without shortcut).
void TDinamicMenu::MoveEntry(TMenuItem* From, int Index, TMenuItem* To)
{
    std::unique_ptr<TMenuItem> owned = From->Extract(Index);
    TMenuItem* item = owned.get();
    // An entry moved to the top level loses its shortcut, which is unlisted first.
    if (To == Top() && owned->ShortCut() != 0) {
        UnlistShortcut(owned->ShortCut());
        owned->SetShortCut(0);
    }
    // The entry is inserted before To's "Add" entry.
    To->Insert(EditableCount(To), std::move(owned));
    KeepAddLast(To, item->Caption(), PathOf(To));
    // The moved subtree now has a new path, so its "Add" hints are rewritten.
    UpdateAddHints(item);
}

void TDinamicMenu::EditItem(const std::string& GroupPath, int Index, int Kind, const std::string& Caption,
                            const std::string& Url, const std::string& ShortcutText)
{
    EditItem(Resolve(GroupPath), Index, Kind, Caption, Url, ShortcutText);
}

void TDinamicMenu::EditItem(TMenuItem* Group, int Index, int Kind, const std::string& Caption, const std::string& Url,
                            const std::string& ShortcutText)
{
    TMenuItem* parent = GroupEntry(Group);
    CheckIndex(parent, Index, EditableCount(parent));
    TMenuItem* item = parent->Items(Index);
    // The Kind argument, not the entry's stored kind, picks what gets edited; ikLine and any other
    // kind change nothing.
    if (Kind == ikMenuGroup) {
        if (Caption != item->Caption()) {
            item->SetCaption(Caption);
            // Renaming a group changes the paths of all "Add" entries below it.
            UpdateAddHints(item);
        }
    } else if (Kind == ikHyperlink || Kind == ikLocalFile) {
        if (Caption != item->Caption()) item->SetCaption(Caption);
        if (Url != item->Hint()) item->SetHint(Url);
        // An empty shortcut text clears the shortcut. The list is updated only when the value
        // actually changes, so an unchanged shortcut is never listed twice.
        const uint16_t value = ShortcutText.empty() ? 0 : rtl::TextToShortCut(ShortcutText);
        if (value != item->ShortCut()) {
            UnlistShortcut(item->ShortCut());
            item->SetShortCut(value);
            ListShortcut(value);
        }
    }
}
