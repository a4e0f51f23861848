#pragma once
// Keyboard play of a menu scene: Escape runs onBack (after closing an open drop-down or editor),
// Tab and the arrow keys move the selection over the buttons a press could reach, and Return or
// Space presses the selected one.
#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

#include <vector>

namespace tv {

class Selectable;

class MenuKeys : public Behaviour {
    TV_COMPONENT(MenuKeys, Behaviour)

public:
    UIEvent<> onBack;

    void Update() override;

    // The controls a pointer could press now, top row first, left to right within a row.
    std::vector<Selectable*> reachable() const;
    void move(int step);
    void pressSelected();
};

}  // namespace tv
