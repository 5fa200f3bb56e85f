// ZTMaker and ZTBrowser opening documents whose menus are wide rather than deep: 10,000 and
// 20,000 top-level entries (links, lines, and groups of one link with a shortcut), offscreen.
// ZTMaker: Open in its shown main window (from an empty document), until the preview menu
// bar is built and the window has painted. ZTBrowser: its main window made on the document
// (the whole start-up: document found, unpacked, menu built and hooked), shown and painted.
// The two sizes alternate in every round (and swap places each round); the medians of the
// CPU time are compared. Targets, for each program: 20,000 entries at most 2.3 times 10,000
// entries, and 10,000 entries within 2 s. A missed target gives a non-zero exit status.
//   zt_menubar_bench [rounds] [smaller size] [larger size] [browser]   (browser: ZTBrowser alone)
#include "bench/PrivateHome.h"
#include "bench/QuietDesktop.h"
#include "bench/Timing.h"
#include "browser/TMain.h"
#include "maker/TFrMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBridge.h"
#include "platform/win/Launcher.h"
#include "tools/DocumentWriter.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A menu tree of n top-level entries: every fifth a group holding one link with a shortcut,
// every fifth a line, the others links.
std::string WideMenu(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        switch (i % 5) {
        case 0:
            out += "Group " + number + "\r\n\tEntry " + number + "\x01(http://www.example.com/" + number +
                   ".htm)\x01(Ctrl+F" + std::to_string(1 + i % 12) + ")\r\n";
            break;
        case 1: out += "-\r\n"; break;
        default: out += "Entry " + number + "\x01(pages\\p" + number + ".htm)\r\n"; break;
        }
    }
    return out;
}

// A document of n top-level entries written as ZTMaker saves one, in folder.
std::string MakeDocument(const std::string& folder, int n)
{
    const std::string src = folder + "/src";
    std::filesystem::create_directories(src);
    std::ofstream(src + "/menu.dat", std::ios::binary) << WideMenu(n);
    std::ofstream(src + "/commands.dat", std::ios::binary) << "Title=Bench\r\n";
    const std::string doc = folder + "/wide.ztb";
    ztdoc::WriteDocument(src, doc);
    std::filesystem::remove_all(src);
    return doc;
}

// The window as a user sees it: pending events handled, then painted once.
void Settle(QWidget& window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window.grab();
}

void ReleaseDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
    const int sizes[2] = {argc > 2 ? std::atoi(argv[2]) : 10000, argc > 3 ? std::atoi(argv[3]) : 20000};
    const bool browserOnly = argc > 4 && std::string(argv[4]) == "browser";
    QTemporaryDir temp;
    const std::string root = temp.path().toStdString();
    bench::UsePrivateFolders(root);
    // The web engine as ZTBrowser starts it (without its sandbox as root), kept off the network.
    if (::geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-background-networking --disable-component-update --disable-sync --no-first-run --disable-quic", 0);
    ui::TApplication app(argc, argv);
    bench::SilentDialogs dialogs;
    ui::SetDialogs(&dialogs);
    bench::NoLauncher launcher;
    win::SetLauncher(&launcher);

    // One program folder per size, each holding its document (ZTBrowser takes the one beside it).
    std::string folders[2], docs[2];
    for (int i = 0; i < 2; ++i) {
        folders[i] = root + "/app" + std::to_string(sizes[i]);
        docs[i] = MakeDocument(folders[i], sizes[i]);
    }

    maker::TFrMain maker(root + "/maker/ZTMaker");
    maker.show();
    Settle(maker);

    auto makerOpen = [&](int i) {
        maker.TBNewClick();
        maker.PreviewBridge().Sync();
        Settle(maker);
        ReleaseDeferred();
        return bench::TimeMs(bench::CpuMs, [&] {
            maker.OpenFile(docs[i]);
            maker.PreviewBridge().Sync();
            Settle(maker);
        });
    };
    auto browserStart = [&](int i) {
        std::unique_ptr<browser::TMain> window;
        const double ms = bench::TimeMs(bench::CpuMs, [&] {
            window = std::make_unique<browser::TMain>(folders[i] + "/");
            window->show();
            Settle(*window);
        });
        window.reset();
        ReleaseDeferred();
        return ms;
    };

    std::vector<double> makerMs[2], browserMs[2];
    for (int round = -1; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const int i = (round + k + 2) % 2;
            const double m = browserOnly ? 1 : makerOpen(i);
            const double b = browserStart(i);
            if (round < 0) continue;
            makerMs[i].push_back(m);
            browserMs[i].push_back(b);
        }
    }

    bool ok = true;
    std::printf("CPU ms, medians of %d rounds   %d top-level entries   %d top-level entries   ratio\n", rounds, sizes[0],
                sizes[1]);
    auto report = [&](const char* name, const std::vector<double>* ms) {
        const double small = bench::Median(ms[0]), large = bench::Median(ms[1]), ratio = large / small;
        std::printf("%-30s %21.1f %22.1f %7.2f\n", name, small, large, ratio);
        if (ratio > 2.3) {
            std::printf("  missed: %s grows faster than the menu (target: ratio at most 2.3)\n", name);
            ok = false;
        }
        if (small > 2000) {
            std::printf("  missed: %s takes %.1f ms for %d entries (target: within 2 s)\n", name, small, sizes[0]);
            ok = false;
        }
    };
    if (!browserOnly) report("ZTMaker, Open", makerMs);
    report("ZTBrowser, start-up", browserMs);
    std::printf(ok ? "bench_menubar: every target met\n" : "bench_menubar: a target was missed\n");
    return ok ? 0 : 1;
}
