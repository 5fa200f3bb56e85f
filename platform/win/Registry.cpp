/*
 * Maps registry operations onto one text store file per root key, parsed into a RegKey tree on
 * every call. Readers take a shared lock on the root's lock file and load the whole tree. Every
 * change goes through ChangeRoot, which creates the folder, takes the exclusive lock, reloads the
 * tree, applies a callback, and writes the file back only when the callback reports a change.
 * TRegistry keeps only the root, the open key's path and an open flag, so each call sees the file
 * as it is at that moment.
 */
#include "platform/win/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/rtl/Descriptor.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"
#include "platform/win/RegistryStore.h"

namespace win {

namespace {

// An unset variable reads the same as one set to empty.
std::string EnvOr(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Only the first "%s" is replaced with name. The rest of the format is copied unchanged.
[[noreturn]] void Fail(const char* format, const std::string& name)
{
    std::string text(format);
    auto pos = text.find("%s");
    if (pos != std::string::npos) text.replace(pos, 2, name);
    throw ERegistryException(text);
}

// Empty pieces are dropped, so `\a\\b\` gives {"a","b"}. This makes leading, doubled and trailing
// backslashes all vanish.
std::vector<std::string> SplitKey(const std::string& path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

std::string JoinKey(const std::vector<std::string>& parts)
{
    std::string s;
    for (const auto& p : parts) {
        if (!s.empty()) s += '\\';
        s += p;
    }
    return s;
}

// Creates each prefix in turn: "/x/y" tries "" (skipped), "/x", then "/x/y". EEXIST is accepted at
// each step, and the final stat decides the result, so a plain file in the last place gives false.
bool MakeDirs(const std::string& dir)
{
    std::string cur;
    size_t i = 0;
    while (i <= dir.size()) {
        size_t j = dir.find('/', i);
        if (j == std::string::npos) j = dir.size();
        cur = dir.substr(0, j);
        if (!cur.empty() && ::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
        i = j + 1;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Holds the root's lock file locked for as long as it lives.
class StoreLock {
public:
    StoreLock(const std::string& lockFile, bool exclusive) : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // A read-only store folder is read without a lock. Closing releases it.
        if (fd_.Valid())
            rtl::Lock(fd_, exclusive ? rtl::TLockKind::Exclusive : rtl::TLockKind::Shared, rtl::TLockWait::Wait);
    }
    // ChangeRoot refuses to go on without the lock. ReadRoot reads either way.
    bool Held() const { return fd_.Valid(); }

private:
    rtl::TFd fd_;
};

// A file that does not exist gives an empty tree, so a root never written has no keys or values.
// Any other failure throws.
RegKey LoadTree(const std::string& file)
{
    std::string text;
    // O_NONBLOCK: opening a named pipe must not wait for a writer; fstat then refuses it.
    const rtl::TFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) return RegKey{};
        throw ERegistryException("Cannot open the registry store file " + file);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw ERegistryException("The registry store file " + file + " is not a regular file");
    if (!rtl::ReadToEnd(fd.Get(), text)) throw ERegistryException("Cannot read the registry store file " + file);
    std::string error;
    RegKey tree;
    if (!ParseStore(text, tree, error))
        throw ERegistryException("The registry store file " + file + " is damaged: " + error);
    return tree;
}

} // namespace

std::string RegistryDir()
{
    // An explicit folder variable takes precedence. Otherwise XDG_CONFIG_HOME is used only when it
    // is absolute, and $HOME/.config is used in its place.
    std::string dir = EnvOr("ZENTREL_REGISTRY_DIR");
    if (dir.empty()) {
        std::string config = EnvOr("XDG_CONFIG_HOME");
        if (config.empty() || config[0] != '/') config = EnvOr("HOME") + "/.config";
        dir = config + "/zentrel/registry";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string RootKeyName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    default: return "";
    }
}

namespace {

std::string StoreBaseName(HKEY root)
{
    std::string name = RootKeyName(root);
    if (name.empty()) {
        char buf[32];
        // An unknown root still gets its own file, e.g. 0x12 becomes "HKEY_00000012".
        std::snprintf(buf, sizeof buf, "HKEY_%08X", root);
        name = buf;
    }
    return name;
}

// Reads the tree of a root under a shared lock.
RegKey ReadRoot(HKEY root)
{
    std::string dir = RegistryDir();
    std::string base = dir + "/" + StoreBaseName(root);
    struct stat st {};
    // A missing folder reads as an empty root, and the folder and lock file are not created.
    if (::stat(dir.c_str(), &st) != 0) return RegKey{};
    StoreLock lock(base + ".lock", false);
    return LoadTree(base + ".reg");
}

// Read, change and write back under the exclusive lock. change returns whether it changed
// anything; only then is the file written.
void ChangeRoot(HKEY root, const std::string& what, const std::function<bool(RegKey&)>& change)
{
    std::string dir = RegistryDir();
    // The folder must exist before locking, because the lock file lives inside it.
    if (!MakeDirs(dir)) throw ERegistryException("Cannot create the registry store folder " + dir + " (" + what + ")");
    std::string base = dir + "/" + StoreBaseName(root);
    StoreLock lock(base + ".lock", true);
    if (!lock.Held()) throw ERegistryException("Cannot lock the registry store " + base + ".lock (" + what + ")");
    // The tree is reloaded under the exclusive lock, so changes other programs made since any
    // earlier read are kept.
    RegKey tree = LoadTree(base + ".reg");
    // When the callback returns false, the write is skipped and the file is left untouched.
    if (!change(tree)) return;
    std::string text = FormatStore(tree);
    try {
        rtl::WriteFileAtomic(base + ".reg", text.data(), text.size());
    } catch (const rtl::Exception&) {
        throw ERegistryException("Cannot write the registry store file " + base + ".reg (" + what + ")");
    }
}

} // namespace

TRegistry::TRegistry(HKEY root) : root_(root) {}

void TRegistry::SetRootKey(HKEY root)
{
    // The open path belongs to the old root, so it is dropped.
    CloseKey();
    root_ = root;
}

std::string TRegistry::FileName() const
{
    return RegistryDir() + "/" + StoreBaseName(root_) + ".reg";
}

std::string TRegistry::Resolve(const std::string& key) const
{
    // With "Software\App" open, "Sub" resolves to "Software\App\Sub", and "\Other" resolves to
    // "Other".
    if (!key.empty() && key[0] == '\\') return JoinKey(SplitKey(key));
    std::vector<std::string> parts = SplitKey(open_ ? current_ : std::string());
    for (auto& p : SplitKey(key)) parts.push_back(p);
    return JoinKey(parts);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    std::string path = Resolve(key);
    std::vector<std::string> parts = SplitKey(path);
    // ParseStore enforces the same MaxKeyDepth, so a deeper key could never be read back.
    if (parts.size() > MaxKeyDepth) {
        if (!canCreate) return false;   // no store holds a key that deep
        throw ERegistryException("Cannot create the registry key " + path + ": keys are nested at most " +
                                 std::to_string(MaxKeyDepth) + " levels deep");
    }
    if (canCreate) {
        // The file is written only when some part of the path was new. Opening an existing key
        // with canCreate leaves it untouched.
        ChangeRoot(root_, "key " + path, [&](RegKey& tree) {
            bool created = false;
            tree.Descend(parts, true, &created);
            return created;
        });
    } else {
        RegKey tree = ReadRoot(root_);
        // Existence is checked only here. Nothing holds the key afterwards, so another program may
        // delete it later, and WriteValue reports that.
        if (!tree.Descend(parts, false, nullptr)) return false;
    }
    // The stored path is normalized, so later relative opens build on it.
    current_ = path;
    open_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    current_.clear();
    open_ = false;
}

bool TRegistry::KeyExists(const std::string& key)
{
    RegKey tree = ReadRoot(root_);
    // The key is resolved as OpenKey would, but the open key stays unchanged.
    return tree.Descend(SplitKey(Resolve(key)), false, nullptr) != nullptr;
}

bool TRegistry::ValueExists(const std::string& name)
{
    return GetDataType(name) != TRegDataType::rdUnknown;
}

TRegDataType TRegistry::GetDataType(const std::string& name)
{
    RegKey tree = ReadRoot(root_);
    // current_ is empty when no key is open, so reads then come from the root.
    RegKey* key = tree.Descend(SplitKey(current_), false, nullptr);
    const RegValue* v = key ? key->FindValue(name) : nullptr;
    return v ? v->type : TRegDataType::rdUnknown;
}

std::string TRegistry::ReadString(const std::string& name)
{
    RegKey tree = ReadRoot(root_);
    RegKey* key = tree.Descend(SplitKey(current_), false, nullptr);
    const RegValue* v = key ? key->FindValue(name) : nullptr;
    if (!v) return "";
    // Fail throws, so a value of another type never reaches the return.
    if (v->type != TRegDataType::rdString) Fail("Invalid data type for '%s'", name);
    return v->text;
}

int32_t TRegistry::ReadInteger(const std::string& name)
{
    RegKey tree = ReadRoot(root_);
    RegKey* key = tree.Descend(SplitKey(current_), false, nullptr);
    const RegValue* v = key ? key->FindValue(name) : nullptr;
    if (!v) Fail("Failed to get data for '%s'", name);
    if (v->type != TRegDataType::rdInteger) Fail("Invalid data type for '%s'", name);
    return v->number;
}

namespace {

void WriteValue(HKEY root, const std::string& keyPath, const RegValue& value)
{
    // The callback sets missing and returns false, so nothing is written. The error is raised
    // after ChangeRoot returns and its lock is released.
    bool missing = false;
    try {
        ChangeRoot(root, "value " + value.name, [&](RegKey& tree) {
            RegKey* key = tree.Descend(SplitKey(keyPath), false, nullptr);
            if (!key) {
                missing = true;
                return false;
            }
            const RegValue* old = key->FindValue(value.name);
            // Writing 5 over an integer that is already 5 skips the rewrite.
            if (old && old->type == value.type && old->text == value.text && old->number == value.number)
                return false;   // unchanged: the file stays as it is
            key->SetValue(value);
            return true;
        });
    } catch (const ERegistryException&) {
        // Every store error is reported with the value-level message.
        Fail("Failed to set data for '%s'", value.name);
    }
    if (missing) Fail("Failed to set data for '%s'", value.name);
}

} // namespace

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    RegValue v;
    v.name = name;
    v.type = TRegDataType::rdString;
    v.text = value;
    WriteValue(root_, current_, v);
}

void TRegistry::WriteInteger(const std::string& name, int32_t value)
{
    RegValue v;
    v.name = name;
    v.type = TRegDataType::rdInteger;
    v.number = value;
    WriteValue(root_, current_, v);
}

bool TRegistry::DeleteValue(const std::string& name)
{
    bool done = false;
    std::string path = current_;
    ChangeRoot(root_, "value " + name, [&](RegKey& tree) {
        RegKey* key = tree.Descend(SplitKey(path), false, nullptr);
        done = key && key->RemoveValue(name);
        return done;
    });
    return done;
}

bool TRegistry::DeleteKey(const std::string& key)
{
    std::vector<std::string> parts = SplitKey(Resolve(key));
    // An empty path names the root.
    if (parts.empty()) return false;
    std::string last = parts.back();
    parts.pop_back();
    bool done = false;
    ChangeRoot(root_, "key " + key, [&](RegKey& tree) {
        RegKey* parent = tree.Descend(parts, false, nullptr);
        // Erasing the subkey's unique_ptr destroys the whole subtree with it.
        done = parent && parent->RemoveSubKey(last);
        return done;
    });
    return done;
}

std::vector<std::string> TRegistry::GetKeyNames()
{
    std::vector<std::string> names;
    RegKey tree = ReadRoot(root_);
    if (RegKey* key = tree.Descend(SplitKey(current_), false, nullptr))
        for (const auto& sub : key->subkeys) names.push_back(sub->name);
    return names;
}

std::vector<std::string> TRegistry::GetValueNames()
{
    std::vector<std::string> names;
    RegKey tree = ReadRoot(root_);
    if (RegKey* key = tree.Descend(SplitKey(current_), false, nullptr))
        for (const auto& v : key->values) names.push_back(v.name);
    return names;
}

} // namespace win
