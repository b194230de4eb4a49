// How close the 16-colour icon records stay to the full-colour icons they
// were made from, beside pngquant asked for 16 colours, over the real icons
// this machine has: every icon of the Windows-format files under the folders
// given (drawn at 32 x 32 as the program draws them) and every 32 x 32 PNG
// of the icon themes. Each picture counts once however often it occurs, and
// only pictures of more than 16 colours count (fewer are kept exactly).
//
// The error of a picture is the mean colour difference over its opaque
// pixels (Oklab distance x 100, about 1 = just visible side by side). Both
// reducers get the same picture: what the record keeps, opaque pixels and
// fully transparent ones. Then times the reduction and building records.
//
// --search=N adds what a long search of its own finds for the same
// pictures, as an estimate of the least error any 16 colours can reach: the
// best of N searches per picture, each seeded at random far apart, refined
// by k-medians and by moving single entries onto single colours, made
// without the program's reduction so that it does not share its blind
// spots. The program's search should come close. It is run a second time
// with all 16 entries free, no black one kept for the transparent pixels:
// what the record's need of that entry costs (about a twentieth of the
// error over the real icons here).
//
//   bench_quantize [--files=DIR:DIR...] [--themes=DIR] [--worst=N] [--search=N] [benchmark options]

#include "BenchIcons.h"
#include "icons/qt/PictureImage.h"

#include "icons/IconExtractor.h"
#include "icons/IconRecord.h"
#include "icons/Quantize.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

struct Picture {
    QString origin;
    IconImage icon;
};

std::vector<Picture> g_pictures;

// The picture as the record sees it: opaque where the mask is, else clear.
QImage MaskedPicture(const IconImage &icon)
{
    QImage picture(icon.size(), QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            picture.setPixel(x, y, icon.mask().transparent(x, y) ? 0u : (icon.color().pixel(x, y) | 0xFF000000u));
    return picture;
}

int OpaqueColours(const QImage &picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)))
                colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

void Gather(const QString &origin, const IconImage &icon, std::set<QByteArray> &seen)
{
    if (icon.isNull() || icon.size() != QSize(32, 32))
        return;
    const QImage picture = MaskedPicture(icon);
    const QByteArray key = QCryptographicHash::hash(
        QByteArrayView(picture.constBits(), picture.sizeInBytes()), QCryptographicHash::Sha1);
    if (OpaqueColours(picture) <= 16 || !seen.insert(key).second)
        return;
    g_pictures.push_back({origin, IconImageOf(picture)});
}

void GatherPictures(const QStringList &fileFolders, const QString &themes)
{
    std::set<QByteArray> seen;
    IconExtractor extractor;
    for (const QString &folder : fileFolders) {
        QStringList paths;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        std::sort(paths.begin(), paths.end());
        for (const QString &path : paths)
            extractor.DrawEach(path, 32, [&](int index, const ExtractResult &result) {
                if (result.hasIcon())
                    Gather(QStringLiteral("%1 icon %2").arg(path).arg(index), result.icon, seen);
            });
    }
    QStringList names;
    QStringList pngs;
    QDirIterator it(themes, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/32x32/")) && !path.contains(QLatin1String("symbolic")))
            pngs << path;
    }
    std::sort(pngs.begin(), pngs.end());
    for (const QString &path : pngs)
        Gather(path, IconImageOf(QImage(path)), seen);
}

// Mean Oklab distance x 100 over the opaque pixels of `source` between it and `reduced`.
double PictureError(const IconImage &source, const QImage &reduced)
{
    double sum = 0;
    int pixels = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (!source.mask().transparent(x, y)) {
                sum += OklabDistance(ToOklab(source.color().pixel(x, y)), ToOklab(reduced.pixel(x, y)));
                ++pixels;
            }
    return pixels ? 100 * sum / pixels : 0;
}

