// The layout keeps a canvas's last layout while nothing it reads has changed. Each case changes
// one thing the layout depends on and checks that the kept-or-redone result is the one a layout
// from scratch gives.
#include "UITestKit.h"

#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"

#include <cstring>
#include <functional>

namespace tv::test {
namespace {

// A copy of one layout's results: the screen rectangle of each element by path, and the draw list.
// It has to be a copy, because the next layout of the same world writes its rectangles into the
// same RectTransforms.
struct Laid {
    std::vector<std::pair<std::string, Rect>> rects;
    std::vector<UIDrawEntry> entries;
};

// Walks depth first, parent before children, so two captures of one world list elements in the
// same order. A hidden or dying object ends the walk for its whole subtree, while an object
// without a RectTransform adds nothing but still has its children visited.
void rectsOf(const GameObject& go, Laid& out) {
    if (!go.activeSelf() || go.destroying()) return;
    if (const auto* rt = go.GetComponent<RectTransform>())
        out.rects.emplace_back(go.path(), rt->screenRect());
    for (const GameObject* c : go.children()) rectsOf(*c, out);
}

// The rectangles come from the world and the entries from the given layout. Call this right after
// that layout's run, before another layout runs on the same world, or the two halves belong to
// different runs.
Laid capture(World& world, const UILayout& layout) {
    Laid out;
    for (GameObject* root : world.roots()) rectsOf(*root, out);
    out.entries = layout.entries();
    return out;
}

// Compares position by position and exactly, without a tolerance, since a kept result has to equal
// a fresh one. The size checks are ASSERTs so that the loops never index past the end of the
// shorter list; they leave this function but not the calling test.
void expectSame(const Laid& kept, const Laid& fresh, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(kept.rects.size(), fresh.rects.size());
    for (size_t i = 0; i < kept.rects.size(); ++i) {
        EXPECT_EQ(kept.rects[i].first, fresh.rects[i].first);
        EXPECT_EQ(kept.rects[i].second, fresh.rects[i].second) << kept.rects[i].first;
    }
    ASSERT_EQ(kept.entries.size(), fresh.entries.size());
    for (size_t i = 0; i < kept.entries.size(); ++i) {
        const UIDrawEntry &a = kept.entries[i], &b = fresh.entries[i];
        EXPECT_EQ(a.graphic, b.graphic) << i;
        EXPECT_EQ(a.after, b.after) << i;
        EXPECT_EQ(a.clip, b.clip) << i;
        EXPECT_EQ(a.alpha, b.alpha) << i;
        EXPECT_EQ(a.blocksRaycasts, b.blocksRaycasts) << i;
        EXPECT_EQ(a.visible, b.visible) << i;
        EXPECT_EQ(a.raycastable, b.raycastable) << i;
        EXPECT_EQ(a.order, b.order) << i;
    }
}

// A canvas with two panels of two images each, a group and a mask on the first panel, a second
// canvas above it and a world-space canvas over an object.
struct Fixture {
    UIWorld ui;
    GameObject *panelA, *panelB, *imageA1, *imageA2, *imageB1, *top, *topImage, *bar, *barImage;
    Fixture() {
        // The tests reach this camera through Camera::main(). The world-space canvas gets its
        // place and size on the screen from it, unlike the other two canvases.
        GameObject& cam = ui.world.CreateGameObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 5;
        panelA = &ui.element("PanelA", {500, 500}, {400, 300});
        panelA->AddComponent<Image>();
        panelA->AddComponent<CanvasGroup>().alpha = 0.8f;
        panelA->AddComponent<Mask>();
        imageA1 = &ui.element("A1", {-50, 0}, {100, 100}, panelA);
        imageA1->AddComponent<Image>();
        // The centre is relative to PanelA's: 500 + 150 = 650, so A2 spans 600 to 700 and ends
        // exactly at the panel's right edge. When a case shrinks the panel to 300 wide, its edge
        // moves to 650 and cuts through A2, which exercises the mask.
        imageA2 = &ui.element("A2", {150, 0}, {100, 100}, panelA);
        imageA2->AddComponent<Image>();
        panelB = &ui.element("PanelB", {1400, 500}, {400, 300});
        panelB->AddComponent<Image>();
        imageB1 = &ui.element("B1", {0, 0}, {100, 100}, panelB);
        imageB1->AddComponent<Text>().text = "B1";
        top = &ui.world.CreateGameObject("Top");
        top->AddComponent<Canvas>().sortingOrder = 5;
        rectOf(*top);
        topImage = &ui.element("TopImage", {960, 540}, {50, 50}, top);
        topImage->AddComponent<Image>();
        bar = &ui.world.CreateGameObject("Bar");
        bar->transform().setPosition({1, 1, 0});
        // Brings the canvas's 100×20 size down to 1×0.2 world units.
        bar->transform().setLocalScale({0.01f, 0.01f, 1});
        bar->AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
        rectOf(*bar).sizeDelta = {100, 20};
        barImage = &ui.element("BarImage", {0, 0}, {100, 20}, bar);
        barImage->AddComponent<Image>();
    }
    // Gives the layout the UI system itself keeps, so that its remembered state is what gets
    // tested; a new UILayout has nothing to keep. The cast is needed because run() changes the
    // layout and the system hands it out as const.
    UILayout& layout() { return const_cast<UILayout&>(UISystem::of(ui.world)->layout()); }
};

TEST(UILayoutCache, AnUnchangedInterfaceIsNotLaidOutAgain) {
    Fixture f;
    f.layout().run(f.ui.world, {1920, 1080});
    const Laid first = capture(f.ui.world, f.layout());
    // The three are the main canvas, Top and Bar.
    EXPECT_EQ(f.layout().canvasesLaidOut(), 3u);
    f.layout().run(f.ui.world, {1920, 1080});
    // The counter covers the latest run, not a total, so it drops from 3 to 0 when everything is
    // kept.
    EXPECT_EQ(f.layout().canvasesLaidOut(), 0u);
    expectSame(capture(f.ui.world, f.layout()), first, "kept");
    // Three canvases, two panels, A1, A2, B1, TopImage and BarImage make 10. Elements that were
    // kept still count.
    EXPECT_EQ(f.layout().elementCount(), 10u);
    // A frame of a world where nothing moves keeps it too.
    f.ui.frames(2);
    EXPECT_EQ(f.layout().canvasesLaidOut(), 0u);
}

TEST(UILayoutCache, EveryChangeTheLayoutReadsIsSeen) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> change;
        bool stepFrame = false;  // the change takes effect at the end of a frame
        bool redone = true;      // false: no canvas is laid out again, the draw list changes
    };
    const Case cases[] = {
        {"position", [](Fixture& f) { f.imageA1->GetComponent<RectTransform>()->anchoredPosition.x += 7; }},
        {"size of a parent",
         [](Fixture& f) {
             f.panelA->GetComponent<RectTransform>()->sizeDelta = {300, 200};
         }},
        {"anchors",
         [](Fixture& f) {
             auto* rt = f.imageA2->GetComponent<RectTransform>();
             // Stretches A2 over the full width and lower half of the 400×300 panel. The span of
             // 400×150 plus the sizeDelta of 100×100 gives 500×250, so size and place both change.
             rt->anchorMin = {0, 0};
             rt->anchorMax = {1, 0.5f};
         }},
        {"pivot",
         [](Fixture& f) {
             f.imageB1->GetComponent<RectTransform>()->pivot = {0, 1};
         }},
        {"scale (a pressed button)",
         [](Fixture& f) {
             f.panelB->transform().setLocalScale({0.9f, 0.9f, 1});
         }},
        {"hidden", [](Fixture& f) { f.imageA1->SetActive(false); }},
        {"shown again",
         [](Fixture& f) {
             f.imageA1->SetActive(false);
             // Lets the layout take in the hidden state first. Without this run, hiding and
             // showing would cancel out before the layout looked, and the case would test nothing.
             f.layout().run(f.ui.world, {1920, 1080});
             f.imageA1->SetActive(true);
         }},
        {"picture disabled", [](Fixture& f) { f.imageA2->GetComponent<Image>()->setEnabled(false); }},
        {"picture added", [](Fixture& f) { f.imageB1->AddComponent<Image>(); }},
        {"element added",
         [](Fixture& f) {
             f.ui.element("B2", {60, 60}, {20, 20}, f.panelB).AddComponent<Image>();
         }},
        {"element destroyed", [](Fixture& f) { f.ui.world.Destroy(f.imageA2); }, true},
        {"picture destroyed", [](Fixture& f) { f.ui.world.Destroy(f.imageA1->GetComponent<Image>()); }, true},
        {"moved to another parent", [](Fixture& f) { f.imageA2->setParent(f.panelB, false); }},
        {"group fade", [](Fixture& f) { f.panelA->GetComponent<CanvasGroup>()->alpha = 0.3f; }},
        {"group stops presses",
         [](Fixture& f) { f.panelA->GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"mask hides its picture",
         [](Fixture& f) { f.panelA->GetComponent<Mask>()->showMaskGraphic = false; }},
        {"mask disabled", [](Fixture& f) { f.panelA->GetComponent<Mask>()->setEnabled(false); }},
        {"canvases reordered", [](Fixture& f) { f.top->GetComponent<Canvas>()->sortingOrder = -5; }},
        {"canvas disabled", [](Fixture& f) { f.top->GetComponent<Canvas>()->setEnabled(false); }, false,
         false},
        {"canvas nested", [](Fixture& f) { f.top->setParent(f.panelB, false); }},
        {"nested canvas sorts itself",
         [](Fixture& f) {
             auto& nested = f.panelB->AddComponent<Canvas>();
             // Order 9 lies above Top's 5, so the case changes the drawing order as well as which
             // canvas PanelB's elements belong to.
             nested.overrideSorting = true;
             nested.sortingOrder = 9;
         }},
        {"reference resolution",
         [](Fixture& f) {
             // On the 1920×1080 screen both ratios become 1.5, so the canvas scale goes from 1 to
             // 1.5 whichever side it matches.
             f.ui.canvas->GetComponent<Canvas>()->referenceResolution = {1280, 720};
         }},
        {"world-space canvas follows its object",
         [](Fixture& f) {
             f.bar->transform().setPosition({2, 1, 0});
         }},
        {"world-space canvas follows the camera",
         [](Fixture&) {
             // The canvas's own transform stays as it was; its place on the screen changes through
             // the camera alone.
             Camera::main()->transform().setPosition({-1, 0, -10});
         }},
        {"world-space canvas takes presses", [](Fixture& f) { f.bar->AddComponent<GraphicRaycaster>(); }},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one change from adding to the next, so a failure
        // points at a single input.
        Fixture f;
        f.layout().run(f.ui.world, {1920, 1080});
        c.change(f);
        if (c.stepFrame) f.ui.frames();
        f.layout().run(f.ui.world, {1920, 1080});
        // Cases that step a frame are left out: the frame can already have laid out the change, so
        // the count of the run after it proves nothing. The comparison below still covers them.
        if (!c.stepFrame && c.redone) {
            EXPECT_GE(f.layout().canvasesLaidOut(), 1u) << c.what;
        }
        // Must come before the fresh layout runs, since that run overwrites the rectangles in the
        // shared RectTransforms and the comparison would then match itself.
        const Laid kept = capture(f.ui.world, f.layout());
        UILayout fresh;
        fresh.run(f.ui.world, {1920, 1080});
        expectSame(kept, capture(f.ui.world, fresh), c.what);
    }
}

// A world-space canvas that only moves is placed again without being built again; every value
// of every element is the one a layout from scratch gives, bit for bit, however many moves it
// made since it was built. One with a mask inside is built again (its clips move with it).
TEST(UILayoutCache, AMovingWorldSpaceCanvasGetsTheRectanglesOfALayoutFromScratch) {
    struct Computed {
        Rect rect, screen;
        Vec2 pivot, scale;
        bool operator==(const Computed&) const = default;
    };
    // The list includes the root itself, so for Bar it holds Bar, BarImage and Fill, the three
    // expected further down.
    const auto computed = [](GameObject& root) {
        std::vector<Computed> out;
        for (RectTransform* rt : root.GetComponentsInChildren<RectTransform>())
            out.push_back({rt->rect(), rt->screenRect(), rt->screenPivot(), rt->pixelScale()});
        return out;
    };
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "plain");
        Fixture f;
        auto* barRect = f.bar->GetComponent<RectTransform>();
        // Uneven pivots, anchors, sizes and scales leave rounding in the last bits. A result
        // reached by a different order of arithmetic than a full layout would then show up, where
        // round numbers could hide it.
        barRect->pivot = {0.3f, 0.7f};
        GameObject& fill = f.ui.element("Fill", {-13.7f, 2.3f}, {61.1f, 9.7f}, f.barImage);
        auto* fillRect = fill.GetComponent<RectTransform>();
        fillRect->anchorMin = {0.1f, 0.2f};
        fillRect->anchorMax = {0.9f, 0.6f};
        fillRect->pivot = {0.17f, 0.83f};
        fill.transform().setLocalScale({0.77f, 1.3f, 1});
        fill.AddComponent<Image>();
        if (masked) f.barImage->AddComponent<Mask>();
        f.layout().run(f.ui.world, {1920, 1080});
        const std::vector<Vec3> moves = {
            {0.0137f, 0, 0}, {1.1f, -0.37f, 0}, {-0.0031f, 0.0091f, 0}, {7.77f, 0.1f, 0}};
        // Each round makes n moves in a row after a full build, so rounding that piles up from
        // move to move would surface in the later rounds. Positions carry over between rounds,
        // giving ten moves in all for each of the two variants.
        for (size_t n = 1; n <= moves.size(); ++n) {
            for (size_t i = 0; i < n; ++i) {
                f.bar->transform().setPosition(f.bar->transform().position() + moves[i]);
                // The camera follows at half the distance, so both inputs change at once and the
                // canvas still shifts on the screen: a move of 1.1 leaves 0.55 world units between
                // them.
                Camera::main()->transform().setPosition(Camera::main()->transform().position() +
                                                        0.5f * moves[i]);
                f.layout().run(f.ui.world, {1920, 1080});
                // The moving canvas is the one counted; the two screen canvases do not depend on
                // the camera. Being placed again counts just as being built again does, so the
                // number is 1 with and without the mask.
                EXPECT_EQ(f.layout().canvasesLaidOut(), 1u);
            }
            // Taken before the fresh layout writes its own values into the same elements.
            const std::vector<Computed> kept = computed(*f.bar);
            const Laid keptAll = capture(f.ui.world, f.layout());
            UILayout fresh;
            fresh.run(f.ui.world, {1920, 1080});
            const std::vector<Computed> scratch = computed(*f.bar);
            ASSERT_EQ(kept.size(), 3u);
            for (size_t i = 0; i < kept.size(); ++i) {
                // Comparing bytes is stricter than ==, which treats 0 and -0 as equal.
                EXPECT_EQ(std::memcmp(&kept[i], &scratch[i], sizeof(Computed)), 0)
                    << "element " << i << " after " << n << " moves";
            }
            expectSame(keptAll, capture(f.ui.world, fresh), "draw list");
            f.layout().run(f.ui.world, {1920, 1080});  // built again after the fresh layout
        }
    }
}

