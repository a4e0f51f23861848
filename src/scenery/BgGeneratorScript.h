#pragma once
// Lays the two rows of background silhouettes when the scene starts, coloured by the mission,
// each in a group that lags behind the camera (Parallax): row 1 follows it by 30 %, row 2 (half
// size, lower) by 60 %. After the row as first drawn (x from −5 to 75), the row goes on with
// further shuffled passes on both sides until it covers everything the camera can show.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace tv {

class BgGeneratorScript : public Behaviour {
    TV_COMPONENT(BgGeneratorScript, Behaviour)

public:
    std::vector<Ref<GameObject>> BgObjects;
    float mesafe = 5;
    Color layerColor{0, 0, 0, 0};
    Color layerColor2{0, 0, 0, 0};

    void Start() override;

    void SetLayerColors();
    void GenerateBgObjects(int no);
    // In place: n from 0 to size − 1, then i from n − 1 down to 1 swaps with j from 0 to i.
    void ShuffleArray();

    struct RowLook {
        const char* first;  // RRGGBB
        const char* second;
    };
    // The row colours of missions 1 to 20; null outside.
    static const RowLook* RowColorsFor(int mission);

    static constexpr float kStartX = -5;
    static constexpr float kEndX = 75;
    static constexpr int kMinSpacing = 3, kMaxSpacing = 14;
    struct Row {
        float lag;
        int sortingOrder;
        float scale;
        float y;
    };
    static constexpr Row kRows[2] = {{-0.3f, -60, 1.0f, 0.0f}, {-0.6f, -65, 0.5f, -1.39f}};

private:
    // Places one silhouette of the shuffled list at `x` in `group`.
    void place(GameObject& group, GameObject& asset, float x, Color color, int order);
};

}  // namespace tv
