// The authoring program's document rules that need no window: the document's file name, the
// command line, the window caption, the kind of a tree node's text, and the lines of a menu
// tree file as the tree reads and writes them (depth as leading TABs, then the item text).
#pragma once
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <vector>

namespace maker {

inline constexpr const char* UntitledName = "Untitled";

// The tree's refusal of a line it cannot place: "Invalid level (%d) for item "%s"", or of a line
// that the preview would read otherwise.
class ETreeViewError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "ETreeViewError"; }
};

// The name a document is saved under: Name with ".ztb" appended unless its last four
// characters, lower-cased, are ".ztb" (a shorter name is compared whole).
std::string DocumentFileName(const std::string& Name);

// The document named on the command line: the arguments after the program joined by single
// blanks, then blanks and double quotes trimmed from the start, then from the end. So a path
// with blanks is found whether the shell passed it as one argument or as several.
std::string CommandLineDocument(const std::vector<std::string>& Args);

// The main window's caption: "Zentrel Browser ", the version, " - " and the file name
// without its folder.
std::string MainCaption(const std::string& Version, const std::string& FileName);

// The kind (TMenuItemKind) of a tree node's text: "-" is a line; a text without byte 1 a
// group; otherwise a link whose second field decides (a text of more than three fields by
// its first two).
int TreeTextKind(const std::string& Text);

// What the tree shows for a node: the caption, and for a link its target and shortcut.
std::string TreeDisplayText(const std::string& Text);

// How a refusal quotes the text of a menu line: its first LineQuoteLength characters (whole
// UTF-8 sequences; a byte that starts none counts as one character), followed by "..." when
// the text is longer, so that a huge line never fills the error box.
inline constexpr size_t LineQuoteLength = 40;
std::string QuotedLineStart(const std::string& Text);

// One line of a menu tree file.
struct TTreeLine {
    int Depth = 0;
    std::string Text;
    bool operator==(const TTreeLine&) const = default;
};

// The tree's reading of a menu tree file's lines: a line's depth is the number of TABs that
// begin it, the rest is the node's text. A line more than one level deeper than the line
// before it (the first line: deeper than the top level) raises ETreeViewError, which names
// the depth and the text.
// The preview's menu model reads the same file and finds its entries by the nodes' places, so
// a line that it would read otherwise is refused too, with ETreeViewError naming the line's
// number: an empty text (also a line of TABs only), which makes no entry there; a TAB after
// the leading ones, which it counts as depth; a text of more than three fields (more than two
// byte-1 separators), which makes no entry either.
std::vector<TTreeLine> ReadTreeLines(const rtl::TStringList& Lines);
// The same for a menu tree file, which the preview's model reads past a NUL byte where a
// string list stops: a file holding one is refused with ETreeViewError.
std::vector<TTreeLine> ReadTreeFile(const std::string& FileName);
// The same check for lines already split: ETreeViewError at the first line that is more than
// one level deeper than the line before it.
void CheckTreeLevels(const std::vector<TTreeLine>& Lines);
// The lines of a menu tree file: depth TABs, then the text.
rtl::TStringList WriteTreeLines(const std::vector<TTreeLine>& Lines);
// Where the tree puts each line of checked lines (CheckTreeLevels): the index of the line whose
// node holds it, the nearest earlier line one level shallower; -1 for the top level.
std::vector<int> TreeParents(const std::vector<TTreeLine>& Lines);

} // namespace maker
