/*
 * Checks how layout turns anchors, pivot, offset and size into screen rectangles, and how the
 * canvas scale follows the reference resolution. The layout tests build elements in a UIWorld, set
 * their fields, call layoutNow with a screen size and then read screenRect. Fields must be set
 * before that call, because the rectangles read afterwards are its results.
 */
#include "platform/ui/UITestKit.h"

namespace tv {
namespace {

using test::UIWorld;

TEST(RectTransform, AnchorsPivotsAndOffsetsPlaceRectanglesInTheirParent) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // screen pixels on a 1920×1080 screen, inside a 1000×500 parent at (100, 200)
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {550, 425, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {990, 630, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 980, 460}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {100, 620, 1000, 80}},
        {{0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {5, 5}, {0, 0}, {355, 205, 500, 250}},
    };
    // The last row, traced: the anchors span half of 1000×500 each way, so a zero sizeDelta gives
    // 500×250. Its corner is 100 + 250 + 5 = 355 across and 200 + 0 + 5 = 205 up.
    for (const Case& c : cases) {
        UIWorld ui;
        GameObject& parent = ui.element("Parent", {600, 450}, {1000, 500});
        GameObject& go = ui.world.CreateGameObject("Child", &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        UISystem::of(ui.world)->layoutNow(ui.world, {1920, 1080});
        const Rect r = rt.screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    }
}

TEST(RectTransform, ScaleShrinksAroundThePivotAndReachesChildren) {
    UIWorld ui;
    GameObject& b = ui.element("Button", {400, 300}, {200, 100});
    GameObject& label = ui.element("Label", {0, 0}, {100, 50}, &b);
    // The button shrinks from 200 to 180 about its middle, so its centre stays at 400. The label's
    // own scale is untouched, yet its 100 becomes 90.
    b.transform().setLocalScale({0.9f, 0.9f, 0.9f});
    UISystem::of(ui.world)->layoutNow(ui.world, {1920, 1080});
    const Rect r = b.GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.width, 180, 0.01f);
    EXPECT_NEAR(r.center().x, 400, 0.01f);
    EXPECT_NEAR(label.GetComponent<RectTransform>()->screenRect().width, 90, 0.01f);
}

TEST(Canvas, ScalesFromTheReferenceResolutionByWidthHeightOrBlend) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // In the blended case the width ratio is 1 and the height ratio 0.5. The result is their
    // geometric mean, √0.5 ≈ 0.7071, not the average 0.75.
    for (const Case& c : {Case{{1920, 1080}, 0, 1}, Case{{1280, 720}, 0, 2.0f / 3}, Case{{1920, 540}, 0, 1},
                          Case{{1920, 540}, 1, 0.5f}, Case{{1920, 540}, 0.5f, 0.70710678f}}) {
        EXPECT_NEAR(Canvas::scaleFor(c.screen, {1920, 1080}, c.match), c.scale, 1e-4f);
    }
    UIWorld ui;
    GameObject& corner = ui.element("TopRight", {0, 0}, {100, 100});
    auto& rt = *corner.GetComponent<RectTransform>();
    // Replaces the bottom-left anchors that element() sets under the canvas. With a zero offset
    // the two top-right corners must meet at any canvas scale.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    UISystem::of(ui.world)->layoutNow(ui.world, {1280, 720});
    EXPECT_NEAR(rt.screenRect().xMax(), 1280, 0.01f);
    EXPECT_NEAR(rt.screenRect().yMax(), 720, 0.01f);
    EXPECT_NEAR(rt.screenRect().width, 100.0f * 2 / 3, 0.01f);
}

}  // namespace
}  // namespace tv
