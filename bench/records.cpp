// Throughput of the icon record and bitmap code: building records from
// extracted icons, decoding records as a collection's icons are drawn, loading
// records into icon graphics, and decoding the 32-bit bitmaps that executables
// carry. Items are records (or bitmaps); Google Benchmark prints them per second.
//
//   bench_records --icons=/usr/share/icons/Adwaita [benchmark options]

#include "BenchIcons.h"

#include "icons/Dib.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

std::vector<IconImage> g_icons;
std::vector<QByteArray> g_records;
std::vector<QByteArray> g_dibs32;

Bytes bytesOf(const QByteArray &b)
{
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

void put32(QByteArray &b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// A 32-bit bitmap with alpha and mask, as current icons in executables are stored.
QByteArray dib32(const IconImage &icon)
{
    QByteArray dib(40, '\0');
    put32(dib, 0, 40);
    put32(dib, 4, 32);
    put32(dib, 8, 64);
    put32(dib, 12, 1 | 32 << 16);
    for (int y = 31; y >= 0; --y)
        dib.append(reinterpret_cast<const char *>(icon.color().row(y)), 32 * 4);
    for (int y = 31; y >= 0; --y)
        dib.append(reinterpret_cast<const char *>(icon.mask().row(y)), 4);
    return dib;
}

void BM_BuildRecord(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildIconRecordAfresh(g_icons[i]));
        i = (i + 1) % g_icons.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildRecord);

void BM_DecodeRecord(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeIconRecord(bytesOf(g_records[i])));
        i = (i + 1) % g_records.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeRecord);

// What opening a collection costs per icon without widgets: load, then draw-ready.
void BM_LoadRecordIntoGraphic(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        IconGraphic icon;
        icon.LoadRecord(g_records[i]);
        benchmark::DoNotOptimize(icon.Image());
        i = (i + 1) % g_records.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadRecordIntoGraphic);

void BM_DecodeDib32(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeIconDib(bytesOf(g_dibs32[i])));
        i = (i + 1) % g_dibs32.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeDib32);

} // namespace

int main(int argc, char **argv)
{
    QString folder;
    g_icons = BenchmarkIcons(argc, argv, &folder);
    if (g_icons.empty())
        return 1;
    benchmark::Initialize(&argc, argv);
    for (const IconImage &icon : g_icons) {
        g_records.push_back(BuildIconRecord(icon));
        g_dibs32.push_back(dib32(icon));
    }
    std::printf("%zu icons from %s\n", g_icons.size(), qPrintable(folder));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
