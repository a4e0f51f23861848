/*
 * Runs soldiers in a simulated world and checks their prefabs, setup, walking, aiming, posture,
 * orders, damage, death and grenades, ending with a whole fight. A test builds a soldier,
 * publishes a target for its side through the game manager, then calls one step directly or lets
 * time pass, and reads the soldier's fields. Order matters: the tag must be set before the soldier
 * is reset, and its first frame must have run before its gun and animator are used. Tests that
 * loop over cases destroy their objects so that one case does not disturb the next. Random
 * behaviour is checked by bounds over many draws.
 */
#include "combat/SoldierScript.h"

#include "combat/BulletSettings.h"
#include "combat/CombatTestWorld.h"
#include "flow/SoundManager.h"
#include "machines/GunScript.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tv::test {
namespace {

std::string soldierPath(int type) {
    return std::string(SoldierScript::kFolder) + "soldier_type" + std::to_string(type);
}

// The helpers share the world and game manager of the base fixture. Use soldier() when the
// scheduled checks should run by themselves, and quiet() when the test calls CheckEnemy or an
// order itself and nothing else may change the posture in between.
class SoldierTest : public CombatTest {
protected:
    // A soldier as the factory makes one: the real prefab, tagged and layered by side, reset,
    // then given its health bar.
    GameObject& soldier(int type, const std::string& side, Vec2 at) {
        GameObject* prefab = Assets::LoadPrefab(soldierPath(type));
        EXPECT_NE(prefab, nullptr);
        GameObject& s = world->Instantiate(*prefab, {at.x, at.y, 0}, Quat(1, 0, 0, 0));
        s.setTag(side);
        GameManager::SetLayer(&s, side == "left" ? "soldierleft" : "soldierright");
        // Sent after the tag because the reset turns the soldier to face by its side: left looks
        // along positive x, right along negative x.
        s.SendMessage("ResetSettings");
        if (GameObject* bar = Assets::LoadPrefab(HealthBarScript::kPrefab)) {
            world->Instantiate(*bar, {0, 0, 50}, Quat(1, 0, 0, 0), &s);
        }
        return s;
    }

    // A soldier that checks only when the test says so, after its first frame.
    SoldierScript& quiet(int type, const std::string& side, Vec2 at) {
        GameObject& s = soldier(type, side, at);
        // A soldier's first frame can itself schedule CheckEnemy, as the last test in the file
        // shows, so the cancel has to come after it. The frame also moves the soldier a little,
        // which is why tests that need exact distances put it back in place.
        frames(1);
        SoldierScript& script = *s.GetComponent<SoldierScript>();
        script.CancelInvoke();
        return script;
    }

    // Something of the other side that the target tracking publishes for `side`'s soldiers.
    GameObject& enemyOf(const std::string& side, Vec2 at) {
        GameObject& t = world->CreateGameObject("target");
        t.setTag(side == "left" ? "right" : "left");
        // The manager's fields are named for the side the target belongs to, so a left soldier
        // looks in RightTarget. A second call for the same side replaces the published target but
        // leaves the earlier object in the world.
        t.transform().setPosition({at.x, at.y, 0});
        (side == "left" ? gm->RightTarget : gm->LeftTarget) = &t;
        return t;
    }

    // Objects already marked for destruction are skipped, so the result counts what will outlast
    // the frame. Include the closing "(Clone)" where one name begins another: "ragdoll_body" alone
    // would also match "ragdoll_bodyc(Clone)".
    std::vector<GameObject*> named(std::string_view prefix) const {
        std::vector<GameObject*> out;
        for (const auto& go : world->objects()) {
            if (!go->destroying() && go->name().starts_with(prefix)) out.push_back(go.get());
        }
        return out;
    }

    // The clips played since the `from`-th play, counted by a prefix of their resource path.
    std::vector<AudioCall> playsSince(size_t from, std::string_view prefix) {
        std::vector<AudioCall> out;
        // The log keeps growing, so callers note its size before the act and pass that as the
        // starting index.
        const std::vector<AudioCall> all = sounds().plays();
        for (size_t k = from; k < all.size(); ++k) {
            if (all[k].clip.starts_with(prefix)) out.push_back(all[k]);
        }
        return out;
    }

