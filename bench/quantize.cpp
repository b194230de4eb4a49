// How close the 16-colour icon records stay to the full-colour icons they
// were made from. Prints the mean colour difference (Oklab distance x 100,
// about 1 = just visible side by side) over the opaque pixels of a folder of
// real icons, for our records and for the fixed 16-colour VGA table with
// nearest-colour mapping, then times building records.
//
//   bench_quantize --icons=/usr/share/icons/Adwaita [benchmark options]

#include "BenchIcons.h"

#include "icons/IconRecord.h"
#include "icons/Quantize.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <limits>

namespace {

std::vector<IconImage> g_icons;

// The 16 colours of the standard VGA palette.
const std::array<QRgb, 16> kVga = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

QRgb nearestVgaOklab(QRgb c)
{
    const Oklab lab = ToOklab(c);
    QRgb best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (QRgb v : kVga) {
        const float d = OklabDistance(lab, ToOklab(v));
        if (d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    return best;
}

QRgb nearestVgaRgb(QRgb c)
{
    QRgb best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (QRgb v : kVga) {
        const int dr = qRed(c) - qRed(v), dg = qGreen(c) - qGreen(v), db = qBlue(c) - qBlue(v);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    return best;
}

struct Tally {
    double sum = 0;
    long pixels = 0;
    double worstIcon = 0;
    double mean() const { return pixels ? 100 * sum / double(pixels) : 0; }
};

void reportQuality(const QString &folder)
{
    Tally ours, vgaOklab, vgaRgb;
    int oursBetter = 0, undecodable = 0;
    for (const IconImage &icon : g_icons) {
        const QByteArray record = BuildIconRecord(icon);
        const auto bytes = Bytes(reinterpret_cast<const std::uint8_t *>(record.constData()), std::size_t(record.size()));
        const auto back = DecodeIconRecord(bytes);
        if (!back || record.size() != IconRecordSize) {
            ++undecodable;
            continue;
        }
        double iconOurs = 0, iconVga = 0, iconVgaRgb = 0;
        long iconPixels = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (icon.mask().pixelIndex(x, y))
                    continue;
                const QRgb source = icon.color().pixel(x, y) | 0xFF000000u;
                const Oklab lab = ToOklab(source);
                iconOurs += OklabDistance(lab, ToOklab(back->color().pixel(x, y)));
                iconVga += OklabDistance(lab, ToOklab(nearestVgaOklab(source)));
                iconVgaRgb += OklabDistance(lab, ToOklab(nearestVgaRgb(source)));
                ++iconPixels;
            }
        }
        for (auto [tally, sum] : {std::pair{&ours, iconOurs}, {&vgaOklab, iconVga}, {&vgaRgb, iconVgaRgb}}) {
            tally->sum += sum;
            tally->pixels += iconPixels;
            tally->worstIcon = std::max(tally->worstIcon, 100 * sum / double(iconPixels));
        }
        if (iconOurs <= iconVga)
            ++oursBetter;
    }
    std::printf("Icons: %zu from %s (%d could not be recorded), %ld opaque pixels\n", g_icons.size(),
                qPrintable(folder), undecodable, ours.pixels);
    std::printf("Mean colour difference per opaque pixel (Oklab distance x 100; worst icon in brackets):\n");
    std::printf("  our 766-byte records (per-icon table)   %6.2f  (%6.2f)\n", ours.mean(), ours.worstIcon);
    std::printf("  VGA table, nearest colour in Oklab      %6.2f  (%6.2f)\n", vgaOklab.mean(), vgaOklab.worstIcon);
    std::printf("  VGA table, nearest colour in RGB        %6.2f  (%6.2f)\n", vgaRgb.mean(), vgaRgb.worstIcon);
    std::printf("  icons where ours is at least as close: %d of %zu\n\n", oursBetter, g_icons.size() - undecodable);
    std::fflush(stdout);
}

void BM_BuildRecord(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildIconRecord(g_icons[i]));
        i = (i + 1) % g_icons.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("records");
}
BENCHMARK(BM_BuildRecord);

void BM_Reduce(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReduceTo16Colours(g_icons[i]));
        i = (i + 1) % g_icons.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Reduce);

} // namespace

int main(int argc, char **argv)
{
    QString folder;
    g_icons = BenchmarkIcons(argc, argv, &folder);
    if (g_icons.empty())
        return 1;
    benchmark::Initialize(&argc, argv);
    reportQuality(folder);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
