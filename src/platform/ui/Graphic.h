#pragma once
// Anything the interface draws: a colour, whether it takes presses (raycastTarget), and a tint
// that controls fade towards (button states, a toggle's check mark). Fades run on real time so
// the interface keeps answering while the game is paused.
#include "platform/core/Component.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UITypes.h"

namespace tv {

class RectTransform;

class Graphic : public Behaviour {
    TV_COMPONENT(Graphic, Behaviour)

public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

    // Moves the tint (multiplied with color) to `target` over `duration` seconds of real time.
    void CrossFadeColor(Color target, float duration);
    // The same for the tint's alpha alone.
    void CrossFadeAlpha(float alpha, float duration);
    Color tint() const;
    // color × tint × the groups' alpha.
    Color drawColor(float groupAlpha) const;

    // Draws into the element's screen rectangle; the groups' alpha multiplies.
    virtual void paint(UIPainter& painter, float groupAlpha) = 0;
    // Whether a press at `screen` lands on this element (its rectangle unless told otherwise).
    virtual bool hitTest(Vec2 screen) const;

private:
    struct Fade {
        Color from = Color::white();
        Color to = Color::white();
        double start = 0;
        float duration = 0;
    };
    Fade fade_;
};

}  // namespace tv
