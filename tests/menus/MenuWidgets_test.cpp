// The small menu widgets: sub-button panels, the press effect, the fader, the double button's
// colours and the battle's tutorial hints.
#include "menus/ButtonPressEffect.h"
#include "menus/DesignTest.h"
#include "menus/ImageFader.h"
#include "menus/MainTutorialActive.h"
#include "menus/SubButtons.h"

#include "battle/GameManager.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestKit.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Builds each widget in code inside a bare interface world, runs a frame so that it starts, and
// checks what it did to its object. No scene file is loaded, so a test makes by hand whatever a
// widget looks up, such as tags, named children, an audio source or a settings key, and does so
// before that first frame. Settings, project settings and the audio recorder are shared state that
// is prepared before the world exists. Most tests walk a table of cases in one world, so they
// destroy or move aside the objects of the case before.
class MenuWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        // A failed assertion here ends SetUp before the path is dereferenced; the test body is
        // then skipped and ui stays null, which TearDown tolerates.
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        Audio::openHeadless();
        ui = std::make_unique<test::UIWorld>();
    }
    void TearDown() override {
        // The world goes first, while the settings its objects may read are still loaded.
        ui.reset();
        ProjectSettings::reset();
        SettingsStore::openInMemory();
    }

    // A row button tagged "ImageButton" with its hidden "SubButtons" panel; the row's own button
    // is the child the player presses.
    GameObject& row(const std::string& name, float x) {
        GameObject& r = ui->element(name, {x, 540}, {200, 100});
        r.setTag("ImageButton");
        GameObject& pressed = ui->element(name + "Button", {0, 0}, {200, 100}, &r);
        pressed.AddComponent<Image>();
        // The listener reads sub when the button is pressed, not now, so rows can be built before
        // the component exists; sub must be set before the first click.
        pressed.AddComponent<Button>().onClick.AddListener([this] { sub->ClickSubButton(); });
        ui->element("SubButtons", {0, 160}, {200, 100}, &r).SetActive(false);
        return r;
    }

    // Counts every recorded play whose clip name starts with the radio prefix, whichever variant
    // was chosen. The count runs from the last clearCalls, so a test clears the recorder just
    // before the action it measures.
    int radioPlays() {
        int n = 0;
        for (const AudioCall& c : Audio::recorder()->plays())
            n += c.clip.starts_with("Sounds/AllSounds/radio");
        return n;
    }

    // Held by pointer so that it can be created after the settings in SetUp and destroyed before
    // them in TearDown.
    std::unique_ptr<test::UIWorld> ui;
    // Not owned: the object lives in the world, and only a test that uses rows sets it.
    SubButtons* sub = nullptr;
};

TEST_F(MenuWidgetsTest, OneSubButtonPanelIsOpenAtATime) {
    GameObject& a = row("RowA", 400);
    GameObject& b = row("RowB", 900);
    sub = &ui->world.CreateGameObject("SubButtons").AddComponent<SubButtons>();
    ui->frames(2);
    // Looked up from each row, because both panels and the component's own object share the name
    // "SubButtons".
    GameObject* panelA = a.find("SubButtons");
    GameObject* panelB = b.find("SubButtons");

    ui->click({400, 540});
    EXPECT_TRUE(panelA->activeSelf());
    EXPECT_FALSE(panelB->activeSelf());
    ui->click({900, 540});
    EXPECT_FALSE(panelA->activeSelf()) << "the second panel closes the first";
    EXPECT_TRUE(panelB->activeSelf());
    ui->click({900, 540});
    EXPECT_FALSE(panelA->activeSelf());
    EXPECT_FALSE(panelB->activeSelf()) << "the open panel's own button closes every panel";
}

// The scale starts at (2, 2, 1) and not at 1, which shows that the effect multiplies what it
// finds: a press gives 1.8 in x and 0.9 in z. A button that is not interactive keeps its scale and
// stays silent.
TEST_F(MenuWidgetsTest, APressShrinksAnInteractiveButtonBrieflyAndPlaysTheButtonSound) {
    // The battle controller plays the button sounds through the scene's audio source.
    GameObject& source = ui->world.CreateGameObject("AudioSource");
    source.setTag("AudioSource");
    source.AddComponent<AudioSource>();
    ui->world.CreateGameObject("GameManager").AddComponent<GameManager>();
    ui->frames(1);
    ASSERT_NE(GameManager::instance.get(), nullptr);

    struct Case {
        bool interactable;
        float pressedScale;
        int sounds;
    } cases[] = {{true, 0.9f, 1}, {false, 1.0f, 0}};
    float x = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interactable ? "interactive" : "not interactive");
        Button& b = ui->button("Pressed", {x, 300});
        // Set before the effect's first frame, since that is the scale it remembers as
        // defaultScale and returns to.
        b.gameObject().transform().setLocalScale({2, 2, 1});
        b.setInteractable(c.interactable);
        auto& effect = b.gameObject().AddComponent<ButtonPressEffect>();
        ui->frames(1);
        // Drops anything recorded while starting up, so the count covers this press alone.
        Audio::recorder()->clearCalls();
        ui->press({x, 300});
        EXPECT_FLOAT_EQ(b.gameObject().transform().localScale().x, 2 * c.pressedScale);
        EXPECT_FLOAT_EQ(b.gameObject().transform().localScale().z, c.pressedScale);
        EXPECT_EQ(radioPlays(), c.sounds);
        ui->release({x, 300});
        test::stepSeconds(ui->world, 0.25);
        EXPECT_FLOAT_EQ(b.gameObject().transform().localScale().x, 2) << "restored after 0.2 s";
        EXPECT_EQ(effect.defaultScale, Vec3(2, 2, 1));
        // Earlier buttons stay in the world, so the next one stands 400 further right, where the
        // pointer hits it alone.
        x += 400;
    }
}

