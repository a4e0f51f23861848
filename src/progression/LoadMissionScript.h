#pragma once
// The opening scene's title card: the mission's number or the free mode, the versus banner with
// both countries, and the battle 3.3 seconds later.
#include "platform/core/Component.h"

namespace tv {

class Image;
class Text;

class LoadMissionScript : public Behaviour {
    TV_COMPONENT(LoadMissionScript, Behaviour)

public:
    Ref<Text> textMissionNo;
    Ref<GameObject> VSObject;
    // Scene content: the picture of the battle's map, the free mode's own in free mode.
    Ref<Image> mapPicture;

    void Start() override;
    void Update() override;

    void LoadScene();
    void CheckVS();
    void SetEnemy(int activeLevel);

private:
    void fillBanner();
};

}  // namespace tv
