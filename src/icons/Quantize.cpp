#include "icons/Quantize.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// sRGB transfer curve, decoded once for the 256 channel values.
const std::array<float, 256> &linearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[std::size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

int encodeSrgb(float linear)
{
    const double l = std::clamp(double(linear), 0.0, 1.0);
    const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return int(std::lround(c * 255));
}

// Cube root of a value in [0, 1]: a first guess from the float's exponent bits,
// then Newton steps to full float precision. The library's cube root costs as
// much as the rest of the colour conversion together.
float cubeRoot(float x)
{
    if (x <= 0)
        return 0;
    float y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) / 3 + 0x2A5137A0u);
    for (int i = 0; i < 3; ++i)
        y = (2 * y + x / (y * y)) * (1.0f / 3);
    return y;
}

// The Oklab transform (published by its author with these constants): linear
// sRGB to a cone-like space, a cube root, then to lightness and opponent axes.
Oklab fromLinear(float r, float g, float b)
{
    const float l = cubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = cubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = cubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float squaredDistance(const Oklab &x, const Oklab &y)
{
    const float dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

float axis(const Oklab &c, int which)
{
    return which == 0 ? c.L : which == 1 ? c.a : c.b;
}

// One distinct colour of the icon's opaque pixels, weighted by how many pixels have it.
struct Point {
    Argb rgb = 0;
    float weight = 0;
    Oklab lab;
};

// Weighted sums over a set of points, enough for its mean and its spread.
struct Moments {
    double w = 0;
    double s[3] = {0, 0, 0};
    double q[3] = {0, 0, 0};

    void add(const Point &p)
    {
        w += p.weight;
        for (int i = 0; i < 3; ++i) {
            const double v = axis(p.lab, i);
            s[i] += p.weight * v;
            q[i] += p.weight * v * v;
        }
    }
    double variance(int i) const { return w > 0 ? q[i] - s[i] * s[i] / w : 0; }
    double error() const { return variance(0) + variance(1) + variance(2); }
    Oklab mean() const { return {float(s[0] / w), float(s[1] / w), float(s[2] / w)}; }
    Moments minus(const Moments &o) const
    {
        Moments m;
        m.w = w - o.w;
        for (int i = 0; i < 3; ++i) {
            m.s[i] = s[i] - o.s[i];
            m.q[i] = q[i] - o.q[i];
        }
        return m;
    }
};

struct Box {
    std::size_t begin = 0, end = 0;
    Moments moments;
};

// Starting table: split the set of colours, always the group with the largest
// error, across its widest axis at the place that leaves the least error.
std::vector<Oklab> splitColours(std::vector<Point> &points, std::size_t count)
{
    std::vector<Box> boxes(1);
    boxes[0].end = points.size();
    for (const Point &p : points)
        boxes[0].moments.add(p);

    while (boxes.size() < count) {
        std::size_t worst = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].end - boxes[i].begin >= 2
                && (worst == boxes.size() || boxes[i].moments.error() > boxes[worst].moments.error()))
                worst = i;
        if (worst == boxes.size())
            break;
        Box &box = boxes[worst];
        int wide = 0;
        for (int i = 1; i < 3; ++i)
            if (box.moments.variance(i) > box.moments.variance(wide))
                wide = i;
        std::sort(points.begin() + std::ptrdiff_t(box.begin), points.begin() + std::ptrdiff_t(box.end),
                  [wide](const Point &x, const Point &y) {
                      const float ax = axis(x.lab, wide), ay = axis(y.lab, wide);
                      return ax != ay ? ax < ay : x.rgb < y.rgb;
                  });
        Moments left;
        double best = std::numeric_limits<double>::max();
        std::size_t cut = box.begin + 1;
        Moments bestLeft;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            left.add(points[i]);
            const double e = left.error() + box.moments.minus(left).error();
            if (e < best) {
                best = e;
                cut = i + 1;
                bestLeft = left;
            }
        }
        Box right{cut, box.end, box.moments.minus(bestLeft)};
        box.end = cut;
        box.moments = bestLeft;
        boxes.push_back(right);
    }

    std::vector<Oklab> centres;
    for (const Box &box : boxes)
        centres.push_back(box.moments.mean());
    return centres;
}

