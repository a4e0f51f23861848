#pragma once
// Developer key "DevRehearsal" in a menu: "press:" and a list of object paths separated by ';'
// (--set "DevRehearsal=press:Canvas/ButtonProfile;Canvas/PanelProfile/Window/ButtonPlayerName")
// presses those buttons one frame apart, as a player would, so that a screenshot shows a panel.
// The key is used once.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace tv {

class MenuRehearsal : public Behaviour {
    TV_COMPONENT(MenuRehearsal, Behaviour)

public:
    static constexpr const char* kKey = "DevRehearsal";
    static constexpr const char* kPress = "press:";

    void Start() override;
    void Update() override;

    const std::vector<std::string>& pending() const { return presses_; }

private:
    std::vector<std::string> presses_;
    size_t next_ = 0;
};

}  // namespace tv
