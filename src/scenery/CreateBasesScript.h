#pragma once
// Scatters decorative base buildings over the map's building places (objects tagged
// "centerbase"), tinted in the colour of the map's trenches; at least one always stands.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace tv {

class CreateBasesScript : public Behaviour {
    TV_COMPONENT(CreateBasesScript, Behaviour)

public:
    // Only the first four are chosen from.
    std::vector<Ref<GameObject>> bases;
    Ref<GameObject> rndbase;
    int count = 0;
    Ref<GameObject> baseGo;

    // `bcolor` is "#" and six hexadecimal digits.
    void CreateBases(const std::string& bcolor);

    static constexpr int kChoices = 4;
    static constexpr float kSpread = 1.2f;

private:
    void placeAt(const GameObject& place, const std::string& bcolor);
};

}  // namespace tv
