// Decodes, through the JPEG reader, an honest progressive picture of 5792 x 5792 pixels (the
// largest square within the picture size limit) and crafted pictures of the same frame
// (YCbCr at libjpeg's default sampling). Each scan walks the blocks of its components again,
// data or none, so a file of a few kilobytes could ask for minutes: the honest picture's last
// scan repeated, arithmetic-coded scans that add nothing and refinements before their first
// scan are refused at the first scan out of order. Legal progressions, coded with no data,
// run up to the limit on scans: scans of one coefficient each, and the costliest scans there
// are (every AC coefficient of a component refined bit by bit, from bit 13). Prints the
// medians of the rounds (CPU time of the process; the files in turn, the order rotated every
// round) and each file's ratio to the honest picture, and exits with 1 when a crafted file
// with a target costs more than twice the honest picture. The costliest legal progression
// has no target: it is reported.
//   zt_picture_bench [rounds]
#include "bench/Timing.h"
#include "platform/ui/Jpeg.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PictureBytes.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 5792;

// libjpeg's default progression (10 scans) of a picture in four quarters, red, white, white
// and blue, Huffman- or arithmetic-coded.
std::string Honest(bool arithmetic)
{
    std::vector<uint8_t> top(size_t(kSide) * 3, 255), bottom(size_t(kSide) * 3, 255);
    for (int x = 0; x < kSide / 2; ++x) {
        uint8_t* red = &top[size_t(x) * 3];
        red[1] = red[2] = 30;
        uint8_t* blue = &bottom[size_t(kSide / 2 + x) * 3];
        blue[0] = 0;
        blue[1] = 96;
    }
    return zt_test::Compress(
        kSide, kSide, 3, JCS_RGB, 80,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_simple_progression(&cinfo);
            cinfo.arith_code = arithmetic;
        },
        [&](int y) { return (y < kSide / 2 ? top : bottom).data(); });
}

struct TFile {
    std::string name;
    std::string bytes;
    bool target;   // at most twice the honest picture
    std::vector<double> ms;
    std::string outcome;
};

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    using zt_test::JpegScanHeader;

    const std::string honest = Honest(false);
    const std::string arithmetic = Honest(true);
    const zt_test::TJpegScan last = zt_test::JpegScans(honest).back();
    const zt_test::TJpegScan first = zt_test::JpegScans(arithmetic).front();
    const std::string end = "\xFF\xD9";

    std::string repeated = honest.substr(0, last.End);
    for (int i = 0; i < 1000; ++i) repeated += honest.substr(last.At, last.End - last.At);
    // After the whole progression, Y's AC coefficients coded again from nothing to bit 0.
    std::string nothingAdded = arithmetic.substr(0, zt_test::JpegScans(arithmetic).back().End);
    for (int i = 0; i < 1000; ++i) nothingAdded += JpegScanHeader({1}, 1, 63, 0, 0);
    // After the first scan (the DC coefficients), Y's AC coefficients refined to bit 0.
    std::string refinements = arithmetic.substr(0, first.End);
    for (int i = 0; i < 1000; ++i) refinements += JpegScanHeader({1}, 1, 63, 1, 0);

    // The costliest legal scans first: the DC coefficients to bit 13, then for Y, Cb and Cr
    // in turn the AC coefficients to bit 13 (in two bands) and refined bit by bit as one
    // band, then the DC coefficients refined.
    std::vector<std::string> costliest = {JpegScanHeader({1, 2, 3}, 0, 0, 0, 13)};
    for (int id = 1; id <= 3; ++id) {
        costliest.push_back(JpegScanHeader({id}, 1, 5, 0, 13));
        costliest.push_back(JpegScanHeader({id}, 6, 63, 0, 13));
        for (int al = 12; al >= 0; --al) costliest.push_back(JpegScanHeader({id}, 1, 63, al + 1, al));
    }
    for (int al = 12; al >= 0; --al) costliest.push_back(JpegScanHeader({1, 2, 3}, 0, 0, al + 1, al));
    const int scans = std::min(ui::kJpegMostScans, int(costliest.size()));
    std::string wide = arithmetic.substr(0, first.At);
    for (int i = 0; i < scans; ++i) wide += costliest[size_t(i)];
    // The DC coefficients, Y's AC coefficients to bit 13, then each of them refined alone.
    std::string narrow = arithmetic.substr(0, first.At) + JpegScanHeader({1, 2, 3}, 0, 0, 0, 0) + JpegScanHeader({1}, 1, 63, 0, 13);
    for (int k = 1; k <= std::min(ui::kJpegMostScans - 2, 63); ++k) narrow += JpegScanHeader({1}, k, k, 13, 12);

    const std::string limit = std::to_string(scans);
    std::vector<TFile> files = {
        {"honest progressive picture (10 scans)", honest, false, {}, {}},
        {"its last scan repeated 1,000 times", repeated + honest.substr(last.End), true, {}, {}},
        {"1,000 arithmetic scans adding nothing", nothingAdded + end, true, {}, {}},
        {"1,000 refinements before a first scan", refinements + end, true, {}, {}},
        {"legal: " + limit + " scans, one coefficient each", narrow + end, true, {}, {}},
        {"legal: " + limit + " scans, the costliest", wide + end, false, {}, {}},
    };
    for (int r = -1; r < rounds; ++r) {   // round -1 warms up and is not counted
        for (size_t k = 0; k < files.size(); ++k) {
            TFile& f = files[(k + size_t(r + 1)) % files.size()];
            std::string outcome = "loads";
            const double ms = bench::TimeMs(bench::CpuMs, [&] {
                try {
                    ui::DecodeJpeg(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
                } catch (const std::exception& e) {
                    outcome = e.what();
                }
            });
            if (r >= 0) f.ms.push_back(ms);
            f.outcome = outcome;
        }
    }
    const double anchor = bench::Median(files[0].ms);
    bool ok = true;
    std::printf("bench_picture: %d x %d pixels, medians of %d rounds (CPU time of the process)\n", kSide, kSide, rounds);
    for (const TFile& f : files) {
        const double ms = bench::Median(f.ms);
        const double ratio = ms / anchor;
        if (f.target && ratio > 2.0) ok = false;
        std::printf("  %-42s %7zu bytes %8.1f ms %5.2f%s  %s\n", f.name.c_str(), f.bytes.size(), ms, ratio,
                    f.target || &f == &files[0] ? "" : " (no target)", f.outcome.c_str());
    }
    std::printf("ratio to the honest picture: target <= 2\n%s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
