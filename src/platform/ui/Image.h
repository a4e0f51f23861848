#pragma once
// A sprite (or a plain colour when it has none) in the element's rectangle: stretched (Simple),
// nine-sliced by the sprite's border (Sliced), or partly shown (Filled) horizontally, vertically or
// radially from an origin. fillAmount is kept in 0..1: a negative fill shows empty.
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace tv {

class Image : public Graphic {
    TV_COMPONENT(Image, Graphic)

public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom
    // left, 1 top left, 2 top right, 3 bottom right; Radial180 0 bottom, 1 left, 2 top, 3 right;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

    void paint(UIPainter& painter, float groupAlpha) override;

    // The part of the screen rectangle a Horizontal or Vertical fill covers.
    Rect filledRect(const Rect& r) const;

    static void reflect(Reflector<Image>& r);

private:
    void paintSimple(UIPainter& painter, const Rect& r, Color c);
    void paintSliced(UIPainter& painter, const Rect& r, Color c);
    void paintFilled(UIPainter& painter, const Rect& r, Color c);
    void paintRadial(UIPainter& painter, const Rect& r, Color c, float amount);
    float fillAmount_ = 1;
};

TV_ENUM_NAMES(Image::Type, "Simple", "Sliced", "Tiled", "Filled");
TV_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

}  // namespace tv
