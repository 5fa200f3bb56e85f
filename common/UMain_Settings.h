// The settings list of the utility object ("commands.dat"): lines of a key, "=" and a
// value, and bare switch words. Keys and switches match ignoring ASCII case; the first
// match wins. Qt-free.
#pragma once
#include "platform/rtl/StringList.h"

#include <string>

struct TUSettings {
    // The settings list, one entry per line.
    rtl::TStringList RecList;

    // The value of the first non-empty line whose key (the text before its first "=")
    // equals name; empty when there is none.
    std::string GetRec(const std::string& name) const;
    // Adds one whole "key=value" line (or a bare switch word): it replaces the first line
    // with the same key, else it is appended. Empty text adds nothing.
    void AddRec(const std::string& text);
    // Rewrites every line keyed name as name "=" value; True when one was rewritten. False,
    // changing nothing, for an empty name, a name holding "=" or an empty value.
    bool SaveToRec(const std::string& name, const std::string& value);
    // Replaces the list with the lines of a file (CR LF, CR or LF end a line; a zero byte
    // ends the text). A missing file leaves the list empty; a read error raises with the
    // list empty.
    void LoadRec(const std::string& fileName);

    // Index of the first (last: the last) line that begins with prefix; -1 when none does.
    static int IndexOfText(const rtl::TStringList& list, const std::string& prefix, bool last);
    // The number of lines that begin with prefix.
    static int CountOfText(const rtl::TStringList& list, const std::string& prefix);
    static bool Empty(const std::string& s) { return s.empty(); }
};
