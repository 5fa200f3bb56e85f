// The menu item tree: sub-item operations, their errors, notifications and handler owners.
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

using ui::TMenuChange;
using ui::TMenuItem;

namespace {

// Builds an item with a caption on the heap, ready for Add or Insert, which take ownership.
std::unique_ptr<TMenuItem> Item(const std::string& caption)
{
    auto item = std::make_unique<TMenuItem>();
    item->SetCaption(caption);
    return item;
}

// Records each change with the item's caption, or "<menu>" when no item is given (a change to the
// whole menu), and counts destroy notices.
struct Recorder : ui::TMenuObserver {
    std::vector<std::pair<std::string, TMenuChange>> changes;
    int destroyed = 0;
    void MenuChanged(ui::TMenu&, TMenuItem* item, TMenuChange change) override
    {
        changes.emplace_back(item ? item->Caption() : "<menu>", change);
    }
    void MenuDestroying(ui::TMenu&) override { ++destroyed; }
};

TEST(MenuTreeTest, SubItems)
{
    ui::TMainMenu menu;
    TMenuItem* root = menu.Items();
    root->Add(Item("a"));
    root->Add(Item("c"));
    // Insert at 1 puts b between a and c. A grandchild still finds the menu through its parents.
    root->Insert(1, Item("b"));
    TMenuItem* b = root->Items(1);
    b->Add(Item("x"));
    EXPECT_EQ(root->IndexOf(b), 1);
    EXPECT_EQ(b->Parent(), root);
    EXPECT_EQ(b->Items(0)->GetParentMenu(), &menu);
    EXPECT_EQ(b->Items(0)->MenuIndex(), 0);

    // Remove hands the item back and detaches it from its parent and menu; removing it a second
    // time returns null.
    std::unique_ptr<TMenuItem> taken = root->Remove(b);
    ASSERT_EQ(taken.get(), b);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->GetParentMenu(), nullptr);
    EXPECT_EQ(root->IndexOf(b), -1);
    EXPECT_EQ(root->Remove(b), nullptr);
    root->Insert(0, std::move(taken));
    EXPECT_EQ(root->Items(0)->Caption(), "b");
    // Deleting b again leaves a and c.
    root->Delete(0);
    EXPECT_EQ(root->Count(), 2);
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
}

// Indexing an item with no children throws EMenuError. With one child, an index out of range
// throws EListError naming the index. Insert past Count and Extract(-1) fail the same way and
// leave the count unchanged.
TEST(MenuTreeTest, IndexErrors)
{
    TMenuItem item;
    EXPECT_THROW(item.Items(0), ui::EMenuError);
    item.Add(Item("a"));
    try {
        item.Items(1);
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
    EXPECT_THROW(item.Insert(2, Item("b")), rtl::EListError);
    EXPECT_THROW(item.Extract(-1), rtl::EListError);
    EXPECT_EQ(item.Count(), 1);

}

// Adding reports Structure on the root, whose caption is empty. Setting a caption to its current
// value or setting the tag reports nothing. SetOwnerDraw reports Menu with no item. The menu's
// destruction at the end of the block gives one MenuDestroying.
TEST(MenuTreeTest, ChangesAndDestructionAreNotified)
{
    Recorder r;
    {
        ui::TPopupMenu menu;
        menu.AddObserver(&r);
        menu.Items()->Add(Item("a"));
        TMenuItem* a = menu.Items()->Items(0);
        a->SetCaption("b");
        a->SetCaption("b");  // the same value: no notification
        a->SetEnabled(false);
        a->SetTag(5);        // nothing shows the tag
        menu.SetOwnerDraw(true);
        EXPECT_EQ(r.changes, (std::vector<std::pair<std::string, TMenuChange>>{{"", TMenuChange::Structure},
                                                                               {"b", TMenuChange::Properties},
                                                                               {"b", TMenuChange::Properties},
                                                                               {"<menu>", TMenuChange::Menu}}));
        // An item taken out of the menu no longer reports.
        auto out = menu.Items()->Extract(0);
        r.changes.clear();
        out->SetCaption("c");
        EXPECT_TRUE(r.changes.empty());
    }
    EXPECT_EQ(r.destroyed, 1);
}

// The owner passed with a handler is kept beside it. Click runs the handler only while the item is
// enabled.
TEST(MenuTreeTest, HandlersRememberTheirInstallerAndClickNeedsEnabled)
{
    TMenuItem item;
    int clicks = 0;
    int owner = 0;
    item.SetOnClick([&](TMenuItem* s) { clicks += (s == &item); }, &owner);
    EXPECT_EQ(item.OnClick().Owner, &owner);
    item.Click();
    item.SetEnabled(false);
    item.Click();
    EXPECT_EQ(clicks, 1);
    // A handler may replace itself while it runs.
    item.SetEnabled(true);
    // This handler clears itself during its own call, so Click must stay sound after its handler
    // is replaced mid-run.
    item.SetOnClick([&](TMenuItem* s) { s->SetOnClick(nullptr); ++clicks; });
    item.Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(item.OnClick());
}

// A single & is dropped, "&&" becomes "&", and a trailing & is dropped.
TEST(MenuTreeTest, StripHotkey)
{
    EXPECT_EQ(ui::StripHotkey("&File"), "File");
    EXPECT_EQ(ui::StripHotkey("A&&B"), "A&B");
    EXPECT_EQ(ui::StripHotkey("Ad&d&"), "Add");
    EXPECT_EQ(ui::StripHotkey(""), "");
}

} // namespace
