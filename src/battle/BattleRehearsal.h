#pragma once
// A developer's way to look at the battle's panels without playing a battle: the store key
// "DevRehearsal", written from the command line (--set DevRehearsal=victory), opens the pause panel
// ("pause") or ends the battle one second in with a sample of kills ("victory", "defeat"). The key
// is removed as soon as it is read, so it never outlives the run that asked for it; players never
// write it.
#include "platform/core/Component.h"

#include <string>

namespace tv {

class BattleRehearsal : public Behaviour {
    TV_COMPONENT(BattleRehearsal, Behaviour)

public:
    static constexpr const char* kKey = "DevRehearsal";

    void Start() override;
    void Rehearse();

private:
    std::string mode_;
};

}  // namespace tv
