// Lists folders of 10,000 and 20,000 "*.htm" files (and a few sub-folders) in ZTMaker's
// file-open dialog, offscreen, as its callers open it: from the start of the listing until
// the list is laid out and every entry has its place. Names vary in length, some of them
// long. A watchdog ends a listing that runs past a limit, which counts as a miss. Prints the
// medians and exits with 1 when a target is missed: 10,000 files in under 1 s, and 20,000
// files at most 3 times 10,000 (a listing whose cost grows with the square of the folder
// gives 4). A second argument lists other sizes: n and 2n files (the targets stay).
//   zt_open_bench [rounds] [n]
#include "bench/PrivateHome.h"
#include "bench/QuietDesktop.h"
#include "bench/Timing.h"
#include "maker/TFrOpen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Launcher.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kLimitMs = 20000;   // a listing still running then is ended

// n files of names 8 to 80 characters long, and ten sub-folders.
void MakeFolder(const std::string& dir, int n)
{
    ::mkdir(dir.c_str(), 0755);
    for (int i = 0; i < 10; ++i) ::mkdir((dir + "folder " + std::to_string(i)).c_str(), 0755);
    for (int i = 0; i < n; ++i) {
        std::string name = "page " + std::to_string(i);
        name.append(static_cast<size_t>((i * 7919) % 72), 'x');
        name += ".htm";
        const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror(name.c_str());
            std::exit(2);
        }
        ::close(fd);
    }
}

// Opens a new dialog on dir, as a caller does the first time, and waits until the listing is over and every
// entry has its place; the time in ms, or a negative value when the watchdog ended the
// listing.
double TimeListing(const std::string& appDir, const std::string& dir, int expected)
{
    maker::TFrOpen d;
    d.CBDir->setEnabled(false);
    d.EMask->setEnabled(false);
    d.EMask->setText("*.htm");
    d.FRootDir = appDir;
    d.FShowAnimation = true;
    d.FCurrentDir = dir;
    bool ended = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ended = true;
        d.done(QDialog::Rejected);   // closing the dialog ends its listing
    });
    const auto start = std::chrono::steady_clock::now();
    watchdog.start(static_cast<int>(kLimitMs));
    d.show();   // the folder is listed once the dialog is on the screen
    while (!ended && (d.Listing() || d.LV->Count() != expected || !d.PSearch->isHidden()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    watchdog.stop();
    if (ended) return -1;
    // The view lays its entries out once it gets the chance: the place of the last entry.
    QCoreApplication::processEvents();
    const QRect last = d.LV->visualItemRect(d.LV->item(d.LV->Count() - 1));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    d.done(QDialog::Rejected);
    return last.isValid() ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir temp;
    const std::string root = temp.path().toStdString();
    bench::UsePrivateFolders(root);
    const std::string runtime = root + "/run";
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ui::TApplication app(argc, argv);
    bench::NoLauncher launcher;
    win::SetLauncher(&launcher);

    const std::string appDir = root + "/app/";
    ::mkdir(appDir.c_str(), 0755);
    const int n = argc > 2 ? std::max(100, std::atoi(argv[2])) : 10000;
    const std::vector<int> sizes = {n, 2 * n};
    std::vector<std::string> dirs;
    for (int files : sizes) {
        dirs.push_back(appDir + "f" + std::to_string(files) + "/");
        MakeFolder(dirs.back(), files);
    }

    bool ok = true;
    std::vector<std::vector<double>> times(sizes.size());
    for (int round = -1; round < rounds && ok; ++round) {   // round -1 warms the caches
        for (size_t i = 0; i < sizes.size() && ok; ++i) {
            const double ms = TimeListing(appDir, dirs[i], sizes[i] + 10);
            if (std::getenv("ZT_BENCH_TRACE")) std::printf("round %d size %d: %.1f ms\n", round, sizes[i], ms);
            if (ms < 0) {
                std::printf("  missed: listing %d files was ended after %.0f ms\n", sizes[i], kLimitMs);
                ok = false;
            } else if (round >= 0) {
                times[i].push_back(ms);
            }
        }
    }
    if (!ok) return 1;

    std::printf("files   listing ms\n");
    for (size_t i = 0; i < sizes.size(); ++i) std::printf("%5d %12.1f\n", sizes[i], bench::Median(times[i]));
    const double first = bench::Median(times[0]);
    const double growth = bench::Median(times[1]) / first;
    std::printf("listing %d / listing %d: %.2f (target: at most 3)\n", sizes[1], sizes[0], growth);
    if (first >= 1000) {
        std::printf("  missed: listing %d files takes %.0f ms (target: under 1000)\n", sizes[0], first);
        ok = false;
    }
    if (growth > 3.0) {
        std::printf("  missed: the listing grows faster than the folder\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
