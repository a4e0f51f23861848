/*
 * Builds two groups of copied silhouettes in Start, row 1 before row 2, from the shared list
 * BgObjects. GenerateBgObjects picks the row's colour from the stored MissionNo, shuffles the
 * list, lays copies from left to right at random gaps, then fills what the camera's reach still
 * lacks on both sides. The list is shuffled in place, so row 2 starts from the order row 1 left
 * behind.
 */
#include "scenery/BgGeneratorScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "scenery/CameraReach.h"
#include "scenery/Parallax.h"
#include "scenery/SceneryRandom.h"
#include "settings/GameSettings.h"

#include <utility>

namespace tv {

TV_REFLECT(BgGeneratorScript) {
    r.field("BgObjects", &BgGeneratorScript::BgObjects);
    r.field("mesafe", &BgGeneratorScript::mesafe);
    r.field("layerColor", &BgGeneratorScript::layerColor);
    r.field("layerColor2", &BgGeneratorScript::layerColor2);
    r.op("SetLayerColors", &BgGeneratorScript::SetLayerColors);
    r.op("GenerateBgObjects", &BgGeneratorScript::GenerateBgObjects);
    r.op("ShuffleArray", &BgGeneratorScript::ShuffleArray);
}

namespace {

const BgGeneratorScript::RowLook kRowColors[20] = {
    {"664E35", "7E5D3C"}, {"4B3623", "594129"}, {"98682F", "A97129"}, {"0F0D0C", "140D07"},
    {"82603D", "8A6744"}, {"3D3935", "504C47"}, {"939291", "A4A4A4"}, {"6D5741", "796552"},
    {"5A3A2D", "9A563B"}, {"745866", "8E677B"}, {"664E35", "7E5D3C"}, {"505050", "7B7B7B"},
    {"A6845C", "BC966A"}, {"232521", "383D32"}, {"7B6651", "8A7560"}, {"9EA2A1", "BBBCBC"},
    {"524231", "463423"}, {"1D1D1D", "1D1D1D"}, {"3F342F", "463934"}, {"6A2D15", "823A1C"},
};

}  // namespace

const BgGeneratorScript::RowLook* BgGeneratorScript::RowColorsFor(int mission) {
    // Missions count from 1 and the table from 0, so mission 20 reads entry 19.
    return mission >= 1 && mission <= 20 ? &kRowColors[mission - 1] : nullptr;
}

void BgGeneratorScript::Start() {
    SceneryRandom::seedFromRun();
    GenerateBgObjects(1);
    GenerateBgObjects(2);
}

void BgGeneratorScript::SetLayerColors() {
    // For a mission outside the table both colours keep their former values.
    if (const RowLook* look = RowColorsFor(SettingsStore::GetInt("MissionNo"))) {
        layerColor = GameSettings::GetColor(std::string("#") + look->first);
        layerColor2 = GameSettings::GetColor(std::string("#") + look->second);
    }
}

void BgGeneratorScript::ShuffleArray() {
    if (BgObjects.empty()) return;
    // Only the first n entries take part: with n at 4 in a list of 6, the last two keep their
    // places, and with n at 0 or 1 nothing moves.
    const int n = SceneryRandom::Range(0, int(BgObjects.size()) - 1);
    for (int i = n - 1; i >= 1; --i) {
        const int j = SceneryRandom::Range(0, i);
        std::swap(BgObjects[size_t(i)], BgObjects[size_t(j)]);
    }
}

void BgGeneratorScript::place(GameObject& group, GameObject& asset, float x, Color color, int order) {
    // The height comes from the asset itself; only x is chosen by the caller.
    GameObject& copy =
        world().Instantiate(asset, Vec3(x, asset.transform().position().y, 0), Quat(1, 0, 0, 0));
    if (auto* look = copy.GetComponentInChildren<SpriteRenderer>(true)) {
        look->color = color;
        look->sortingOrder = order;
    }
    copy.setParent(&group, true);
}

void BgGeneratorScript::GenerateBgObjects(int no) {
    if (no < 1 || no > 2) return;
    const Row& row = kRows[no - 1];
    SetLayerColors();
    const Color color = no == 1 ? layerColor : layerColor2;
    GameObject& group = world().CreateGameObject("BgObjects" + std::to_string(no));
    group.transform().setPosition({0, 0, 0});
    group.AddComponent<Parallax>()._lagAmount = row.lag;
    ShuffleArray();

    float x = kStartX;
    size_t placed = 0;
    for (const Ref<GameObject>& ref : BgObjects) {
        // Counts empty slots too, so placed is the index in the list where the fill on the right
        // goes on.
        ++placed;
        if (GameObject* asset = ref.get()) place(group, *asset, x, color, row.sortingOrder);
        mesafe = float(SceneryRandom::Range(kMinSpacing, kMaxSpacing));
        x += mesafe;
        if (x > kEndX) break;
    }

    // The rest of the reach: the list again in new orders, on to the right, then to the left.
    // The copies are placed in the group's units, which row 2 halves.
    const CameraReach reach = CameraReach::ofBattle(world());
    const CameraReach::Span span = reach.layerSpan(-row.lag, row.scale);
    // With no usable entry the loops below are skipped; on an empty list they would index past its
    // end.
    bool any = false;
    for (const Ref<GameObject>& ref : BgObjects) any = any || ref.get();
    if (any) {
        size_t next = placed;
        // Goes on for one largest gap beyond the span, so that its edge is covered too.
        while (x <= span.to + kMaxSpacing) {
            if (next >= BgObjects.size()) {
                ShuffleArray();
                next = 0;
            }
            if (GameObject* asset = BgObjects[next++].get()) place(group, *asset, x, color, row.sortingOrder);
            x += float(SceneryRandom::Range(kMinSpacing, kMaxSpacing));
        }
        x = kStartX;
        // Starting at the end of the list forces a fresh shuffle; x is stepped before placing, so
        // nothing is put on kStartX a second time.
        next = BgObjects.size();
        while (x >= span.from - kMaxSpacing) {
            x -= float(SceneryRandom::Range(kMinSpacing, kMaxSpacing));
            if (next >= BgObjects.size()) {
                ShuffleArray();
                next = 0;
            }
            if (GameObject* asset = BgObjects[next++].get()) place(group, *asset, x, color, row.sortingOrder);
        }
    }

    if (no == 2) {
        // Done after the copies are in the group, so their positions shrink with them: a copy at x
        // = 40 ends up at 20.
        group.transform().setLocalScale({row.scale, row.scale, 1});
        group.transform().setPosition({0, row.y, 0});
    }
}

}  // namespace tv