    // Both helpers follow references without checking them, so the soldier must have been through
    // its first frame.
    static GunScript& gun(SoldierScript& s) { return *s.soldiergun->GetComponent<GunScript>(); }
    static std::string clip(SoldierScript& s) { return s.animator->currentClip(); }
};

// Reads the prefabs as loaded, without placing them in the world. For types 1 to 6 ResetSettings
// writes the same four values again, but types 7 to 9 keep what the prefab holds, so for them this
// table is the only check.
TEST_F(SoldierTest, PrefabsCarryEachTypesSettingsGunAndParts) {
    struct Row {
        float runspeed, sight, spread;
        const char* ragdoll;
        const char* bullet;
    };
    // Rows stand in type order and are read at type - 1, so type 4 takes the fourth row, the one
    // with ragdoll_bodyc.
    const Row rows[] = {
        {1.55f, 12, 1.8f, "ragdoll_body", "bullet_soldier1"},
        {1.55f, 12, 1.8f, "ragdoll_body", "bullet_soldier1"},
        {1.45f, 22, 0.45f, "ragdoll_body", "bullet_soldier_sniper"},
        {1.7f, 18, 1.8f, "ragdoll_bodyc", "bullet_soldier_commando"},
        {1.45f, 14.9f, 0.75f, "ragdoll_body", "bullet_soldier_machine"},
        {1.3f, 23, 0, "ragdoll_body", "bullet_antitank"},
        {2, 12, 1.8f, "ragdoll_body", "bullet_soldier1"},
        {2, 12, 1.8f, "ragdoll_body", "bullet_soldier_machine"},
        {2, 12, 1.8f, "ragdoll_body", "bullet_soldier_commando"},
    };
    const char* parts[] = {"arm_back",   "thigh_back", "shin_back", "torso",    "thigh_front",
                           "shin_front", "head",       "gun",       "arm_front"};
    for (int type = 1; type <= 9; ++type) {
        SCOPED_TRACE("soldier_type" + std::to_string(type));
        const Row& row = rows[type - 1];
        GameObject* prefab = Assets::LoadPrefabStrict(soldierPath(type));
        ASSERT_NE(prefab, nullptr);
        const SoldierScript* s = prefab->GetComponent<SoldierScript>();
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->runspeed, row.runspeed);
        EXPECT_FLOAT_EQ(s->gorusmesafe, row.sight);
        EXPECT_FLOAT_EQ(s->rndIsabet, row.spread);
        EXPECT_EQ(s->strRagdoll, row.ragdoll);
        EXPECT_NE(Assets::LoadPrefabStrict(std::string(SoldierScript::kRagdollFolder) + row.ragdoll),
                  nullptr);

        GameObject* g = prefab->find("Gun");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->parent(), prefab) << "the gun is a direct child";
        const GunScript* gs = g->GetComponent<GunScript>();
        ASSERT_NE(gs, nullptr);
        EXPECT_EQ(gs->bulletName, row.bullet);
        EXPECT_NE(Assets::LoadPrefabStrict(GunScript::kBulletFolder + gs->bulletName), nullptr);
        // The product is the length of one burst, which has to stay under the interval between
        // checks.
        EXPECT_LT(gs->shootCount * gs->shootWaitTime, s->rndcheckenemy)
            << "a burst ends before the next check";
        EXPECT_EQ(g->transform().localRotation(), Quat(1, 0, 0, 0))
            << "bullets leave along the soldier's aim";

        const GameObject* marker = prefab->find("selection");
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->activeSelf());
        ASSERT_NE(marker->GetComponent<SpriteRenderer>(), nullptr);
        EXPECT_TRUE(marker->GetComponent<SpriteRenderer>()->sprite);

        for (const char* part : parts) {
            const GameObject* p = prefab->find(std::string("Body/") + part);
            ASSERT_NE(p, nullptr) << part;
            ASSERT_NE(p->GetComponent<SpriteRenderer>(), nullptr) << part;
            EXPECT_TRUE(p->GetComponent<SpriteRenderer>()->sprite) << part;
        }

        const auto* box = prefab->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr) << "stop points, flags and bullets see the soldier's root";
        EXPECT_TRUE(box->isTrigger());
        ASSERT_NE(prefab->GetComponent<Rigidbody2D>(), nullptr);
        // Without gravity a soldier keeps the height it was placed at, which the tests that set y
        // to -2 and find it there later depend on.
        EXPECT_EQ(prefab->GetComponent<Rigidbody2D>()->gravityScale(), 0);

        const Animator* anim = prefab->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->controller);
        EXPECT_EQ(anim->controller->defaultClip, "Walk") << "a new soldier walks";
        for (const char* trigger : {"isRunning", "isSitting", "isStanding"}) {
            const AnimClip* c = anim->controller->clipForTrigger(trigger);
            ASSERT_NE(c, nullptr) << trigger;
            // A track names the part it moves by its path from the prefab's root, so renaming or
            // moving a part without updating the clips fails here.
            for (const AnimTrack& t : c->tracks) EXPECT_NE(prefab->find(t.path), nullptr) << t.path;
        }
    }
}