// Up to 16 centres laid out by channel, so that the distances to all of them
// are computed side by side; unused places sit far outside the colour space.
struct Centres {
    static constexpr std::size_t kCapacity = 16;
    std::array<float, kCapacity> L, a, b;
    std::size_t count = 0;

    explicit Centres(const std::vector<Oklab> &colours)
    {
        L.fill(1e6f);
        a.fill(1e6f);
        b.fill(1e6f);
        count = std::min(colours.size(), kCapacity);
        for (std::size_t i = 0; i < count; ++i) {
            L[i] = colours[i].L;
            a[i] = colours[i].a;
            b[i] = colours[i].b;
        }
    }
    void set(std::size_t i, const Oklab &c)
    {
        L[i] = c.L;
        a[i] = c.a;
        b[i] = c.b;
    }
    Oklab at(std::size_t i) const { return {L[i], a[i], b[i]}; }

    std::size_t nearest(const Oklab &c) const
    {
        std::array<float, kCapacity> d;
        for (std::size_t i = 0; i < kCapacity; ++i) {
            const float dL = c.L - L[i], da = c.a - a[i], db = c.b - b[i];
            d[i] = dL * dL + da * da + db * db;
        }
        std::size_t best = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (d[i] < d[best])
                best = i;
        return best;
    }
};

// The colours of the points laid out by channel, so that their distances to
// one centre are computed side by side.
struct Channels {
    std::vector<float> L, a, b;

    explicit Channels(const std::vector<Point> &points)
    {
        for (const Point &p : points) {
            L.push_back(p.lab.L);
            a.push_back(p.lab.a);
            b.push_back(p.lab.b);
        }
    }
    std::size_t size() const { return L.size(); }
};

// Whether x < y, for two squared distances. Such floats are never negative
// and order as their bits do: an integer comparison, which cannot trap, lets
// the compiler do without branches in the loops below.
bool smaller(float x, float y)
{
    return std::bit_cast<std::int32_t>(x) < std::bit_cast<std::int32_t>(y);
}

// The nearest centre of every colour and the squared distance to it, as
// Centres::nearest finds them (the first of equally near centres wins), but
// centre by centre over all colours at once: no branch to mispredict, and
// the compiler computes several colours in one instruction. With `second`,
// also the squared distance to the second nearest centre.
void nearestOfAll(const Channels &colours, const Centres &centres, std::vector<std::int32_t> &entry,
                  std::vector<float> &squared, std::vector<float> *second = nullptr)
{
    const std::size_t n = colours.size();
    entry.assign(n, 0);
    squared.assign(n, std::numeric_limits<float>::max());
    if (second)
        second->assign(n, std::numeric_limits<float>::max());
    const float *pL = colours.L.data(), *pa = colours.a.data(), *pb = colours.b.data();
    float *nearest = squared.data();
    float *next = second ? second->data() : nullptr;
    std::int32_t *owner = entry.data();
    for (std::size_t c = 0; c < centres.count; ++c) {
        const float L = centres.L[c], a = centres.a[c], b = centres.b[c];
        const auto e = std::int32_t(c);
        const auto distance = [&](std::size_t i) {
            const float dL = pL[i] - L, da = pa[i] - a, db = pb[i] - b;
            return dL * dL + da * da + db * db;
        };
        if (next) {
            for (std::size_t i = 0; i < n; ++i) {
                const float d = distance(i);
                const bool nearer = smaller(d, nearest[i]);
                const float runnerUp = smaller(d, next[i]) ? d : next[i];
                next[i] = nearer ? nearest[i] : runnerUp;
                nearest[i] = nearer ? d : nearest[i];
                owner[i] = nearer ? e : owner[i];
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                const float d = distance(i);
                const bool nearer = smaller(d, nearest[i]);
                nearest[i] = nearer ? d : nearest[i];
                owner[i] = nearer ? e : owner[i];
            }
        }
    }
}

