/*
 * Covers the health bar that sits as a child on each unit: its health and offset from the unit's
 * name, its colour and size, and the path from a hit to the unit's death. Damage lowers the health
 * and the fill; the hit that reaches zero sets fin, sends Die to the parent, adds the unit to its
 * side's loss list and writes a death event. The units only count Die messages and stay in the
 * world, so further hits on a dead unit can be tested. A bar must have started, which takes one
 * step, before it accepts damage.
 */
#include "combat/HealthBarScript.h"

#include "combat/BulletScript.h"
#include "combat/CombatTestWorld.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace tv::test {

// Registers Die under its name so that a message can reach it; the unit's death arrives as such a
// message. It stands outside the unnamed namespace because DieCounter itself is declared in
// tv::test.
TV_REFLECT(DieCounter) {
    r.op("Die", &DieCounter::Die);
}

namespace {

using HealthBarTest = CombatTest;

// The name is looked up with or without "(Clone)": a plain tank_type5 still gets 560. Names that
// are not in the table, such as vehicle_type6 or a different spelling in capitals, fall back to
// health 100 and the soldiers' offset.
TEST_F(HealthBarTest, StartTakesHealthAndPlaceFromTheUnitsName) {
    struct Case {
        const char* unit;
        float health;
        Vec3 at;
    };
    const Case cases[] = {
        {"soldier_type1(Clone)", 100, {-0.2f, 2.06f, 100}},
        {"soldier_type9(Clone)", 100, {-0.2f, 2.06f, 100}},
        {"vehicle_type1(Clone)", 100, {-0.07f, 1.25f, 100}},
        {"vehicle_type5(Clone)", 200, {-0.07f, 2.23f, 100}},
        {"tank_type3(Clone)", 520, {0.09f, 1.17f, 100}},
        {"tank_type5", 560, {0, 1.18f, 100}},
        {"panzer_type2(Clone)", 520, {0, 1.055f, 100}},
        {"panzer_type5(Clone)", 480, {-0.21f, 0.9f, 100}},
        {"ballistics_type1(Clone)", 1000, {0, 0.8f, 100}},
        {"ballistics_type2(Clone)", 1100, {0, 4, 100}},
        {"ballistics_type5(Clone)", 1400, {0, 2.4f, 100}},
        {"vehicle_type6(Clone)", 100, {-0.2f, 2.06f, 100}},
        {"Tank_Type1(Clone)", 100, {-0.2f, 2.06f, 100}},  // names are matched exactly
    };
    std::vector<GameObject*> units;
    for (const Case& c : cases) units.push_back(&unit(c.unit, "left", {0, 0}));
    frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].unit);
        HealthBarScript& b = bar(*units[i]);
        EXPECT_FLOAT_EQ(b.HealthVal, cases[i].health);
        EXPECT_FLOAT_EQ(b.Health, cases[i].health);
        EXPECT_FALSE(b.fin);
        EXPECT_NEAR(b.healthPos.x, cases[i].at.x, 1e-5);
        EXPECT_NEAR(b.healthPos.y, cases[i].at.y, 1e-5);
        EXPECT_NEAR(b.healthPos.z, 100, 1e-5);
        const Vec3 local = b.transform().localPosition();
        EXPECT_NEAR(local.x, cases[i].at.x, 1e-4);
        EXPECT_NEAR(local.y, cases[i].at.y, 1e-4);
        ASSERT_TRUE(b.img);
        EXPECT_FLOAT_EQ(b.img->fillAmount(), 1);
    }
}

