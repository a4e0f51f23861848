/*
 * Checks how raw pointer, touch, key and text events become the state that a game polls once per
 * frame. Injected events wait until beginFrame, which turns them into pressed, held and released
 * states, movement and text for that frame. Most tests inject events directly, while the last one
 * passes SDL events through the window layer's translation first. The state is static and shared
 * by all tests, so the fixture resets it around each one.
 */
#include "platform/input/Input.h"
#include "platform/render/detail/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tv {
namespace {

struct InputFrames : ::testing::Test {
    // A fresh fixture is built for each test, so a key or finger left down by one test cannot
    // reach the next.
    InputFrames() { Input::reset(); }
    ~InputFrames() override { Input::reset(); }
};

TEST_F(InputFrames, APressAndReleaseGivenTogetherAreSeenInTwoFrames) {
    Input::injectPointer(PointerAction::Down, {100, 50});
    // Both events arrive before the same frame. The release is held back for the next one, since a
    // game that polls once per frame would otherwise miss the click.
    Input::injectPointer(PointerAction::Up, {100, 50});
    Input::beginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(100, 50, 0));
    Input::beginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release, like the press, is reported for one frame only.
    Input::beginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFrames, TheHorizontalMouseAxisIsThisFramesMovementAtTheUsualSensitivity) {
    Input::injectPointer(PointerAction::Move, {100, 100});
    // Takes up the starting position, so that the next frame measures movement from (100, 100).
    Input::beginFrame();
    Input::injectPointer(PointerAction::Move, {130, 90});
    Input::injectPointer(PointerAction::Move, {150, 80});
    Input::beginFrame();
    // The two moves add up: from (100, 100) to (150, 80) is 50 across and -20 up, and at 0.1 per
    // pixel that gives 5 and -2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    Input::beginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("No such axis"), 0.0f);
}

TEST_F(InputFrames, TouchesGoThroughTheirPhasesAndTheFirstOneIsThePointer) {
    // The finger id differs from the index on purpose: GetTouch takes a position in the list, not
    // an id.
    Input::injectTouch(3, TouchPhase::Began, {10, 20});
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "a touch presses the pointer";
    Input::beginFrame();
    // A finger that is down but sent no event in this frame is still listed, as stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::injectTouch(3, TouchPhase::Moved, {40, 20});
    Input::injectTouch(4, TouchPhase::Began, {500, 500});
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vec3(40, 20, 0)) << "the second finger does not move the pointer";
    Input::injectTouch(3, TouchPhase::Ended, {40, 20});
    Input::beginFrame();
    // A lifted finger stays in the list for the frame in which it ends, so its last phase can be
    // read. It is gone in the next frame, and finger 4 moves up to index 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a later finger does not take over the pointer";
}

TEST_F(InputFrames, EscapeIsDownForOneFrameAndTypedTextArrivesInOrder) {
    Input::injectKey(Key::Escape, true);
    Input::injectText("ğ");
    Input::injectKey(Key::Backspace, true);
    Input::beginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_EQ(Input::inputString(), "ğ");
    // The edits keep keys and text in one list in order of arrival: Escape, the letter, Backspace.
    // The input string holds only the typed text.
    ASSERT_EQ(Input::textEdits().size(), 3u);
    EXPECT_EQ(Input::textEdits()[1].text, "ğ");
    EXPECT_EQ(Input::textEdits()[2].key, Key::Backspace);
    Input::beginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // The key has not been released, so it still counts as held although its press is no longer
    // new.
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::inputString().empty());
    Input::injectKey(Key::Escape, false);
    Input::beginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputFrames, SdlEventsAreTranslated) {
    Input::setScreenSize(800, 600);
    struct Case {
        SDL_Event event;
        Key key;
    };
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event back = esc;
    // The system's back key is to act as Escape.
    back.key.keysym.sym = SDLK_AC_BACK;
    SDL_Event f11 = esc;
    f11.key.keysym.sym = SDLK_F11;
    for (const Case& c : {Case{esc, Key::Escape}, Case{back, Key::Escape}, Case{f11, Key::F11}}) {
        // The first two cases both give Escape. Without a reset the key would still be held from
        // the first, and the second would not be a new press.
        Input::reset();
        Input::handleEvent(windowEvent(c.event));
        Input::beginFrame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << int(c.key);
    }
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 1;
    // SDL gives finger positions as fractions of the window, from 0 to 1.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;  // from the top
    Input::handleEvent(windowEvent(finger));
    SDL_Event emulated{};
    emulated.type = SDL_MOUSEBUTTONDOWN;
    // SDL can also report a touch as a mouse press, marked with this id. The finger must still
    // count as a single touch.
    emulated.button.which = SDL_TOUCH_MOUSEID;
    emulated.button.button = SDL_BUTTON_LEFT;
    Input::handleEvent(windowEvent(emulated));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ş");
    Input::handleEvent(windowEvent(text));
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // 0.25 of 800 is 200. The height is turned over, so 0.25 from the top of 600 becomes 0.75 from
    // the bottom, which is 450.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 450)) << "pixels, y up";
    EXPECT_EQ(Input::inputString(), "Ş");
}

}  // namespace
}  // namespace tv
