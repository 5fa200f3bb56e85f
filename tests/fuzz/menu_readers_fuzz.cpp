// Fuzz target: one "menu.dat" read by both of ZTMaker's readers. The tree reader
// (maker::ReadTreeFile, its lines placed by maker::TreeParents and classified by
// maker::TreeTextKind) either refuses the file with ETreeViewError or takes it; a file it takes
// must give the preview's menu model (TDinamicMenu::LoadFromFile, with its "Add" entries) the
// same entries at the same places: for every node the caption, the kind, the target and the
// shortcut. What the tree then saves reads back as the same lines.
#include "FuzzSandbox.h"

#include "maker/DocumentRules.h"
#include "maker/EditorRules.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/KeyNames.h"
#include "platform/ui/Menus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Tree {
    const std::vector<maker::TTreeLine>& lines;
    std::vector<std::vector<size_t>> children;  // by line; the last element: the top level
};

std::string Describe(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c >= 32 && c < 127) out += char(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The entry the tree's node of a line stands for, as the preview should hold it.
std::string NodeEntry(const std::string& text)
{
    const int kind = maker::TreeTextKind(text);
    const bool link = kind == ikHyperlink || kind == ikLocalFile;
    std::string target;
    if (link) target = FieldContent(TDinamicMenu::SplitText(text, '\x01')[1]);
    const uint16_t shortcut = link ? rtl::TextToShortCut(maker::ItemShortCut(text)) : 0;
    return (kind == ikLine ? std::string("-") : maker::ItemTitle(text)) + "|" + std::to_string(kind) + "|" + target + "|" +
           std::to_string(shortcut);
}

std::string PreviewEntry(const ui::TMenuItem* item)
{
    return item->Caption() + "|" + std::to_string(TDinamicMenu::KindOf(item)) + "|" + item->Hint() + "|" +
           std::to_string(item->ShortCut());
}

void Compare(const Tree& tree, const std::vector<size_t>& nodes, const ui::TMenuItem* group, const std::string& where)
{
    std::vector<const ui::TMenuItem*> entries;
    for (int i = 0; i < group->Count(); ++i)
        if (!TDinamicMenu::IsAddItem(group->Items(i))) entries.push_back(group->Items(i));
    if (entries.size() != nodes.size())
        zt_fuzz::Fail("menu readers: %s holds %zu nodes in the tree but %zu entries in the preview", where.c_str(),
                      nodes.size(), entries.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string& text = tree.lines[nodes[i]].Text;
        const std::string node = NodeEntry(text), entry = PreviewEntry(entries[i]);
        if (node != entry)
            zt_fuzz::Fail("menu readers: line %zu reads as \"%s\" in the tree but as \"%s\" in the preview", nodes[i] + 1,
                          Describe(node).c_str(), Describe(entry).c_str());
        Compare(tree, tree.children[nodes[i]], entries[i], "line " + std::to_string(nodes[i] + 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zt_fuzz::Sandbox* box = new zt_fuzz::Sandbox("menu-readers");   // never freed: it goes at exit
    const std::string file = *box / "menu.dat";
    zt_fuzz::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));

    std::vector<maker::TTreeLine> lines;
    try {
        lines = maker::ReadTreeFile(file);
    } catch (const maker::ETreeViewError&) {
        return 0;   // refused: the document does not open, nothing is read into either
    }

    Tree tree {lines, std::vector<std::vector<size_t>>(lines.size() + 1)};
    const std::vector<int> parents = maker::TreeParents(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        tree.children[parents[i] < 0 ? lines.size() : size_t(parents[i])].push_back(i);

    ui::TMainMenu menu;
    TDinamicMenu preview(&menu, true, false, nullptr);
    preview.LoadFromFile(file, '\t');
    Compare(tree, tree.children[lines.size()], menu.Items(), "the top level");

    // Saved again, the tree reads back as the same lines.
    const std::string saved = *box / "saved.dat";
    maker::WriteTreeLines(lines).SaveToFile(saved);
    if (maker::ReadTreeFile(saved) != lines) zt_fuzz::Fail("menu readers: the saved tree reads back otherwise");
    return 0;
}