// Lloyd's refinement: move every free centre to the mean of the colours
// nearest to it until nothing moves. The first `fixed` centres stay put.
void refine(const std::vector<Point> &points, const Channels &colours, Centres &centres, std::size_t fixed)
{
    constexpr int kMaxRounds = 32; // enough for nearly every icon to settle
    std::vector<std::size_t> owner(points.size(), centres.count);
    std::vector<std::int32_t> nearest;
    std::vector<float> squared;
    for (int round = 0; round < kMaxRounds; ++round) {
        bool changed = false;
        nearestOfAll(colours, centres, nearest, squared);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto n = std::size_t(nearest[i]);
            if (n != owner[i]) {
                owner[i] = n;
                changed = true;
            }
        }
        if (!changed)
            break;
        std::array<Moments, Centres::kCapacity> sums{};
        for (std::size_t i = 0; i < points.size(); ++i)
            sums[owner[i]].add(points[i]);
        for (std::size_t c = fixed; c < centres.count; ++c) {
            if (sums[c].w > 0) {
                centres.set(c, sums[c].mean());
                continue;
            }
            // An empty centre takes over the colour that is served worst.
            std::size_t worst = 0;
            float worstError = -1;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const float e = points[i].weight * squaredDistance(points[i].lab, centres.at(owner[i]));
                if (e > worstError) {
                    worstError = e;
                    worst = i;
                }
            }
            centres.set(c, points[worst].lab);
            owner[worst] = c;
        }
    }
}

// Weighted distance (not squared) of every colour to its nearest centre:
// the error the table is judged by.
double totalDistance(const std::vector<Point> &points, const Channels &colours, const Centres &centres)
{
    std::vector<std::int32_t> nearest;
    std::vector<float> squared;
    nearestOfAll(colours, centres, nearest, squared);
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        sum += double(points[i].weight) * std::sqrt(squared[i]);
    return sum;
}

// Moves every free centre to the colour that minimises the sum of the
// distances, not of their squares, to the colours nearest to it (Weiszfeld's
// iteration for the geometric median): the mean a plain k-means finds is
// pulled too far by a few outlying colours for an error measured as a
// distance.
void refineMedians(const std::vector<Point> &points, const Channels &colours, Centres &centres, std::size_t fixed,
                   int rounds = 24)
{
    constexpr float kClose = 1e-4f; // a colour on its centre counts as this far
    std::vector<std::int32_t> nearest;
    std::vector<float> squared;
    for (int round = 0; round < rounds; ++round) {
        std::array<double, Centres::kCapacity> w{}, L{}, a{}, b{};
        nearestOfAll(colours, centres, nearest, squared);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point &p = points[i];
            const auto n = std::size_t(nearest[i]);
            const double weight = p.weight / std::max(kClose, std::sqrt(squared[i]));
            w[n] += weight;
            L[n] += weight * p.lab.L;
            a[n] += weight * p.lab.a;
            b[n] += weight * p.lab.b;
        }
        float moved = 0;
        for (std::size_t c = fixed; c < centres.count; ++c) {
            if (w[c] <= 0)
                continue;
            const Oklab next{float(L[c] / w[c]), float(a[c] / w[c]), float(b[c] / w[c])};
            moved = std::max(moved, squaredDistance(next, centres.at(c)));
            centres.set(c, next);
        }
        if (moved < 1e-8f)
            break;
    }
}

