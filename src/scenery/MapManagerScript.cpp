/*
 * Turns the stored map choice into a laid-out battlefield. Awake limits the choice to a map
 * number, switches on that map's backdrop, lays the row of pieces and then colours what it laid;
 * Start paints the flags afterwards. The steps after laying find their objects by tag, so
 * layPieces has to come before CreateGroundView and SetFlags. The stored number is read twice:
 * limited to 1 to 20 for the backdrop and the piece count, and unlimited for the ground's look.
 */
#include "scenery/MapManagerScript.h"

#include "battle/GameManager.h"
#include "combat/BaseScript.h"
#include "combat/FlagScript.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "scenery/CreateBasesScript.h"
#include "settings/Side.h"

#include <nlohmann/json.hpp>

namespace tv {

TV_REFLECT(MapManagerScript) {
    r.field("mapNo", &MapManagerScript::mapNo);
    r.field("groundNo", &MapManagerScript::groundNo);
    r.field("mapsize", &MapManagerScript::mapsize);
    r.field("grounds", &MapManagerScript::grounds);
    r.field("basepos", &MapManagerScript::basepos);
    r.field("views", &MapManagerScript::views);
    r.field("map1", &MapManagerScript::map1);
    r.field("map2", &MapManagerScript::map2);
    r.field("map3", &MapManagerScript::map3);
    r.field("map4", &MapManagerScript::map4);
    r.field("map5", &MapManagerScript::map5);
    r.field("map6", &MapManagerScript::map6);
    r.field("map7", &MapManagerScript::map7);
    r.field("map8", &MapManagerScript::map8);
    r.field("map9", &MapManagerScript::map9);
    r.field("map10", &MapManagerScript::map10);
    r.field("map11", &MapManagerScript::map11);
    r.field("map12", &MapManagerScript::map12);
    r.field("map13", &MapManagerScript::map13);
    r.field("map14", &MapManagerScript::map14);
    r.field("map15", &MapManagerScript::map15);
    r.field("map16", &MapManagerScript::map16);
    r.field("map17", &MapManagerScript::map17);
    r.field("map18", &MapManagerScript::map18);
    r.field("map19", &MapManagerScript::map19);
    r.field("map20", &MapManagerScript::map20);
    r.field("go", &MapManagerScript::go);
    r.op("CreateView", &MapManagerScript::CreateView);
    r.op("SetFlags", &MapManagerScript::SetFlags);
    r.op("CreateGroundView", &MapManagerScript::CreateGroundView);
}

namespace {

// The first this many entries of grounds are the candidates for the two ends of the map; middle
// pieces come from the entries after them.
constexpr int kHomePieces = 5;

// Row n - 1 belongs to map n, so the order matters: map 7 reads row 6, "groundsprite9" with ground
// E9E9E9 and trenches 9A9595. The colours have no leading "#".
const MapManagerScript::GroundLook kGroundByMap[20] = {
    {"groundsprite6", "8E7F7A", "715645"}, {"groundsprite1", "CD7937", "715645"},
    {"groundsprite1", "BA6B0C", "715747"}, {"groundsprite6", "675B57", "74665B"},
    {"groundsprite1", "D28282", "A48775"}, {"groundsprite6", "6C6C6C", "938E8E"},
    {"groundsprite9", "E9E9E9", "9A9595"}, {"groundsprite6", "B7B7B7", "938B87"},
    {"groundsprite6", "907070", "68453E"}, {"groundsprite3", "5A4C5A", "8A7783"},
    {"groundsprite1", "B05F1F", "72543F"}, {"groundsprite1", "372222", "7B7473"},
    {"groundsprite1", "673E3E", "807171"}, {"groundsprite1", "6C6C6C", "757B6C"},
    {"groundsprite6", "F6E2C6", "C6B3A3"}, {"groundsprite1", "DEDEDE", "C1BAB7"},
    {"groundsprite6", "E9DEBA", "A68E64"}, {"groundsprite7", "504947", "333333"},
    {"groundsprite3", "372B23", "463B3B"}, {"groundsprite6", "462409", "66473E"},
};

// The map number as chosen, before it is limited to the twenty maps.
int chosenMap() {
    // VSMapNo counts from 0 and MissionNo is used as it is, so a stored VSMapNo of 4 and a
    // MissionNo of 5 both mean map 5.
    if (SettingsStore::GetInt("VSMode") == 1) return SettingsStore::GetInt("VSMapNo") + 1;
    return SettingsStore::GetInt("MissionNo");
}

SpriteRenderer* firstSprite(GameObject* g) {
    return g ? g->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

// Accepts a null base, and does nothing when the base has no "flag" child or the flag has no
// FlagScript, so callers need not check first.
void setOwner(GameObject* base, Side side) {
    GameObject* flag = base ? base->find("flag") : nullptr;
    if (FlagScript* fs = flag ? flag->GetComponent<FlagScript>() : nullptr) fs->owner = sideTag(side);
}

// A home piece carries the home flag whose touch wins the battle; which side's it is depends on
// the end of the map the piece was laid at.
void tagHomeFlag(GameObject& piece, Side side) {
    if (GameObject* home = piece.find("HomeFlag")) home->setTag(std::string(homeFlagTag(side)));
}

}  // namespace

// Any number outside 1 to 7 gives six pieces, including 0 and negative ones. The two ends are
// counted, so map 1 has two middle pieces and map 8 has four.
int MapManagerScript::PiecesForMap(int map) {
    if (map >= 1 && map <= 4) return 4;
    if (map >= 5 && map <= 7) return 5;
    return 6;
}

// Maps 1 to 20 ignore groundStyle. Beyond them the style picks only the sprite, and the two
// colours are fixed; style 1 and unknown styles keep "groundsprite1".
MapManagerScript::GroundLook MapManagerScript::GroundFor(int map, int groundStyle) {
    if (map >= 1 && map <= 20) return kGroundByMap[map - 1];
    std::string sprite = "groundsprite1";
    switch (groundStyle) {
        case 2:
        case 3:
            sprite = "groundsprite2";
            break;
        case 4:
            sprite = "groundsprite4";
            break;
        case 5:
            sprite = "groundsprite5";
            break;
        case 6:
            sprite = "groundsprite6";
            break;
        case 7:
            sprite = "groundsprite7";
            break;
        case 8:
            sprite = "groundsprite3";
            break;
        case 9:
            sprite = "groundsprite9";
            break;
        default:
            break;
    }
    return {sprite, "DB8C56", "715645"};
}

// Numbers outside the range fall back to map 1 rather than to the nearest map: 25 gives 1, not 20.
int MapManagerScript::FindMapNo() const {
    const int n = chosenMap();
    return n >= 2 && n <= 20 ? n : 1;
}

// Gives the numbered fields map1 to map20 an index. A number outside 1 to 20 yields map1, so the
// array is never read out of bounds.
Ref<GameObject>& MapManagerScript::backdrop(int n) {
    Ref<GameObject>* all[20] = {&map1,  &map2,  &map3,  &map4,  &map5,  &map6,  &map7,
                                &map8,  &map9,  &map10, &map11, &map12, &map13, &map14,
                                &map15, &map16, &map17, &map18, &map19, &map20};
    return *all[n >= 1 && n <= 20 ? n - 1 : 0];
}

void MapManagerScript::CreateView(int viewno) {
    if (GameObject* view = backdrop(viewno).get()) view->SetActive(true);
}

void MapManagerScript::Awake() {
    mapNo = FindMapNo();
    groundNo = SettingsStore::GetInt("GroundNo");
    CreateView(mapNo);
    // layPieces reads mapsize to know which piece is the last, so it must be set by now.
    mapsize = PiecesForMap(mapNo);
    layPieces();
    CreateGroundView(groundNo);
}

void MapManagerScript::Start() {
    SetFlags();
}

void MapManagerScript::layPieces() {
    const int count = int(grounds.size());
    float cursor = kStartX;
    for (int i = 0; i < mapsize; ++i) {
        const bool home = i == 0 || i == mapsize - 1;
        // Without middle pieces the home pieces fill the middle too, rather than leaving a gap.
        const int last = home || count <= kHomePieces ? std::min(kHomePieces, count) - 1 : count - 1;
        // With 8 entries, the ends draw from 0 to 4 and the middle from 5 to 7. With 3 entries,
        // every piece draws from 0 to 2.
        const int first = home || count <= kHomePieces ? 0 : kHomePieces;
        // Only an empty grounds list gets here, with last at -1.
        if (last < first) return;
        GameObject* asset = grounds[size_t(Random::Range(first, last))].get();
        // An empty entry leaves the cursor where it is, so the next piece closes up instead of
        // leaving a hole.
        if (!asset) continue;
        GameObject& piece = world().Instantiate(*asset, Vec3(cursor, kPieceY, 0), Quat(1, 0, 0, 0));
        go = &piece;
        SpriteRenderer* look = piece.GetComponent<SpriteRenderer>();
        const float w = look ? look->bounds().size.x : 0;
        // The width is known only once the copy exists, so the piece is laid at the cursor first
        // and then moved right by half its width. With a width of 20, the first piece goes to -12
        // + 10 = -2 and the cursor moves on to -12 + 19 = 7.
        piece.transform().setPosition({cursor + w / 2, kPieceY, 0});

        GameObject* base = piece.find("basepref");
        // Each end of the map is a side's home base: a home piece without one is a broken prefab.
        TV_ASSERT(base || !home, "home piece {} has no \"basepref\"", piece.name());
        if (i == 0) {
            piece.setTag("firstmap");
            tagHomeFlag(piece, Side::Left);
            if (base) {
                // Only the base itself changes layer: its stop points and flag stay where units meet them.
                base->setLayer(sideLayer(SideLayerFamily::BaseBlock, Side::Left));
                base->transform().setLocalPosition({basepos, base->transform().localPosition().y, 0});
                if (Camera* cam = Camera::main()) {
                    // The base's world position is read after basepos has been applied, so the
                    // camera centres on where the base finally stands. Its height and depth are
                    // kept.
                    Transform& t = cam->gameObject().transform();
                    const Vec3 p = t.position();
                    t.setPosition({base->transform().position().x, p.y, p.z});
                }
            }
            setOwner(base, Side::Left);
        } else if (i == mapsize - 1) {
            piece.setTag("lastmap");
            tagHomeFlag(piece, Side::Right);
            if (base) {
                base->setLayer(sideLayer(SideLayerFamily::BaseBlock, Side::Right));
                // The mirror image of the left end: the same distance from the piece's origin,
                // with the sign turned.
                base->transform().setLocalPosition({-basepos, base->transform().localPosition().y, 0});
                if (GameObject* button = base->find("Canvas 2")) button->SetActive(false);
            }
            setOwner(base, Side::Right);
        } else {
            // Bases between the two ends start out owned by the right side.
            setOwner(base, Side::Right);
        }
        cursor += w - 1;  // neighbouring pieces overlap by one unit
    }
}

void MapManagerScript::SetFlags() {
    GameManager* gm = GameManager::instance.get();
    // Both flag pictures come from the GameManager, so without one the flags stay as they are.
    if (!gm) return;
    GameObject* first = world().FindWithTag("firstmap");
    GameObject* firstBase = first ? first->find("basepref") : nullptr;
    GameObject* firstFlag = firstBase ? firstBase->find("flag") : nullptr;
    BaseScript::SetFlagPicture(firstFlag, gm->LeftFlag);
    for (GameObject* flag : world().FindGameObjectsWithTag("flag")) {
        // Every tagged flag except the one on the first piece's base gets the right side's
        // picture, middle bases included.
        if (flag != firstFlag) BaseScript::SetFlagPicture(flag, gm->RightFlag);
    }
}

void MapManagerScript::CreateGroundView(int groundStyle) {
    // Uses the number as chosen, not mapNo. A choice of 25 is laid out as map 1, yet GroundFor
    // sees 25 and goes by groundStyle.
    const GroundLook look = GroundFor(chosenMap(), groundStyle);
    const SpriteRef ground = Sprites::load(std::string("Prefabs/GroundSprites/") + look.sprite);
    const Color groundColor = GameManager::HexToColor(look.groundColor);
    const Color trenchColor = GameManager::HexToColor(look.trenchColor);
    for (GameObject* g : world().FindGameObjectsWithTag("groundsprite")) {
        if (SpriteRenderer* s = firstSprite(g)) {
            // If the sprite could not be loaded, the piece keeps its own picture and is only
            // tinted.
            if (ground) s->sprite = ground;
            s->color = groundColor;
        }
    }
    for (GameObject* t : world().FindGameObjectsWithTag("trenchbase")) {
        if (SpriteRenderer* s = firstSprite(t)) s->color = trenchColor;
    }
    // The table stores bare digits while CreateBases expects a leading "#", so it is added here.
    // The buildings thus match the trenches.
    if (GameObject* builder = world().FindWithTag("CreateBases")) {
        if (auto* bases = builder->GetComponent<CreateBasesScript>())
            bases->CreateBases("#" + look.trenchColor);
    }
}

}  // namespace tv