// The type is looked for inside the object's name, which is why "soldier_type12(Clone)" gets the
// row of type 1. Names that match none of the six types must leave the four settings alone while
// the rest of the reset still happens.
TEST_F(SoldierTest, ResetSettingsTakesTheRowOfTheTypeItsNameCarries) {
    struct Case {
        const char* name;
        float runspeed, sight, spread;
        const char* ragdoll;
    };
    // Types 1 and 2 are tested first; a name without type 1 to 6 keeps its own settings.
    const Case cases[] = {
        {"soldier_type1(Clone)", 1.55f, 12, 1.8f, "ragdoll_body"},
        {"soldier_type3(Clone)", 1.45f, 22, 0.45f, "ragdoll_body"},
        {"soldier_type4(Clone)", 1.7f, 18, 1.8f, "ragdoll_bodyc"},
        {"soldier_type5(Clone)", 1.45f, 14.9f, 0.75f, "ragdoll_body"},
        {"soldier_type6", 1.3f, 23, 0, "ragdoll_body"},
        {"soldier_type12(Clone)", 1.55f, 12, 1.8f, "ragdoll_body"},
        {"soldier_type8(Clone)", 5, 5, 5, "keep"},
        {"sentry", 5, 5, 5, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* side : {"left", "right"}) {
            GameObject& go = world->CreateGameObject(c.name);
            go.setTag(side);
            // Starts tilted so that the facing check below passes only if the reset clears the
            // tilt as well as choosing the side.
            go.transform().setEulerAngles({0, 0, 30});
            auto& s = go.AddComponent<SoldierScript>();
            // No row contains 5 or "keep", so a setting that was left alone can be told from one
            // that was written.
            s.runspeed = s.gorusmesafe = s.rndIsabet = 5;
            s.strRagdoll = "keep";
            s.isDead = true;
            s.ResetSettings();
            EXPECT_FLOAT_EQ(s.runspeed, c.runspeed);
            EXPECT_FLOAT_EQ(s.gorusmesafe, c.sight);
            EXPECT_FLOAT_EQ(s.rndIsabet, c.spread);
            EXPECT_EQ(s.strRagdoll, c.ragdoll);
            EXPECT_FALSE(s.isDead);
            EXPECT_EQ(s.position, SoldierPosition::isRunning);
            EXPECT_TRUE(s.IsInvoking("CheckEnemy"));
            const Vec3 facing = std::string(side) == "left" ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
            EXPECT_NEAR(glm::distance(go.transform().right(), facing), 0, 1e-5f) << side;
            world->Destroy(&go);
        }
    }
}

// Twelve soldiers alternate between the sides, even numbers on the left, which gives six on each.
// Each left soldier must play one radio call and the right ones none, so the total is exactly six.
TEST_F(SoldierTest, StartSpreadsTheSquadsSpeedPlaysARadioCallAndSetsTheDepth) {
    std::vector<float> extra;
    int radio = 0;
    for (int i = 0; i < 12; ++i) {
        const size_t before = sounds().plays().size();
        GameObject& s = soldier(1, i % 2 ? "right" : "left", {float(i), -2});
        frames(1);
        const SoldierScript& script = *s.GetComponent<SoldierScript>();
        // What remains after taking off type 1's base speed is the random addition made at the
        // start, which must lie between 0 and 0.5.
        extra.push_back(script.runspeed - 1.55f);
        const Vec3 p = s.transform().position();
        EXPECT_FLOAT_EQ(p.y, -2);
        EXPECT_GE(p.z, -2);
        EXPECT_LE(p.z, 2);
        EXPECT_EQ(script.hbs.get(), HealthBarScript::Of(s));
        for (const AudioCall& call : playsSince(before, "Sounds/RadioSounds/")) {
            EXPECT_EQ(i % 2, 0) << "only the player's soldiers call in";
            EXPECT_FLOAT_EQ(call.volume, call.clip.ends_with("radiosound8") ? 0.3f : 1.0f);
            ++radio;
        }
    }
    EXPECT_EQ(radio, 6);
    for (float e : extra) {
        EXPECT_GE(e, -1e-5f);
        EXPECT_LE(e, 0.5f + 1e-5f);
    }
    // Bounds alone would also accept a constant addition, so the fastest and slowest must differ
    // noticeably.
    EXPECT_GT(*std::max_element(extra.begin(), extra.end()) - *std::min_element(extra.begin(), extra.end()),
              0.05f);
}

// No target is published, so neither soldier has a reason to stop and both walk for the whole
// measurement.
TEST_F(SoldierTest, SoldiersWalkTowardsTheEnemyAtTheirSpeed) {
    SoldierScript& left = quiet(1, "left", {0, -2});
    SoldierScript& right = quiet(1, "right", {40, -2});
    const float l0 = left.transform().position().x, r0 = right.transform().position().x;
    const double t0 = world->clock().time;
    frames(60);
    // Elapsed time is read from the game clock because the clock's time scale can make sixty
    // frames something other than one second. Each soldier is compared with its own runspeed,
    // since the random addition makes them differ.
    const float dt = float(world->clock().time - t0);
    EXPECT_NEAR(left.transform().position().x - l0, left.runspeed * dt, 0.02f);
    EXPECT_NEAR(r0 - right.transform().position().x, right.runspeed * dt, 0.02f);
    EXPECT_FLOAT_EQ(left.transform().position().y, -2);
    EXPECT_EQ(clip(left), "Walk");
}

