/*
 * Makes one random draw for each object tagged "centerbase" and, when it comes up 0, puts a
 * randomly picked building near that object in the given colour. CreateBases decides which places
 * are built on, and placeAt does the building, reporting success only through count. CreateBases
 * therefore resets count first and reads it at the end.
 */
#include "scenery/CreateBasesScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/GameSettings.h"

#include <algorithm>

namespace tv {

TV_REFLECT(CreateBasesScript) {
    r.field("bases", &CreateBasesScript::bases);
    r.field("rndbase", &CreateBasesScript::rndbase);
    r.field("count", &CreateBasesScript::count);
    r.field("baseGo", &CreateBasesScript::baseGo);
    r.op("CreateBases", &CreateBasesScript::CreateBases);
}

void CreateBasesScript::placeAt(const GameObject& place, const std::string& bcolor) {
    const int choices = std::min(kChoices, int(bases.size()));
    // An empty list would ask for an index between 0 and -1.
    if (choices == 0) return;
    rndbase = bases[size_t(Random::Range(0, choices - 1))];
    GameObject* asset = rndbase.get();
    if (!asset) return;
    const float x = place.transform().position().x + Random::Range(-kSpread, kSpread);
    GameObject& building =
        world().Instantiate(*asset, Vec3(x, asset->transform().position().y, 0), Quat(1, 0, 0, 0));
    baseGo = &building;
    if (auto* look = building.GetComponentInChildren<SpriteRenderer>(true))
        look->color = GameSettings::GetColor(bcolor);
    ++count;
}

void CreateBasesScript::CreateBases(const std::string& bcolor) {
    count = 0;
    const std::vector<GameObject*> places = world().FindGameObjectsWithTag("centerbase");
    for (GameObject* place : places) {
        if (Random::Range(0, 1) == 0) placeAt(*place, bcolor);
    }
    // When no building was made, one random place gets another try. The empty check keeps the
    // upper bound from becoming -1.
    if (count == 0 && !places.empty())
        placeAt(*places[size_t(Random::Range(0, int(places.size()) - 1))], bcolor);
}

}  // namespace tv
