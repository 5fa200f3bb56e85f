#include "common/UMain_Files_ReplaceFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

void ReplaceFolder(const std::string& From, const std::string& To, const std::string& Aside)
{
    // Without a trailing separator, so that the names are those of the folders themselves.
    const auto plain = [](const std::string& p) {
        std::string s = p;
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return fs::path(s);
    };
    const fs::path from = plain(From), to = plain(To), aside = plain(Aside);
    const bool had = fs::exists(fs::symlink_status(to));
    if (had) fs::rename(to, aside);
    try {
        fs::rename(from, to);
    } catch (...) {
        std::error_code ec;
        if (had) fs::rename(aside, to, ec);
        throw;
    }
    if (had) fs::remove_all(aside);
}
