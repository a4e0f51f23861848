// The background of the battle: the silhouette rows, the decorations, the flying objects, the
// parallax, and that the whole of it covers whatever the camera can show.
#include "scenery/BackgroundScript.h"
#include "scenery/BgGeneratorScript.h"
#include "scenery/CameraReach.h"
#include "scenery/CreateBgObjects.h"
#include "scenery/Parallax.h"
#include "scenery/SceneryRandom.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UISystem.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

// Starts inside out, so the first bounds replace both ends. A group that draws nothing keeps lo
// above hi and therefore fails the coverage check instead of passing unnoticed.
struct Span {
    float lo = 1e30f, hi = -1e30f;
};

// The horizontal extent of everything drawn under `group`.
Span extentOf(const GameObject& group) {
    Span s;
    for (SpriteRenderer* r : group.GetComponentsInChildren<SpriteRenderer>()) {
        const Bounds b = r->bounds();
        s.lo = std::min(s.lo, b.min().x);
        s.hi = std::max(s.hi, b.max().x);
    }
    return s;
}

// Settings, input, audio, screen size and project settings are shared by the whole process, so
// they are set up before each test and most are put back after it. The real project settings are
// loaded, and a test stops at once if they cannot be found.
class BattleBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        Input::reset();
        Audio::openHeadless();
        Screen::setSize(1280, 720);
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
    }
    void TearDown() override {
        Assets::reload();
        ProjectSettings::reset();
        Input::reset();
        SettingsStore::openInMemory();
    }
};

