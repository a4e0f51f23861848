/*
 * Checks that a battle ends when a soldier reaches the other side's home flag, and only then. Each
 * row puts up a flag, sends two units of one side through it and reads the controller, the flag
 * and the stored level. The rows share one world, one controller and one settings store, so that
 * state is set again before each row.
 */
#include "combat/FlagScript.h"

#include "combat/BaseFixture.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

using FlagScriptTest = BaseFixture;

// A home flag at the origin with its trigger.
GameObject& homeFlag(World& world, const char* tag, float x) {
    GameObject& f = world.CreateGameObject("HomeFlag");
    f.setTag(tag);
    f.transform().setPosition({x, 0, 0});
    auto& box = f.AddComponent<BoxCollider2D>();
    box.setIsTrigger(true);
    box.setSize({0.6f, 4});
    f.AddComponent<FlagScript>();
    return f;
}

// The battle ends only for a soldier at the opposite side's flag. A vehicle, a soldier at its own
// flag and a flag with neither side's tag change nothing. The left side is the player's, so a
// right soldier at leftflag ends the battle without a win.
TEST_F(FlagScriptTest, ASoldierTouchingTheOtherSidesHomeFlagEndsTheBattleOnce) {
    struct Case {
        const char* flag;
        const char* unit;
        const char* side;
        bool over, won;
    } cases[] = {
        {"rightflag", "soldier_type1(Clone)", "left", true, true},
        {"leftflag", "soldier_type3(Clone)", "right", true, false},
        {"rightflag", "soldier_type1(Clone)", "right", false, false},
        {"leftflag", "soldier_type1(Clone)", "left", false, false},
        {"rightflag", "vehicle_type1(Clone)", "left", false, false},
        {"flag", "soldier_type1(Clone)", "left", false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " touched by " + c.unit + " of " + c.side);
        World& w = world;
        GameManager& controller = *gm;
        // A finished battle from an earlier row would otherwise carry over. Both levels are 3
        // because a win at the last open level opens the next one.
        controller.gameOver = false;
        SettingsStore::SetInt("ActiveLevel", 3);
        SettingsStore::SetInt("LastLevel", 3);
        // Places each flag 50 units further on, so that new units start well away from earlier
        // flags.
        x += 50;
        GameObject& f = homeFlag(w, c.flag, x);
        // Left units come from the left and run towards +x, right units the other way.
        const float dir = std::string(c.side) == "left" ? 1.0f : -1.0f;
        // Two soldiers of the side run through the flag one after the other.
        for (int i = 0; i < 2; ++i) {
            GameObject& u = w.CreateGameObject(c.unit);
            u.setTag(c.side);
            u.setLayer(std::string_view(std::string("soldier") + c.side));
            // The units start 2 and 3.5 units before the flag. At speed 3 they touch it after
            // about 0.5 and 1 second, so both are through within the 3 seconds below.
            u.transform().setPosition({x - dir * (2 + 1.5f * i), 0, 0});
            auto& rb = u.AddComponent<Rigidbody2D>();
            rb.setGravityScale(0);
            rb.setVelocity({dir * 3, 0});
            u.AddComponent<BoxCollider2D>().setSize({0.5f, 1});
        }
        stepSeconds(w, 3);
        EXPECT_EQ(controller.gameOver, c.over);
        // The flag's own mark follows the end of the battle, not the win: it is set for a lost
        // battle too.
        EXPECT_EQ(f.GetComponent<FlagScript>()->gameFinish, c.over);
        // A second win would raise the last level again.
        EXPECT_EQ(SettingsStore::GetInt("LastLevel"), c.won ? 4 : 3);
    }
}

}  // namespace
}  // namespace tv::test
