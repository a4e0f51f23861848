#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Expand keeps the whole reference rectangle on every screen: the canvas is never narrower nor
// shorter than 1920×1080 units; Shrink never wider nor taller; the blend stays as it was.
TEST(Canvas, TheScreenMatchModesScaleTheReferenceAsTheirNamesSay) {
    using M = Canvas::ScreenMatchMode;
    struct Case {
        Vec2 screen;
        M mode;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, M::Expand, 1},
        {{1280, 720}, M::Expand, 2.0f / 3.0f},
        {{2400, 1080}, M::Expand, 1},
        {{2560, 1080}, M::Expand, 1},
        {{1024, 768}, M::Expand, 1024.0f / 1920},
        {{1080, 1920}, M::Expand, 1080.0f / 1920},
        {{2400, 1080}, M::Shrink, 1.25f},
        {{1080, 1920}, M::Shrink, 1920.0f / 1080},
        {{2400, 1080}, M::MatchWidthOrHeight, 1.118034f},  // the blend of 1.25 and 1 at 0.5
    };
    for (const Case& c : cases) {
        const float s = Canvas::scaleFor(c.screen, {1920, 1080}, c.mode, 0.5f);
        EXPECT_NEAR(s, c.scale, 1e-4) << c.screen.x << "x" << c.screen.y << " mode " << int(c.mode);
        const Vec2 units = c.screen / s;
        if (c.mode == M::Expand) {
            EXPECT_GE(units.x, 1920 - 0.01f);
            EXPECT_GE(units.y, 1080 - 0.01f);
        }
    }
    EXPECT_FLOAT_EQ(Canvas::scaleFor({0, 1080}, {1920, 1080}, M::Expand, 0), 1) << "an empty screen";
}

}  // namespace
}  // namespace tv