// Type 1 sees 12 units, so 11.99 is engaged and exactly 12 is not. Only the distance counts, not
// the direction: a left soldier also engages a target 11 units behind it.
TEST_F(SoldierTest, EngagesOnlyATargetStrictlyInsideItsSight) {
    struct Case {
        const char* side;
        float offset;  // target x minus soldier x
        bool engages;
    };
    const Case cases[] = {
        {"left", 11.99f, true},   {"left", 12, false},   {"left", 12.5f, false}, {"left", -11, true},
        {"right", -11.99f, true}, {"right", -12, false}, {"right", 30, false},   {"right", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + std::to_string(c.offset));
        SoldierScript& s = quiet(1, c.side, {0, -2});
        // Undoes the step taken during the first frame. Without this the cases at 11.99 and 12
        // could fall on the wrong side of the limit.
        s.transform().setPosition({0, -2, 0});
        GameObject& t = enemyOf(c.side, {c.offset, -2});
        s.CheckEnemy();
        EXPECT_EQ(s.enem.get(), &t);
        EXPECT_FLOAT_EQ(s.diff, std::abs(c.offset));
        EXPECT_EQ(s.IsInvoking("SitSoldier"), c.engages) << "a running soldier stops to fight";
        // The burst is already pending in the gun when CheckEnemy returns; no frame has to pass
        // first.
        EXPECT_EQ(gun(s).count > 0, c.engages) << "and fires";
        if (c.engages) {
            // Unlike diff, which is an absolute distance, dir keeps its sign, and the aim tests
            // below depend on that.
            EXPECT_FLOAT_EQ(s.dir.x, c.offset);
        }
        world->Destroy(&s.gameObject());
        world->Destroy(&t);
        frames(1);
    }
}

// With nothing to fight, the check schedules RunSoldier only if moveOrder is set. That flag is
// what lets a held soldier stay where it is after its enemy has gone.
TEST_F(SoldierTest, WithoutATargetASoldierMovesOnOnlyUnderAnOrder) {
    for (bool ordered : {false, true}) {
        SoldierScript& s = quiet(1, "left", {0, -2});
        s.position = SoldierPosition::isSitting;
        s.moveOrder = ordered;
        gm->RightTarget = nullptr;
        s.CheckEnemy();
        EXPECT_EQ(s.enem.get(), nullptr);
        EXPECT_EQ(s.IsInvoking("RunSoldier"), ordered);
        world->Destroy(&s.gameObject());
    }
}

