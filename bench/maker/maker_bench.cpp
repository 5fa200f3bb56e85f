// Opens and saves generated documents through ZTMaker's main window, offscreen, through its
// handlers: documents of 2,500, 5,000 and 10,000 entries (groups, lines, links, shortcuts)
// with three 4 MB pictures. Open is timed until the tree and the preview (the menu bar
// included) are filled; Save until the document is written; tar cf of the same work folder
// runs in the same rounds. Prints the medians and exits with 1 when a target is missed.
//   zt_maker_bench [rounds]
#include "maker/TFrMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBridge.h"
#include "platform/win/Launcher.h"
#include "tools/DocumentWriter.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Every box answered at once: OK, or Yes for a question.
class SilentDialogs : public ui::IDialogs {
public:
    int MessageBox(const std::string&, const std::string&, ui::BoxIcon, ui::BoxButtons buttons) override
    {
        return buttons == ui::BoxButtons::OK ? ui::mrOK : ui::mrYes;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&, bool) override { return false; }
    bool OpenFile(const std::string&, const std::vector<ui::FileFilter>&, const std::string&, std::string&) override
    {
        return false;
    }
    bool SaveFile(const std::string&, const std::vector<ui::FileFilter>&, const std::string&, std::string&) override
    {
        return false;
    }
    bool SelectFolder(const std::string&, std::string&) override { return false; }
    int ShowModal(QDialog&) override { return 0; }
};

// The desktop's database tools are not started from a benchmark.
class NoLauncher : public win::ILauncher {
public:
    bool Start(const std::vector<std::string>&, const std::string&) override { return true; }
    int Run(const std::vector<std::string>&, std::string*) override { return 0; }
};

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

double TimeMs(const std::function<void()>& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Tar(const std::string& archive, const std::string& folder)
{
    std::vector<std::string> args = {"tar", "cf", archive, "-C", folder, "."};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "tar", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_maker: tar cannot be started\n");
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
    QTemporaryDir temp;
    const std::string root = temp.path().toStdString();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        setenv(name, (root + "/home").c_str(), 1);
    setenv("ZENTREL_WINDOWS_DIR", (root + "/windows").c_str(), 1);
    setenv("ZENTREL_REGISTRY_DIR", (root + "/registry").c_str(), 1);
    ui::TApplication app(argc, argv);
    SilentDialogs dialogs;
    ui::SetDialogs(&dialogs);
    NoLauncher launcher;
    win::SetLauncher(&launcher);

    const std::vector<int> sizes = {2500, 5000, 10000};
    std::vector<std::string> docs;
    for (int n : sizes) {
        const std::string src = root + "/src" + std::to_string(n);
        std::system(("mkdir -p '" + src + "'").c_str());
        WriteFile(src + "/menu.dat", MenuText(n, static_cast<unsigned>(n)));
        WriteFile(src + "/commands.dat", "Logo=logo.jpg\r\nSplash=splash.jpg\r\nIcon=icon.jpg\r\nTitle=Bench\r\n");
        unsigned seed = 1;
        for (const char* picture : {"logo.jpg", "splash.jpg", "icon.jpg"}) WriteFile(src + "/" + picture, Picture(4u << 20, seed++));
        docs.push_back(root + "/doc" + std::to_string(n) + ".ztb");
        ztdoc::WriteDocument(src, docs.back());
    }

    maker::TFrMain main(root + "/app/ZTMaker");
    std::vector<std::vector<double>> open(sizes.size()), save(sizes.size()), tar(sizes.size());
    for (int round = -1; round < rounds; ++round) {   // round -1 warms the caches
        for (size_t i = 0; i < sizes.size(); ++i) {
            const double o = TimeMs([&] {
                main.OpenFile(docs[i]);
                main.PreviewBridge().Sync();
            });
            const std::string saved = root + "/saved.ztb";
            auto timeSave = [&] {
                main.FSaved = false;
                main.FFileName = saved;
                return TimeMs([&] { main.TBSaveClick(); });
            };
            auto timeTar = [&] { return TimeMs([&] { Tar(root + "/work.tar", main.TempDir); }); };
            double s, t;
            if (round % 2 == 0) {
                s = timeSave();
                t = timeTar();
            } else {
                t = timeTar();
                s = timeSave();
            }
            if (round < 0) continue;
            open[i].push_back(o);
            save[i].push_back(s);
            tar[i].push_back(t);
        }
    }

    bool ok = true;
    std::printf("entries   open ms   save ms   tar cf ms   save/tar\n");
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double ratio = Median(save[i]) / Median(tar[i]);
        std::printf("%7d %9.1f %9.1f %11.1f %10.2f\n", sizes[i], Median(open[i]), Median(save[i]), Median(tar[i]), ratio);
        if (ratio > 1.5) {
            std::printf("  missed: Save of %d entries takes %.2f times tar cf (target: at most 1.5)\n", sizes[i], ratio);
            ok = false;
        }
    }
    const double growth = Median(open[2]) / Median(open[1]);
    std::printf("open 10,000 / open 5,000: %.2f (target: at most 2.3)\n", growth);
    if (growth > 2.3) ok = false;
    if (Median(open[2]) >= 500) {
        std::printf("  missed: Open of 10,000 entries takes %.1f ms (target: under 500 ms)\n", Median(open[2]));
        ok = false;
    }
    std::printf(ok ? "bench_maker: every target met\n" : "bench_maker: a target was missed\n");
    return ok ? 0 : 1;
}
