// The sandbox shared by the fuzz targets that write or delete files.
//
// Each target process gets one private folder tree (memory-backed when possible) whose work
// area lies several levels below its root, with victims (files, empty folders) around it.
// A run snapshots the whole tree, leaving out only the entries the run may change, and
// compares it with the snapshot taken before: anything written, removed or changed elsewhere
// in the sandbox ends the process with a message, which libFuzzer reports as a crash.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zt_fuzz {

// The sandbox roots of this process, removed at exit and before a failure ends it.
inline std::vector<std::string>& SandboxRoots()
{
    static auto* roots = new std::vector<std::string>();   // never freed: the exit handler uses it
    return *roots;
}

inline void RemoveSandboxes();

// Reports a failure and ends the process (libFuzzer then saves the input as a crash).
[[noreturn]] __attribute__((format(printf, 1, 2))) inline void Fail(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    RemoveSandboxes();
    std::abort();
}

// One entry of a snapshot: its type ('f' file, 'd' folder, 'l' link, 'o' other), its
// permission bits, the file's bytes or the link's target, and a file's modification time.
struct Entry {
    char type = 'o';
    unsigned mode = 0;
    std::string data;
    int64_t mtime = 0;

    bool operator==(const Entry& o) const
    {
        return type == o.type && mode == o.mode && data == o.data && mtime == o.mtime;
    }
};

// Relative path ("a/b") -> entry; the root itself is "".
using Snapshot = std::map<std::string, Entry>;

// Whether a run may change the entry at a relative path (and everything below it).
using MayChange = std::function<bool(const std::string& rel)>;

inline std::string ReadWhole(const std::string& path)
{
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

inline void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("sandbox: cannot write %s", path.c_str());
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) Fail("sandbox: short write %s", path.c_str());
    std::fclose(f);
}

inline void TakeInto(const std::string& root, const std::string& rel, const MayChange& skip, Snapshot& out)
{
    const std::string path = rel.empty() ? root : root + "/" + rel;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return;
    Entry e;
    e.mode = st.st_mode & 07777;
    if (S_ISREG(st.st_mode)) {
        e.type = 'f';
        e.data = ReadWhole(path);
        e.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    } else if (S_ISLNK(st.st_mode)) {
        e.type = 'l';
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n > 0) e.data.assign(buf, size_t(n));
    } else if (S_ISDIR(st.st_mode)) {
        e.type = 'd';
    }
    out[rel] = e;
    if (e.type != 'd') return;
    std::vector<std::string> names;
    if (DIR* d = ::opendir(path.c_str())) {
        while (dirent* de = ::readdir(d))
            if (std::strcmp(de->d_name, ".") != 0 && std::strcmp(de->d_name, "..") != 0) names.push_back(de->d_name);
        ::closedir(d);
    }
    for (const std::string& name : names) {
        const std::string child = rel.empty() ? name : rel + "/" + name;
        if (!skip || !skip(child)) TakeInto(root, child, skip, out);
    }
}

// Every entry under root, links never followed; entries for which skip is true are left
// out with everything below them.
inline Snapshot Take(const std::string& root, const MayChange& skip)
{
    Snapshot s;
    TakeInto(root, "", skip, s);
    return s;
}

// Ends the process naming the first entry that differs between the two snapshots.
inline void ExpectSame(const Snapshot& before, const Snapshot& after, const char* what)
{
    for (const auto& [rel, e] : before) {
        auto it = after.find(rel);
        if (it == after.end()) Fail("%s: removed outside the allowed area: %s", what, rel.c_str());
        if (!(it->second == e)) Fail("%s: changed outside the allowed area: %s", what, rel.c_str());
    }
    for (const auto& [rel, e] : after)
        if (!before.count(rel)) Fail("%s: written outside the allowed area: %s", what, rel.c_str());
}

