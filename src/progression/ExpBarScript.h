#pragma once
// The result panel's experience bar: animates the battle's experience into the rank, raises the
// rank each time the bar fills and carries the surplus, and leads back to the missions on continue.
// Its object is tagged "LevelBarObject", which is how the reward hook finds it.
#include "platform/core/Component.h"

namespace tv {

class Image;
class Text;

class ExpBarScript : public Behaviour {
    TV_COMPONENT(ExpBarScript, Behaviour)

public:
    Ref<Image> ExpBar;
    Ref<Image> RankImage;
    Ref<Text> ExpBarText;
    Ref<Text> EarnedExpText;
    Ref<Text> RankText;
    float fillSpeed = 0;
    float earnedExp = 0;
    float existingExp = 0;
    float maxExp = 0;
    float targetExp = 0;
    bool start = false;
    float kalan = 0;  // surplus still to carry into the following rank(s)
    Ref<GameObject> imgFadeOut;
    Ref<GameObject> btnContinue;
    Ref<GameObject> btnClaim;
    Ref<GameObject> btnDoubleExp;
    bool clicked = false;
    bool claimClicked = false;
    Ref<GameObject> expBarObject;

    void Start() override;
    void Update() override;

    // true from the claim button, false from the double-experience reward.
    void UpdateBar(bool isClaim);
    void ExpLoad();
    void CheckKalan();
    void ShowContinueButton();
    void ZeroPoint();
    void Continue();
    void LoadMissions();

    bool leaving() const { return leaving_; }

private:
    void rankUp();
    void loadStored();
    bool loaded_ = false;
    bool leaving_ = false;
};

}  // namespace tv
