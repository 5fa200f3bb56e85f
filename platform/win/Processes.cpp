/*
 * Lists running processes by scanning the numeric entries under the process folder and sorting
 * their ids as numbers. Each process is named from its exe link, or from its comm file when the
 * link gives no name. Processes whose name cannot be read are left out.
 */
#include "platform/win/Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace win {

namespace {

bool AllDigits(const char* s)
{
    if (!*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

std::string ProgramName(const std::string& dir)
{
    char buf[4096];
    // readlink adds no terminator, so the text is built from the returned length n.
    ssize_t n = ::readlink((dir + "/exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) {
        std::string target(buf, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        // A program file that was removed reads as "/usr/bin/foo (deleted)". The suffix is cut,
        // giving "foo".
        if (target.size() > deleted.size() && target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
            target.resize(target.size() - deleted.size());
        size_t slash = target.find_last_of('/');
        std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        if (!name.empty()) return name;
    }
    std::ifstream in(dir + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

} // namespace

std::vector<std::string> RunningProcessNames(const std::string& procRoot)
{
    std::vector<long> ids;
    if (DIR* d = ::opendir(procRoot.c_str())) {
        while (dirent* e = ::readdir(d))
            if (AllDigits(e->d_name)) ids.push_back(std::strtol(e->d_name, nullptr, 10));
        ::closedir(d);
    }
    // Sorting numbers, not names, puts 9 before 10.
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> names;
    for (long id : ids) {
        std::string name = ProgramName(procRoot + "/" + std::to_string(id));
        if (!name.empty()) names.push_back(name);   // a process that ended meanwhile
    }
    return names;
}

} // namespace win
