// Opens and saves generated documents through ZTMaker's main window, offscreen, through its
// handlers.
// Open: documents that hold the menu tree alone (no pictures, whose fixed cost would hide the
// growth), of 10,000 and 40,000 entries (groups, lines, links, shortcuts), the two sizes
// alternating in every round, each from an empty window (New) with the document's pages
// dropped from the page cache beforehand (checked: none stays resident); timed in CPU time
// until the tree and the preview (the menu bar included) are filled. Target: four times the
// entries cost at most 4.8 times as much (linear growth and a margin).
// Save: documents of 2,500, 5,000 and 10,000 entries with three 4 MB pictures. Save writes
// the document to a temporary file, flushes it to disk and renames it into place; the anchor
// makes the same promise: tar cf of the same work folder into a temporary file, an fsync of
// it and a rename. tar cf without the flush is timed beside them. The three alternate in
// every round, each after a sync, timed on the wall clock. Every timed Save must have written
// the document: a new file renamed into place, of the size of the first Save.
// Prints the medians and exits with 1 when a target is missed.
//   zt_maker_bench [rounds]
#include "bench/PrivateHome.h"
#include "bench/QuietDesktop.h"
#include "bench/Timing.h"
#include "maker/TFrMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBridge.h"
#include "platform/win/Launcher.h"
#include "tools/DocumentWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A menu tree of n entries: top-level groups holding links (a third with a shortcut),
// lines and sub-groups down to the fourth level.
std::string MenuText(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    const char* keys[] = {"Ctrl+A", "Shift+F5", "Alt+Del", "Ctrl+PgUp", "F9"};
    std::string out;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned roll = rng() % 100;
        out.append(static_cast<size_t>(depth), '\t');
        if (depth == 0 || (roll < 15 && depth < 4)) {
            out += "Group " + std::to_string(i) + "\r\n";
            ++depth;
            continue;
        }
        if (roll < 20) {
            out += "-\r\n";
        } else {
            out += "Entry " + std::to_string(i) + "\x01(" + (roll % 2 ? "http://www.example.com/p" : "pages\\p") +
                   std::to_string(i) + ".htm)";
            if (roll % 3 == 0) out += std::string("\x01(") + keys[rng() % 5] + ")";
            out += "\r\n";
        }
        if (rng() % 100 < 15) depth = static_cast<int>(rng() % static_cast<unsigned>(depth + 1));
    }
    return out;
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string Picture(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

void Tar(const std::string& archive, const std::string& folder)
{
    std::vector<std::string> args = {"tar", "cf", archive, "-C", folder, "."};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "tar", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_maker: tar cf %s failed\n", archive.c_str());
        std::exit(2);
    }
}

// The anchor with the promise of Save: tar cf into a temporary file beside the archive, the
// file flushed to disk, then renamed into place.
void TarFlushed(const std::string& archive, const std::string& folder)
{
    const std::string tmp = archive + ".tmp";
    Tar(tmp, folder);
    const int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(tmp.c_str(), archive.c_str()) != 0) {
        std::fprintf(stderr, "bench_maker: %s cannot be flushed and renamed\n", tmp.c_str());
        std::exit(2);
    }
}

// Drops a file's pages from the page cache, so that the next read comes from the disk, and
// checks that none stayed resident. Its content is flushed first: dirty pages are not dropped.
void DropFromCache(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    bool cold = fd >= 0 && ::fstat(fd, &st) == 0 && ::fsync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    if (cold && st.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        const long page = ::sysconf(_SC_PAGESIZE);
        std::vector<unsigned char> resident(static_cast<size_t>((st.st_size + page - 1) / page));
        cold = map != MAP_FAILED && ::mincore(map, static_cast<size_t>(st.st_size), resident.data()) == 0 &&
               std::none_of(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
        if (map != MAP_FAILED) ::munmap(map, static_cast<size_t>(st.st_size));
    }
    if (fd >= 0) ::close(fd);
    if (!cold) {
        std::fprintf(stderr, "bench_maker: the pages of %s cannot be dropped from the page cache\n", path.c_str());
        std::exit(2);
    }
}

// The identity and size of a file; ino 0 when there is none.
struct FileStamp {
    ino_t ino = 0;
    off_t size = 0;
};
FileStamp Stamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size};
}

