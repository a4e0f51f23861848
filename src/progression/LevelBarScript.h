#pragma once
// A self-contained level bar widget with a timed fill; which control feeds it is scene content.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

namespace tv {

class Image;
class Text;

class LevelBarScript : public Behaviour {
    TV_COMPONENT(LevelBarScript, Behaviour)

public:
    Ref<Image> LevelBar;
    Ref<Text> LevelBarValue;
    Ref<Text> ExpText;
    int ExpValue = 0;
    int MaxExpValue = 0;
    int ExistingExp = 0;
    float FillSpeed = 0.5f;  // seconds one fill takes

    void Start() override;
    void UpdateBarValues();
    void UpdateBar(int expIncrease);
    Task FillBarOverTime(float currentFill, float targetFill, float fillSpeed);
};

}  // namespace tv
