// The registry store's tree and its text file.
//
// The file is text, one line each:
//   ZENTREL-REGISTRY 1                  first line
//   key "Software" "Zentrel"            a key, by its path from the root, one quoted name a level
//   string "Name" "value"               a string value of the key named last
//   integer "Name" -12                  an integer value of the key named last
// Values before the first key line belong to the root. Inside quotes a backslash escapes
// "\\", "\"", "\n", "\r", "\t" and "\xHH"; every other control byte is written as \xHH.
// A key path has at most MaxKeyDepth names: a deeper store is a damaged one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Registry.h"

namespace win {

struct RegValue {
    std::string name;
    TRegDataType type = TRegDataType::rdString;
    std::string text;
    int32_t number = 0;
};

// The deepest key below the root (the platform's own registry stops at 512 levels too).
constexpr size_t MaxKeyDepth = 512;

struct RegKey {
    RegKey() = default;
    RegKey(RegKey&&) = default;
    RegKey& operator=(RegKey&&) = default;
    // Frees the subtree level by level, so no depth of keys can exhaust the stack.
    ~RegKey();

    std::string name;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<RegKey>> subkeys;

    RegKey* FindSubKey(const std::string& name) const;   // ignoring ASCII case
    // Follows path from this key; creates missing keys when create is set (and sets *created).
    RegKey* Descend(const std::vector<std::string>& path, bool create, bool* created);
    const RegValue* FindValue(const std::string& name) const;
    void SetValue(const RegValue& value);   // replaces a value of the same name
    bool RemoveValue(const std::string& name);
    bool RemoveSubKey(const std::string& name);
};

std::string FormatStore(const RegKey& root);
// False with a description of the first fault (and its line) when text is not a store.
bool ParseStore(const std::string& text, RegKey& root, std::string& error);

} // namespace win
