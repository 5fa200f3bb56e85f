// Loads generated menu tree files of 10,000 and 20,000 entries (depths up to 6, a fifth of
// them groups) into the menu model, and into the model and through the Qt bridge as the
// browser does at start-up (with the flat menu hooked), and prints the times and the
// ratios of the two sizes (best of the rounds). Exits with 1 when a target is missed.
//   zt_menu_bench [rounds]
#include "menu/FlatMenu.h"
#include "menu/dinamic_menu.h"
#include "platform/ui/MenuBridge.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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

// The best of the rounds: the machine's other work only ever adds time.
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double TimeMs(const std::function<void()>& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Result {
    double model;
    double bridge;
    double filled;
};

Result Measure(const std::string& file, int rounds)
{
    std::vector<double> model, bridge, filled;
    for (int r = 0; r < rounds; ++r) {
        {
            ui::TMainMenu menu;
            TDinamicMenu dm(&menu, false, false, nullptr);
            model.push_back(TimeMs([&] { dm.LoadFromFile(file, '\t'); }));
        }
        {
            QMainWindow window;
            ui::TMainMenu menu;
            TFlatMenu flat;
            flat.AssignedMenus().Add()->SetMenu(&menu);
            std::unique_ptr<ui::TMenuBridge> b;
            bridge.push_back(TimeMs([&] {
                TDinamicMenu dm(&menu, false, false, nullptr);
                dm.LoadFromFile(file, '\t');
                flat.HookMenuItem(menu.Items(), true);
                flat.RefreshMenus();
                b = std::make_unique<ui::TMenuBridge>(menu, &window);
                window.setMenuBar(b->MenuBar());
                b->Sync();
            }));
            filled.push_back(TimeMs([&] { b->PopulateAll(); }));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return {Best(model), Best(bridge), Best(filled)};
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir dir;
    const int sizes[] = {10000, 20000};
    Result results[2];
    for (int i = 0; i < 2; ++i) {
        const std::string file = dir.filePath(QString("menu%1.dat").arg(sizes[i])).toStdString();
        // The larger file is the smaller one followed by another menu bar's worth of the same size.
        std::string text = Generate(10000, 2026u);
        if (sizes[i] == 20000) text += Generate(10000, 2027u);
        std::ofstream(file, std::ios::binary) << text;
        Measure(file, 1);  // warm-up
        results[i] = Measure(file, rounds);
        std::printf("%6d entries: model %8.2f ms   model, flat menu and bridge %8.2f ms"
                    "   (then filling every submenu %8.2f ms)\n",
                    sizes[i], results[i].model, results[i].bridge, results[i].filled);
    }
    const double modelRatio = results[1].model / results[0].model;
    const double bridgeRatio = results[1].bridge / results[0].bridge;
    std::printf("ratio 20000/10000: model %.2f, through the bridge %.2f (target <= 2.3)\n", modelRatio, bridgeRatio);
    std::printf("10000 entries through the bridge: %.2f ms (target < 100 ms)\n", results[0].bridge);
    const bool ok = modelRatio <= 2.3 && bridgeRatio <= 2.3 && results[0].bridge < 100.0;
    std::printf("%s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
