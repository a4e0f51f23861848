/*
 * Steps through a ring of tabs, showing one group and highlighting its header. SwitchLeft and
 * SwitchRight move switchno and wrap it at the ends, then UpdateSwitch applies it to the groups
 * and passes the chosen header to ChangeColor.
 */
#include "power/UIManager.h"

#include "platform/ui/Image.h"

namespace tv {

TV_REFLECT(UIManager) {
    r.field("groups_vehicle", &UIManager::groups_vehicle);
    r.field("groups_cannon", &UIManager::groups_cannon);
    r.field("groups_panzer", &UIManager::groups_panzer);
    r.field("groups_tank", &UIManager::groups_tank);
    r.field("groups_helicopter", &UIManager::groups_helicopter);
    r.field("groups_aircraft", &UIManager::groups_aircraft);
    r.field("groups_ballistics", &UIManager::groups_ballistics);
    r.field("header_vehicle", &UIManager::header_vehicle);
    r.field("header_cannon", &UIManager::header_cannon);
    r.field("header_panzer", &UIManager::header_panzer);
    r.field("header_tank", &UIManager::header_tank);
    r.field("header_helicopter", &UIManager::header_helicopter);
    r.field("header_aircraft", &UIManager::header_aircraft);
    r.field("header_ballistics", &UIManager::header_ballistics);
    r.op("SwitchLeft", &UIManager::SwitchLeft);
    r.op("SwitchRight", &UIManager::SwitchRight);
    r.op("UpdateSwitch", &UIManager::UpdateSwitch);
}

// The order here must match headers(), because switchno indexes both arrays. Unassigned entries
// stay in place as null, so the later tabs keep their numbers.
std::array<GameObject*, UIManager::kTabs> UIManager::groups() const {
    return {groups_vehicle.get(),    groups_cannon.get(),   groups_panzer.get(),    groups_tank.get(),
            groups_helicopter.get(), groups_aircraft.get(), groups_ballistics.get()};
}

std::array<Image*, UIManager::kTabs> UIManager::headers() const {
    return {header_vehicle.get(),    header_cannon.get(),   header_panzer.get(),    header_tank.get(),
            header_helicopter.get(), header_aircraft.get(), header_ballistics.get()};
}

// The groups keep the visibility the scene gives them until the first switch.
void UIManager::Start() {
    // This is the header at index 0 of headers().
    ChangeColor(header_vehicle.get());
}

void UIManager::SwitchLeft() {
    --switchno;
    // Stepping left from tab 0 gives -1, which becomes the last tab.
    if (switchno < 0) switchno = kTabs - 1;
    UpdateSwitch();
}

void UIManager::SwitchRight() {
    switchno = switchno >= kTabs - 1 ? 0 : switchno + 1;
    UpdateSwitch();
}

void UIManager::UpdateSwitch() {
    const auto all = groups();
    for (int i = 0; i < kTabs; ++i) {
        if (all[i]) all[i]->SetActive(i == switchno);
    }
    // switchno is used as an index without a check, so it must already lie in 0 to kTabs - 1.
    ChangeColor(headers()[switchno]);
}

void UIManager::ChangeColor(Image* img) {
    // A colour text that does not parse leaves the colours it would have set as they are.
    if (parseHexColor(hexColorPasive, newColor)) {
        // Every header gets the passive colour first and the chosen one is painted over it below;
        // the other way round, the highlight would be lost. A null img leaves all of them passive.
        for (Image* header : headers()) {
            if (header) header->color = newColor;
        }
    }
    if (parseHexColor(hexColorActive, newColor) && img) img->color = newColor;
}

}  // namespace tv
