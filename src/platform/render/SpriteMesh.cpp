#include "platform/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {
namespace {

// Texel units here: texel (x, y) covers [x, x+1] × [y, y+1]. A bilinear sample at p reads the
// texels whose centres lie less than one texel away on each axis, so texel (x, y) reaches the
// open square (x - 0.5, x + 1.5) × (y - 0.5, y + 1.5). The margin covers the rasteriser's fixed
// point weights and the rounding of the corners' screen positions.
constexpr double kMargin = 0.125;

using P = glm::dvec2;

double cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise in these coordinates, without collinear points.
std::vector<P> convexHull(std::vector<P> pts) {
    std::sort(pts.begin(), pts.end(), [](P a, P b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<P> hull(2 * pts.size());
    size_t k = 0;
    for (const P p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
    return hull;
}

// The part of a convex polygon on the side of the line where `inside` holds.
template <class Inside, class Cut>
std::vector<P> clipBy(const std::vector<P>& poly, Inside inside, Cut cut) {
    std::vector<P> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P a = poly[i], b = poly[(i + 1) % poly.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) out.push_back(cut(a, b));
    }
    return out;
}

std::vector<P> clipToRect(std::vector<P> poly, double w, double h) {
    const auto atX = [](double x) {
        return [x](P a, P b) { return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    const auto atY = [](double y) {
        return [y](P a, P b) { return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    poly = clipBy(
        poly, [](P p) { return p.x >= 0; }, atX(0));
    poly = clipBy(
        poly, [w](P p) { return p.x <= w; }, atX(w));
    poly = clipBy(
        poly, [](P p) { return p.y >= 0; }, atY(0));
    poly = clipBy(
        poly, [h](P p) { return p.y <= h; }, atY(h));
    std::vector<P> out;
    for (const P p : poly) {
        if (out.empty() || glm::distance(out.back(), p) > 1e-9) out.push_back(p);
    }
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-9) out.pop_back();
    return out;
}

// The corner that replaces edge i -> i+1 when its neighbours are extended until they meet, and
// the area that adds; nothing when they do not meet beyond the edge or meet outside the picture.
struct Removal {
    P corner{};
    double cost = std::numeric_limits<double>::infinity();
};

Removal removalOf(const std::vector<P>& poly, size_t i, double w, double h) {
    const size_t n = poly.size();
    const P a0 = poly[(i + n - 1) % n], a1 = poly[i], b1 = poly[(i + 1) % n], b0 = poly[(i + 2) % n];
    const P da = a1 - a0, db = b1 - b0;
    const double denom = da.x * db.y - da.y * db.x;
    if (std::abs(denom) < 1e-12) return {};
    // a1 + s·da = b1 + u·db, both forwards from the edge's ends.
    const P d = b1 - a1;
    const double s = (d.x * db.y - d.y * db.x) / denom;
    const double u = (d.x * da.y - d.y * da.x) / denom;
    if (s < 0 || u < 0) return {};
    const P q = a1 + s * da;
    const double eps = 1e-9 * std::max(w, h);
    if (q.x < -eps || q.y < -eps || q.x > w + eps || q.y > h + eps) return {};
    return {glm::clamp(q, P{0, 0}, P{w, h}), std::abs(cross(a1, b1, q)) / 2};
}

// Fewer corners, each step taking the edge whose removal adds the least area; the polygon only
// grows, so it still holds everything it held.
std::vector<P> reduce(std::vector<P> poly, size_t corners, double w, double h) {
    std::vector<Removal> cost(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) cost[i] = removalOf(poly, i, w, h);
    while (poly.size() > corners) {
        const size_t best = size_t(
            std::min_element(cost.begin(), cost.end(), [](auto& a, auto& b) { return a.cost < b.cost; }) -
            cost.begin());
        if (!std::isfinite(cost[best].cost)) break;
        const size_t next = (best + 1) % poly.size();
        poly[best] = cost[best].corner;
        poly.erase(poly.begin() + std::ptrdiff_t(next));
        cost.erase(cost.begin() + std::ptrdiff_t(next));
        const size_t n = poly.size();
        const size_t at = next < best ? best - 1 : best;
        for (const size_t j : {at + n - 2, at + n - 1, at, at + 1})
            cost[j % n] = removalOf(poly, j % n, w, h);
    }
    return poly;
}

// What each row of samples (y from r to r + 1) can show: the x range where some texel read has
// alpha above 0. Such a sample reads texel rows r - 1 to r + 1.
struct RowReach {
    double visibleFrom = 0, visibleTo = 0;  // nothing when equal
    bool visible() const { return visibleTo > visibleFrom; }
};

std::vector<RowReach> rowReaches(const PixelView& p) {
    const int w = p.width, h = p.height;
    const auto alpha = [&](int x, int y) {
        return static_cast<const uint8_t*>(p.data)[ptrdiff_t(y) * p.pitch + x * 4 + 3];
    };
    std::vector<int> first(size_t(h), -1), last(size_t(h), -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alpha(x, y) == 0) continue;
            if (first[size_t(y)] < 0) first[size_t(y)] = x;
            last[size_t(y)] = x;
        }
    }
    std::vector<RowReach> rows(static_cast<size_t>(h));
    for (int r = 0; r < h; ++r) {
        RowReach& out = rows[size_t(r)];
        const int ys[3] = {std::max(r - 1, 0), r, std::min(r + 1, h - 1)};
        double from = w, to = 0;
        for (const int y : ys) {
            if (first[size_t(y)] < 0) continue;
            from = std::min(from, first[size_t(y)] - 0.5 - kMargin);
            to = std::max(to, last[size_t(y)] + 1.5 + kMargin);
        }
        if (from < to) {
            out.visibleFrom = std::max(from, 0.0);
            out.visibleTo = std::min(to, double(w));
        }
    }
    return rows;
}

// Upright rectangles: the rows split into a few bands, each drawn as the rectangle of what its
// rows can show. The split is the cheapest by this estimate, in texels: each texel filled costs
// 1, and each rectangle about what the rasteriser's setting up and binning of it cost on the
// calling thread (measured with 400 sprites on 15 threads; fewer threads make filling dearer).
constexpr double kRectangle = 1500;
constexpr int kMaxRowGroups = 64;

struct Band {
    double top = 0, bottom = 0;
    double from = 0, to = 0;  // nothing when equal
    double cost = 0;
};

Band bandOf(const std::vector<RowReach>& groups, const std::vector<double>& edges, size_t g0, size_t g1) {
    Band b;
    b.top = edges[g0];
    b.bottom = edges[g1];
    double from = std::numeric_limits<double>::infinity(), to = -from;
    for (size_t g = g0; g < g1; ++g) {
        if (!groups[g].visible()) continue;
        from = std::min(from, groups[g].visibleFrom);
        to = std::max(to, groups[g].visibleTo);
    }
    if (!(from < to)) return b;
    b.from = from;
    b.to = to;
    b.cost = (b.bottom - b.top) * (to - from) + kRectangle;
    return b;
}

void addRectangles(SpriteMesh& mesh, const std::vector<RowReach>& rows, double w, double h) {
    size_t r0 = 0, r1 = rows.size();
    while (r0 < r1 && !rows[r0].visible()) ++r0;
    while (r1 > r0 && !rows[r1 - 1].visible()) --r1;
    if (r0 == r1) return;
    // Tall pictures in groups of rows: what a group can show is what its rows can.
    const size_t n = std::min(r1 - r0, size_t(kMaxRowGroups));
    std::vector<RowReach> groups(n);
    std::vector<double> edges(n + 1);
    for (size_t g = 0; g < n; ++g) {
        const size_t a = r0 + (r1 - r0) * g / n, b = r0 + (r1 - r0) * (g + 1) / n;
        edges[g] = double(a);
        RowReach& out = groups[g];
        out = rows[a];
        for (size_t r = a + 1; r < b; ++r) {
            const RowReach& in = rows[r];
            if (!in.visible()) continue;
            if (!out.visible()) {
                out = in;
                continue;
            }
            out.visibleFrom = std::min(out.visibleFrom, in.visibleFrom);
            out.visibleTo = std::max(out.visibleTo, in.visibleTo);
        }
    }
    edges[n] = double(r1);
    // The cheapest split into at most SpriteMesh::kMaxBands bands, by dynamic programming over group ends.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> best(SpriteMesh::kMaxBands + 1, std::vector<double>(n + 1, inf));
    std::vector<std::vector<size_t>> from(SpriteMesh::kMaxBands + 1, std::vector<size_t>(n + 1, 0));
    best[0][0] = 0;
    for (int k = 1; k <= SpriteMesh::kMaxBands; ++k) {
        for (size_t end = 1; end <= n; ++end) {
            for (size_t start = 0; start < end; ++start) {
                if (best[k - 1][start] == inf) continue;
                const double c = best[k - 1][start] + bandOf(groups, edges, start, end).cost;
                if (c < best[k][end]) {
                    best[k][end] = c;
                    from[k][end] = start;
                }
            }
        }
    }
    int k = 1;
    for (int j = 2; j <= SpriteMesh::kMaxBands; ++j) {
        if (best[j][n] < best[k][n]) k = j;
    }
    std::vector<Band> bands;
    for (size_t end = n; k > 0; --k) {
        const size_t start = from[k][end];
        bands.push_back(bandOf(groups, edges, start, end));
        end = start;
    }
    for (auto it = bands.rbegin(); it != bands.rend(); ++it) {
        if (it->to > it->from)
            mesh.rectangles.push_back({float(it->from / w), float(it->top / h),
                                       float((it->to - it->from) / w), float((it->bottom - it->top) / h)});
    }
}

}  // namespace

SpriteMesh SpriteMesh::of(const PixelView& p) {
    SpriteMesh mesh;
    if (!p || p.width <= 0 || p.height <= 0) return mesh;
    const double w = p.width, h = p.height;
    const std::vector<RowReach> rows = rowReaches(p);
    addRectangles(mesh, rows, w, h);
    if (mesh.empty()) return mesh;
    // The outline: the hull of every row's reach, with fewer corners.
    std::vector<P> reach;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].visible()) continue;
        const double top = double(r), bottom = double(r + 1);
        reach.insert(reach.end(), {P{rows[r].visibleFrom, top}, P{rows[r].visibleFrom, bottom},
                                   P{rows[r].visibleTo, top}, P{rows[r].visibleTo, bottom}});
    }
    std::vector<P> outline = reduce(clipToRect(convexHull(std::move(reach)), w, h), kMaxCorners, w, h);
    for (const P q : outline) mesh.outline.emplace_back(float(q.x / w), float(q.y / h));
    return mesh;
}

}  // namespace tv
