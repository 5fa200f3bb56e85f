// The registry: a per-user file store with the class library's registry access.
//
// One file per root key in the store folder ($ZENTREL_REGISTRY_DIR, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/zentrel/registry/). Key and value names compare without
// regard to ASCII case and keep the case they were created with. A key path is relative to
// the open key; a leading backslash takes it from the root. The default value has the empty
// name. Every change reads the file, changes it and replaces it atomically (temporary file
// and rename) under a file lock, so programs that share the store keep each other's changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace win {

// The root keys, with the platform's values.
using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Registry errors: "Failed to set data for '%s'", "Failed to get data for '%s'",
// "Invalid data type for '%s'", and a store file that cannot be read or written.
class ERegistryException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "ERegistryException"; }
};

// The store folder now (from the environment; not created).
std::string RegistryDir();
// The name of a root key ("HKEY_CURRENT_USER"); empty for an unknown value.
std::string RootKeyName(HKEY root);

enum class TRegDataType { rdUnknown, rdString, rdInteger };

class TRegistry {
public:
    explicit TRegistry(HKEY root = HKEY_CURRENT_USER);

    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root);   // closes the open key

    // Opens key (relative to the open key, or from the root with a leading backslash),
    // creating it and its missing parents when canCreate. False when it does not exist and
    // canCreate is False. A damaged store file raises ERegistryException.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    // The open key's path from the root, without leading backslash; empty for the root.
    const std::string& CurrentPath() const { return current_; }
    bool HasCurrentKey() const { return open_; }

    bool KeyExists(const std::string& key);
    bool ValueExists(const std::string& name);
    TRegDataType GetDataType(const std::string& name);

    // A missing value reads as the empty text; an integer value raises "Invalid data type".
    std::string ReadString(const std::string& name);
    // A missing value raises "Failed to get data"; a string value "Invalid data type".
    int32_t ReadInteger(const std::string& name);
    // Writes into the open key (the root when none is open). A key deleted since it was
    // opened, or a store that cannot be written, raises "Failed to set data for 'name'".
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int32_t value);

    bool DeleteValue(const std::string& name);
    // Deletes key with all its subkeys; False when it does not exist. The root cannot be
    // deleted.
    bool DeleteKey(const std::string& key);

    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();

    // The store file of the root key.
    std::string FileName() const;

private:
    std::string Resolve(const std::string& key) const;

    HKEY root_;
    std::string current_;
    bool open_ = false;
};

} // namespace win
