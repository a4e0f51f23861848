/*
 * Drives toggles, sliders, drop-downs and scroll views with simulated pointer input, and checks
 * the values, events and layout that result. Each test builds its own UIWorld, puts a control
 * together from plain elements and wires its graphics or rectangles by hand, so the control sees
 * the same setup that a scene would give it. Positions passed to press and drag share the space of
 * the top-level elements, with y growing upwards, while a child's position is relative to its
 * parent. New elements are given a frame before the pointer touches them.
 */
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITestKit.h"

namespace tv {
namespace {

using test::UIWorld;

// Builds a 60×60 box with a smaller check mark centred on it. The toggle keeps its initial state,
// which is on, so a test that needs it off has to say so.
Toggle& makeToggle(UIWorld& ui, const std::string& name, Vec2 at, ToggleGroup* group = nullptr) {
    GameObject& go = ui.element(name, at, {60, 60});
    auto& bg = go.AddComponent<Image>();
    GameObject& mark = ui.element("Checkmark", {0, 0}, {40, 40}, &go);
    auto& t = go.AddComponent<Toggle>();
    t.targetGraphic = &bg;
    t.graphic = &mark.AddComponent<Image>();
    t.group = group;
    return t;
}

TEST(Toggle, AClickFlipsItAndAGroupKeepsOneOn) {
    UIWorld ui;
    Toggle& sound = makeToggle(ui, "SoundToggle", {200, 200});
    std::vector<bool> seen;
    sound.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    ui.frames();
    // The toggle starts on, so the first click reports false and the second true, and the mark
    // ends fully opaque.
    ui.click({200, 200});
    ui.click({200, 200});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_NEAR(sound.graphic->tint().a, 1.0f, 1e-6f);

    auto& group = ui.world.CreateGameObject("Group").AddComponent<ToggleGroup>();
    Toggle& a = makeToggle(ui, "A", {500, 200}, &group);
    Toggle& b = makeToggle(ui, "B", {700, 200}, &group);
    // Both members of the group start on. Turning b off without an event leaves a as the one that
    // is on, so the click on b has to switch a off as well.
    b.SetIsOnWithoutNotify(false);
    ui.frames();
    ui.click({700, 200});
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    EXPECT_NEAR(a.graphic->tint().a, 0.0f, 1e-6f) << "the check mark hides";
    // Outside a group a second click would turn the toggle off, as it did for the sound toggle;
    // here the group refuses to be left with none on.
    ui.click({700, 200});
    EXPECT_TRUE(b.isOn()) << "the last one on stays on";
}

// Points into components that belong to the UIWorld given to makeSlider, so a kit must not outlive
// that world.
struct SliderKit {
    Slider* slider;
    RectTransform* fill;
};

SliderKit makeSlider(UIWorld& ui) {
    GameObject& go = ui.element("CameraSizeSlider", {600, 300}, {400, 40});
    go.AddComponent<Image>();
    GameObject& area = ui.element("Fill Area", {0, 0}, {0, 0}, &go);
    // The fill area stretches over the whole slider, which makes the full track 400 units wide;
    // the fill width expected in the test depends on this.
    area.GetComponent<RectTransform>()->setStretch();
    GameObject& fill = ui.element("Fill", {0, 0}, {0, 0}, &area);
    fill.AddComponent<Image>();
    auto& s = go.AddComponent<Slider>();
    s.fillRect = fill.GetComponent<RectTransform>();
    // The minimum is not zero, so a test catches a value computed as fraction times maximum:
    // halfway along is 6, not 5.
    s.minValue = 2;
    s.maxValue = 10;
    return {&s, s.fillRect.get()};
}

TEST(Slider, APressOrADragAlongTheTrackSetsTheValue) {
    UIWorld ui;
    SliderKit k = makeSlider(ui);
    std::vector<float> seen;
    k.slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    ui.frames();
    // The track runs from x 400 to 800, so 700 is 0.75 along and the value is 2 + 0.75 × 8 = 8.
    ui.press({700, 300});  // three quarters along
    EXPECT_NEAR(k.slider->value(), 8, 1e-3f);
    // x 500 is a quarter along: 2 + 0.25 × 8 = 4, and the fill is then 0.25 × 400 = 100 wide.
    ui.drag({700, 300}, {500, 300});
    ui.release({500, 300});
    EXPECT_NEAR(k.slider->value(), 4, 1e-3f);
    EXPECT_NEAR(seen.back(), 4, 1e-3f);
    ui.frames();
    EXPECT_NEAR(k.fill->screenRect().width, 100, 0.5f) << "the fill follows the value";
    // With whole numbers on, 5.6 rounds to 6 instead of being cut to 5. Values set from code are
    // also held to the range, so 99 becomes 10.
    k.slider->wholeNumbers = true;
    k.slider->setValue(5.6f);
    EXPECT_EQ(k.slider->value(), 6);
    k.slider->setValue(99);
    EXPECT_EQ(k.slider->value(), 10);
}

TEST(Dropdown, OpensAListAndChoosingAnOptionSetsTheValue) {
    UIWorld ui;
    GameObject& go = ui.element("DropdownCountry", {600, 800}, {300, 50});
    go.AddComponent<Image>();
    GameObject& label = ui.element("Label", {0, 0}, {280, 40}, &go);
    auto& dd = go.AddComponent<Dropdown>();
    dd.captionText = &label.AddComponent<Text>();
    dd.AddOptions({"Afghanistan", "Albania", "Algeria"});
    std::vector<int> seen;
    dd.onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    ui.frames();
    EXPECT_EQ(dd.captionText->text, "Afghanistan");
    ui.click({600, 800});
    ASSERT_TRUE(dd.IsExpanded());
    ui.frames();
    // Items are stacked under the drop-down, itemHeight (40) apart, starting 4 below its bottom edge.
    const Vec2 third{600, 775 - 2 - 4 - 40 * 2 - 20};
    // The point works out at y 669, half a row into the third item; values count from zero, so
    // that item is 2.
    ui.click(third);
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(dd.captionText->text, "Algeria");
    EXPECT_FALSE(dd.IsExpanded());
    ui.frames();
    // Opening and pressing outside closes it without a change.
    ui.click({600, 800});
    ASSERT_TRUE(dd.IsExpanded());
    ui.click({1700, 100});
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(dd.value(), 2);

    // An option with a label shows the label, in the caption and in the list, and keeps its value.
    dd.ClearOptions();
    // The second option has an empty label and falls back to its text, "Chad". The caption must
    // change at once, before another frame runs, and shows the first new option although the value
    // was 2.
    dd.AddOptions(std::vector<OptionData>{{"Costa_Rica", nullptr, "Costa Rica"}, {"Chad", nullptr, {}}});
    EXPECT_EQ(dd.captionText->text, "Costa Rica");
    ui.frames();
    ui.click({600, 800});
    ASSERT_TRUE(dd.IsExpanded());
    std::vector<std::string> listed;
    for (const Text* t : dd.list()->GetComponentsInChildren<Text>()) listed.push_back(t->text);
    EXPECT_EQ(listed, (std::vector<std::string>{"Costa Rica", "Chad"}));
    ui.click({1700, 100});
    dd.setValue(1);
    EXPECT_EQ(dd.captionText->text, "Chad");
    EXPECT_EQ(dd.options[0].text, "Costa_Rica");
}

struct ScrollKit {
    ScrollRect* scroll;
    RectTransform* content;
    Scrollbar* bar;
};

ScrollKit makeScroll(UIWorld& ui) {
    GameObject& view = ui.element("Scroll View", {500, 500}, {400, 400});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    GameObject& content = ui.element("Content", {0, 0}, {400, 1600}, &view);
    auto& crt = *content.GetComponent<RectTransform>();
    // Anchored and pivoted at the top edge, the content has y 0 when scrolled to the top and 1600
    // − 400 = 1200 when scrolled to the bottom.
    crt.anchorMin = crt.anchorMax = {0.5f, 1};
    crt.pivot = {0.5f, 1};
    GameObject& barGo = ui.element("Scrollbar Vertical", {250, 0}, {20, 400}, &view);
    barGo.AddComponent<Image>();
    GameObject& handle = ui.element("Handle", {0, 0}, {0, 0}, &barGo);
    handle.AddComponent<Image>();
    auto& bar = barGo.AddComponent<Scrollbar>();
    // Bottom to top makes the bar's value 1 at the top, the same sense as the vertical normalized
    // position, so the two can be compared directly.
    bar.direction = SliderDirection::BottomToTop;
    bar.handleRect = handle.GetComponent<RectTransform>();
    auto& s = view.AddComponent<ScrollRect>();
    s.content = &crt;
    s.horizontal = false;
    s.verticalScrollbar = &bar;
    return {&s, &crt, &bar};
}

TEST(ScrollRect, DragsKeepsGoingWithInertiaAndSpringsBackFromTheEdges) {
    UIWorld ui;
    ScrollKit k = makeScroll(ui);
    ui.frames(2);
    EXPECT_NEAR(k.scroll->normalizedPosition().y, 1, 1e-3f) << "starts at the top";
    // The handle's share is the visible part of the content: 400 / 1600 = 0.25.
    EXPECT_NEAR(k.bar->size(), 0.25f, 1e-3f);
    // Dragging 200 upwards inside the range moves the content one to one, hence the 200 expected
    // at release.
    ui.drag({500, 500}, {500, 700}, 10);
    const float atRelease = k.content->anchoredPosition.y;
    EXPECT_NEAR(atRelease, 200, 1.0f);
    ui.release({500, 700});
    ui.frames(20);
    EXPECT_GT(k.content->anchoredPosition.y, atRelease + 20) << "inertia carries it on";
    const float v = k.scroll->velocity.y;
    ui.frames(300);
    EXPECT_LT(std::abs(k.scroll->velocity.y), std::abs(v));
    EXPECT_LE(k.content->anchoredPosition.y, 1200.5f) << "never past the bottom end once settled";
    EXPECT_NEAR(k.bar->value(), k.scroll->normalizedPosition().y, 1e-3f) << "the bar follows";

    // Pulled past the top, it springs back once released.
    k.scroll->StopMovement();
    k.scroll->setVerticalNormalizedPosition(1);
    ui.frames();
    ui.drag({500, 500}, {500, 300}, 10);
    EXPECT_LT(k.content->anchoredPosition.y, 0);
    EXPECT_GT(k.content->anchoredPosition.y, -200) << "rubber band: less than the drag";
    ui.release({500, 300});
    ui.frames(240);
    EXPECT_NEAR(k.content->anchoredPosition.y, 0, 0.5f);

    // Moving the bar moves the content.
    k.bar->setValue(0);
    EXPECT_NEAR(k.content->anchoredPosition.y, 1200, 0.5f);
}

}  // namespace
}  // namespace tv
