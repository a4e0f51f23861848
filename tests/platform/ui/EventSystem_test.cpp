/*
 * Checks how pointer input is turned into selection, clicks and drags, and how code can ask
 * whether a pointer is over a control. A press goes to the topmost graphic under it and from there
 * to the control that handles it; selection happens on the press, the click on the release. Two
 * small probe components record what game code would see, one from click actions named in JSON and
 * one from its own Update. The tests read probe results straight after press, release or click, so
 * those helpers have to run a frame themselves.
 */
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Log.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UITestKit.h"

#include <nlohmann/json.hpp>

namespace tv {
namespace {

using test::UIWorld;

// Records, when clicked by name from data, which element was selected at that moment.
class UiClickProbe : public Behaviour {
    TV_COMPONENT(UiClickProbe, Behaviour)

public:
    std::vector<std::string> seen;
    // Reads the selection while the click action is running, so the recorded name shows whether
    // the button was selected before its actions ran.
    void Clicked() {
        GameObject* sel = EventSystem::current()->currentSelectedGameObject();
        seen.push_back(sel ? sel->name() : "none");
    }
    void Amount(int n) { seen.push_back("amount " + std::to_string(n)); }
};

// The strings are the operation names that scene data uses in "op". Renaming one here without the
// JSON below makes loading fail, because names are checked when the scene is built.
TV_REFLECT(UiClickProbe) {
    r.op("Clicked", &UiClickProbe::Clicked);
    r.op("Amount", &UiClickProbe::Amount);
}

// Asks in its own Update, as game code does, whether the pointer is over a control.
class UiOverProbe : public Behaviour {
    TV_COMPONENT(UiOverProbe, Behaviour)

public:
    std::vector<bool> over;
    // Adds one answer per frame, so back() is the answer of the latest frame that has run.
    void Update() override { over.push_back(EventSystem::current()->IsPointerOverGameObject()); }
};

TV_REFLECT(UiOverProbe) {}

TEST(EventSystem, AClickSelectsTheButtonBeforeItsActionsRun) {
    UIWorld ui;
    Button& b = ui.button("ButtonSoldier2", {400, 300});
    Button& other = ui.button("Other", {900, 300});
    std::string seenByCode;
    b.onClick.AddListener([&] {
        GameObject* sel = ui.events().currentSelectedGameObject();
        seenByCode = sel ? sel->name() : "none";
    });
    int otherClicks = 0;
    other.onClick.AddListener([&] { ++otherClicks; });

    ui.press({400, 300});
    EXPECT_EQ(ui.events().currentSelectedGameObject(), &b.gameObject()) << "selected on press";
    // The string is still empty because the listener has not run; had it run with nothing
    // selected, it would hold "none".
    EXPECT_EQ(seenByCode, "") << "no click before the release";
    ui.release({400, 300});
    EXPECT_EQ(seenByCode, "ButtonSoldier2");
    EXPECT_EQ(otherClicks, 0);

    // A press on empty space clears the selection.
    ui.click({1500, 900});
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);
}

TEST(EventSystem, ClickActionsFromDataCallOperationsByNameWithTheirArgument) {
    // The button is anchored to the canvas's bottom-left corner, which makes its anchored position
    // [300, 200] the very point that is clicked later. Its two actions reach the probe through a
    // reference by object name, one without an argument and one with 3.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "GameManager", "components": [{"type": "UiClickProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "ButtonPause", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "anchoredPosition": [300, 200], "sizeDelta": [200, 100]},
                {"type": "Image", "color": "#336699"},
                {"type": "Button", "onClick": [
                    {"target": {"ref": "GameManager"}, "op": "Clicked"},
                    {"target": {"ref": "GameManager"}, "op": "Amount", "arg": 3}]}]}]}]})");
    UIWorld ui;
    auto tree = PrefabLoader::buildScene(scene, "ui-test.scene.json");
    ui.world.instantiateAll(tree->roots);
    ui.frames();
    auto* probe = ui.world.FindObjectOfType<UiClickProbe>();
    ASSERT_NE(probe, nullptr);
    ui.click({300, 200});
    // The order matters as well as the content: actions run in the order they are listed in the
    // data.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"ButtonPause", "amount 3"}));
}

TEST(EventSystem, ClickActionsInDataAreCheckedWhenTheFileLoads) {
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "GameManager", "components": [{"type": "UiClickProbe"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [
            {"target": {"ref": "GameManager"}, "op": "NoSuchOperation"}]}]}]})");
    try {
        // No world is created here: the bad name must be refused while the scene is being built,
        // before anything is instantiated or clicked. The error has to name the operation and
        // point at the onClick entry, so that a faulty file can be mended from the message.
        PrefabLoader::buildScene(scene, "bad.scene.json");
        FAIL() << "an unknown operation must be refused";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchOperation"), std::string::npos) << e.what();
        EXPECT_NE(e.pointer().find("onClick"), std::string::npos) << e.pointer();
    }
}

