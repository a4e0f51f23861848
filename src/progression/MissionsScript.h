#pragma once
// The missions scene's controller: the play, back, troops and slots buttons. Play decides the
// battle's mode and map from the chosen level and hands over through the settings store.
#include "platform/core/Component.h"

namespace tv {

class Text;

class MissionsScript : public Behaviour {
    TV_COMPONENT(MissionsScript, Behaviour)

public:
    Ref<GameObject> imageFade;
    Ref<GameObject> textMission;
    Ref<GameObject> itemTutorial;

    void Start() override;
    void Update() override;

    void Play();
    void Back();
    void Troops();
    void Team();
    void LoadMainScene();
    void GetMissionNo();

private:
    bool leaving_ = false;
    void leaveTo(const char* scene);
};

}  // namespace tv