// The camera sweeps its whole drag range, there and back, on the longest and shortest maps; at
// every stop, each screen shape from 4:3 to 21:9 (and portrait's letterboxed 4:3 band), each zoom
// up to the farthest and both camera heights must find the backdrop and both silhouette rows
// reaching past both edges of the view.
TEST_F(BattleBackgroundTest, TheBackgroundCoversEveryViewTheCameraCanShow) {
    const float aspects[] = {4.0f / 3.0f, 16.0f / 9.0f, 20.0f / 9.0f, 21.0f / 9.0f};
    const float sizes[] = {5.1f, 5.5f, CameraReach::kFarthestSize};
    const float heights[] = {-0.76f, -0.76f + 2};  // the camera is raised by 2 for heavy aircraft
    for (const int mission : {1, 6, 8, 16}) {
        // A fresh store for each mission keeps values saved by the previous battle out of this
        // one. The mission number has to be in place before the scene loads, because the scenery
        // reads it when it starts.
        SettingsStore::openInMemory();
        SettingsStore::SetInt("MissionNo", mission);
        Random::seed(5);
        World world;
        SceneFiles scenes;
        // Input, the interface and the scene loader belong to the world and have to be there
        // before the scene is loaded into it.
        world.addSystem<InputSystem>();
        UISystem::install(world);
        world.setSceneLoader(&scenes);
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        test::stepFrames(world, 2);
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const CameraReach reach = CameraReach::ofBattle(world);
        // Guards the sweep below: with the ends equal or swapped there would be no drag range to
        // test.
        ASSERT_LT(reach.cameraLeft, reach.cameraRight) << "mission " << mission;
        GameObject* backdrop =
            world.Find("Battlefield/Backdrops/map" + std::to_string(mission > 20 ? 1 : mission));
        ASSERT_TRUE(backdrop && backdrop->activeInHierarchy());
        GameObject* rows[2] = {world.Find("BgObjects1"), world.Find("BgObjects2")};
        ASSERT_TRUE(rows[0] && rows[1]);

        // The camera goes from its start to the right end and back to the left in steps of 0.8,
        // with one world step at each stop, so the rows trail it as they would in a drag. The
        // exact ends are added by hand because steps of 0.8 can pass over them.
        std::vector<float> stops;
        for (float x = reach.cameraStart; x <= reach.cameraRight; x += 0.8f) stops.push_back(x);
        stops.push_back(reach.cameraRight);
        for (float x = reach.cameraRight; x >= reach.cameraLeft; x -= 0.8f) stops.push_back(x);
        stops.push_back(reach.cameraLeft);
        int failures = 0;
        for (const float x : stops) {
            Transform& t = cam->gameObject().transform();
            // The camera object is moved in x alone. Height, zoom and screen shape are worked out
            // in the loops below, so one reading of the bounds serves 4 × 3 × 2 = 24 views per
            // stop.
            t.setPosition({x, -0.76f, -10});
            world.step(1.0f / 60);
            const Bounds back = backdrop->GetComponent<SpriteRenderer>()->bounds();
            const Span r1 = extentOf(*rows[0]), r2 = extentOf(*rows[1]);
            for (const float aspect : aspects) {
                for (const float size : sizes) {
                    for (const float y : heights) {
                        // The size is half the height of the view, and the aspect turns it into
                        // half the width: size 5.5 at 16:9 reaches about 9.78 to each side of the
                        // camera.
                        const float left = x - size * aspect, right = x + size * aspect;
                        // The backdrop has to cover the view in both directions, the silhouette
                        // rows just from side to side.
                        const bool ok = back.min().x <= left && back.max().x >= right &&
                                        back.min().y <= y - size && back.max().y >= y + size &&
                                        r1.lo <= left && r1.hi >= right && r2.lo <= left && r2.hi >= right;
                        // The increment runs for failing views alone. The first five are described
                        // and the rest merely counted, which keeps one gap from flooding the log.
                        if (!ok && ++failures <= 5) {
                            ADD_FAILURE()
                                << "mission " << mission << ", camera at " << x << "," << y << " size "
                                << size << " aspect " << aspect << ": view " << left << ".." << right
                                << ", backdrop " << back.min().x << ".." << back.max().x << " (y "
                                << back.min().y << ".." << back.max().y << "), row 1 " << r1.lo << ".."
                                << r1.hi << ", row 2 " << r2.lo << ".." << r2.hi;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(failures, 0) << "mission " << mission;
    }
}

// Builds a row generator over `count` silhouettes 2 units wide in a world whose camera stands at 0
// and never moves.
struct RowFixture {
    // The objects handed to the generator are inactive templates that share one picture. At 8
    // pixels and 4 pixels per unit it is 2 units wide, and the templates' height of 1.5 is what
    // the drawn silhouettes are later checked against.
    explicit RowFixture(int count) {
        GameObject& camObj = world.CreateGameObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.AddComponent<Camera>();
        camObj.transform().setPosition({0, 0, -10});
        // Static, so that the pixel pointer given to the sprite stays valid after the constructor
        // returns.
        static std::vector<uint8_t> white(8 * 8 * 4, 255);
        picture = Sprite::fromPixels("hill", PixelView{8, 8, 8 * 4, white.data()}, 4);
        GameObject& gen = world.CreateGameObject("Background");
        script = &gen.AddComponent<BgGeneratorScript>();
        for (int i = 0; i < count; ++i) {
            GameObject& a = world.CreateGameObject("hill" + std::to_string(i));
            a.transform().setPosition({0, 1.5f, 0});
            a.AddComponent<SpriteRenderer>().sprite = picture;
            a.SetActive(false);
            // Keeps the original order for comparison, since the script's own list is the one that
            // gets shuffled.
            assets.push_back(&a);
            script->BgObjects.push_back(&a);
        }
    }
    // The world owns the objects that script and assets point to, so those pointers are good for
    // as long as the fixture lives.
    World world;
    SpriteRef picture;
    BgGeneratorScript* script = nullptr;
    std::vector<GameObject*> assets;
};

// With the last element fixed, a list of two leaves the first nothing to change places with, which
// is why counts 1 and 2 must come out untouched. Five elements may move, but the last stays and
// the result must hold the same objects.
TEST(BgGeneratorScript, AShuffleOfOneOrTwoChangesNothingAndTheLastNeverMoves) {
    for (const int count : {1, 2, 5}) {
        RowFixture f(count);
        for (int seed = 0; seed < 40; ++seed) {
            // The scenery has a random source of its own; seeding Random would not steer this
            // shuffle.
            SceneryRandom::seed(uint64_t(seed));
            f.script->ShuffleArray();
            if (count <= 2) {
                for (int i = 0; i < count; ++i)
                    EXPECT_EQ(f.script->BgObjects[size_t(i)].get(), f.assets[size_t(i)]);
            }
            EXPECT_EQ(f.script->BgObjects.back().get(), f.assets.back())
                << "the last element keeps its place";
            std::vector<GameObject*> now;
            for (const auto& r : f.script->BgObjects) now.push_back(r.get());
            EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), f.assets.begin())) << "nothing lost";
        }
    }
}

// The row as first drawn: from −5, whole spacings of 3 to 14, until x passes 75 or the list ends;
// then it goes on to both sides, as far as the camera can see, with the same spacings.
TEST(BgGeneratorScript, RowsStartAtMinusFiveStepByThreeToFourteenAndReachTheCamerasEnds) {
    // Forty silhouettes are enough to pass 75 even with the smallest spacing: 27 steps of 3 from
    // -5 reach 76, which takes 28 of them. The list therefore cannot end the row early.
    RowFixture f(40);
    SettingsStore::openInMemory();
    // Set before the first frame, in which the script picks its colours and builds the rows.
    SettingsStore::SetInt("MissionNo", 6);
    SceneryRandom::seed(3);
    test::stepFrames(f.world, 1);
    EXPECT_EQ(f.script->layerColor, GameSettings::GetColor("#3D3935"));
    EXPECT_EQ(f.script->layerColor2, GameSettings::GetColor("#504C47"));
    for (int no = 1; no <= 2; ++no) {
        GameObject* group = f.world.Find("BgObjects" + std::to_string(no));
        ASSERT_NE(group, nullptr);
        const auto* lag = group->GetComponent<Parallax>();
        ASSERT_NE(lag, nullptr);
        // The lag is stored as a negative share: -0.3 makes row 1 move along with the camera by 30
        // % of its way.
        EXPECT_FLOAT_EQ(lag->_lagAmount, no == 1 ? -0.3f : -0.6f);
        std::vector<float> xs;
        for (GameObject* c : group->children()) {
            // Positions are read in the row's own units. Row 2 is scaled by half, so a spacing of
            // 3 here is 1.5 in the world.
            xs.push_back(c->transform().localPosition().x);
            const auto* look = c->GetComponent<SpriteRenderer>();
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->sortingOrder, no == 1 ? -60 : -65);
            EXPECT_EQ(look->color, no == 1 ? f.script->layerColor : f.script->layerColor2);
            EXPECT_FLOAT_EQ(c->transform().localPosition().y, 1.5f) << "the asset's own height";
        }
        // Children are not necessarily in order from left to right, as the row is extended to both
        // sides after the first pass, so the spacings can be compared only once sorted.
        std::sort(xs.begin(), xs.end());
        ASSERT_GE(xs.size(), 2u);
        EXPECT_NE(std::find(xs.begin(), xs.end(), -5.0f), xs.end()) << "the first silhouette stands at -5";
        for (size_t i = 1; i < xs.size(); ++i) {
            const float d = xs[i] - xs[i - 1];
            EXPECT_GE(d, 3.0f);
            EXPECT_LE(d, 14.0f);
            EXPECT_FLOAT_EQ(d, std::round(d));
        }
        const CameraReach reach = CameraReach::ofBattle(f.world);
        // The span is asked for with the row's own share and scale, which makes its ends
        // comparable with the local positions. The outermost silhouettes must stand on or beyond
        // them.
        const CameraReach::Span need = reach.layerSpan(no == 1 ? 0.3f : 0.6f, no == 1 ? 1.0f : 0.5f);
        EXPECT_LE(xs.front(), need.from);
        EXPECT_GE(xs.back(), need.to);
        EXPECT_FLOAT_EQ(group->transform().localScale().x, no == 1 ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(group->transform().position().y, no == 1 ? 0.0f : -1.39f);
    }
    // Clears the mission number, which would otherwise carry over into the next test.
    SettingsStore::openInMemory();
}

// Numbers below the table (0 and -3) and above it (21 and 25) must both be harmless: the row
// colours end with alpha 0, so the silhouettes do not show.
TEST(BgGeneratorScript, MissionsOutsideTheTableLeaveTheRowsTransparent) {
    for (const int mission : {0, 21, 25, -3}) {
        RowFixture f(3);
        SettingsStore::openInMemory();
        SettingsStore::SetInt("MissionNo", mission);
        test::stepFrames(f.world, 1);
        EXPECT_EQ(f.script->layerColor.a, 0) << mission;
        EXPECT_EQ(f.script->layerColor2.a, 0) << mission;
    }
    SettingsStore::openInMemory();
}

// Row 1 follows the camera by 30 %, row 2 by 60 %; a camera at rest moves nothing.
TEST(Parallax, RowsFollowTheCameraByTheirShareAndRestWithIt) {
    RowFixture f(3);
    test::stepFrames(f.world, 1);
    GameObject* rows[2] = {f.world.Find("BgObjects1"), f.world.Find("BgObjects2")};
    ASSERT_TRUE(rows[0] && rows[1]);
    // Measured after the first frame, because that is the frame in which the rows are created.
    const float x1 = rows[0]->transform().position().x, x2 = rows[1]->transform().position().x;
    test::stepFrames(f.world, 5);
    EXPECT_FLOAT_EQ(rows[0]->transform().position().x, x1);
    Transform& cam = Camera::main()->gameObject().transform();
    // Two moves, to 10 and then to 14, check that the shares add up over frames: row 1 ends 0.3 ×
    // 14 = 4.2 further on and row 2 0.6 × 14 = 8.4. The rise to 3 in the second move must leave
    // the height alone.
    cam.setPosition({10, 0, -10});
    test::stepFrames(f.world, 1);
    cam.setPosition({14, 3, -10});
    test::stepFrames(f.world, 1);
    EXPECT_NEAR(rows[0]->transform().position().x, x1 + 0.3f * 14, 1e-4);
    EXPECT_NEAR(rows[1]->transform().position().x, x2 + 0.6f * 14, 1e-4);
    EXPECT_FLOAT_EQ(rows[1]->transform().position().y, -1.39f) << "only x follows";
}

TEST_F(BattleBackgroundTest, CreateBgObjectsPlacesItsDecorationsDimAndBehindOrWarnsWhenItHasNone) {
    World world;
    GameObject* rockAsset = Assets::LoadPrefab("Prefabs/Background/Decorations/rock1");
    ASSERT_NE(rockAsset, nullptr);
    GameObject& rock = *rockAsset;
    {
        // Each of the two misconfigured objects has to log the warning once, which makes 2. The
        // text is matched as written, so rewording the message in the script breaks this check.
        // The capture ends with the block, before the working row is made.
        log::Capture capture;
        GameObject& empty = world.CreateGameObject("Empty");
        empty.AddComponent<CreateBgObjects>().itemcount = 4;  // no decorations to choose from
        GameObject& none = world.CreateGameObject("None");
        none.AddComponent<CreateBgObjects>().objects.push_back(&rock);  // none asked for
        test::stepFrames(world, 1);
        EXPECT_EQ(capture.count("itemcount 0'dan küçük veya objects dizisi boş."), 2);
    }
    GameObject& row = world.CreateGameObject("Decorations");
    auto& deco = row.AddComponent<CreateBgObjects>();
    deco.itemcount = 6;
    deco.objects.push_back(&rock);
    test::stepFrames(world, 1);
    std::vector<float> xs;
    // Looks at every renderer in the world, which works because the two objects above placed
    // nothing. Exactly 6 must turn up, one for each item asked for.
    for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>()) {
        EXPECT_EQ(r->sortingOrder, CreateBgObjects::kSortingOrder);
        EXPECT_NEAR(r->color.a, 141 / 255.0f, 1e-6);
        EXPECT_FLOAT_EQ(r->transform().position().y, rock.transform().position().y);
        xs.push_back(r->transform().position().x);
    }
    ASSERT_EQ(xs.size(), 6u);
    std::sort(xs.begin(), xs.end());
    // The first decoration stands at 0, and each later one 2 to 12 further on; the small tolerance
    // absorbs float rounding.
    EXPECT_FLOAT_EQ(xs.front(), 0);
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i] - xs[i - 1], 2.0f - 1e-4f);
        EXPECT_LE(xs[i] - xs[i - 1], 12.0f + 1e-4f);
    }
}

