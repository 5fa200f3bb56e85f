/*
 * Implements the window-free document rules: the file name, command line and caption helpers, and
 * the reading, checking and writing of menu tree lines. ReadTreeFile refuses NUL bytes, splits the
 * file into a string list and passes it to ReadTreeLines. ReadTreeLines turns the leading TABs of
 * each line into a depth, checks each text with CheckTreeText, and then checks the whole run of
 * levels with CheckTreeLevels. WriteTreeLines does the reverse, and TreeParents relies on lines
 * that have already passed CheckTreeLevels.
 */
#include "maker/DocumentRules.h"

#include "common/UC_ShellWrap.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"

#include <algorithm>

namespace maker {

std::string DocumentFileName(const std::string& Name)
{
    // Only the last four bytes are compared, so "a.ZTB" keeps its name, while "ztb", being
    // shorter, is compared whole and becomes "ztb.ztb".
    const std::string tail = Name.size() < 4 ? Name : Name.substr(Name.size() - 4);
    return rtl::LowerCase(tail) == ".ztb" ? Name : Name + ".ztb";
}

std::string CommandLineDocument(const std::vector<std::string>& Args)
{
    std::string line;
    for (size_t i = 0; i < Args.size(); ++i) line += (i ? " " : "") + Args[i];
    // The inner call trims from the start and the outer one from the end. So the arguments "\"My"
    // and "Doc.ztb\"" join to "\"My Doc.ztb\"" and give "My Doc.ztb".
    return TrimChars(" \"", TrimChars(" \"", line, false, false), true, false);
}

std::string MainCaption(const std::string& Version, const std::string& FileName)
{
    const size_t slash = FileName.find_last_of(PathDelim);
    // Without a delimiter in FileName, the whole name is shown.
    return "Zentrel Browser " + Version + " - " + (slash == std::string::npos ? FileName : FileName.substr(slash + 1));
}

int TreeTextKind(const std::string& Text)
{
    if (Text == "-") return ikLine;
    // With fewer than two fields, the text holds no byte 1 and so is a group.
    const rtl::TStringList fields = TDinamicMenu::SplitText(Text, '\x01');
    if (fields.Count() < 2) return ikMenuGroup;
    return LinkKind(FieldContent(fields[1]));
}

std::string TreeDisplayText(const std::string& Text)
{
    const rtl::TStringList fields = TDinamicMenu::SplitText(Text, '\x01');
    if (fields.Count() < 2) return Text;
    std::string shown = fields[0] + "   " + FieldContent(fields[1]);
    // The shortcut bracket is added only when a third field exists and its content is not empty.
    if (fields.Count() > 2 && !FieldContent(fields[2]).empty()) shown += "   [" + FieldContent(fields[2]) + "]";
    return shown;
}

std::string QuotedLineStart(const std::string& Text)
{
    size_t at = 0;
    // Steps over whole characters, at most LineQuoteLength of them. For a 45-character ASCII text,
    // at stops at 40 and the result is those 40 plus "...". Reaching the end means the text fitted
    // and is returned unchanged.
    for (size_t n = 0; n < LineQuoteLength && at < Text.size(); ++n) at += rtl::CharLength(Text, at);
    return at >= Text.size() ? Text : Text.substr(0, at) + "...";
}

namespace {

// Refuses a text that the menu model would read otherwise than the tree (see ReadTreeLines).
void CheckTreeText(size_t LineNo, const std::string& Text)
{
    const std::string line = "Menu line " + std::to_string(LineNo);
    if (Text.empty()) throw ETreeViewError(line + " has no text.");
    // Quotes only the text before the first byte 1, so the message names the caption rather than
    // the target.
    const std::string title = "\"" + QuotedLineStart(Text.substr(0, Text.find('\x01'))) + "\"";
    // ReadTreeLines has already removed the leading TABs, so any TAB still here lies inside the
    // text.
    if (Text.find('\t') != std::string::npos)
        throw ETreeViewError(line + " (" + title + ") holds a TAB after its leading TABs.");
    // Three fields need two separators; a third separator would start a fourth field.
    if (TDinamicMenu::CountChar(Text, '\x01') > 2)
        throw ETreeViewError(line + " (" + title + ") has more than three fields.");
}

} // namespace

std::vector<TTreeLine> ReadTreeLines(const rtl::TStringList& Lines)
{
    std::vector<TTreeLine> out;
    out.reserve(static_cast<size_t>(Lines.Count()));
    for (const std::string& line : Lines.Items()) {
        const size_t depth = line.find_first_not_of('\t');
        TTreeLine l;
        // For a line of TABs only, find_first_not_of gives npos. The depth is then the whole
        // length and the text is empty, which CheckTreeText refuses.
        l.Depth = static_cast<int>(depth == std::string::npos ? line.size() : depth);
        l.Text = line.substr(static_cast<size_t>(l.Depth));
        // Line numbers are one-based: the count of lines already accepted, plus one.
        CheckTreeText(out.size() + 1, l.Text);
        out.push_back(std::move(l));
    }
    CheckTreeLevels(out);
    return out;
}

std::vector<TTreeLine> ReadTreeFile(const std::string& FileName)
{
    const std::vector<uint8_t> bytes = rtl::ReadFileBytes(FileName);
    if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end())
        throw ETreeViewError("The menu file holds a NUL character.");
    rtl::TStringList lines;
    lines.SetText(std::string(bytes.begin(), bytes.end()));
    return ReadTreeLines(lines);
}

void CheckTreeLevels(const std::vector<TTreeLine>& Lines)
{
    // Starting at -1 allows only depth 0 on the first line. The depths 0,1,2,1,3 fail at the 3,
    // because it follows a 1.
    int previous = -1;
    for (const TTreeLine& l : Lines) {
        if (l.Depth < 0 || l.Depth > previous + 1)
            throw ETreeViewError("Invalid level (" + std::to_string(l.Depth) + ") for item \"" + QuotedLineStart(l.Text) + "\"");
        previous = l.Depth;
    }
}

rtl::TStringList WriteTreeLines(const std::vector<TTreeLine>& Lines)
{
    rtl::TStringList out;
    out.Items().reserve(Lines.size());
    for (const TTreeLine& l : Lines) out.Add(std::string(static_cast<size_t>(l.Depth), '\t') + l.Text);
    return out;
}

std::vector<int> TreeParents(const std::vector<TTreeLine>& Lines)
{
    std::vector<int> parents;
    parents.reserve(Lines.size());
    std::vector<int> chain;  // the last line of each depth above the current one
    for (const TTreeLine& l : Lines) {
        const size_t depth = static_cast<size_t>(l.Depth);
        // Cutting the chain to this depth drops the entries of deeper lines. Checked levels leave
        // at least depth entries, so chain[depth-1] is the nearest earlier line one level up. For
        // example, depths 0,1,1,0 give the parents -1,0,0,-1.
        chain.resize(depth);
        parents.push_back(depth == 0 ? -1 : chain[depth - 1]);
        // Records this line as the latest one at its own depth.
        chain.push_back(static_cast<int>(parents.size()) - 1);
    }
    return parents;
}

} // namespace maker
