#pragma once
// A row of buttons, each opening its own "SubButtons" panel; one panel is open at a time.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace tv {

class SubButtons : public Behaviour {
    TV_COMPONENT(SubButtons, Behaviour)

public:
    Ref<GameObject> subButton;
    std::vector<Ref<GameObject>> subButtons;

    void Start() override;
    void ClickSubButton();

private:
    void hideAll();
};

}  // namespace tv