TEST(EventSystem, APressOnAControlIsOverAControlAndOneOnTheFieldIsNot) {
    UIWorld ui;
    ui.button("Button", {400, 300});
    auto& probe = ui.world.CreateGameObject("Probe").AddComponent<UiOverProbe>();
    // A first frame without any input gives the baseline: with no pointer yet, nothing can be
    // under it.
    ui.frames();
    EXPECT_FALSE(ui.events().IsPointerOverGameObject()) << "no pointer yet";
    ui.press({400, 300});
    EXPECT_TRUE(probe.over.back()) << "seen from Update in the frame of the press";
    ui.release({400, 300});
    EXPECT_TRUE(probe.over.back()) << "still over it in the frame of the release";
    ui.press({1200, 700});
    EXPECT_FALSE(probe.over.back());
    ui.release({1200, 700});

    // Touches: the first finger is the pointer; each finger can be asked by its id.
    Input::injectTouch(7, TouchPhase::Began, {400, 300});
    Input::injectTouch(8, TouchPhase::Began, {1500, 500});
    ui.frames();
    EXPECT_TRUE(ui.events().IsPointerOverGameObject(7));
    EXPECT_FALSE(ui.events().IsPointerOverGameObject(8));
    EXPECT_TRUE(ui.events().IsPointerOverGameObject());
}

