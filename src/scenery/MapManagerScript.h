#pragma once
// Builds the battlefield when the battle scene starts: picks the map, shows its backdrop, lays the
// ground pieces from left to right (the first is the player's home, the last the enemy's), sets
// each base's flag owner and picture, and colours the ground and trenches by the map.
// The other battle parts find the result by tags: "firstmap", "lastmap", "basepref", "flag".
#include "platform/core/Component.h"

#include <array>
#include <string>
#include <vector>

namespace tv {

class MapManagerScript : public Behaviour {
    TV_COMPONENT(MapManagerScript, Behaviour)

public:
    int mapNo = 1;
    int groundNo = 1;
    int mapsize = 6;
    // Entries 0 to 4 are home pieces, the rest middle pieces.
    std::vector<Ref<GameObject>> grounds;
    float basepos = 9;
    std::vector<Ref<GameObject>> views;
    Ref<GameObject> map1, map2, map3, map4, map5, map6, map7, map8, map9, map10;
    Ref<GameObject> map11, map12, map13, map14, map15, map16, map17, map18, map19, map20;
    Ref<GameObject> go;

    struct GroundLook {
        std::string sprite;  // under "Prefabs/GroundSprites/"
        std::string groundColor;
        std::string trenchColor;  // RRGGBB
    };

    // The map is laid when the scene wakes, so everything that starts in the scene finds it; the
    // flags are painted at the start, once the battle controller has read the two countries.
    void Awake() override;
    void Start() override;

    int FindMapNo() const;
    void CreateView(int viewno);
    void SetFlags();
    void CreateGroundView(int groundNo);

    static int PiecesForMap(int map);
    // The look of the ground for a map number; outside 1 to 20 by the ground style.
    static GroundLook GroundFor(int map, int groundStyle);

    static constexpr float kStartX = -12;
    static constexpr float kPieceY = -2.64f;
    // The camera may be dragged no closer than this to either end of the map.
    static constexpr float kDragMargin = 4.4f;

private:
    Ref<GameObject>& backdrop(int n);
    void layPieces();
};

}  // namespace tv