// Local search over the table, one entry moved at a time. For a colour x
// and an entry e, the exact change of the error when e moves to x follows
// from each colour's distances to its nearest and its second nearest entry:
// a colour that x serves better goes to x, one that loses e goes to x or to
// its second entry, whichever is nearer. One pass over the colours prices
// moving every entry to x. The best move found among the worst-served colours
// is made and the table refined again, while that lowers the error; refining
// alone leaves entries stuck in crowded places while a distant colour goes
// without.
void moveEntries(const std::vector<Point> &points, const Channels &colours, Centres &centres, std::size_t fixed)
{
    constexpr std::size_t kCandidates = 64; // worst-served colours tried as new places
    constexpr int kMaxMoves = 64;           // a bound only; a few moves are the rule
    constexpr int kRoundsAfterMove = 6;     // the refining that follows a move
    const std::size_t n = points.size();
    if (centres.count <= fixed + 1)
        return;
    std::vector<float> first(n), second(n), firstSquared, secondSquared;
    std::vector<std::int32_t> owner;
    std::vector<std::pair<float, std::size_t>> served(n); // weighted distance, colour
    std::vector<float> toCandidate(n);
    const std::vector<float> &L = colours.L, &a = colours.a, &b = colours.b;
    double current = totalDistance(points, colours, centres);
    for (int move = 0; move < kMaxMoves; ++move) {
        // What each entry's going would cost with nothing in its place.
        std::array<double, Centres::kCapacity> loss{};
        nearestOfAll(colours, centres, owner, firstSquared, &secondSquared);
        for (std::size_t i = 0; i < n; ++i) {
            const float d1 = firstSquared[i], d2 = secondSquared[i];
            const auto nearest = std::size_t(owner[i]);
            first[i] = std::sqrt(d1);
            second[i] = std::sqrt(d2);
            loss[nearest] += double(points[i].weight) * (second[i] - first[i]);
            served[i] = {points[i].weight * first[i], i};
        }
        const std::size_t candidates = std::min(kCandidates, n);
        std::partial_sort(served.begin(), served.begin() + std::ptrdiff_t(candidates), served.end(),
                          [](const auto &x, const auto &y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });

        double bestChange = 0;
        std::size_t bestColour = n, bestEntry = 0;
        for (std::size_t k = 0; k < candidates; ++k) {
            const std::size_t x = served[k].second;
            if (first[x] == 0)
                break; // every colour left sits on an entry
            // gain: what the colours nearer to x than to their entry win;
            // change[e]: what moving e costs besides, for the colours e serves.
            double gain = 0;
            std::array<double, Centres::kCapacity> change = loss;
            // The distances to x side by side first, then the few that matter.
            const float xL = L[x], xa = a[x], xb = b[x];
            for (std::size_t i = 0; i < n; ++i) {
                const float dL = L[i] - xL, da = a[i] - xa, db = b[i] - xb;
                toCandidate[i] = dL * dL + da * da + db * db;
            }
            for (std::size_t i = 0; i < n; ++i) {
                const float squared = toCandidate[i];
                if (squared >= secondSquared[i])
                    continue; // no nearer than its second entry: x changes nothing here
                const float d = std::sqrt(squared);
                const double w = points[i].weight;
                if (d < first[i])
                    gain += w * (d - first[i]);
                change[owner[i]] -= w * (second[i] - std::max(d, first[i]));
            }
            for (std::size_t e = fixed; e < centres.count; ++e)
                if (gain + change[e] < bestChange) {
                    bestChange = gain + change[e];
                    bestColour = x;
                    bestEntry = e;
                }
        }
        if (bestColour == n || bestChange > -1e-9 * current)
            break;
        Centres trial = centres;
        trial.set(bestEntry, points[bestColour].lab);
        refineMedians(points, colours, trial, fixed, kRoundsAfterMove);
        const double error = totalDistance(points, colours, trial);
        if (error >= current)
            break;
        current = error;
        centres = trial;
    }
}