// Flyers start 5 inside the last piece's middle (right, turned to fly left) or the first one's,
// every 5 seconds, at 2.4 to 4.3 above the map, and go after 35 seconds of normal speed.
TEST_F(BattleBackgroundTest, BackgroundScriptSendsAFlyerEveryFiveSecondsFromEitherEnd) {
    World world;
    GameObject& first = world.CreateGameObject("first");
    first.setTag("firstmap");
    first.transform().setPosition({3, -2.64f, 0});
    GameObject& last = world.CreateGameObject("last");
    last.setTag("lastmap");
    last.transform().setPosition({90, -2.64f, 0});
    GameObject* birdAsset = Assets::LoadPrefab("Prefabs/Background/Flying/birds");
    ASSERT_NE(birdAsset, nullptr);
    GameObject& bird = *birdAsset;
    const float speed = bird.GetComponent<BgObjectMove>()->speed;
    GameObject& sky = world.CreateGameObject("Sky");
    sky.AddComponent<BackgroundScript>().bgObjects.push_back(&bird);
    // Seeded before the first step, so that the sides, heights and speeds drawn are the same in
    // each run.
    SceneryRandom::seed(11);
    // Ends between two arrivals: the third flyer came at 10 seconds and the fourth is not due
    // until 15.
    test::stepSeconds(world, 12.5);
    std::vector<GameObject*> flyers;
    for (BgObjectMove* m : world.FindObjectsOfType<BgObjectMove>()) {
        flyers.push_back(&m->gameObject());
    }
    ASSERT_EQ(flyers.size(), 3u) << "at 0, 5 and 10 seconds";
    for (GameObject* f : flyers) {
        const float y = f->transform().position().y;
        EXPECT_GE(y, -2.64f + 2.4f - 1e-4f);
        EXPECT_LE(y, -2.64f + 4.3f + 1e-4f);
        const auto* m = f->GetComponent<BgObjectMove>();
        // A flyer keeps the prefab's speed or gets exactly 1 more.
        EXPECT_TRUE(m->speed == speed || m->speed == speed + 1) << m->speed;
        // A turned flyer has its right axis pointing to negative x, which tells the side it came
        // from without having watched it arrive.
        const float facing = f->transform().right().x;
        // Those facing left came in at the right and have flown left since.
        if (facing < 0) {
            EXPECT_LT(f->transform().position().x, 95.0f);
        } else {
            EXPECT_GT(f->transform().position().x, -2.0f);
        }
    }
    // These references turn false once their object is destroyed, where plain pointers would
    // dangle. New flyers keep arriving, so counting those in the world would not tell whether
    // these three have gone.
    std::vector<Ref<GameObject>> held(flyers.begin(), flyers.end());
    // The clock now stands at 37.5 seconds: the flyer from 0 left at 35, while those from 5 and 10
    // stay until 40 and 45. Ten more seconds make it 47.5, past the last of them.
    test::stepSeconds(world, 25);
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](const Ref<GameObject>& r) { return bool(r); }), 2)
        << "the first goes 35 s after it came";
    test::stepSeconds(world, 10);
    for (const Ref<GameObject>& f : held) EXPECT_FALSE(f) << "gone after 35 s";
}

}  // namespace
}  // namespace tv
