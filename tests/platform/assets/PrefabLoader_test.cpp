/*
 * Checks how prefab and scene files become game objects, using a small asset tree written to a
 * temporary folder for each test. LoaderGun supplies reflected fields of many kinds, so one prefab
 * can exercise values, references, nesting and overrides. Assets keeps the root, the loaded
 * prefabs and the failures already reported as shared state, so tests that change files call
 * Assets::reload() before loading again. The lenient LoadPrefab returns null and logs once, while
 * LoadPrefabStrict throws a DataError that names the file and the place in it; the failure tests
 * compare the two.
 */
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace tv {
namespace {

// A component made for these tests, with number, text, colour, vector, list and reference fields.
// The defaults differ from the values in the soldier prefab, so a field the loader skipped is
// noticed.
class LoaderGun : public Behaviour {
    TV_COMPONENT(LoaderGun, Behaviour)

public:
    int bulletCount = 3;
    float fireRate = 0.1f;
    std::string bulletName;
    Color tint;
    Vec3 muzzle{0, 0, 0};
    std::vector<int> bursts;
    // The references cover three cases: an object inside the same file, a prefab from the asset
    // tree, and a component, which is found through the path of the object carrying it.
    Ref<GameObject> muzzleObject;
    Ref<GameObject> bulletPrefab;
    Ref<LoaderGun> twin;
};

// The names registered here are the keys allowed in a file. A misspelt key such as "bulletCont"
// matches none and is refused as an unknown field.
TV_REFLECT(LoaderGun) {
    r.field("bulletCount", &LoaderGun::bulletCount);
    r.field("fireRate", &LoaderGun::fireRate);
    r.field("bulletName", &LoaderGun::bulletName);
    r.field("tint", &LoaderGun::tint);
    r.field("muzzle", &LoaderGun::muzzle);
    r.field("bursts", &LoaderGun::bursts);
    r.field("muzzleObject", &LoaderGun::muzzleObject);
    r.field("bulletPrefab", &LoaderGun::bulletPrefab);
    r.field("twin", &LoaderGun::twin);
}

class PrefabLoaderTest : public ::testing::Test {
protected:
    // The project's layers and tags come first, since names in the files are checked against them.
    // The root is set once the files are in place.
    void SetUp() override {
        ProjectSettings::load(nlohmann::json::parse(R"({"layers": ["Default", "soldierleft"],
                                                       "tags": ["Untagged", "left", "right"]})"),
                              "test");
        dir.write("Prefabs/Bullets/bullet1.prefab.json", R"({"name": "bullet1", "layer": "soldierleft"})");
        // Fill starts with a bulletCount of 1 here, and the soldier prefab overrides it with 9, so
        // the result shows which value won.
        dir.write("Prefabs/Other/HealthBar.prefab.json", R"({
            "name": "HealthBar", "position": [0, 1.2, 0],
            "children": [{"name": "Fill", "components": [{"type": "LoaderGun", "bulletCount": 1}]}]})");
        // Overrides are keyed by the child's path inside the nested prefab, then by component
        // type, then by field. Keys beside "prefab", such as "active", apply to the root of the
        // nested instance.
        dir.write("Prefabs/Supports/Soldiers/soldier_type1.prefab.json", R"({
            "name": "soldier_type1", "tag": "left", "layer": "soldierleft", "scale": [1, 1],
            "components": [{"type": "LoaderGun", "bulletCount": 5, "fireRate": 0.25, "bulletName": "bullet1",
                            "tint": "#FF000080", "muzzle": [0.5, 0.25], "bursts": [1, 2, 3],
                            "muzzleObject": {"ref": "Body/Gun"}, "bulletPrefab": {"asset": "prefabs/bullets/BULLET1"},
                            "twin": {"ref": "Body/Gun"}}],
            "children": [
                {"name": "Body", "children": [{"name": "Gun", "position": [0.4, 0.1, 0], "rotation": [0, 0, 15],
                                               "components": [{"type": "LoaderGun", "enabled": false}]}]},
                {"prefab": "Prefabs/Other/HealthBar", "name": "HealthBar", "active": false,
                 "overrides": {"Fill": {"LoaderGun": {"bulletCount": 9}}}}
            ]})");
        // Manager refers to an object under another root, so the path has to be resolved against
        // the whole scene and not just within Manager.
        dir.write("Scenes/TestScene.scene.json", R"({"objects": [
            {"name": "Canvas", "children": [{"name": "Slot1", "components": [{"type": "LoaderGun"}]}]},
            {"name": "Manager", "components": [{"type": "LoaderGun", "muzzleObject": {"ref": "Canvas/Slot1"}}]}
        ]})");
        Assets::setRoot(dir.path());
    }
    // The asset root and project settings outlive a test, so both are put back before the
    // temporary folder goes away with the fixture.
    void TearDown() override {
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
        ProjectSettings::reset();
    }
    test::TempDir dir;
};