// From dirX 7 upwards the spread is replaced by its square root; below that, and for any negative
// dirX, it is used as it is. The root makes 1.8 smaller, about 1.34, but makes 0.45 larger, about
// 0.67. Because dirX is signed, a right soldier firing at a target 10 units ahead has -10 and
// keeps the full spread.
TEST_F(SoldierTest, SpreadIsNarrowOnlyForATargetFarAheadOnThePositiveSide) {
    struct Case {
        float dirX, spread, expected;
    };
    const Case cases[] = {
        {10, 1.8f, std::sqrt(1.8f)},   {7, 1.8f, std::sqrt(1.8f)}, {6.99f, 1.8f, 1.8f}, {-10, 1.8f, 1.8f},
        {10, 0.45f, std::sqrt(0.45f)}, {-20, 0.45f, 0.45f},        {15, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SoldierScript::SpreadFor(c.dirX, c.spread), c.expected) << c.dirX;

    // Aimed in the game: the widest tilt over many checks shows which spread was used.
    struct Aim {
        int type;
        const char* side;
        float offset;
        float spread;
    };
    const Aim aims[] = {
        {1, "left", 10, std::sqrt(1.8f)},  {1, "right", -10, 1.8f}, {1, "left", 5, 1.8f},
        {3, "left", 10, std::sqrt(0.45f)}, {6, "left", 10, 0},      {6, "right", -10, 0},
    };
    for (const Aim& a : aims) {
        SCOPED_TRACE(std::string(a.side) + " type " + std::to_string(a.type));
        SoldierScript& s = quiet(a.type, a.side, {0, -2});
        s.transform().setPosition({0, -2, 0});
        GameObject& t = enemyOf(a.side, {a.offset, -2});
        float widest = 0;
        for (int i = 0; i < 300; ++i) {
            s.CheckEnemy();
            // One draw says little about the limit, so the widest of 300 is kept. If the angles
            // are spread evenly, the chance that none reaches 97 percent of the limit is about
            // 0.97 to the power 300, or one in nine thousand.
            widest = std::max(widest, std::abs(s.angle));
            // The soldier's whole body tilts by the aim and keeps facing its side.
            const Vec3 r = s.transform().right();
            // Taking the absolute x folds both facings together, so the same formula gives the
            // tilt for a soldier turned to the left or the right. The sign of x is checked
            // separately on the next line.
            EXPECT_NEAR(std::atan2(r.y, std::abs(r.x)), glm::radians(s.angle), 1e-4f);
            EXPECT_EQ(r.x > 0, std::string(a.side) == "left");
        }
        EXPECT_LE(widest, a.spread + 1e-5f);
        EXPECT_GE(widest, a.spread * 0.97f);
        if (a.spread == 0) {
            EXPECT_EQ(s.transform().right().y, 0) << "type 6 always fires level";
        }
        world->Destroy(&s.gameObject());
        world->Destroy(&t);
        frames(1);
    }
}

// Each check may change the posture by chance, so the test counts changes over 3000 checks. One in
// eight gives 375 expected with a margin of about 77, and one in six gives 500 with a margin of
// about 89. Four square roots of the expected count is wide enough that a correct draw very rarely
// fails.
TEST_F(SoldierTest, PostureDrawsKneelOneInEightAndStandOneInSix) {
    struct Case {
        SoldierPosition from;
        SoldierPosition to;
        const char* clip;
        double chance;
    };
    const Case cases[] = {
        {SoldierPosition::isStanding, SoldierPosition::isSitting, "Sit", 1.0 / 8},
        {SoldierPosition::isSitting, SoldierPosition::isStanding, "Stand", 1.0 / 6},
    };
    for (const Case& c : cases) {
        SoldierScript& s = quiet(1, "left", {0, -2});
        enemyOf("left", {5, -2});
        const int trials = 3000;
        int changed = 0;
        for (int i = 0; i < trials; ++i) {
            // Set again for each trial, otherwise a change in one trial would decide where the
            // next one starts.
            s.position = c.from;
            s.CheckEnemy();
            if (s.position == c.from) continue;
            EXPECT_EQ(s.position, c.to);
            ++changed;
        }
        const double expected = trials * c.chance;
        EXPECT_NEAR(changed, expected, 4 * std::sqrt(expected)) << c.clip;
        EXPECT_FALSE(s.IsInvoking("SitSoldier")) << "only a running soldier schedules its stop";
        world->Destroy(&s.gameObject());
        frames(1);
    }
}

TEST_F(SoldierTest, PostureStepsFireTheirTriggerOnlyOnAChange) {
    SoldierScript& s = quiet(1, "left", {0, -2});
    // A soldier closer than 7 to its enemy does not start running again, so a clear distance is
    // set for the RunSoldier step.
    s.diff = 10;
    struct Step {
        void (SoldierScript::*op)();
        SoldierPosition after;
        const char* clip;
    };
    const Step steps[] = {
        {&SoldierScript::SitSoldier, SoldierPosition::isSitting, "Sit"},
        {&SoldierScript::StandSoldier, SoldierPosition::isStanding, "Stand"},
        {&SoldierScript::RunSoldier, SoldierPosition::isRunning, "Walk"},
        {&SoldierScript::SitSoldier, SoldierPosition::isSitting, "Sit"},
    };
    for (const Step& st : steps) {
        (s.*st.op)();
        EXPECT_EQ(s.position, st.after);
        EXPECT_EQ(clip(s), st.clip);
        // Lets the clip advance past its start, so that a restart by the repeated call would show
        // as a clip time that jumped back.
        frames(3);
        const float t = s.animator->clipTime();
        (s.*st.op)();  // the same posture again does not restart its clip
        EXPECT_EQ(clip(s), st.clip);
        EXPECT_FLOAT_EQ(s.animator->clipTime(), t);
    }
    // Kneeling lowers the muzzle with the body; the gun stays level.
    frames(30);
    // The last step left the soldier kneeling. Thirty frames in each posture let the pose settle
    // before the two muzzle heights are compared, and standing must be more than 0.1 higher.
    EXPECT_EQ(s.soldiergun->transform().localRotation(), Quat(1, 0, 0, 0));
    const float kneelingMuzzle = s.soldiergun->transform().localPosition().y;
    s.StandSoldier();
    frames(30);
    EXPECT_LT(kneelingMuzzle, s.soldiergun->transform().localPosition().y - 0.1f);
}

// An order sets moveOrder at once, but the posture follows only after a delay. To advance, a
// halted soldier needs a distance of at least 7: at 7 it goes, at 6.99 it stays kneeling. One that
// is already walking keeps walking even at 3.
TEST_F(SoldierTest, OrdersSendOnOrHoldTheSoldier) {
    struct Case {
        const char* what;
        SoldierPosition from;
        float diff;
        bool move;  // MoveOrder, else StopOrder
        SoldierPosition after;
    };
    const Case cases[] = {
        {"advance from kneeling", SoldierPosition::isSitting, 10, true, SoldierPosition::isRunning},
        {"advance from standing", SoldierPosition::isStanding, 7, true, SoldierPosition::isRunning},
        {"advance too close to the enemy", SoldierPosition::isSitting, 6.99f, true,
         SoldierPosition::isSitting},
        {"advance while walking", SoldierPosition::isRunning, 3, true, SoldierPosition::isRunning},
        {"halt while walking", SoldierPosition::isRunning, 10, false, SoldierPosition::isSitting},
        {"halt while standing", SoldierPosition::isStanding, 10, false, SoldierPosition::isSitting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierScript& s = quiet(2, "right", {0, -2});
        s.position = c.from;
        s.diff = c.diff;
        // Facing the right side's way with a small tilt, so that the level check after MoveOrder
        // has something to detect.
        s.transform().setEulerAngles({0, 180, 1.5f});
        // The reaction delay grows with speed: a runspeed of 1.55 gives about 0.22 seconds. The
        // test looks at 80 percent of it, when nothing may have changed, and again at 120 percent,
        // when the change must be done.
        const float delay = s.runspeed / 7;
        if (c.move) {
            s.MoveOrder();
        } else {
            s.StopOrder();
        }
        EXPECT_EQ(s.moveOrder, c.move);
        if (c.move) {
            EXPECT_NEAR(s.transform().right().y, 0, 1e-6f) << "faces level again";
        }
        const float x0 = s.transform().position().x;
        stepSeconds(*world, delay * 0.8);
        EXPECT_EQ(s.position, c.from) << "nothing changes before the reaction delay";
        if (c.from == SoldierPosition::isRunning) {
            // A walking soldier keeps moving while the order is pending, towards lower x because
            // it is on the right side.
            EXPECT_LT(s.transform().position().x, x0);
        }
        stepSeconds(*world, delay * 0.4);
        EXPECT_EQ(s.position, c.after);
        world->Destroy(&s.gameObject());
        frames(1);
    }
}

// Uses soldier() rather than quiet() because the scheduled checks must find the enemy, stop the
// soldier and later notice that the target is gone. At 9 units the target is inside type 1's sight
// of 12.
TEST_F(SoldierTest, AHeldSoldierStaysAfterItsTargetDiesAndAnOrderSendsItOn) {
    GameObject& go = soldier(1, "left", {0, -2});
    SoldierScript& s = *go.GetComponent<SoldierScript>();
    GameObject& t = enemyOf("left", {9, -2});
    stepSeconds(*world, 1.5);
    EXPECT_EQ(s.position, SoldierPosition::isSitting);
    world->Destroy(&t);
    stepSeconds(*world, 3);
    EXPECT_EQ(s.position, SoldierPosition::isSitting);
    const float x = go.transform().position().x;
    s.MoveOrder();
    stepSeconds(*world, 2);
    EXPECT_EQ(s.position, SoldierPosition::isRunning);
    // Even the slowest soldier, at 1.55 with a delay of 0.22 seconds, covers about 2.7 units in
    // the two seconds, well over the one asked for.
    EXPECT_GT(go.transform().position().x, x + 1);
}

TEST_F(SoldierTest, ABulletOfFortyThroughThreeSoldiersDealsFortyThreeAndThree) {
    std::vector<SoldierScript*> squad;
    for (float x : {2.0f, 3.0f, 4.0f}) {
        squad.push_back(&quiet(1, "right", {x, -2}));
        // A running soldier would walk towards the bullet; standing keeps the three in the order
        // 2, 3, 4 in which the bullet reaches them.
        squad.back()->position = SoldierPosition::isStanding;  // stand still
    }
    GameObject* prefab = Assets::LoadPrefab(std::string(GunScript::kBulletFolder) + "bullet_soldier1");
    ASSERT_NE(prefab, nullptr);
    GameObject& shot = world->Instantiate(*prefab, {-1, -1.4f, 0}, Quat(1, 0, 0, 0));
    GameManager::SetLayer(&shot, "bulletleft");
    shot.GetComponent<BulletSettings>()->bullet_power = 40;
    stepSeconds(*world, 0.5);
    // From a health of 100 the first soldier loses the full 40, and the two behind it lose 3 each.
    const float expected[] = {60, 97, 97};
    for (size_t i = 0; i < squad.size(); ++i) EXPECT_FLOAT_EQ(squad[i]->hbs->Health, expected[i]) << i;
}

// Each case has one half of what makes a bullet: power without the tag, then the tag without
// power. Neither may cost any health, so a hit needs both.
TEST_F(SoldierTest, OnlyBulletsHurtAndABulletWithoutPowerIsIgnored) {
    SoldierScript& s = quiet(1, "right", {0, -2});
    s.position = SoldierPosition::isStanding;
    struct Case {
        const char* tag;
        bool settings;
    };
    for (const Case& c : {Case{"Untagged", true}, Case{"bullet", false}}) {
        GameObject& thing = world->CreateGameObject("thing");
        thing.setTag(c.tag);
        thing.setLayer(std::string_view("bulletleft"));
        // Placed over the soldier and given no gravity, so the two triggers stay in contact during
        // the three frames.
        thing.transform().setPosition({0, -1.5f, 0});
        thing.AddComponent<Rigidbody2D>().setGravityScale(0);
        thing.AddComponent<BoxCollider2D>().setIsTrigger(true);
        if (c.settings) thing.AddComponent<BulletSettings>().bullet_power = 50;
        frames(3);
        EXPECT_FLOAT_EQ(s.hbs->Health, 100) << c.tag;
        world->Destroy(&thing);
    }
}

TEST_F(SoldierTest, DeathLeavesOneRagdollOfItsKindAndOneCryAtMost) {
    GameObject* cries = Assets::LoadPrefab("Prefabs/Other/SoundManager");
    ASSERT_NE(cries, nullptr);
    world->Instantiate(*cries);
    struct Case {
        int type;
        const char* side;
        const char* ragdoll;
        float facing;  // x of the ragdoll's right direction
    };
    const Case cases[] = {{1, "left", "ragdoll_body(Clone)", 1},
                          {4, "left", "ragdoll_bodyc(Clone)", 1},
                          {4, "right", "ragdoll_bodyc(Clone)", -1},
                          {9, "right", "ragdoll_body(Clone)", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ragdoll + std::string(" ") + c.side);
        SoldierScript& s = *soldier(c.type, c.side, {3, -2}).GetComponent<SoldierScript>();
        frames(1);
        const Vec3 at = s.transform().position();
        const size_t sounds0 = sounds().plays().size();
        // A step still five seconds away gives the check below something that death must cancel.
        s.Invoke("SitSoldier", 5);
        s.gameObject().SendMessage("Die");
        // The second message must change nothing; otherwise there would be two ragdolls or two
        // cries.
        s.gameObject().SendMessage("Die");
        EXPECT_TRUE(s.isDead);
        EXPECT_FALSE(s.IsInvoking()) << "every scheduled step ends with the soldier";
        EXPECT_LE(playsSince(sounds0, "Sounds/DyingSounds/").size(), 1u);
        const auto ragdolls = named(c.ragdoll);
        ASSERT_EQ(ragdolls.size(), 1u);
        GameObject& r = *ragdolls[0];
        EXPECT_EQ(r.transform().position(), Vec3(at.x, at.y + 1.1f, at.z));
        // The ragdoll is thrown in at a random tilt, so its exact direction is unknown. A
        // direction has length 1, so with no depth part the x must be the cosine of the tilt, with
        // the sign of the side: a tilt of 20 degrees gives y 0.34 and x 0.94.
        EXPECT_NEAR(r.transform().right().x * c.facing,
                    std::cos(std::asin(std::abs(r.transform().right().y))), 1e-4f);
        EXPECT_LE(std::abs(std::asin(r.transform().right().y)), glm::radians(25.0f) + 1e-4f);
        EXPECT_EQ(r.layerName(), "ragdoll");
        frames(1);
        EXPECT_TRUE(world->FindGameObjectsWithTag(c.side).empty()) << "the soldier is gone";
        // Removed by hand because a ragdoll outlives this loop, and the next ragdoll_bodyc case
        // would otherwise count two.
        world->Destroy(&r);
        frames(1);
    }
}

TEST_F(SoldierTest, DeathsCryMostOfTheTime) {
    GameObject* cries = Assets::LoadPrefab("Prefabs/Other/SoundManager");
    ASSERT_NE(cries, nullptr);
    world->Instantiate(*cries);
    frames(1);
    const size_t before = sounds().plays().size();
    for (int i = 0; i < 30; ++i) {
        // Die arrives before the soldier's first frame, so dying must not depend on the soldier
        // having started.
        soldier(1, "right", {float(i), -2}).SendMessage("Die");
        frames(1);
    }
    const size_t crying = playsSince(before, "Sounds/DyingSounds/").size();
    // The cry is left to chance, so the test asks for more than half of the thirty deaths and at
    // most one cry for each.
    EXPECT_GT(crying, 15u);
    EXPECT_LE(crying, 30u);
}

// The throw depends on which side of the soldier the target is in x and on the distance passed in,
// not on the target's depth. With the target at the same x there is no direction, so the grenade
// simply drops.
TEST_F(SoldierTest, AGrenadeIsThrownAtFortyFiveDegreesTowardsTheTarget) {
    physics->setGravity({0, -9.81f});
    struct Case {
        const char* side;
        Vec3 target;
        float distance;
        Vec2 direction;  // zero: thrown with no push
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"left", {10, -2, 1.5f}, 8, {d, d}},
        {"right", {-10, -2, -2}, 4, {-d, d}},
        {"left", {0, -2, 0}, 8, {0, 0}},
    };
    GameObject* prefab = Assets::LoadPrefab(SoldierScript::kGrenade);
    ASSERT_NE(prefab, nullptr);
    const float mass = prefab->GetComponent<Rigidbody2D>()->mass();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        SoldierScript& s = quiet(1, c.side, {0, -2});
        s.transform().setPosition({0, -2, -1});
        s.enem = &enemyOf(c.side, {c.target.x, c.target.y});
        // enemyOf places its target at depth 0, so the case's own depth is set here.
        s.enem->transform().setPosition(c.target);
        s.LaunchBomb(c.distance);
        auto thrown = named("bullet_grenade(Clone)");
        ASSERT_EQ(thrown.size(), 1u);
        // The grenade appears one unit above the soldier's root and at depth 0, although the
        // soldier stands at depth -1.
        EXPECT_EQ(thrown[0]->transform().position(), Vec3(0, -1, 0));
        // Dividing by the time scale makes the game time that passes exactly 0.02 seconds.
        world->step(0.02f / world->clock().timeScale);  // one physics step
        const Vec2 v = thrown[0]->GetComponent<Rigidbody2D>()->velocity();
        // The push is divided by the mass, so a heavier grenade leaves more slowly. With a mass of
        // 1, a distance of 8 gives a speed of about 8.15 and a distance of 4 about 5.76.
        const float speed = 0.92f * std::sqrt(9.81f * c.distance) / mass;
        // The one physics step has already added gravity, about -0.2 in y, before the velocity is
        // read.
        const Vec2 expected = c.direction * speed + Vec2(0, -9.81f * 0.02f);
        EXPECT_NEAR(v.x, expected.x, 0.05f * speed + 0.01f);
        EXPECT_NEAR(v.y, expected.y, 0.05f * speed + 0.01f);
        world->Destroy(thrown[0]);
        world->Destroy(&s.gameObject());
        frames(1);
    }
}

