#pragma once
// The cool-down of one slot button: the button's image empties at once and fills again at a steady
// rate of game time, its unit icon (child "ImageSquare") is dimmed meanwhile, and the button takes
// presses again when the image is full.
#include "platform/core/Component.h"

#include <cstdint>

namespace tv {

class Button;
class Image;

class FillButtonScript : public Behaviour {
    TV_COMPONENT(FillButtonScript, Behaviour)

public:
    static constexpr const char* kCoolingColor = "#8C8980";
    static constexpr const char* kReadyColor = "#C5BDB0";

    // Starts the cool-down of `btnImage`, lasting `fillDuration` seconds of game time.
    void FillButton(Button* btnImage, float fillDuration);

    bool coolingDown() const { return coolingDown_; }

    // A cool-down cut short by hiding the button goes on when it is shown again.
    void OnEnable() override;

private:
    Task Fill();
    static void tintIcon(Button& button, const char* hex);

    float fillSpeed = 0;
    Ref<Image> buttonImage;
    Ref<Button> button_;
    uint64_t sequence_ = 0;
    bool coolingDown_ = false;
};

}  // namespace tv