TEST_F(MenuWidgetsTest, APressEffectWithoutAButtonSaysSo) {
    GameObject& go = ui->element("NoButton", {300, 300}, {100, 100});
    // Opened before the component is added, so the message is caught whether it comes on adding or
    // in the first frame.
    log::Capture capture;
    go.AddComponent<ButtonPressEffect>();
    ui->frames(1);
    EXPECT_TRUE(capture.contains("ButtonPressEffect scripti bir Button nesnesine bağlı değil!"));
}

// A duration of zero or less jumps to the end value in the first frame, whatever the starting
// alpha. A positive one leaves the alpha as it was in that frame and moves it from there.
TEST_F(MenuWidgetsTest, AFaderReachesItsAlphaOverItsDurationAndAtOnceWithNone) {
    struct Case {
        float duration;
        bool fadeIn;
        float start;
        float afterFirstFrame;
    } cases[] = {
        {0, true, 0.2f, 1}, {0, false, 0.8f, 0}, {-1, true, 0, 1}, {1, true, 0, 0}, {1, false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + (c.fadeIn ? " in" : " out"));
        GameObject& go = ui->element("Faded", {500, 500}, {100, 100});
        auto& group = go.AddComponent<CanvasGroup>();
        group.alpha = c.start;
        auto& fader = go.AddComponent<ImageFader>();
        fader.fadeDuration = c.duration;
        fader.fadeIn = c.fadeIn;
        ui->frames(1);
        EXPECT_FLOAT_EQ(group.alpha, c.afterFirstFrame);
        if (c.duration > 0) {
            test::stepSeconds(ui->world, c.duration / 2);
            EXPECT_NEAR(group.alpha, 0.5f, 0.05f) << "half way";
            // By now 1.5 times the duration has passed, so an exact 1 or 0 also shows that the
            // alpha stops at its end value.
            test::stepSeconds(ui->world, c.duration);
            EXPECT_FLOAT_EQ(group.alpha, c.fadeIn ? 1.0f : 0.0f);
        }
        // Removal needs a frame, after which the next case can use the same name and place.
        Destroy(go);
        ui->frames(1);
    }
}

// Type2 recolours only the button's own image, Type3 also its text and icon, and Type1 or an empty
// type changes nothing.
TEST_F(MenuWidgetsTest, TheDoubleButtonTakesTheColoursOfItsRemoteType) {
    struct Case {
        const char* type;
        const char* image;
        const char* accents;
    } cases[] = {{"Type2", "#58FF25", "#123456"},
                 {"Type3", "#1E1E1E", "#FFAB00"},
                 {"Type1", "#123456", "#123456"},
                 {"", "#123456", "#123456"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.type + "'");
        SettingsStore::SetString("DoubleButtonType", c.type);
        Button& b = ui->button("ButtonDoubleExp", {500, 500});
        Image* own = b.gameObject().GetComponent<Image>();
        // All three parts start in one marker colour that neither recolouring type uses, so an
        // untouched part is easy to tell from a painted one.
        own->color = GameSettings::GetColor("#123456");
        GameObject& t = ui->element("Text", {500, 500}, {100, 40});
        auto& text = t.AddComponent<Text>();
        text.color = GameSettings::GetColor("#123456");
        GameObject& i = ui->element("Icon", {500, 500}, {40, 40});
        auto& icon = i.AddComponent<Image>();
        icon.color = GameSettings::GetColor("#123456");
        auto& design = b.gameObject().AddComponent<DesignTest>();
        design.btnText = &text;
        design.btnImage = &icon;
        ui->frames(1);
        EXPECT_EQ(own->color, GameSettings::GetColor(c.image));
        EXPECT_EQ(text.color, GameSettings::GetColor(c.accents));
        EXPECT_EQ(icon.color, GameSettings::GetColor(c.accents));
    }
}

// Both conditions count: level 1 on an ordinary piece shows the hint, level 1 on the "lastmap"
// piece hides it, and other levels hide it.
TEST_F(MenuWidgetsTest, BattleHintsShowOnlyInLevelOneAndNeverOnTheEnemysHomePiece) {
    struct Case {
        int level;
        bool onLastMap;
        bool shown;
    } cases[] = {{1, false, true}, {1, true, false}, {2, false, false}, {37, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.onLastMap ? " on lastmap" : ""));
        SettingsStore::SetInt("ActiveLevel", c.level);
        GameObject& root = ui->world.CreateGameObject("MapPiece");
        root.setTag(c.onLastMap ? "lastmap" : "firstmap");
        // The hint hangs two levels below the tagged root, so finding the tag means climbing the
        // whole chain; a root yields itself.
        GameObject& mid = ui->world.CreateGameObject("Base", &root);
        GameObject& hint = ui->world.CreateGameObject("TutorialObject5", &mid);
        hint.AddComponent<MainTutorialActive>();
        ui->frames(1);
        EXPECT_EQ(hint.activeSelf(), c.shown);
        EXPECT_EQ(MainTutorialActive::GetRootParent(&hint), &root);
        EXPECT_EQ(MainTutorialActive::GetRootParent(&root), &root);
        Destroy(root);
        ui->frames(1);
    }
}

}  // namespace
}  // namespace tv