TEST_F(PrefabLoaderTest, BuildsFieldsReferencesNestedPrefabsAndOverrides) {
    GameObject* proto = Assets::LoadPrefab("prefabs/supports/soldiers/SOLDIER_TYPE1");
    ASSERT_NE(proto, nullptr) << "resource paths ignore case";
    EXPECT_TRUE(proto->isAsset());
    // Equal pointers show that the two spellings share one prototype and that the second call did
    // not build another.
    EXPECT_EQ(Assets::LoadPrefab("Prefabs/Supports/Soldiers/soldier_type1"), proto) << "loaded once";

    World world;
    GameObject& unit = world.Instantiate(*proto, Vec3(3, -2, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(unit.name(), "soldier_type1(Clone)");
    EXPECT_EQ(unit.tag(), "left");
    EXPECT_EQ(unit.layerName(), "soldierleft");
    auto* gun = unit.GetComponent<LoaderGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->bulletCount, 5);
    EXPECT_FLOAT_EQ(gun->fireRate, 0.25f);
    EXPECT_EQ(gun->bulletName, "bullet1");
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(gun->tint.a, 128 / 255.0f, 1e-6);
    // The file gives only two numbers for this vector, so z has to come out as 0.
    EXPECT_EQ(gun->muzzle, Vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(gun->bursts, (std::vector<int>{1, 2, 3}));
    GameObject* gunObject = unit.find("Body/Gun");
    ASSERT_NE(gunObject, nullptr);
    EXPECT_EQ(gun->muzzleObject.get(), gunObject) << "a reference inside the file follows the copy";
    EXPECT_EQ(gun->twin.get(), gunObject->GetComponent<LoaderGun>());
    EXPECT_FALSE(gunObject->GetComponent<LoaderGun>()->enabled());
    EXPECT_NEAR(gunObject->transform().localEulerAngles().z, 15, 1e-3);
    // Unlike the references inside the file, an asset reference is not copied with the unit: it
    // still points to the shared prototype.
    EXPECT_EQ(gun->bulletPrefab.get(), Assets::LoadPrefab("Prefabs/Bullets/bullet1"));

    GameObject* bar = unit.find("HealthBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->activeSelf()) << "the instance's own keys override the prefab's";
    // The instance gives no position of its own, so the height of 1.2 from the nested prefab has
    // to survive.
    EXPECT_FLOAT_EQ(bar->transform().localPosition().y, 1.2f);
    EXPECT_EQ(bar->find("Fill")->GetComponent<LoaderGun>()->bulletCount, 9);
}

TEST_F(PrefabLoaderTest, ScenesLoadWithReferencesBetweenRootObjects) {
    World world;
    SceneFiles scenes;
    world.setSceneLoader(&scenes);
    // Scene names ignore case as well: the file is called TestScene.
    EXPECT_TRUE(scenes.exists("testscene"));
    EXPECT_FALSE(scenes.exists("Nope"));
    ASSERT_TRUE(world.loadSceneNow("TestScene"));
    GameObject* manager = world.Find("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetComponent<LoaderGun>()->muzzleObject.get(), world.Find("Canvas/Slot1"));
    EXPECT_EQ(world.activeSceneName(), "TestScene");
}

// A unit whose asset is missing is skipped at every spawn; the log names the path once.
TEST_F(PrefabLoaderTest, AnAbsentPrefabIsNoneAndNamedOnceInTheLog) {
    log::Capture cap;
    for (int i = 0; i < 3; ++i) {
        // Two missing paths are asked for three times each. All six loads return null, but only
        // the first request for each path is logged, which makes two lines.
        EXPECT_EQ(Assets::LoadPrefab("Prefabs/Supports/Soldiers/soldier_type99"), nullptr);
        EXPECT_EQ(Assets::LoadPrefab("Prefabs/Other/NoBar"), nullptr);
    }
    const auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 2u);
    // A missing prefab is a warning, whereas a damaged one, tested next, is an error.
    EXPECT_EQ(lines[0].level, log::Level::Warn);
    EXPECT_EQ(lines[0].tag, "assets");
    EXPECT_NE(lines[0].message.find("no prefab 'Prefabs/Supports/Soldiers/soldier_type99'"),
              std::string::npos)
        << lines[0].message;
    EXPECT_NE(lines[1].message.find("no prefab 'Prefabs/Other/NoBar'"), std::string::npos)
        << lines[1].message;
    cap.clear();
    // resolve() only asks whether a file exists under one of the extensions, so finding none is a
    // normal answer and must not be logged.
    EXPECT_FALSE(Assets::resolve("Sounds/none", {".wav", ".ogg"})) << "a lookup is not a load";
    EXPECT_TRUE(cap.lines().empty());
}

// A damaged unit asset must not flood the log at every spawn either: named once, then skipped.
TEST_F(PrefabLoaderTest, ADamagedPrefabIsNoneAndNamedOnceInTheLog) {
    // The text breaks off inside the components array, as a half-written file would.
    dir.write("Prefabs/Broken/half.prefab.json", R"({"name": "half", "components": [)");
    // SetUp has already set the root, so files added later are announced by a reload, which also
    // forgets earlier results and reports.
    Assets::reload();
    log::Capture cap;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Assets::LoadPrefab("Prefabs/Broken/half"), nullptr);
    const auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, log::Level::Error);
    EXPECT_NE(lines[0].message.find("half.prefab.json"), std::string::npos) << lines[0].message;
    // The strict load must throw even though the lenient one has already recorded this file as
    // failed.
    EXPECT_THROW(Assets::LoadPrefabStrict("Prefabs/Broken/half"), DataError)
        << "a strict load still says why";
    dir.write("Prefabs/Broken/half.prefab.json", R"({"name": "half"})");
    // Without this reload the failure remembered from the first load would still stand for the
    // mended file.
    Assets::reload();
    EXPECT_NE(Assets::LoadPrefab("Prefabs/Broken/half"), nullptr) << "a mended file loads after a reload";
}

TEST_F(PrefabLoaderTest, MalformedFilesNameTheFileAndTheJsonPointer) {
    struct Case {
        std::string content;
        // The JSON pointer expected in the error. An empty one means that the case does not check
        // the pointer, as with text that fails before any single value can be named.
        const char* pointer;
        const char* words;
    };
    std::string deep = R"({"name": "x"})";
    // Each pass wraps the text in one more children array, giving 2000 levels against a limit of
    // 64. The loader has to refuse the depth instead of following it down.
    for (int i = 0; i < 2000; ++i) deep = R"({"children": [)" + deep + "]}";
    // The large numbers test different limits. 1e400 does not even fit a double, so the parse
    // itself fails; 1e39 fits a double but exceeds the float maximum of about 3.4e38, so the error
    // can name the field. 3000000000 is above the 32-bit int maximum of 2147483647. For list and
    // vector fields the pointer stops at the field, and a bad element's index, such as "[1]",
    // appears in the message.
    const Case cases[] = {
        {R"({"name": "x", "components": [{"type": "NoSuchType"}]})", "/components/0/type",
         "unknown component type"},
        {R"({"components": [{"type": "LoaderGun", "bulletCont": 1}]})", "/components/0/bulletCont",
         "unknown field"},
        {R"({"components": [{"type": "LoaderGun", "bulletCount": 1.5}]})", "/components/0/bulletCount",
         "integer"},
        {R"({"components": [{"type": "LoaderGun", "bursts": [1, "a"]}]})", "/components/0/bursts", "[1]"},
        {R"({"children": [{"name": "a"}, {"layer": "nolayer"}]})", "/children/1/layer", "unknown layer"},
        {R"({"tag": "enemy"})", "/tag", "unknown tag"},
        {R"({"position": [1, "y"]})", "/position/1", "number"},
        {R"({"components": [{"type": "LoaderGun", "muzzleObject": {"ref": "Nope"}}]})",
         "/components/0/muzzleObject", "no object at path"},
        {R"({"children": [{"prefab": "Prefabs/Missing"}]})", "/children/0/prefab", "no prefab"},
        {R"({"colour": 1})", "/colour", "unknown key"},
        {R"({"name": "x",)", "", "not valid JSON"},
        {R"({"name": "x", "position": [1e400, 0]})", "", "not valid JSON"},
        {R"({"position": [1e39, 0]})", "/position/0", "out of range"},
        {R"({"components": [{"type": "LoaderGun", "fireRate": 1e39}]})", "/components/0/fireRate",
         "out of range"},
        {R"({"components": [{"type": "LoaderGun", "fireRate": -1e39}]})", "/components/0/fireRate",
         "out of range"},
        {R"({"components": [{"type": "LoaderGun", "muzzle": [0, 1e39]}]})", "/components/0/muzzle", "[1]"},
        {R"({"components": [{"type": "LoaderGun", "bulletCount": 3000000000}]})", "/components/0/bulletCount",
         "out of range"},
        {R"({"components": [{"type": "LoaderGun", "bursts": [1, -9223372036854775808]}]})",
         "/components/0/bursts", "out of range"},
        {R"({"scale": [1, 0]})", "/scale/1", "scale of 0"},
        {R"({"children": [{"scale": [0, 1, 1]}]})", "/children/0/scale/0", "scale of 0"},
        {R"({"components": [{"type": "BoxCollider2D", "size": [0, 1]}]})", "/components/0/size", "above 0"},
        {R"({"components": [{"type": "BoxCollider2D", "size": [2, -1]}]})", "/components/0/size", "above 0"},
        {R"({"components": [{"type": "CircleCollider2D", "radius": 0}]})", "/components/0/radius", "above 0"},
        {R"({"components": [{"type": "Rigidbody2D", "gravityScale": 1e39}]})", "/components/0/gravityScale",
         "out of range"},
        {deep, "", "nested more than 64 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 200));
        dir.write("Prefabs/Broken/bad.prefab.json", c.content);
        // Every case reuses the same path, so without a reload the result of the case before could
        // be returned.
        Assets::reload();
        try {
            Assets::LoadPrefabStrict("Prefabs/Broken/bad");
            // Reached only when the load did not throw, so a malformed file that gets through
            // fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(e.file().find("bad.prefab.json"), std::string::npos);
            if (*c.pointer) {
                EXPECT_EQ(e.pointer(), c.pointer);
            }
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
        log::Capture cap;
        // This follows the strict load of the same file. The exception there must not use up the
        // single report, so exactly one line is still expected.
        EXPECT_EQ(Assets::LoadPrefab("Prefabs/Broken/bad"), nullptr);
        EXPECT_EQ(cap.lines().size(), 1u) << "the lenient load reports once";
    }
}

TEST_F(PrefabLoaderTest, AnErrorInsideANestedPrefabNamesTheInnerFile) {
    dir.write("Prefabs/Inner.prefab.json", R"({"components": [{"type": "LoaderGun", "fireRate": "fast"}]})");
    dir.write("Prefabs/Outer.prefab.json", R"({"children": [{"prefab": "Prefabs/Inner"}]})");
    Assets::reload();
    try {
        Assets::LoadPrefabStrict("Prefabs/Outer");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        // The pointer counts from the top of the inner file, so it is of use only with that file's
        // name before it; naming Outer would send the reader to the wrong file.
        EXPECT_NE(what.find("Inner.prefab.json: /components/0/fireRate"), std::string::npos) << what;
    }
}

TEST_F(PrefabLoaderTest, OnlyRegularFilesOfASaneSizeAreRead) {
    const auto base = dir.path() / "Prefabs" / "Odd";
    std::filesystem::create_directories(base / "folder.prefab.json");
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has
    // to be checked before it is opened, or this test would hang.
    ASSERT_EQ(mkfifo((base / "fifo.prefab.json").c_str(), 0600), 0);
    dir.write("Prefabs/Odd/huge.prefab.json", "");
    // Growing an empty file sets its size without writing the content. It ends one byte above the
    // limit of 16777216, which is 16 * 1024 * 1024.
    std::filesystem::resize_file(base / "huge.prefab.json", Assets::kMaxFileSize + 1);
    struct Case {
        const char* file;
        const char* words;
    };
    const Case cases[] = {
        {"folder.prefab.json", "not a regular file"},
        {"fifo.prefab.json", "not a regular file"},
        {"huge.prefab.json", "more than the 16777216"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            // Reads by full path, so this tests the file check itself and not the prefab lookup.
            Assets::readJson(base / c.file);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

TEST_F(PrefabLoaderTest, PrefabsInstancingPrefabsStopAtTheNestingLimit) {
    // With a limit of 16 this makes 20 files, p0 to p19. Each instances the next and the last is a
    // plain object, so the chain is too deep without being a cycle.
    const size_t levels = Assets::kMaxPrefabNesting + 4;
    for (size_t i = 0; i < levels; ++i) {
        dir.write("Prefabs/Chain/p" + std::to_string(i) + ".prefab.json",
                  i + 1 == levels
                      ? std::string(R"({"name": "last"})")
                      : R"({"children": [{"prefab": "Prefabs/Chain/p)" + std::to_string(i + 1) + R"("}]})");
    }
    Assets::reload();
    try {
        Assets::LoadPrefabStrict("Prefabs/Chain/p0");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("prefabs nested more than 16 deep"), std::string::npos)
            << e.what();
    }
    // Loading from p12 leaves a chain of eight files, p12 to p19, which shows that the limit
    // counts from the prefab asked for and that the files themselves are sound.
    EXPECT_NE(Assets::LoadPrefabStrict("Prefabs/Chain/p" + std::to_string(levels - 8)), nullptr)
        << "a chain within the limit loads";
}

}  // namespace
}  // namespace tv
