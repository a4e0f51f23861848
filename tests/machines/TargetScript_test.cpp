/*
 * Checks how the target marker turns a support code into a call, keeps itself the single instance,
 * and fires. The fixture has already made one marker and the strike point, so each test starts
 * with a marker in place.
 */
#include "machines/TargetScript.h"

#include "machines/StrikeTestWorld.h"

namespace tv::test {
namespace {

class MarkerTest : public StrikeTest {};

TEST_F(MarkerTest, EveryCodeCallsItsSupport) {
    struct Case {
        int code;
        const char* op;
        int type;
    };
    // The codes run in blocks and the type is the place within the block: 12 to 16 are ballistics,
    // so 16 gives type 5.
    const Case cases[] = {
        {1, "CreateCannon", 1},      {5, "CreateCannon", 5},      {6, "CreateDrone", 1},
        {7, "CreateAirCraft", 1},    {11, "CreateAirCraft", 5},   {12, "CreateBallistics", 1},
        {16, "CreateBallistics", 5}, {17, "CreateHelicopter", 1}, {21, "CreateHelicopter", 5}};
    for (const Case& c : cases) {
        const TargetScript::Call call = TargetScript::CallFor(c.code);
        ASSERT_NE(call.op, nullptr) << c.code;
        EXPECT_STREQ(call.op, c.op) << c.code;
        EXPECT_EQ(call.type, c.type) << c.code;
    }
    for (int code : {0, -1, 22, 100}) EXPECT_EQ(TargetScript::CallFor(code).op, nullptr) << code;
}

TEST_F(MarkerTest, ASecondMarkerDestroysItself) {
    GameObject& other = world->CreateGameObject("Target2");
    other.AddComponent<TargetScript>();
    // The second marker is gone only after a frame has run.
    world->step(0.01f);
    EXPECT_EQ(TargetScript::instance.get(), marker);
    EXPECT_EQ(world->Find("Target2"), nullptr);
}

TEST_F(MarkerTest, FiringTakesTheMarkersPositionAndMovesThePoint) {
    marker->transform().setPosition({17, -2.5f, 0});
    // Code 0 maps to no support, so firing only aims, logs and plays its sound.
    marker->createType = 0;
    marker->Fire();
    EXPECT_FLOAT_EQ(marker->firePos.x, 17);
    EXPECT_FLOAT_EQ(marker->firePos.y, -2.5f);
    EXPECT_FLOAT_EQ(point->transform().position().x, 17);
    EXPECT_FLOAT_EQ(point->transform().position().z, 0);
    EXPECT_EQ(playsOf("Sounds/RadioSounds/radiosound3"), 1);
    EXPECT_EQ(logged("target").size(), 1u);
}

}  // namespace
}  // namespace tv::test