// Only the tag "left" gives a green bar; everything else, even an untagged unit, gets a red one.
TEST_F(HealthBarTest, BarIsGreenOnThePlayersUnitsAndLevelUnmirroredRedOnTheEnemys) {
    GameObject& mine = unit("tank_type1(Clone)", "left", {0, 0});
    GameObject& mirrored = unit("tank_type3(Clone)", "right", {5, 0});
    // One enemy is flipped by a negative scale and the other by half a turn about y. Both are set
    // before the first step, and the bar has to cancel either one.
    mirrored.transform().setLocalScale({-1, 1, 1});
    GameObject& turned = unit("soldier_type2(Clone)", "right", {-5, 0});
    turned.transform().setEulerAngles({0, 180, 0});
    GameObject& untagged = unit("soldier_type2(Clone)", "Untagged", {9, 0});
    frames(1);

    EXPECT_EQ(bar(mine).img->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(bar(mirrored).img->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(bar(turned).img->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(bar(untagged).img->color, (Color{1, 0, 0, 1}));
    for (GameObject* u : {&mine, &mirrored, &turned}) {
        SCOPED_TRACE(u->name());
        HealthBarScript& b = bar(*u);
        // One world size on every unit, never mirrored, never turned.
        const glm::mat4 m = b.transform().localToWorld();
        // The matrix is stored by columns, so m[0][0] is the bar's width along world x. A positive
        // value means it is not mirrored, and zeros off the diagonal mean it is not tilted.
        EXPECT_NEAR(m[0][0], 0.7f, 1e-4);
        EXPECT_NEAR(m[1][1], 0.75f, 1e-4);
        EXPECT_NEAR(m[0][1], 0, 1e-4);
        EXPECT_NEAR(m[1][0], 0, 1e-4);
        EXPECT_EQ(b.gameObject().parent(), u);
    }
    // The table's offset is on the unit, so a mirrored unit carries it mirrored in the world.
    EXPECT_NEAR(bar(mirrored).transform().position().x, 5 - 0.09f, 1e-4);
    EXPECT_NEAR(bar(mirrored).transform().position().y, 1.17f, 1e-4);
}

// Follows one soldier from 100 through 75 and 0 to -40. Death comes exactly once, when health
// reaches zero, and fin keeps later hits from repeating it.
TEST_F(HealthBarTest, HitsLowerHealthAndFillAndTheKillingHitDispatchesTheDeathOnce) {
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {0, 0});
    frames(1);
    HealthBarScript& b = bar(soldier);
    b.Damage(25);
    EXPECT_FLOAT_EQ(b.Health, 75);
    EXPECT_FLOAT_EQ(b.img->fillAmount(), 0.75f);
    EXPECT_EQ(dies(soldier), 0);
    b.Damage(75);  // exactly the rest: health 0 counts as dead
    EXPECT_FLOAT_EQ(b.Health, 0);
    EXPECT_TRUE(b.fin);
    EXPECT_EQ(dies(soldier), 1);
    b.Damage(40);  // a finished bar goes on counting but never dies again
    EXPECT_FLOAT_EQ(b.Health, -40);
    EXPECT_FLOAT_EQ(b.img->fillAmount(), 0);  // shown empty
    EXPECT_EQ(dies(soldier), 1);
    // The loss is filed under the dead unit's own side, with its full name including "(Clone)".
    EXPECT_EQ(gm->LeftLoss, (std::vector<std::string>{"soldier_type1(Clone)"}));
    EXPECT_TRUE(gm->RightLoss.empty());
    ASSERT_EQ(eventCount("death"), 1);
    // Damage is told nothing about who struck, so the killer in the event is simply the side
    // opposite to the dead unit's.
    const std::string line = EventLog::lines().back();
    EXPECT_NE(line.find("\"name\":\"soldier_type1(Clone)\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"side\":\"left\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"killer\":\"right\""), std::string::npos) << line;
}

// The hits needed are health divided by damage, rounded up: 480 / 200 is 2.4, so the third hit
// kills, and 1400 / 10 is exactly 140.
TEST_F(HealthBarTest, KillsNeededByUnitAndHit) {
    struct Case {
        const char* unit;
        int hit;
        int killingHit;
    };
    const Case cases[] = {
        {"soldier_type3(Clone)", 100, 1},  // a bullet of power 100 kills a soldier at once
        {"vehicle_type1(Clone)", 10, 10},  // ten machine-gun hits of 10
        {"vehicle_type2(Clone)", 10, 12},  // 120
        {"tank_type1(Clone)", 200, 3},     // 480: 280, 80, -120
        {"ballistics_type5(Clone)", 10, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        GameObject& u = unit(c.unit, "right", {0, 0});
        frames(1);
        int hits = 0;
        // The limit of 1000 keeps a unit that never dies from hanging the test.
        while (dies(u) == 0 && hits < 1000) {
            bar(u).Damage(c.hit);
            ++hits;
        }
        EXPECT_EQ(hits, c.killingHit);
        world->Destroy(&u);
        frames(1);
    }
    // The losses of all rows add up in one list, so its size shows that each unit was entered
    // once.
    EXPECT_EQ(gm->RightLoss.size(), std::size(cases));
}

// The second blast still returns 2, because dead units go on being hit: 100 - 150 - 150 = -200.
// The deaths, losses and events must not double with it.
TEST_F(HealthBarTest, TwoExplosionsInOneFrameKillOnce) {
    GameObject& enemy = unit("soldier_type1(Clone)", "right", {0, 0});
    GameObject& friendToo = unit("soldier_type2(Clone)", "left", {1, 0});
    frames(1);
    // Two blasts of one frame each bring both soldiers below zero; each dies once.
    EXPECT_EQ(BulletScript::DamageInRadius({0.5f, 0}, 3, 150), 2);
    EXPECT_EQ(BulletScript::DamageInRadius({0.5f, 0}, 3, 150), 2);
    EXPECT_EQ(dies(enemy), 1);
    EXPECT_EQ(dies(friendToo), 1);
    EXPECT_EQ(gm->RightLoss, (std::vector<std::string>{"soldier_type1(Clone)"}));
    EXPECT_EQ(gm->LeftLoss, (std::vector<std::string>{"soldier_type2(Clone)"}));
    EXPECT_EQ(eventCount("death"), 2);
    EXPECT_FLOAT_EQ(bar(enemy).Health, -200);
}

// Before the first step the bar has no image yet, so the hit is refused with a logged error. The
// 500 is not kept for later: after starting, the bar stands at the full 100.
TEST_F(HealthBarTest, HitsBeforeStartAreIgnoredWithTheError) {
    log::Capture logs;
    GameObject& u = unit("soldier_type1(Clone)", "left", {0, 0});
    bar(u).Damage(500);
    EXPECT_TRUE(logs.contains("img değişkeni null. Healtbarscript st 5"));
    EXPECT_EQ(dies(u), 0);
    frames(1);
    EXPECT_FLOAT_EQ(bar(u).Health, 100);
    // The message way reaches the same bar.
    bar(u).gameObject().SendMessage("Damage", 30);
    EXPECT_FLOAT_EQ(bar(u).Health, 70);
}

// Two faulty set-ups: a bar with no unit above it, and a unit whose tag is neither side.
TEST_F(HealthBarTest, DeathWithoutParentOrSideIsReportedAndHandledAsFarAsItCan) {
    log::Capture logs;
    GameObject* prefab = Assets::LoadPrefab(HealthBarScript::kPrefab);
    ASSERT_NE(prefab, nullptr);
    GameObject& loose = world->Instantiate(*prefab);
    GameObject& odd = unit("soldier_type1(Clone)", "Untagged", {0, 0});
    frames(1);
    HealthBarScript& orphan = *loose.GetComponent<HealthBarScript>();
    EXPECT_FLOAT_EQ(orphan.HealthVal, 100);
    orphan.Damage(100);
    EXPECT_TRUE(logs.contains("transform.parent null. Healtbarscript st 28"));
    // Without a parent there is nobody to send Die to, so the bar is not marked as finished even
    // though its health is used up.
    EXPECT_FALSE(orphan.fin);

    bar(odd).Damage(100);
    EXPECT_TRUE(logs.contains("soldier_type1(Clone) tag degeri icermiyor. Healtbarscript st 56"));
    // With no side known the loss goes into neither list, yet the death is carried out and logged.
    EXPECT_TRUE(gm->LeftLoss.empty());
    EXPECT_TRUE(gm->RightLoss.empty());
    EXPECT_EQ(dies(odd), 1);  // the unit still dies
    EXPECT_TRUE(bar(odd).fin);
    // Two bars were emptied but only one death is logged: a bar without a unit writes no event.
    EXPECT_EQ(eventCount("death"), 1);
}

// The tank has 500 health, so 250 leaves the fill at one half. The argument alone picks the
// colour: false turns the bar red although the unit is tagged left.
TEST_F(HealthBarTest, ResetRefillsAndRecolours) {
    GameObject& u = unit("tank_type2(Clone)", "left", {0, 0});
    frames(1);
    HealthBarScript& b = bar(u);
    b.Damage(250);
    EXPECT_FLOAT_EQ(b.img->fillAmount(), 0.5f);
    b.ResetHealthBar(false);
    EXPECT_FLOAT_EQ(b.Health, 500);
    EXPECT_FLOAT_EQ(b.img->fillAmount(), 1);
    EXPECT_EQ(b.img->color, (Color{1, 0, 0, 1}));
    // Repeated suffixes are all stripped, not just the last one, so a copy of a copy still finds
    // its row in the table.
    EXPECT_EQ(HealthBarScript::WithoutClone("tank_type2(Clone)(Clone)"), "tank_type2");
}

}  // namespace
}  // namespace tv::test
