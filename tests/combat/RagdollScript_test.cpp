/*
 * Drops each of the two ragdoll prefabs onto a flat floor and follows it until it removes itself.
 * After three seconds the parts must be lying on the floor and still joined, and the object must
 * last just short of seven seconds but not beyond.
 */
#include "combat/RagdollScript.h"

#include "combat/CombatTestWorld.h"
#include "combat/SoldierScript.h"
#include "support/TestWorld.h"

#include <cmath>
#include <string>

namespace tv::test {
namespace {

using RagdollTest = CombatTest;

TEST_F(RagdollTest, RagdollFallsToTheGroundAndGoesAfterSevenSeconds) {
    physics->setGravity({0, -9.81f});
    GameObject& ground = world->CreateGameObject("ground");
    ground.setLayer(std::string_view("ground"));
    // A box one unit high centred at -2.5 has its top at -2, the height the checks below measure
    // from.
    ground.transform().setPosition({0, -2.5f, 0});
    ground.AddComponent<BoxCollider2D>().setSize({40, 1});
    for (const char* kind : {"ragdoll_body", "ragdoll_bodyc"}) {
        SCOPED_TRACE(kind);
        GameObject* prefab = Assets::LoadPrefabStrict(std::string(SoldierScript::kRagdollFolder) + kind);
        ASSERT_NE(prefab, nullptr);
        ASSERT_NE(prefab->GetComponent<RagdollScript>(), nullptr);
        GameObject& r =
            world->Instantiate(*prefab, {0, -2 + 1.1f, 0}, Transform::quatFromEuler({0, 180, 20}));
        // The reference turns false once the object is destroyed, so it can be tested after the
        // ragdoll has gone.
        Ref<GameObject> alive = &r;
        stepSeconds(*world, 3);
        ASSERT_TRUE(alive);
        // Every part lies on the ground (top at y = -2), none has fallen through or flown off.
        for (const Rigidbody2D* body : r.GetComponentsInChildren<Rigidbody2D>()) {
            const Vec2 p = body->position();
            EXPECT_GT(p.y, -2.05f) << body->gameObject().name();
            EXPECT_LT(p.y, -1.6f) << body->gameObject().name();
            EXPECT_LT(std::abs(p.x), 1.5f) << body->gameObject().name();
        }
        // Limbs hang together at their joints.
        const Vec3 torso = r.transform().position();
        EXPECT_LT(glm::distance(Vec2(r.find("head")->transform().position()), Vec2(torso)), 0.45f);
        EXPECT_LT(glm::distance(Vec2(r.find("shin")->transform().position()), Vec2(torso)), 0.75f);
        // Together with the three seconds above this makes 6.9, and the next 0.2 brings it to 7.1,
        // on either side of the limit.
        stepSeconds(*world, 3.9);
        EXPECT_TRUE(alive);
        stepSeconds(*world, 0.2);
        EXPECT_FALSE(alive);
    }
}

}  // namespace
}  // namespace tv::test
