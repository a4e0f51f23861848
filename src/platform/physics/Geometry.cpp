/*
 * Does the plane geometry that colliders and bodies share. frameOf splits a world map into a rigid
 * pose and a remainder, since a body can hold only position and angle, and Frame2::localOf maps
 * shapes into such a pose. convexPieces cuts an outline into convex parts of at most 8 points,
 * using signedArea to fix the winding and isConvex to choose between fans and ear clipping.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace tv {

float Affine2::maxScale() const {
    return std::max(glm::length(m[0]), glm::length(m[1]));
}

bool Affine2::near(const Affine2& o, float eps) const {
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r) {
            if (std::abs(m[c][r] - o.m[c][r]) > eps) return false;
        }
    }
    return std::abs(t.x - o.t.x) <= eps && std::abs(t.y - o.t.y) <= eps;
}

Affine2 Frame2::localOf(const Affine2& world) const {
    const float c = std::cos(angle), s = std::sin(angle);
    // The inverse of a rotation is its transpose, so no general matrix inverse is needed.
    const glm::mat2 inv(Vec2(c, -s), Vec2(s, c));  // R(-angle), columns
    return {inv * world.m, inv * (world.t - p)};
}

Frame2 frameOf(const Affine2& world, glm::mat2* rest) {
    const Vec2 x = world.m[0], y = world.m[1];
    float angle;
    if (glm::dot(x, x) > 1e-20f) {
        // A mirrored map has its x axis flipped before the angle is taken. With x = (-2, 0) and y
        // = (0, 2) the angle is 0 and rest keeps the -2, instead of a half turn with a flipped y.
        angle = world.mirrored() ? std::atan2(-x.y, -x.x) : std::atan2(x.y, x.x);
    } else {
        angle = std::atan2(-y.x, y.y);  // no x extent: take the angle from the y axis
    }
    Frame2 f{world.t, angle};
    if (rest) {
        // Undoing the rotation leaves rest, so R(angle) * rest gives world.m back.
        const float c = std::cos(angle), s = std::sin(angle);
        *rest = glm::mat2(Vec2(c, -s), Vec2(s, c)) * world.m;
    }
    return f;
}

namespace geometry {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // With a counter-clockwise triangle all three are positive inside. Zero counts as inside, so a
    // point on the border also blocks an ear.
    const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

float signedArea(const std::vector<Vec2>& pts) {
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) a += cross(pts[i], pts[(i + 1) % pts.size()]);
    return 0.5f * a;
}

bool isConvex(const std::vector<Vec2>& pts) {
    const size_t n = pts.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const float c = cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
        // Points in a line or repeated give no turn and do not decide the sign.
        if (std::abs(c) < 1e-9f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Still 0 when no corner turned, so an outline with all its points on one line is not convex.
    return sign != 0;
}

std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& input) {
    std::vector<std::vector<Vec2>> out;
    if (input.size() < 3) return out;
    std::vector<Vec2> pts = input;
    // The ear test below takes a positive cross product as a convex corner, which holds only for
    // this winding.
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());  // counter-clockwise from here
    if (isConvex(pts)) {
        if (int(pts.size()) <= kMaxPolygonPoints) {
            out.push_back(pts);
            return out;
        }
        // Fans from the first point, each sharing an edge with the next.
        for (size_t i = 1; i + 1 < pts.size(); i += kMaxPolygonPoints - 2) {
            // Each step moves on by 6, so a piece starts on the last point of the one before. Ten
            // points give 0, 1 to 7 and then 0, 7, 8, 9.
            std::vector<Vec2> piece{pts[0]};
            for (size_t j = i; j < pts.size() && piece.size() < size_t(kMaxPolygonPoints); ++j)
                piece.push_back(pts[j]);
            if (piece.size() >= 3) out.push_back(std::move(piece));
        }
        return out;
    }
    // Ear clipping; a reflex or degenerate remainder that finds no ear is dropped.
    std::vector<Vec2> poly = pts;
    while (poly.size() > 3) {
        const size_t n = poly.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            if (cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                // The ear's own corners lie on its border and would always count as inside.
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (inTriangle(poly[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            // Removing the tip shifts the later indices and changes its neighbours' corners, so
            // the scan starts again.
            poly.erase(poly.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // The last triangle gets the same flatness test as the ears, which keeps one without area out
    // of the result.
    if (poly.size() == 3 && cross(poly[1] - poly[0], poly[2] - poly[1]) > 1e-9f) out.push_back(poly);
    return out;
}

}  // namespace geometry
}  // namespace tv
