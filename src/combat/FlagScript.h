#pragma once
// A base's flag: which side holds it, and the direct win when a soldier touches the other side's
// home flag (tagged "leftflag" or "rightflag").
#include "platform/core/Component.h"

#include <string>

namespace tv {

class FlagScript : public Behaviour {
    TV_COMPONENT(FlagScript, Behaviour)

public:
    bool gameFinish = false;
    // "left", "right", or "null" until the map sets it; changes at once on contact, while the
    // picture follows three seconds later.
    std::string owner = "null";

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tv