// The 8-bit colour of each free centre that serves its colours best: the
// rounding of the centre and its neighbours one step away on each channel.
std::vector<Argb> storedColours(const std::vector<Point> &points, const Centres &centres, std::size_t fixed)
{
    std::vector<std::vector<std::size_t>> members(centres.count);
    for (std::size_t i = 0; i < points.size(); ++i)
        members[centres.nearest(points[i].lab)].push_back(i);
    std::vector<Argb> colours;
    for (std::size_t c = fixed; c < centres.count; ++c) {
        const Argb rounded = FromOklab(centres.at(c));
        Argb best = rounded;
        double bestCost = std::numeric_limits<double>::max();
        for (int dr = -1; dr <= 1; ++dr)
            for (int dg = -1; dg <= 1; ++dg)
                for (int db = -1; db <= 1; ++db) {
                    const Argb candidate = ArgbOf(std::clamp(RedOf(rounded) + dr, 0, 255),
                                                std::clamp(GreenOf(rounded) + dg, 0, 255),
                                                std::clamp(BlueOf(rounded) + db, 0, 255));
                    const Oklab lab = ToOklab(candidate);
                    double cost = 0;
                    for (std::size_t i : members[c])
                        cost += double(points[i].weight) * std::sqrt(squaredDistance(points[i].lab, lab));
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = candidate;
                    }
                }
        colours.push_back(best);
    }
    return colours;
}

} // namespace

Oklab ToOklab(Argb srgb)
{
    const auto &lin = linearTable();
    return fromLinear(lin[std::size_t(RedOf(srgb))], lin[std::size_t(GreenOf(srgb))], lin[std::size_t(BlueOf(srgb))]);
}

Argb FromOklab(const Oklab &c)
{
    const float l = c.L + 0.3963377774f * c.a + 0.2158037573f * c.b;
    const float m = c.L - 0.1055613458f * c.a - 0.0638541728f * c.b;
    const float s = c.L - 0.0894841775f * c.a - 1.2914855480f * c.b;
    const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return ArgbOf(encodeSrgb(4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3),
                encodeSrgb(-1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3),
                encodeSrgb(-0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3));
}

float OklabDistance(const Oklab &x, const Oklab &y)
{
    return std::sqrt(squaredDistance(x, y));
}

