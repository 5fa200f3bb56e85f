// Loads generated menu tree files of 10,000 and 20,000 entries (depths up to 6, a fifth of
// them groups) into the menu model, and into the model and through the Qt bridge as the
// browser does at start-up (with the flat menu hooked), and prints the times and the
// ratios of the two sizes: medians of the rounds, in CPU time, the two sizes alternating.
// Exits with 1 when a target is missed.
//   zt_menu_bench [rounds]
#include "bench/Timing.h"
#include "menu/FlatMenu.h"
#include "menu/dinamic_menu.h"
#include "platform/ui/MenuBridge.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A menu tree file of n entries in the writer's form: a menu bar of groups, each holding a
// tree of links, lines and groups down to the sixth level; a fifth of the entries are groups.
std::string Generate(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    const char* keys[] = {"Ctrl+A", "Shift+F5", "Alt+Del", "Ctrl+PgUp", "F9"};
    std::string out;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        out.append(static_cast<size_t>(depth), '\t');
        const unsigned roll = rng() % 100;
        if (depth == 0 || (roll < 17 && depth < 5)) {
            out += "Group " + std::to_string(i) + "\r\n";
            ++depth;
            continue;
        }
        if (roll < 22) {
            out += "-\r\n";
        } else {
            out += "Entry " + std::to_string(i) + "\x01(" + (roll % 2 ? "http://www.example.com/p" : "pages\\p") +
                   std::to_string(i) + ".htm)";
            if (roll % 10 == 3) out += std::string("\x01(") + keys[rng() % 5] + ")";
            out += "\r\n";
        }
        // Back out of the group now and then; rarely back to the menu bar.
        if (rng() % 100 < 20) depth = 1 + static_cast<int>(rng() % static_cast<unsigned>(depth));
        if (rng() % 1000 < 3) depth = 0;
    }
    return out;
}

// The times of every round of one file.
struct Samples {
    std::vector<double> model, bridge, filled;
};

// One round on one file: the model alone, then the model, flat menu and bridge as the
// browser builds them, then filling every submenu.
void MeasureOnce(const std::string& file, Samples& s)
{
    {
        ui::TMainMenu menu;
        TDinamicMenu dm(&menu, false, false, nullptr);
        s.model.push_back(bench::TimeMs(bench::CpuMs, [&] { dm.LoadFromFile(file, '\t'); }));
    }
    {
        QMainWindow window;
        ui::TMainMenu menu;
        TFlatMenu flat;
        flat.AssignedMenus().Add()->SetMenu(&menu);
        std::unique_ptr<ui::TMenuBridge> b;
        s.bridge.push_back(bench::TimeMs(bench::CpuMs, [&] {
            TDinamicMenu dm(&menu, false, false, nullptr);
            dm.LoadFromFile(file, '\t');
            flat.HookMenuItem(menu.Items(), true);
            flat.RefreshMenus();
            b = std::make_unique<ui::TMenuBridge>(menu, &window);
            window.setMenuBar(b->MenuBar());
            b->Sync();
        }));
        s.filled.push_back(bench::TimeMs(bench::CpuMs, [&] { b->PopulateAll(); }));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 41;
    QTemporaryDir dir;
    const int sizes[] = {10000, 20000};
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
        files[i] = dir.filePath(QString("menu%1.dat").arg(sizes[i])).toStdString();
        // The larger file is the smaller one followed by another menu bar's worth of the same size.
        std::string text = Generate(10000, 2026u);
        if (sizes[i] == 20000) text += Generate(10000, 2027u);
        std::ofstream(files[i], std::ios::binary) << text;
    }
    // The two sizes alternate within every round (and swap places each round), so a busy
    // spell of the machine falls on both; the first round only warms up.
    Samples samples[2];
    for (int r = -1; r < rounds; ++r) {
        Samples round[2];
        const int first = r % 2 == 0 ? 0 : 1;
        MeasureOnce(files[first], round[first]);
        MeasureOnce(files[1 - first], round[1 - first]);
        if (r < 0) continue;
        for (int i = 0; i < 2; ++i) {
            samples[i].model.push_back(round[i].model[0]);
            samples[i].bridge.push_back(round[i].bridge[0]);
            samples[i].filled.push_back(round[i].filled[0]);
        }
    }
    double model[2], bridge[2];
    for (int i = 0; i < 2; ++i) {
        model[i] = bench::Median(samples[i].model);
        bridge[i] = bench::Median(samples[i].bridge);
        std::printf("%6d entries: model %8.2f ms   model, flat menu and bridge %8.2f ms"
                    "   (then filling every submenu %8.2f ms)\n",
                    sizes[i], model[i], bridge[i], bench::Median(samples[i].filled));
    }
    std::printf("(medians of %d rounds, CPU time of the process)\n", rounds);
    const double modelRatio = model[1] / model[0];
    const double bridgeRatio = bridge[1] / bridge[0];
    std::printf("ratio 20000/10000: model %.2f, through the bridge %.2f (target <= 2.3)\n", modelRatio, bridgeRatio);
    std::printf("10000 entries through the bridge: %.2f ms (target < 100 ms)\n", bridge[0]);
    const bool ok = modelRatio <= 2.3 && bridgeRatio <= 2.3 && bridge[0] < 100.0;
    std::printf("%s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
