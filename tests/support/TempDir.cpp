/*
 * Creates a uniquely named folder under the system temp directory for one test and deletes it with
 * everything inside when the object goes. The free helpers read and write whole files in binary
 * mode, and ListTree walks a tree into sorted relative names. Write and WriteFile create any
 * missing parent folders before opening, so tests can name nested paths directly.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zt_test {

TempDir::TempDir()
{
    // mkdtemp replaces the trailing six X characters in place, so the string's own buffer becomes
    // the folder name.
    std::string tmpl = (fs::temp_directory_path() / "zt-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    // Every filesystem call here reports through ec instead of throwing, because a destructor must
    // not throw; a failed walk simply ends the loop and removal is still tried.
    std::error_code ec;
    // Give back write permission first, so read-only fixtures can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinks are skipped because fs::permissions follows them and would change their
        // targets, which may lie outside the folder.
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& rel, const std::string& content) const { WriteFile(*this / rel, content); }
std::string TempDir::Read(const std::string& rel) const { return ReadFile(*this / rel); }
void TempDir::MakeDir(const std::string& rel) const { fs::create_directories(*this / rel); }

std::vector<std::string> ListTree(const std::string& root)
{
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        // The name below root as it stands: links are not resolved.
        std::string rel = e.path().lexically_relative(fs::path(root) / "").string();
        std::error_code ec;   // a link that leads round in a loop is listed as a file
        out.push_back(e.is_directory(ec) ? rel + "/" : rel);
    }
    // Sorting makes the result independent of the order in which the directory iterator returns
    // entries.
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    fs::path p(path);
    // A bare file name has no parent path, so folders are created only when the path names one.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + path);
    f << content;
}

} // namespace zt_test
