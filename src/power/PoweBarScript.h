#pragma once
// A bar of the same look as the power bars that shows how the units on the field are shared
// between the two sides, recounted every 2 s.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace tv {

class Image;
class Text;

class PoweBarScript : public Behaviour {
    TV_COMPONENT(PoweBarScript, Behaviour)

public:
    static constexpr float kPeriod = 2;

    Ref<Image> powerBarLeft, powerBarRight;
    Ref<Text> textValLeft, textValRight;
    float fillSpeed = 0.5f;
    float targetFillAmountLeft = 0, targetFillAmountRight = 0;
    float currentFillAmountLeft = 0, currentFillAmountRight = 0;
    std::vector<Ref<GameObject>> leftObjects, rightObjects;
    int leftCount = 0, rightCount = 0, totalCount = 0;
    float aPercentage = 0, bPercentage = 0;

    void Start() override;
    void Update() override;

    void CalculatePowers();
    void SetFillAmount(float aPercentage, float bPercentage);
};

}  // namespace tv
