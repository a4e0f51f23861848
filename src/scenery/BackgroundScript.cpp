/*
 * Spawns a randomly chosen object at one of two ends on a repeating timer, and BgObjectMove then
 * moves and removes it. Start looks up the markers and sets the offsets before the timer begins,
 * since every spawn position is computed from them.
 */
#include "scenery/BackgroundScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Names.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "scenery/SceneryRandom.h"

#include <glm/gtc/quaternion.hpp>

namespace tv {

TV_REFLECT(BackgroundScript) {
    r.field("bgObjects", &BackgroundScript::bgObjects);
    r.field("firstmappos", &BackgroundScript::firstmappos);
    r.field("lastmappos", &BackgroundScript::lastmappos);
    r.field("rndyukseklik", &BackgroundScript::rndyukseklik);
    r.field("pivotYukseklik", &BackgroundScript::pivotYukseklik);
    r.field("rndcreatetime", &BackgroundScript::rndcreatetime);
    r.field("rndobj", &BackgroundScript::rndobj);
    r.field("rl", &BackgroundScript::rl);
    r.field("baslangicMesafe", &BackgroundScript::baslangicMesafe);
    r.op("CreateBackgroundObject", &BackgroundScript::CreateBackgroundObject);
}

TV_REFLECT(BgObjectMove) {
    r.field("speed", &BgObjectMove::speed);
}

void BackgroundScript::Start() {
    if (GameObject* first = world().FindWithTag("firstmap")) firstmappos = first->transform().position();
    if (GameObject* last = world().FindWithTag("lastmap")) lastmappos = last->transform().position();
    const std::string& scene = world().activeSceneName();
    // The sign decides whether objects appear outside or inside the markers: with ends at 0 and
    // 40, an offset of 5 gives -5 and 45, while -5 gives 5 and 35.
    baslangicMesafe = contains(scene, "Login") ? -5.0f : 5.0f;
    if (contains(scene, "Troops")) pivotYukseklik = -1;
    InvokeRepeating("CreateBackgroundObject", 0, kEvery);
}

void BackgroundScript::CreateBackgroundObject() {
    if (bgObjects.empty()) return;
    rndobj = SceneryRandom::Range(0, int(bgObjects.size()) - 1);
    rl = SceneryRandom::Range(0, 1);
    rndyukseklik = SceneryRandom::Range(kLowest, kHighest);
    GameObject* asset = bgObjects[size_t(rndobj)].get();
    if (!asset) return;
    const float y = firstmappos.y + rndyukseklik + pivotYukseklik;
    if (rl == 1) {
        const Quat turned = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
        world().Instantiate(*asset, Vec3(lastmappos.x + baslangicMesafe, y, 0), turned);
    } else {
        // The w part comes first, so this is the identity rotation.
        world().Instantiate(*asset, Vec3(firstmappos.x - baslangicMesafe, y, 0), Quat(1, 0, 0, 0));
    }
}

void BgObjectMove::Start() {
    speed += float(SceneryRandom::Range(0, 1));
    // The delay is worked out once, from the time scale at this moment: at 2 it is 70, and a later
    // change of scale doesn't alter that number.
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
}

void BgObjectMove::Update() {
    transform().Translate(transform().right() * (speed * Time::deltaTime()));
}

}  // namespace tv
