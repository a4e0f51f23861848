/*
 * Tests how a gun fires its bursts: when the shots go, which layer, place and sound they get, and
 * what holds them back. The fixture builds a small unit around the gun and steps the world in 0.01
 * s frames, while countNew turns bullets not met before into the running total that run stamps
 * with game time. One frame passes between building a gun and the first Shoot, and by then its
 * owner, side, cap and volume are set. The gun's count is read beside the bullets: it holds the
 * shots taken in the current burst and returns to 0 when the burst is over.
 */
#include "machines/GunScript.h"

#include "combat/CombatTestWorld.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tv::test {
namespace {

// Fixed frames of 0.01 s of game time, so shot times read exactly.
class GunScriptTest : public CombatTest {
protected:
    // An owner (tagged `side` unless empty) with a body in between and the gun two levels down.
    GunScript& gun(const std::string& owner, const std::string& side, const std::string& bulletName,
                   Vec3 at = {0, 0, 0}) {
        GameObject& top = world->CreateGameObject(owner);
        if (!side.empty()) top.setTag(side);
        top.transform().setPosition(at);
        GameObject& body = world->CreateGameObject("Body", &top);
        GameObject& g = world->CreateGameObject("Gun", &body);
        g.transform().setLocalPosition({0.4f, 0.6f, 0});
        auto& gs = g.AddComponent<GunScript>();
        // Set before the first frame, by whose end the gun has already chosen its volume from this
        // name.
        gs.bulletName = bulletName;
        return gs;
    }

    // Bullets that exist now, whoever fired them. Unlike spawned, this falls again when one is
    // destroyed.
    int bullets() const { return int(world->FindGameObjectsWithTag("bullet").size()); }

    // Steps `seconds` of game time in 0.01 s frames, noting the time of every new bullet.
    void run(double seconds, std::vector<double>& shotTimes) {
        // Rounded, because a product such as 0.29 * 100 lands just below the whole number and a
        // plain cast would drop a frame.
        const int n = int(std::lround(seconds * 100));
        for (int i = 0; i < n; ++i) {
            const int before = spawned;
            world->step(0.01f);
            countNew();
            // One entry for each bullet new in this frame, so two shots in the same frame would
            // show as two equal times.
            for (int k = before; k < spawned; ++k)
                shotTimes.push_back(std::round(world->clock().time * 100) / 100);
        }
    }
    // Must also be called after a direct Shoot and before run, or that first shot would be stamped
    // with the time of run's first frame.
    void countNew() {
        for (GameObject* b : world->FindGameObjectsWithTag("bullet")) {
            if (seen.insert(b->serial()).second) ++spawned;
        }
    }