std::string MakeDocument(const std::string& root, const std::string& name, int entries, bool pictures)
{
    const std::string src = root + "/src-" + name;
    std::system(("mkdir -p '" + src + "'").c_str());
    WriteFile(src + "/menu.dat", MenuText(entries, static_cast<unsigned>(entries)));
    if (pictures) {
        WriteFile(src + "/commands.dat", "Logo=logo.jpg\r\nSplash=splash.jpg\r\nIcon=icon.jpg\r\nTitle=Bench\r\n");
        unsigned seed = 1;
        for (const char* picture : {"logo.jpg", "splash.jpg", "icon.jpg"}) WriteFile(src + "/" + picture, Picture(4u << 20, seed++));
    } else {
        WriteFile(src + "/commands.dat", "Title=Bench\r\n");
    }
    const std::string doc = root + "/" + name + ".ztb";
    ztdoc::WriteDocument(src, doc);
    return doc;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
    QTemporaryDir temp;
    const std::string root = temp.path().toStdString();
    bench::UsePrivateFolders(root);
    ui::TApplication app(argc, argv);
    bench::SilentDialogs dialogs;
    ui::SetDialogs(&dialogs);
    bench::NoLauncher launcher;
    win::SetLauncher(&launcher);

    maker::TFrMain main(root + "/app/ZTMaker");
    bool ok = true;
    auto openDocument = [&](const std::string& doc) {
        main.OpenFile(doc);
        main.PreviewBridge().Sync();
    };

    // Open: the tree alone, the two sizes alternating; four times the rounds of Save and three
    // more, as an Open costs a fraction of a Save round and single Opens scatter widely on a
    // shared machine. Round -1 warms up.
    const int openRounds = 4 * rounds + 3;
    const int openSizes[] = {10000, 40000};
    const std::string openDocs[] = {MakeDocument(root, "tree10000", openSizes[0], false),
                                    MakeDocument(root, "tree40000", openSizes[1], false)};
    std::vector<double> openCpu[2], openWall[2];
    for (int round = -1; round < openRounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const int i = (round + k) % 2 == 0 ? 0 : 1;
            // Each Open starts from an empty window, so none pays for clearing the other size.
            main.TBNewClick();
            main.PreviewBridge().Sync();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            DropFromCache(openDocs[i]);
            const double wall = bench::WallMs();
            const double cpu = bench::TimeMs(bench::CpuMs, [&] { openDocument(openDocs[i]); });
            if (round < 0) continue;
            openWall[i].push_back(bench::WallMs() - wall);
            openCpu[i].push_back(cpu);
        }
    }
    std::printf("Open, the tree alone (medians of %d rounds)\n", openRounds);
    std::printf("entries   CPU ms   wall ms\n");
    for (int i = 0; i < 2; ++i)
        std::printf("%7d %8.1f %9.1f\n", openSizes[i], bench::Median(openCpu[i]), bench::Median(openWall[i]));
    const double growth = bench::Median(openCpu[1]) / bench::Median(openCpu[0]);
    std::printf("open 40,000 / open 10,000 (CPU): %.2f (target: at most 4.8)\n", growth);
    if (growth > 4.8) {
        std::printf("  missed: Open grows faster than the tree\n");
        ok = false;
    }
    const double open10000 = bench::Median(openCpu[0]);
    if (open10000 >= 500) {
        std::printf("  missed: Open of 10,000 entries takes %.1f ms (target: under 500 ms)\n", open10000);
        ok = false;
    }

    // Save: ours, the flushed anchor and the unflushed tar cf, each round starting with the
    // next of the three; every step starts after a sync, so none pays for another's write-back.
    const int saveSizes[] = {2500, 5000, 10000};
    std::printf("Save, three 4 MB pictures (medians of %d rounds, wall clock)\n", rounds);
    std::printf("entries   save ms   tar cf+fsync+mv ms   save/anchor   (tar cf unflushed ms)\n");
    const std::string saved = root + "/saved.ztb";
    for (const int n : saveSizes) {
        openDocument(MakeDocument(root, "doc" + std::to_string(n), n, true));
        std::vector<double> steps[3];
        off_t savedSize = 0;   // of the first Save of this document
        const std::function<void()> step[3] = {
            [&] {
                main.FSaved = false;
                main.FFileName = saved;
                main.TBSaveClick();
            },
            [&] { TarFlushed(root + "/work.tar", main.TempDir); },
            [&] { Tar(root + "/plain.tar", main.TempDir); },
        };
        for (int round = -1; round < rounds; ++round) {
            for (int k = 0; k < 3; ++k) {
                const int j = (round + 1 + k) % 3;
                ::sync();
                const FileStamp before = Stamp(saved);
                const double t = bench::TimeMs(bench::WallMs, step[j]);
                if (round >= 0) steps[j].push_back(t);
                if (j != 0) continue;
                // A Save that wrote nothing (a failure answered by a box) would time nothing.
                const FileStamp after = Stamp(saved);
                if (savedSize == 0) savedSize = after.size;
                if (after.ino == 0 || after.ino == before.ino || after.size != savedSize || after.size < (12 << 20)) {
                    std::fprintf(stderr, "bench_maker: Save of %d entries did not write %s\n", n, saved.c_str());
                    return 2;
                }
            }
        }
        const double ratio = bench::Median(steps[0]) / bench::Median(steps[1]);
        std::printf("%7d %9.1f %20.1f %13.2f %17.1f\n", n, bench::Median(steps[0]), bench::Median(steps[1]), ratio,
                    bench::Median(steps[2]));
        if (ratio > 1.5) {
            std::printf("  missed: Save of %d entries takes %.2f times the flushed anchor (target: at most 1.5)\n", n, ratio);
            ok = false;
        }
    }
    std::printf(ok ? "bench_maker: every target met\n" : "bench_maker: a target was missed\n");
    return ok ? 0 : 1;
}