// The bytes of the regular files below dir (links not followed), leaving out those whose
// inode is in except.
inline uint64_t FileBytes(const std::string& dir, const std::vector<ino_t>& except = {})
{
    uint64_t total = 0;
    std::vector<std::string> stack = {dir};
    while (!stack.empty()) {
        std::string d = stack.back();
        stack.pop_back();
        DIR* h = ::opendir(d.c_str());
        if (!h) continue;
        while (dirent* de = ::readdir(h)) {
            if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
            const std::string p = d + "/" + de->d_name;
            struct stat st;
            if (::lstat(p.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) stack.push_back(p);
            else if (S_ISREG(st.st_mode)) {
                bool skip = false;
                for (ino_t i : except) skip |= (i == st.st_ino);
                if (!skip) total += uint64_t(st.st_size);
            }
        }
        ::closedir(h);
    }
    return total;
}

class Sandbox {
public:
    // Makes the sandbox root "<tmp>/zt-fuzz-<name>-<pid>-XXXXXX", removed when the process
    // exits; sandboxes of this user's processes that are gone (ended by a crash or a memory
    // limit) are removed first.
    explicit Sandbox(const char* name)
    {
        // Memory-backed when possible: every input writes and removes a small tree.
        struct stat st;
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
        RemoveAbandoned(base);
        std::string tmpl = base + "/zt-fuzz-" + name + "-" + std::to_string(::getpid()) + "-XXXXXX";
        if (!::mkdtemp(tmpl.data())) Fail("sandbox: cannot create %s", tmpl.c_str());
        char real[PATH_MAX];
        if (!::realpath(tmpl.c_str(), real)) Fail("sandbox: cannot resolve %s", tmpl.c_str());
        root_ = real;
        SandboxRoots().push_back(root_);
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(RemoveSandboxes);
        }
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Root() const { return root_; }
    std::string operator/(const std::string& rel) const { return root_ + "/" + rel; }

    void MakeDir(const std::string& rel) const
    {
        std::string p = root_;
        size_t start = 0;
        while (start <= rel.size()) {
            size_t end = rel.find('/', start);
            if (end == std::string::npos) end = rel.size();
            p += "/" + rel.substr(start, end - start);
            if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) Fail("sandbox: cannot make %s", p.c_str());
            start = end + 1;
        }
    }
    void Write(const std::string& rel, const std::string& bytes) const
    {
        size_t slash = rel.rfind('/');
        if (slash != std::string::npos) MakeDir(rel.substr(0, slash));
        WriteWhole(*this / rel, bytes);
    }
    // A symbolic link at rel holding target as given.
    void SymLink(const std::string& rel, const std::string& target) const
    {
        if (::symlink(target.c_str(), (*this / rel).c_str()) != 0) Fail("sandbox: cannot link %s", rel.c_str());
    }
    void HardLink(const std::string& rel, const std::string& existingRel) const
    {
        if (::link((*this / existingRel).c_str(), (*this / rel).c_str()) != 0) Fail("sandbox: cannot hard-link %s", rel.c_str());
    }

    // Removes a path and everything below it; links are removed, never followed.
    static void RemoveTree(const std::string& path)
    {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            ::chmod(path.c_str(), 0700);
            std::vector<std::string> names;
            if (DIR* d = ::opendir(path.c_str())) {
                while (dirent* de = ::readdir(d))
                    if (std::strcmp(de->d_name, ".") != 0 && std::strcmp(de->d_name, "..") != 0) names.push_back(de->d_name);
                ::closedir(d);
            }
            for (const std::string& n : names) RemoveTree(path + "/" + n);
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }

    // Whether following path the way the system does (relative paths from cwd, every
    // symbolic link on the way followed, ".." included) can only reach places inside the
    // sandbox. Targets use it to pass over inputs that could reach the real file system if
    // the code under test had a fault: such inputs must never run as root on the machine.
    bool Confines(const std::string& path, const std::string& cwd) const
    {
        std::string cur;
        std::string rest;
        if (!path.empty() && path[0] == '/') {
            if (path.compare(0, root_.size(), root_) != 0 || (path.size() > root_.size() && path[root_.size()] != '/'))
                return false;
            cur = root_;
            rest = path.substr(root_.size());
        } else {
            cur = cwd;
            rest = path;
        }
        int links = 0;
        return Walk(cur, rest, links);
    }

private:
    static void RemoveAbandoned(const std::string& base)
    {
        DIR* d = ::opendir(base.c_str());
        if (!d) return;
        std::vector<std::string> gone;
        while (dirent* de = ::readdir(d)) {
            const std::string n = de->d_name;
            if (n.compare(0, 8, "zt-fuzz-") != 0) continue;
            const size_t end = n.rfind('-');
            const size_t start = end == std::string::npos ? end : n.rfind('-', end - 1);
            if (start == std::string::npos) continue;
            const std::string pid = n.substr(start + 1, end - start - 1);
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
            struct stat st;
            const std::string path = base + "/" + n;
            if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
            if (::access(("/proc/" + pid).c_str(), F_OK) != 0) gone.push_back(path);
        }
        ::closedir(d);
        for (const std::string& g : gone) RemoveTree(g);
    }

    bool Walk(std::string& cur, const std::string& rest, int& links) const
    {
        size_t start = 0;
        while (start <= rest.size()) {
            size_t end = rest.find('/', start);
            if (end == std::string::npos) end = rest.size();
            const std::string part = rest.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (cur == root_) return false;
                cur = cur.substr(0, cur.rfind('/'));
                continue;
            }
            const std::string next = cur + "/" + part;
            struct stat st;
            if (::lstat(next.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
                if (++links > 40) return false;
                char buf[PATH_MAX];
                ssize_t n = ::readlink(next.c_str(), buf, sizeof buf);
                if (n <= 0) return false;
                std::string target(buf, size_t(n));
                if (target[0] == '/') {
                    if (target.compare(0, root_.size(), root_) != 0 || (target.size() > root_.size() && target[root_.size()] != '/'))
                        return false;
                    cur = root_;
                    target = target.substr(root_.size());
                }
                if (!Walk(cur, target, links)) return false;
                continue;
            }
            cur = next;
        }
        return true;
    }

    std::string root_;
};

inline void RemoveSandboxes()
{
    for (const std::string& r : SandboxRoots()) Sandbox::RemoveTree(r);
}

} // namespace zt_fuzz