TEST_F(SoldierTest, TwoSquadsFightUntilOneSideIsGone) {
    for (int i = 0; i < 3; ++i) {
        soldier(1, "left", {-6.0f - i, -2});
        soldier(5, "right", {6.0f + i, -2});
    }
    int checks = 0;
    for (int frame = 0; frame < 60 * 60 && checks < 2; ++frame) {
        // The test refreshes the published targets itself, every half second of frames, since the
        // soldiers only fight what the manager publishes.
        if (frame % 30 == 0) gm->FindClosestTargets();
        world->step(1.0f / 60);
        const bool leftGone = world->FindGameObjectsWithTag("left").empty();
        const bool rightGone = world->FindGameObjectsWithTag("right").empty();
        // Counts frames in which a side is missing, so the loop runs one frame more after the
        // first side has gone. Otherwise it stops after 3600 frames.
        if (leftGone || rightGone) ++checks;
    }
    const size_t left = world->FindGameObjectsWithTag("left").size();
    const size_t right = world->FindGameObjectsWithTag("right").size();
    EXPECT_TRUE(left == 0 || right == 0) << left << " against " << right;
    // A side has three soldiers, so its defeat means at least three deaths, and each death must
    // also appear in one of the two loss lists.
    EXPECT_GE(eventCount("death"), 3);
    EXPECT_EQ(gm->LeftLoss.size() + gm->RightLoss.size(), size_t(eventCount("death")));
    // Types 1 and 5 both leave ragdoll_body, and the last death is too recent for its ragdoll to
    // have disappeared.
    EXPECT_FALSE(named("ragdoll_body(Clone)").empty());
    // Nobody walked through the other side: they stopped at range.
    for (GameObject* go : world->FindGameObjectsWithTag(left ? "left" : "right"))
        EXPECT_LT(std::abs(go->transform().position().x), 8);
}

// ResetSettings is not sent here. The tag is set before the first frame, and that frame alone must
// schedule the checks, find the gun and animator, and turn the soldier to its side.
TEST_F(SoldierTest, ASoldierPlacedInASceneSetsItselfUp) {
    GameObject* prefab = Assets::LoadPrefab(soldierPath(3));
    ASSERT_NE(prefab, nullptr);
    GameObject& go = world->Instantiate(*prefab, {0, -2, 0}, Quat(1, 0, 0, 0));
    go.setTag("right");
    frames(1);
    const SoldierScript& s = *go.GetComponent<SoldierScript>();
    EXPECT_EQ(s.position, SoldierPosition::isRunning);
    EXPECT_TRUE(s.IsInvoking("CheckEnemy"));
    EXPECT_TRUE(s.soldiergun);
    EXPECT_TRUE(s.animator);
    EXPECT_LT(go.transform().right().x, 0);
}

}  // namespace
}  // namespace tv::test