Reduced16 ReduceTo16Colours(const IconImage &icon)
{
    Reduced16 out;
    out.width = icon.width();
    out.height = icon.height();
    out.indices.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    out.table.fill(ArgbOf(0, 0, 0));
    if (icon.isNull())
        return out;

    // The distinct colours of the opaque pixels, in the order first met, found
    // through a small open-addressing table; each pixel remembers its colour's place.
    const Picture &colour = icon.color();
    const PictureMask &mask = icon.mask();
    const Picture &inversion = icon.inversion();
    std::vector<bool> inverting; // per pixel, only for an icon that inverts
    std::size_t capacity = 16;
    while (capacity < 2 * out.indices.size())
        capacity *= 2;
    const int shift = 32 - std::countr_zero(capacity);
    std::vector<std::int32_t> buckets(capacity, -1);
    std::vector<std::int32_t> pointOf(out.indices.size(), -1);
    std::vector<Point> points;
    bool anyTransparent = false;
    std::size_t k = 0;
    if (icon.inverts())
        inverting.assign(out.indices.size(), false);
    for (int y = 0; y < out.height; ++y) {
        const Argb *row = colour.row(y);
        const Argb *inverted = icon.inverts() ? inversion.row(y) : nullptr;
        const std::uint8_t *bits = mask.row(y);
        for (int x = 0; x < out.width; ++x, ++k) {
            Argb c = row[x] | kOpaqueAlpha;
            if ((bits[x >> 3] >> (7 - (x & 7))) & 1) {
                // An inverting pixel keeps a colour of the table under its
                // transparent mask bit; it is seen, so it counts like an opaque one.
                if (!inverted || (inverted[x] & kColourBits) == 0) {
                    anyTransparent = true;
                    continue;
                }
                c = inverted[x] | kOpaqueAlpha;
                inverting[k] = true;
            }
            std::size_t bucket = (c * 2654435761u) >> shift;
            while (buckets[bucket] >= 0 && points[std::size_t(buckets[bucket])].rgb != c)
                bucket = (bucket + 1) & (capacity - 1);
            if (buckets[bucket] < 0) {
                buckets[bucket] = std::int32_t(points.size());
                points.push_back({c, 0.0f, ToOklab(c)});
            }
            points[std::size_t(buckets[bucket])].weight += 1;
            pointOf[k] = buckets[bucket];
        }
    }

    // Transparent pixels need a black entry; it serves opaque dark pixels too.
    const std::size_t fixed = anyTransparent ? 1 : 0;
    const std::size_t free = out.table.size() - fixed;
    std::vector<Argb> table(fixed, ArgbOf(0, 0, 0));
    const auto served = [&](const Point &p) { return fixed && p.rgb == ArgbOf(0, 0, 0); };
    const auto distinct = std::size_t(std::count_if(points.begin(), points.end(),
                                                    [&](const Point &p) { return !served(p); }));
    if (distinct <= free) {
        for (const Point &p : points)
            if (!served(p))
                table.push_back(p.rgb);
    } else {
        // Two starts, each refined by means, then by medians, then by moving
        // entries; the table that serves the colours best is kept. The
        // splits differ in how much a colour's pixel count weighs: counted
        // fully, a large flat area takes most entries; not counted, small
        // details (edges, highlights) get theirs. (A third start, seeded at
        // random, lowers the error by about a tenth of a percent and costs
        // half as much time again; sixty of them, half a percent.)
        const Channels channels(points);
        std::vector<Argb> bestTable;
        double bestError = std::numeric_limits<double>::max();
        for (const float flatten : {1.0f, 0.0f}) {
            std::vector<Point> work = points;
            for (Point &p : work)
                p.weight = std::pow(p.weight, flatten);
            std::vector<Oklab> start(fixed, ToOklab(ArgbOf(0, 0, 0)));
            const std::vector<Oklab> split = splitColours(work, free);
            start.insert(start.end(), split.begin(), split.end());
            Centres centres(start);
            refine(points, channels, centres, fixed);
            refineMedians(points, channels, centres, fixed);
            moveEntries(points, channels, centres, fixed);
            refineMedians(points, channels, centres, fixed);
            std::vector<Argb> candidate(fixed, ArgbOf(0, 0, 0));
            const std::vector<Argb> colours = storedColours(points, centres, fixed);
            candidate.insert(candidate.end(), colours.begin(), colours.end());
            std::vector<Oklab> labs;
            for (Argb c : candidate)
                labs.push_back(ToOklab(c));
            const double error = totalDistance(points, channels, Centres(labs));
            if (error < bestError) {
                bestError = error;
                bestTable = candidate;
            }
        }
        table = std::move(bestTable);
    }
    std::copy(table.begin(), table.end(), out.table.begin());

    // Map each colour to the nearest entry as actually stored (8 bits a channel).
    std::vector<Oklab> stored;
    for (Argb c : table)
        stored.push_back(ToOklab(c));
    const Centres entries(stored);
    std::vector<std::uint8_t> entryOf(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        entryOf[i] = std::uint8_t(entries.nearest(points[i].lab));

    // An inverting pixel needs an entry that is not black, or it would turn
    // into a transparent one: the nearest such entry.
    const auto notBlack = [&](std::size_t point) {
        std::uint8_t best = entryOf[point];
        float bestDistance = std::numeric_limits<float>::max();
        for (std::size_t e = 0; e < table.size(); ++e) {
            const float d = squaredDistance(points[point].lab, stored[e]);
            if ((table[e] & kColourBits) != 0 && d < bestDistance) {
                bestDistance = d;
                best = std::uint8_t(e);
            }
        }
        return best;
    };
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        if (pointOf[i] < 0) // transparent pixels keep entry 0, black
            continue;
        const auto point = std::size_t(pointOf[i]);
        out.indices[i] = !inverting.empty() && inverting[i] && (table[entryOf[point]] & kColourBits) == 0
            ? notBlack(point)
            : entryOf[point];
    }
    return out;
}