    // Serials rather than pointers, since a new bullet may be given the address of a destroyed
    // one.
    std::set<uint64_t> seen;
    int spawned = 0;
};

TEST_F(GunScriptTest, BurstFiresFiveShotsAFifthOfASecondApartAndTakesANewShootAfterwards) {
    GunScript& g = gun("soldier_type1(Clone)", "left", "bullet_soldier1");
    world->step(0.01f);  // starts
    std::vector<double> shots;
    g.Shoot();
    countNew();
    shots.push_back(0);  // the first shot goes at once
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(g.count, 1);
    run(0.5, shots);
    // A second burst starting here would add bullets and put count back to 1, which the checks
    // below would catch.
    g.Shoot();  // during the burst: nothing changes
    run(0.48, shots);
    EXPECT_EQ(g.count, 5);  // just short of 1 s the burst still runs
    g.Shoot();
    run(0.03, shots);
    EXPECT_EQ(g.count, 0);  // over after 5 × 0.2 s
    EXPECT_EQ(shots.size(), 5u);
    // The starting frame has moved the clock to 0.01 before Shoot, so a shot due k * 0.2 s into
    // the burst is noted at k * 0.2 + 0.01, the third one at 0.41.
    const double t0 = 0.01;
    const double expected[] = {0, 0.2 + t0, 0.4 + t0, 0.6 + t0, 0.8 + t0};
    // Entry 0 was pushed by hand and is not a measured time. The bound of 5 protects expected, as
    // a failed size check above does not end the test.
    for (size_t i = 1; i < shots.size() && i < 5; ++i) EXPECT_NEAR(shots[i], expected[i], 0.001) << i;
    g.Shoot();
    countNew();
    EXPECT_EQ(spawned, 6);  // a new burst
    EXPECT_EQ(g.count, 1);
}

TEST_F(GunScriptTest, BurstLengthAndGapComeFromTheAsset) {
    GunScript& g = gun("tank_type1(Clone)", "left", "bullet_panzer1");
    g.shootCount = 3;
    g.shootWaitTime = 0.5f;
    world->step(0.01f);
    std::vector<double> shots;
    g.Shoot();
    countNew();
    // Three shots at 0, 0.5 and 1 s, and the last one is followed by its full gap too. The burst
    // therefore ends at 1.5 s, between the two runs.
    run(1.45, shots);
    EXPECT_EQ(spawned, 3);
    EXPECT_NE(g.count, 0);
    run(0.1, shots);
    EXPECT_EQ(g.count, 0);
}

TEST_F(GunScriptTest, SideLayerAndPlacementOfTheBullets) {
    struct Case {
        const char* owner;
        const char* side;
        const char* layer;
        const char* tagFound;
    };
    const Case cases[] = {
        {"soldier_type1(Clone)", "left", "bulletleft", "left"},
        {"soldier_type1(Clone)", "right", "bulletright", "right"},
        {"helicopter_type2(Clone)", "", "bulletright", "Untagged"},  // no side above: the root's tag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + " " + c.side);
        GunScript& g = gun(c.owner, c.side, "bullet_soldier1", {3, -1, 0});
        // Turns the gun about its own origin, so the bullet's angle changes but not the place it
        // leaves from.
        g.transform().setLocalEulerAngles({0, 0, 10});
        world->step(0.01f);
        EXPECT_EQ(g.parentTag, c.tagFound);
        ASSERT_TRUE(g.topParent);
        EXPECT_EQ(g.topParent->name(), c.owner);
        g.Shoot();
        ASSERT_TRUE(g.bullet);
        EXPECT_EQ(g.bullet->name(), "bullet_soldier1(Clone)");
        EXPECT_EQ(g.bullet->layerName(), c.layer);
        // The root at (3, -1) plus the gun's offset (0.4, 0.6) gives (3.4, -0.4).
        EXPECT_NEAR(g.bullet->transform().position().x, 3.4f, 1e-4);
        EXPECT_NEAR(g.bullet->transform().position().y, -0.4f, 1e-4);
        EXPECT_NEAR(g.bullet->transform().eulerAngles().z, 10, 1e-3);
        for (GameObject* b : world->FindGameObjectsWithTag("bullet")) world->Destroy(b);
        world->step(0.01f);
    }
}

TEST_F(GunScriptTest, GunBelowASideTaggedPartStopsThere) {
    GunScript& g = gun("Convoy", "", "bullet_soldier1");
    // Tagged before the first frame, when the gun climbs its parents. It has to stop at the
    // nearest part with a side, not go on to the untagged root.
    g.gameObject().parent()->setTag("left");  // the body is the unit; the root only groups
    world->step(0.01f);
    EXPECT_EQ(g.topParent.get(), g.gameObject().parent());
    EXPECT_EQ(g.parentTag, "left");
}

TEST_F(GunScriptTest, BulletCapByOwner) {
    struct Case {
        const char* owner;
        int cap;
    };
    const Case cases[] = {
        {"soldier_type5(Clone)", 7},     {"soldier_type3(Clone)", 9},     {"soldier_type1(Clone)", 7},
        {"helicopter_type1(Clone)", 20}, {"helicopter_type4(Clone)", 20}, {"helicopter_type5(Clone)", 7},
        {"tank_type2(Clone)", 7},
    };
    // The name alone decides. The type 5 helicopter gets 7 although the other helicopters tried
    // here get 20.
    for (const Case& c : cases) EXPECT_EQ(GunScript::LimitFor(c.owner), c.cap) << c.owner;

    // A sniper skips its shots while 9 or more bullets exist; skipped shots still count.
    std::vector<GameObject*> others;
    for (int i = 0; i < 8; ++i) {
        GameObject& b = world->CreateGameObject("stray");
        b.setTag("bullet");
        others.push_back(&b);
    }
    GunScript& sniper = gun("soldier_type3(Clone)", "right", "bullet_soldier_sniper");
    world->step(0.01f);
    EXPECT_EQ(sniper.maxGunLimit, 9);
    sniper.Shoot();  // 8 exist: it fires, now 9
    EXPECT_EQ(bullets(), 9);
    std::vector<double> ignored;
    // The second shot falls due at 0.2 s, when 9 bullets exist and the cap is 9.
    run(0.25, ignored);
    EXPECT_EQ(bullets(), 9);  // the second shot was skipped
    EXPECT_EQ(sniper.count, 2);
    world->Destroy(others[0]);
    world->Destroy(others[1]);
    // Now 0.45 s into the burst, past the third shot at 0.4 s but short of the fourth at 0.6 s, so
    // exactly one bullet is added.
    run(0.2, ignored);  // 7 left: the third shot goes
    EXPECT_EQ(bullets(), 8);
    EXPECT_EQ(sniper.count, 3);

    // Bullets of every side count.
    GunScript& heli = gun("helicopter_type3(Clone)", "left", "bullet_soldier1");
    world->step(0.01f);
    EXPECT_EQ(heli.maxGunLimit, 20);
    // The sniper's bullets and the strays make 8, and this shot makes 9. The sniper's next shot is
    // still more than 0.1 s away and cannot disturb the count.
    heli.Shoot();
    EXPECT_EQ(bullets(), 9);
}

TEST_F(GunScriptTest, ShotSoundByBulletAndSide) {
    struct Case {
        const char* bullet;
        const char* side;
        const char* clip;  // empty: silent
        float volume;
    };
    const Case cases[] = {
        {"bullet_soldier1", "left", "Sounds/AllSounds/shtbullet2", 1},
        {"bullet_soldier1", "right", "Sounds/AllSounds/shtbullet2", 0.4f},
        {"bullet_soldier_sniper", "left", "Sounds/AllSounds/shtsniper", 0.65f},
        {"bullet_soldier_sniper", "right", "Sounds/AllSounds/shtsniper", 0.3f},
        {"bullet_soldier_commando", "left", "Sounds/AllSounds/shtcommando", 1.2f},
        {"bullet_soldier_machine", "right", "Sounds/AllSounds/shtcommando", 0.7f},
        {"bullet_antitank", "left", "Sounds/AllSounds/shtantitank", 2},
        {"bullet_antitank", "right", "Sounds/AllSounds/shtantitank", 1},
        {"bullet_panzer1", "left", "Sounds/AllSounds/shtantitank", 1.5f},
        {"bullet_panzer1", "right", "Sounds/AllSounds/shtantitank", 1},
        {"bullet_bg", "left", "", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bullet) + " " + c.side);
        GunScript& g = gun("soldier_type1(Clone)", c.side, c.bullet);
        world->step(0.01f);
        // The gun keeps the volume as chosen, even above 1. The limit to full volume shows only in
        // the recorded play below.
        EXPECT_FLOAT_EQ(g.volume, c.volume);
        // Plays pile up over the cases, so each case compares with the number it started from.
        const size_t before = sounds().plays().size();
        g.Shoot();
        const auto plays = sounds().plays();
        if (*c.clip) {
            ASSERT_TRUE(g.aClip);
            ASSERT_EQ(plays.size(), before + 1);
            EXPECT_EQ(plays.back().clip, c.clip);
            EXPECT_FLOAT_EQ(plays.back().volume, std::min(c.volume, 1.0f));  // louder than full is full
        } else {
            EXPECT_FALSE(g.aClip);
            EXPECT_EQ(plays.size(), before);
        }
        EXPECT_TRUE(g.aSource);  // added when the gun had none
        // Left alive, the gun would go on with its burst: eleven cases of two frames take 0.22 s,
        // and the first gun would be due again after 0.2 s.
        world->Destroy(&g.gameObject());
        for (GameObject* b : world->FindGameObjectsWithTag("bullet")) world->Destroy(b);
        world->step(0.01f);
    }
}