// The least mean distance x 100 over the opaque pixels of `icon` that the
// best of `starts` searches finds for 16 colours (one of them black when a
// pixel is transparent and `keepBlack` holds, as in the record). Each search
// seeds its entries one by one at colours drawn with odds growing with their
// distance to the entries so far, and moves every entry to the weighted
// geometric median of the colours nearest to it (Weiszfeld's step) until the
// table settles. Then it moves single entries onto single colours while that
// lowers the error: every such move is priced exactly from each colour's two
// nearest entries, the eight best are tried in turn with the table settled
// again, and the first that helps is kept. Last the entries are rounded to
// 8 bits.
double SearchedError(const IconImage &icon, int starts, bool keepBlack)
{
    std::map<QRgb, double> counts;
    bool transparent = false;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            if (icon.mask().transparent(x, y))
                transparent = keepBlack;
            else
                counts[icon.color().pixel(x, y) | 0xFF000000u] += 1;
        }
    std::vector<Oklab> colours;
    std::vector<double> weights;
    double pixels = 0;
    for (const auto &[rgb, count] : counts) {
        colours.push_back(ToOklab(rgb));
        weights.push_back(count);
        pixels += count;
    }
    const std::size_t n = colours.size();
    const auto nearest = [&](const std::vector<Oklab> &table, const Oklab &c) {
        std::size_t best = 0;
        for (std::size_t e = 1; e < table.size(); ++e)
            if (OklabDistance(c, table[e]) < OklabDistance(c, table[best]))
                best = e;
        return best;
    };
    const std::size_t fixed = transparent ? 1 : 0;
    const auto cost = [&](const std::vector<Oklab> &table) {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i)
            sum += weights[i] * OklabDistance(colours[i], table[nearest(table, colours[i])]);
        return sum;
    };
    const auto settle = [&](std::vector<Oklab> &table) {
        for (int round = 0; round < 100; ++round) {
            std::vector<double> w(16), L(16), a(16), b(16);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t e = nearest(table, colours[i]);
                const double weight = weights[i] / std::max(1e-4, double(OklabDistance(colours[i], table[e])));
                w[e] += weight;
                L[e] += weight * colours[i].L;
                a[e] += weight * colours[i].a;
                b[e] += weight * colours[i].b;
            }
            double moved = 0;
            for (std::size_t e = fixed; e < 16; ++e)
                if (w[e] > 0) {
                    const Oklab next{float(L[e] / w[e]), float(a[e] / w[e]), float(b[e] / w[e])};
                    moved = std::max(moved, double(OklabDistance(next, table[e])));
                    table[e] = next;
                }
            if (moved < 1e-4)
                break;
        }
    };
    // Entry e moved onto colour x: the colours x serves better go to it, and
    // those e served go to x or to their second nearest entry.
    const auto moveOne = [&](std::vector<Oklab> &table, double &error) {
        std::vector<double> first(n), second(n);
        std::vector<std::size_t> owner(n);
        std::vector<double> loss(16);
        for (std::size_t i = 0; i < n; ++i) {
            first[i] = second[i] = std::numeric_limits<double>::max();
            for (std::size_t e = 0; e < 16; ++e) {
                const double d = OklabDistance(colours[i], table[e]);
                if (d < first[i]) {
                    second[i] = first[i];
                    first[i] = d;
                    owner[i] = e;
                } else if (d < second[i]) {
                    second[i] = d;
                }
            }
            loss[owner[i]] += weights[i] * (second[i] - first[i]);
        }
        struct Move {
            double change;
            std::size_t colour, entry;
        };
        std::vector<Move> moves;
        for (std::size_t x = 0; x < n; ++x) {
            double gain = 0;
            std::vector<double> change = loss;
            for (std::size_t i = 0; i < n; ++i) {
                const double d = OklabDistance(colours[i], colours[x]);
                if (d < first[i])
                    gain += weights[i] * (d - first[i]);
                if (d < second[i])
                    change[owner[i]] -= weights[i] * (second[i] - std::max(d, first[i]));
            }
            for (std::size_t e = fixed; e < 16; ++e)
                if (gain + change[e] < 0)
                    moves.push_back({gain + change[e], x, e});
        }
        std::sort(moves.begin(), moves.end(), [](const Move &p, const Move &q) { return p.change < q.change; });
        for (std::size_t m = 0; m < std::min<std::size_t>(8, moves.size()); ++m) {
            std::vector<Oklab> trial = table;
            trial[moves[m].entry] = colours[moves[m].colour];
            settle(trial);
            const double trialError = cost(trial);
            if (trialError < error * (1 - 1e-9)) {
                table = trial;
                error = trialError;
                return true;
            }
        }
        return false;
    };
    std::mt19937_64 random(1); // the same draws every run
    double best = std::numeric_limits<double>::max();
    for (int start = 0; start < starts; ++start) {
        std::vector<Oklab> table;
        if (transparent)
            table.push_back(ToOklab(qRgb(0, 0, 0)));
        std::vector<double> distance(n, 1.0);
        for (std::size_t i = 0; i < n && !table.empty(); ++i)
            distance[i] = OklabDistance(colours[i], table[0]);
        while (table.size() < 16) {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i)
                sum += weights[i] * distance[i];
            double draw = double(random() >> 11) / double(1ull << 53) * sum;
            std::size_t pick = n - 1;
            for (std::size_t i = 0; i < n; ++i)
                if ((draw -= weights[i] * distance[i]) <= 0) {
                    pick = i;
                    break;
                }
            table.push_back(colours[pick]);
            for (std::size_t i = 0; i < n; ++i)
                distance[i] = std::min(distance[i], double(OklabDistance(colours[i], colours[pick])));
        }
        settle(table);
        double error = cost(table);
        while (moveOne(table, error)) {
        }
        for (Oklab &entry : table)
            entry = ToOklab(FromOklab(entry));
        best = std::min(best, cost(table));
    }
    return pixels > 0 ? 100 * best / pixels : 0;
}

