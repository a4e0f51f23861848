#pragma once
// A scrolling list of buttons whose buttons grow and brighten near the middle of its view.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <vector>

namespace tv {

class RectTransform;
class ScrollRect;

class Missions2Control : public Behaviour {
    TV_COMPONENT(Missions2Control, Behaviour)

public:
    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> content;
    float scaleFactor = 1.2f;
    float fadeDistance = 200;
    std::vector<Ref<RectTransform>> buttons;
    Vec2 contentCenter{0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace tv