// A world-space canvas reads its place again only when its transform chain moved; each kind of
// move must still land it where the camera shows its object.
TEST(UILayoutCache, AWorldSpaceCanvasFollowsItsChainAndTheCamera) {
    struct Case {
        const char* what;
        void (*change)(Fixture& f, GameObject& unit, GameObject& other);
    };
    const Case cases[] = {
        {"nothing", [](Fixture&, GameObject&, GameObject&) {}},
        {"its object moved",
         [](Fixture& f, GameObject&, GameObject&) {
             f.bar->transform().setLocalPosition({0, 2, 0});
         }},
        {"its unit moved",
         [](Fixture&, GameObject& unit, GameObject&) {
             unit.transform().setPosition({4, -1, 0});
         }},
        {"its unit scaled",
         [](Fixture&, GameObject& unit, GameObject&) {
             // The offset (0, 1) is stretched along with the unit: the canvas goes from (1, 2) to
             // (1, 1 + 3) = (1, 4), and its scale from 0.01 to 0.02 by 0.03.
             unit.transform().setLocalScale({2, 3, 1});
         }},
        {"moved to another unit",
         [](Fixture& f, GameObject&, GameObject& other) { f.bar->setParent(&other, false); }},
        {"the camera moved",
         [](Fixture&, GameObject&, GameObject&) {
             Camera::main()->transform().setPosition({-2, 1, -10});
         }},
        {"the camera zoomed",
         [](Fixture&, GameObject&, GameObject&) { Camera::main()->orthographicSize = 3; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        GameObject& unit = f.ui.world.CreateGameObject("Unit");
        unit.transform().setPosition({1, 1, 0});
        GameObject& other = f.ui.world.CreateGameObject("Other");
        other.transform().setPosition({-3, 2, 0});
        other.transform().setLocalScale({0.5f, 0.5f, 1});
        f.bar->setParent(&unit, false);
        // Set after the parent, so it counts from the unit at (1, 1) and puts the canvas at (1, 2)
        // in the world.
        f.bar->transform().setLocalPosition({0, 1, 0});
        f.layout().run(f.ui.world, {1920, 1080});
        c.change(f, unit, other);
        f.layout().run(f.ui.world, {1920, 1080});
        const Camera& cam = *Camera::main();
        const RectTransform& rt = *f.bar->GetComponent<RectTransform>();
        const Vec3 lossy = f.bar->transform().lossyScale();
        // The expected values come straight from the camera and the transform rather than from a
        // second layout, so an error shared by kept and fresh layouts would be caught here too.
        EXPECT_EQ(rt.screenPivot(), Vec2(cam.WorldToScreenPoint(f.bar->transform().position()))) << c.what;
        // A zoom changes the second factor and a scaled unit the first, so the two need separate
        // cases.
        EXPECT_EQ(rt.pixelScale(), Vec2(lossy.x, lossy.y) * cam.pixelsPerUnit()) << c.what;
    }
}

TEST(UILayoutCache, AnotherScreenSizeLaysOutAgain) {
    Fixture f;
    f.layout().run(f.ui.world, {1920, 1080});
    f.layout().run(f.ui.world, {1280, 720});
    // The world-space canvas goes by the camera, not by the layout's screen.
    EXPECT_EQ(f.layout().canvasesLaidOut(), 2u);
    const Laid kept = capture(f.ui.world, f.layout());
    UILayout fresh;
    fresh.run(f.ui.world, {1280, 720});
    expectSame(kept, capture(f.ui.world, fresh), "1280x720");
    // The root canvas takes the width of the screen passed to run(), not the 1920 that the test
    // world was set up with.
    EXPECT_FLOAT_EQ(f.ui.canvas->GetComponent<RectTransform>()->screenRect().width, 1280);
}

TEST(UILayoutCache, OnlyTheChangedCanvasIsLaidOutAgain) {
    Fixture f;
    f.layout().run(f.ui.world, {1920, 1080});
    f.topImage->GetComponent<RectTransform>()->sizeDelta = {80, 80};
    f.layout().run(f.ui.world, {1920, 1080});
    // The changed element sits under Top, so Top is redone while the main canvas and Bar keep
    // their results. The width of 80 shows that the one redone is the right one.
    EXPECT_EQ(f.layout().canvasesLaidOut(), 1u);
    EXPECT_FLOAT_EQ(f.topImage->GetComponent<RectTransform>()->screenRect().width, 80);
}

}  // namespace
}  // namespace tv::test
