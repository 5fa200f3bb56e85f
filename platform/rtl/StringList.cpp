/*
 * Implements the string list over a vector of byte strings. Indexing, Insert and Delete check
 * their index and raise the list error when it is out of range. IndexOf matches ignoring ASCII
 * case. Loading and saving go through SetText and Text with the whole-file helpers of Streams.h.
 */
#include "StringList.h"

#include "Exceptions.h"
#include "Streams.h"
#include "Text.h"

namespace rtl {

const std::string& TStringList::operator[](int i) const
{
    if (i < 0 || i >= Count()) RaiseListError(i);
    return items_[static_cast<size_t>(i)];
}

std::string& TStringList::operator[](int i)
{
    if (i < 0 || i >= Count()) RaiseListError(i);
    return items_[static_cast<size_t>(i)];
}

void TStringList::Insert(int index, const std::string& s)
{
    // The upper bound is Count, not Count - 1, so Insert(Count(), s) appends.
    if (index < 0 || index > Count()) RaiseListError(index);
    items_.insert(items_.begin() + index, s);
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count()) RaiseListError(index);
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const std::string& s) const
{
    // A linear scan from the front, so with duplicates the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (SameText(items_[static_cast<size_t>(i)], s)) return i;
    return -1;
}

std::string TStringList::Text() const
{
    std::string t;
    for (const auto& s : items_) {
        t += s;
        t += "\r\n";
    }
    return t;
}

void TStringList::SetText(const std::string& text)
{
    items_.clear();
    size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    size_t i = 0;
    // A trailing break adds no empty line: "a\n" gives one item, "\n\n" gives two empty items, and
    // an empty text gives none.
    while (i < end) {
        size_t start = i;
        while (i < end && text[i] != '\r' && text[i] != '\n') ++i;
        items_.push_back(text.substr(start, i - start));
        if (i < end) {
            // Only CR directly followed by LF is merged, so "\r\r\n" is two breaks.
            if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;  // CR LF is one break
            ++i;
        }
    }
}

void TStringList::LoadFromFile(const std::string& fileName)
{
    auto bytes = ReadFileBytes(fileName);
    SetText(std::string(bytes.begin(), bytes.end()));
}

void TStringList::SaveToFile(const std::string& fileName) const
{
    // Items that hold no CR or LF read back unchanged through LoadFromFile.
    std::string t = Text();
    WriteFileBytes(fileName, t.data(), t.size());
}

} // namespace rtl
