#include "common/UMain_Files_ReplaceFolder.h"

#include "platform/rtl/FolderRemoval.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

TReplaceFolderHook& Hook()
{
    static TReplaceFolderHook hook;
    return hook;
}

// Without a trailing separator, so that the names are those of the folders themselves.
std::string Plain(const std::string& path)
{
    std::string s = path;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

TReplaceFolderHook SetReplaceFolderHook(TReplaceFolderHook OnSetAside)
{
    TReplaceFolderHook previous = std::move(Hook());
    Hook() = std::move(OnSetAside);
    return previous;
}

std::string FreePath(const std::string& Path)
{
    const std::string base = Plain(Path);
    const std::string tail = Path.substr(base.size());
    std::string path = base;
    for (int n = 2; Exists(path); ++n) path = base + "-" + std::to_string(n);
    return path + tail;
}

void ReplaceFolder(const std::string& From, const std::string& To, const std::string& Aside)
{
    const std::string from = Plain(From), to = Plain(To), aside = Plain(Aside);
    const bool had = Exists(to);
    std::error_code ec;
    if (had) {
        fs::rename(to, aside, ec);
        if (ec) throw EReplaceFolderError("Cannot move " + to + " to " + aside + ": " + ec.message(), ec.message(), "");
        if (Hook()) Hook()(From, To, Aside);
    }
    fs::rename(from, to, ec);
    if (ec) {
        const std::string why = ec.message();
        std::string text = "Cannot put " + from + " in the place of " + to + ": " + why;
        if (had) {
            fs::rename(aside, to, ec);
            if (ec) {
                text += "; " + to + " cannot come back either (" + ec.message() + "), its entries are kept in " + aside;
                throw EReplaceFolderError(text, why, Aside);
            }
        }
        throw EReplaceFolderError(text, why, "");
    }
    // The point of no return is passed: what cannot be removed of the old entries (a mount
    // point among them, with everything in it) stays aside.
    if (had) rtl::RemoveTree(aside);
}