TEST_F(GunScriptTest, UnknownBulletFiresNothingButKeepsTheBurstTime) {
    GunScript& g = gun("soldier_type1(Clone)", "left", "bullet_nosuch");
    world->step(0.01f);
    EXPECT_FALSE(g.bulletPref);
    g.Shoot();
    EXPECT_EQ(bullets(), 0);
    EXPECT_EQ(g.count, 1);
    std::vector<double> ignored;
    // Still short of the burst's 5 * 0.2 = 1 s. Count goes up with each shot due, whether or not a
    // bullet comes of it.
    run(0.97, ignored);
    EXPECT_EQ(g.count, 5);
    run(0.04, ignored);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(bullets(), 0);
}

TEST_F(GunScriptTest, InactiveOrDisabledGunDoesNotShootAndAHiddenGunIsReadyWhenShownAgain) {
    GunScript& g = gun("soldier_type1(Clone)", "left", "bullet_soldier1");
    world->step(0.01f);
    g.setEnabled(false);
    g.Shoot();
    EXPECT_EQ(bullets(), 0);
    g.setEnabled(true);
    // Fires at once, which shows that the call made while disabled neither began a burst nor was
    // kept for later.
    g.Shoot();
    EXPECT_EQ(bullets(), 1);
    g.gameObject().SetActive(false);  // the burst ends with the object
    g.Shoot();
    std::vector<double> ignored;
    // Long enough for the four shots that were left in the burst, none of which may come.
    run(1.0, ignored);
    EXPECT_EQ(bullets(), 1);
    g.gameObject().SetActive(true);
    // Shoot is ignored during a burst, so an immediate bullet proves that hiding the gun also
    // cleared its count.
    g.gameObject().SendMessage("Shoot");  // tanks and helicopters send it by name
    EXPECT_EQ(bullets(), 2);
}

}  // namespace
}  // namespace tv::test
