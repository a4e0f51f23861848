#include "platform/physics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

std::vector<Vec2> regular(int n, float r = 1) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * glm::pi<float>() * float(i) / float(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

TEST(GeometryTest, ConvexPiecesCoverThePolygon) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        size_t pieces;  // 0: any number
    };
    std::vector<Vec2> clockwiseL{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"octagon", regular(8), 1},
        {"twelve-gon", regular(12), 2},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
        {"clockwise L", clockwiseL, 4},
        {"U", {{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}}, 0},
    };
    for (const Case& c : cases) {
        const auto pieces = geometry::convexPieces(c.points);
        if (c.pieces) {
            EXPECT_EQ(pieces.size(), c.pieces) << c.name;
        }
        float area = 0;
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), size_t(geometry::kMaxPolygonPoints)) << c.name;
            EXPECT_TRUE(geometry::isConvex(p)) << c.name;
            EXPECT_GT(geometry::signedArea(p), 0) << c.name << ": counter-clockwise";
            area += geometry::signedArea(p);
        }
        EXPECT_NEAR(area, std::abs(geometry::signedArea(c.points)), 1e-4f) << c.name;
    }
    EXPECT_TRUE(geometry::convexPieces({{0, 0}, {1, 0}}).empty());
}

TEST(GeometryTest, FrameKeepsMirroringOutOfTheAngle) {
    struct Case {
        glm::mat2 m;
        float angle;
        glm::mat2 rest;
    };
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const Case cases[] = {
        {glm::mat2(1), 0, glm::mat2(1)},
        {glm::mat2(Vec2(-1, 0), Vec2(0, 1)), 0, glm::mat2(Vec2(-1, 0), Vec2(0, 1))},  // mirrored by x scale
        {glm::mat2(Vec2(2 * c, 2 * s), Vec2(-s, c)), 0.5f,
         glm::mat2(Vec2(2, 0), Vec2(0, 1))},  // turned, stretched
        {glm::mat2(Vec2(-c, -s), Vec2(-s, c)), 0.5f,
         glm::mat2(Vec2(-1, 0), Vec2(0, 1))},  // mirrored and turned
    };
    for (const Case& k : cases) {
        glm::mat2 rest;
        const Frame2 f = frameOf({k.m, {3, 4}}, &rest);
        EXPECT_NEAR(f.angle, k.angle, 1e-5f);
        EXPECT_EQ(f.p, Vec2(3, 4));
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) EXPECT_NEAR(rest[i][j], k.rest[i][j], 1e-5f);
        }
        const Affine2 local = f.localOf({k.m, {3, 4}});
        EXPECT_NEAR(local.t.x, 0, 1e-5f);
        EXPECT_NEAR(local.t.y, 0, 1e-5f);
    }
}

}  // namespace
}  // namespace tv