TEST(EventSystem, ANonInteractableButtonIgnoresPressesButStillCoversTheField) {
    UIWorld ui;
    Button& b = ui.button("Slot", {400, 300});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    // A disabled button still stops the pointer, so a press on it does not count as a press on the
    // field behind; it just gives no click and no selection.
    b.setInteractable(false);
    ui.click({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(ui.events().IsPointerOverGameObject());
    b.Press();
    EXPECT_EQ(clicks, 0) << "not from code either";
    b.setInteractable(true);
    ui.click({400, 300});
    EXPECT_EQ(clicks, 1);
}

// A group's two flags act differently. Clearing interactable stops the click but the panel still
// covers the field; clearing blocksRaycasts lets the pointer through, so there is no click and
// nothing is reported under it.
TEST(EventSystem, GroupsDecideInteractionAndWhetherPressesLand) {
    struct Case {
        bool interactable, blocks;
        int clicks;
        bool over;
    };
    for (const Case& c :
         {Case{true, true, 1, true}, Case{false, true, 0, true}, Case{true, false, 0, false}}) {
        UIWorld ui;
        GameObject& panel = ui.element("Panel", {400, 300}, {600, 400});
        auto& group = panel.AddComponent<CanvasGroup>();
        group.interactable = c.interactable;
        group.blocksRaycasts = c.blocks;
        GameObject& go = ui.element("B", {0, 0}, {200, 80}, &panel);
        go.AddComponent<Image>();
        int clicks = 0;
        go.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
        ui.click({400, 300});
        EXPECT_EQ(clicks, c.clicks) << "interactable " << c.interactable << " blocks " << c.blocks;
        EXPECT_EQ(ui.events().IsPointerOverGameObject(), c.over);
    }
}

// A control remembers the groups above it; each change to them or to its parents must show at once.
TEST(EventSystem, InteractionFollowsGroupsAboveAsTheyChange) {
    struct Case {
        const char* change;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // objects it may change as arguments.
        void (*apply)(GameObject& outer, GameObject& inner, GameObject& button, GameObject& elsewhere);
        bool interactable;
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, true},
        {"group added above",
         [](GameObject& outer, GameObject&, GameObject&, GameObject&) {
             outer.AddComponent<CanvasGroup>().interactable = false;
         },
         false},
        {"group's flag cleared",
         [](GameObject&, GameObject& inner, GameObject&, GameObject&) {
             inner.GetComponent<CanvasGroup>()->interactable = false;
         },
         false},
        {"group disabled while not interactable",
         [](GameObject&, GameObject& inner, GameObject&, GameObject&) {
             // The flag is cleared first, so the group would lock the button if it still counted.
             // A disabled group is left out, and the button stays usable.
             auto* g = inner.GetComponent<CanvasGroup>();
             g->interactable = false;
             g->setEnabled(false);
         },
         true},
        {"group destroyed",
         [](GameObject& outer, GameObject& inner, GameObject&, GameObject&) {
             // The group added to the outer panel locks the button until it is destroyed. One
             // world step follows, so the case does not ask for the destruction to show before the
             // step.
             outer.AddComponent<CanvasGroup>().interactable = false;
             inner.world()->Destroy(outer.GetComponent<CanvasGroup>());
             inner.world()->step(1.0f / 60);
         },
         true},
        {"moved under a locked panel",
         [](GameObject&, GameObject&, GameObject& button, GameObject& elsewhere) {
             // The new parent's group was locked when the world was built, so only the change of
             // parent can alter the answer.
             button.setParent(&elsewhere, false);
         },
         false},
        {"inner panel ignores the groups above",
         [](GameObject& outer, GameObject& inner, GameObject&, GameObject&) {
             outer.AddComponent<CanvasGroup>().interactable = false;
             // The outer group is locked, but the inner one is still interactable and ends the
             // search upwards, so the button stays usable.
             inner.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
    };
    for (const Case& c : cases) {
        UIWorld ui;
        GameObject& outer = ui.element("Outer", {400, 300}, {600, 400});
        GameObject& inner = ui.element("Inner", {0, 0}, {400, 300}, &outer);
        inner.AddComponent<CanvasGroup>();
        GameObject& elsewhere = ui.element("Locked", {0, 0}, {400, 300});
        elsewhere.AddComponent<CanvasGroup>().interactable = false;
        GameObject& go = ui.element("B", {0, 0}, {200, 80}, &inner);
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        // Besides checking the start, this makes the button work out its answer before the change.
        // Without it, a remembered answer that is not refreshed would go unnoticed.
        ASSERT_TRUE(b.IsInteractable()) << c.change;
        c.apply(outer, inner, go, elsewhere);
        EXPECT_EQ(b.IsInteractable(), c.interactable) << c.change;
    }
}

TEST(EventSystem, TheTopmostElementTakesThePress) {
    UIWorld ui;
    Button& below = ui.button("Below", {400, 300});
    Button& above = ui.button("Above", {450, 300});  // later sibling: drawn over
    int b = 0, a = 0;
    below.onClick.AddListener([&] { ++b; });
    above.onClick.AddListener([&] { ++a; });
    // x 430 lies where the two buttons overlap; the RaycastAll check below confirms that both are
    // hit there.
    ui.click({430, 300});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Hits come topmost first, so the later sibling leads the list and the first entry is the one
    // that takes the press.
    const auto hits = ui.events().RaycastAll({430, 300});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &above.gameObject());
    EXPECT_EQ(hits[1].gameObject, &below.gameObject());
}

TEST(EventSystem, AClickOnAChildGraphicReachesTheButtonAbove) {
    UIWorld ui;
    Button& b = ui.button("Button", {400, 300});
    // The label lies over the button's centre and has its own image, so it is what the pointer
    // hits. It handles no clicks, and both the click and the selection go to the button above it.
    GameObject& label = ui.element("Label", {0, 0}, {100, 40}, &b.gameObject());
    label.AddComponent<Image>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    ui.click({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.events().currentSelectedGameObject(), &b.gameObject());
}

TEST(EventSystem, ReleasingElsewhereIsNoClickAndDraggingAScrollViewCancelsTheButtonUnderIt) {
    UIWorld ui;
    Button& b = ui.button("Button", {400, 300});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    ui.press({400, 300});
    // A click needs the release to land on the control that was pressed; this one lands far
    // outside it.
    ui.release({1000, 900});
    EXPECT_EQ(clicks, 0);

    GameObject& view = ui.element("Scroll View", {1200, 500}, {400, 400});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    GameObject& content = ui.element("Content", {0, 0}, {400, 1200}, &view);
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = content.GetComponent<RectTransform>();
    GameObject& item = ui.element("Item", {0, 0}, {300, 80}, &content);
    item.AddComponent<Image>();
    int itemClicks = 0;
    item.AddComponent<Button>().onClick.AddListener([&] { ++itemClicks; });
    // The press lands on the item's button, and the pointer is still within its 80 units of height
    // or close by when the drag takes over. The view then claims the gesture and the button loses
    // its click.
    ui.drag({1200, 500}, {1200, 560});
    ui.release({1200, 560});
    EXPECT_EQ(itemClicks, 0) << "a drag is not a click";
    // The pointer moved 60 up; asking for more than 40 proves that the content followed without
    // demanding the exact distance.
    EXPECT_GT(content.GetComponent<RectTransform>()->anchoredPosition.y, 40.0f);
}

}  // namespace
}  // namespace tv