// pngquant's 16 colours for every picture (null where it gave nothing).
std::vector<QImage> Pngquant(const QStringList &options)
{
    std::vector<QImage> out(g_pictures.size());
    QTemporaryDir dir;
    QStringList files;
    for (std::size_t i = 0; i < g_pictures.size(); ++i) {
        const QString file = dir.filePath(QStringLiteral("%1.png").arg(i));
        MaskedPicture(g_pictures[i].icon).save(file, "PNG");
        files << file;
    }
    constexpr qsizetype kBatch = 200;
    for (qsizetype first = 0; first < files.size(); first += kBatch) {
        QProcess run;
        run.start(QStringLiteral("pngquant"),
                  QStringList{QStringLiteral("16"), QStringLiteral("--force"), QStringLiteral("--ext"),
                              QStringLiteral("-16.png")}
                      + options + files.mid(first, kBatch));
        run.waitForFinished(-1);
    }
    for (std::size_t i = 0; i < g_pictures.size(); ++i) {
        const QImage reduced(dir.filePath(QStringLiteral("%1-16.png").arg(i)));
        if (!reduced.isNull())
            out[i] = reduced.convertToFormat(QImage::Format_ARGB32);
    }
    return out;
}

void ReportQuality(int worstShown, int searchStarts)
{
    const std::vector<QImage> dithered = Pngquant({});
    const std::vector<QImage> plain = Pngquant({QStringLiteral("--nofs")});
    struct Row {
        std::size_t picture;
        double ours, theirs, plain;
    };
    std::vector<Row> rows;
    double seconds = 0;
    for (std::size_t i = 0; i < g_pictures.size(); ++i) {
        if (dithered[i].isNull() || plain[i].isNull())
            continue;
        const IconImage &icon = g_pictures[i].icon;
        const auto start = std::chrono::steady_clock::now();
        const QByteArray record = BuildIconRecord(icon);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto back = DecodeIconRecord(
            Bytes(reinterpret_cast<const std::uint8_t *>(record.constData()), std::size_t(record.size())));
        if (!back)
            continue;
        rows.push_back({i, PictureError(icon, ImageOf(back->color())), PictureError(icon, dithered[i]),
                        PictureError(icon, plain[i])});
    }
    if (rows.empty()) {
        std::printf("No pictures (is pngquant installed?)\n");
        return;
    }
    double ours = 0, theirs = 0, plainSum = 0;
    int worse = 0, muchWorse = 0;
    for (const Row &row : rows) {
        ours += row.ours;
        theirs += row.theirs;
        plainSum += row.plain;
        worse += row.ours > row.theirs;
        muchWorse += row.ours > row.theirs + 0.25;
    }
    const double n = double(rows.size());
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.ours - a.theirs > b.ours - b.theirs; });
    std::printf("Pictures: %zu distinct real icons of more than 16 colours at 32 x 32\n", rows.size());
    std::printf("Mean colour difference over opaque pixels, each picture counted once (Oklab distance x 100):\n");
    std::printf("  our 766-byte records            %6.3f\n", ours / n);
    std::printf("  pngquant 16                     %6.3f   ours / pngquant = %.3f\n", theirs / n, ours / theirs);
    std::printf("  pngquant 16 --nofs (no dither)  %6.3f   ours / that     = %.3f\n", plainSum / n, ours / plainSum);
    std::printf("  pictures where ours is worse than pngquant 16: %d, by more than 0.25: %d\n", worse, muchWorse);
    std::printf("  worst difference ours - pngquant 16: %+.3f (%s)\n", rows.front().ours - rows.front().theirs,
                qPrintable(g_pictures[rows.front().picture].origin));
    for (int k = 0; k < worstShown && k < int(rows.size()); ++k)
        std::printf("    %+.3f  ours %.3f  pngquant %.3f  %s\n", rows[std::size_t(k)].ours - rows[std::size_t(k)].theirs,
                    rows[std::size_t(k)].ours, rows[std::size_t(k)].theirs,
                    qPrintable(g_pictures[rows[std::size_t(k)].picture].origin));
    std::printf("  building a record: %.3f ms per picture on average\n", 1000 * seconds / n);
    if (searchStarts > 0) {
        double searched = 0, free = 0;
        int better = 0;
        for (const Row &row : rows) {
            const double error = SearchedError(g_pictures[row.picture].icon, searchStarts, true);
            searched += error;
            better += error < row.ours - 0.005;
            free += SearchedError(g_pictures[row.picture].icon, searchStarts, false);
        }
        std::printf("  the best of %d searches per picture %6.3f   that / pngquant = %.3f\n", searchStarts,
                    searched / n, searched / theirs);
        std::printf("  pictures where that search beats ours by more than 0.005: %d\n", better);
        std::printf("  the same with no black entry kept   %6.3f   that / pngquant = %.3f\n", free / n,
                    free / theirs);
    }
    std::printf("\n");
    std::fflush(stdout);
}

void BM_BuildRecord(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildIconRecordAfresh(g_pictures[i].icon));
        i = (i + 1) % g_pictures.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("records");
}
BENCHMARK(BM_BuildRecord)->Unit(benchmark::kMicrosecond);

void BM_Reduce(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReduceTo16Colours(g_pictures[i].icon));
        i = (i + 1) % g_pictures.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Reduce)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    const QString files = TakeOption(argc, argv, "files",
                                     QStringLiteral("/usr/lib/x86_64-linux-gnu/wine:/usr/share/nsis:/usr/share/win32"));
    const QString themes = TakeOption(argc, argv, "themes", QStringLiteral("/usr/share/icons"));
    const int worst = TakeOption(argc, argv, "worst", QStringLiteral("5")).toInt();
    const int search = TakeOption(argc, argv, "search", QStringLiteral("0")).toInt();
    GatherPictures(files.split(QLatin1Char(':'), Qt::SkipEmptyParts), themes);
    if (g_pictures.empty()) {
        std::fprintf(stderr, "No icons found under %s or %s\n", qPrintable(files), qPrintable(themes));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    ReportQuality(worst, search);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
