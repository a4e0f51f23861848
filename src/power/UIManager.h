#pragma once
// A tab switcher over seven groups of controls, one per machine category; the two arrow buttons
// of the tab bar step through them, wrapping at both ends.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <array>
#include <string>

namespace tv {

class Image;

class UIManager : public Behaviour {
    TV_COMPONENT(UIManager, Behaviour)

public:
    static constexpr int kTabs = 7;

    Ref<GameObject> groups_vehicle, groups_cannon, groups_panzer, groups_tank, groups_helicopter,
        groups_aircraft, groups_ballistics;
    Ref<Image> header_vehicle, header_cannon, header_panzer, header_tank, header_helicopter, header_aircraft,
        header_ballistics;

    void Start() override;

    void SwitchLeft();
    void SwitchRight();
    void UpdateSwitch();
    void ChangeColor(Image* img);

    int currentTab() const { return switchno; }

    // Set in code only; a text that does not parse leaves the colours it would set unchanged.
    std::string hexColorActive = "#8F938A";
    std::string hexColorPasive = "#62655E";

private:
    std::array<GameObject*, kTabs> groups() const;
    std::array<Image*, kTabs> headers() const;

    int switchno = 0;
    Color newColor;
};

}  // namespace tv
