// An ordered list of byte strings with the class library's string-list file forms.
#pragma once
#include <string>
#include <vector>

namespace rtl {

class TStringList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int i) const;      // EListError out of range
    std::string& operator[](int i);
    void Add(const std::string& s) { items_.push_back(s); }
    void Insert(int index, const std::string& s);    // EListError out of range
    void Delete(int index);                          // EListError out of range
    void Clear() { items_.clear(); }
    int IndexOf(const std::string& s) const;         // ignoring ASCII case; -1 when none

    // Text: the lines each ended by CR LF. SetText splits at CR LF, lone CR or lone LF;
    // a zero byte ends the text.
    std::string Text() const;
    void SetText(const std::string& text);
    void LoadFromFile(const std::string& fileName);  // EFOpenError
    void SaveToFile(const std::string& fileName) const;  // EFCreateError

    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string>& Items() { return items_; }

private:
    std::vector<std::string> items_;
};

} // namespace rtl
