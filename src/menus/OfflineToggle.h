#pragma once
// The settings panel's switch for playing without a connection: the stored setting
// "OfflineMode" (1 on), read by the loading scene, which then neither probes nor fetches.
#include "platform/core/Component.h"

namespace tv {

class OfflineToggle : public Behaviour {
    TV_COMPONENT(OfflineToggle, Behaviour)

public:
    // Shows the stored setting on the toggle, without running its change event.
    void Start() override;
    // Handler of the toggle's change event.
    void OfflineOnOff();
};

}  // namespace tv
