#pragma once
// Draws one sprite at its object's transform: tinted by `color`, mirrored by flipX/flipY or by a
// negative scale, rotated about the sprite's pivot.
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace tv {

class SpriteRenderer : public Renderer {
    TV_COMPONENT(SpriteRenderer, Renderer)

public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void render(DrawContext& ctx) override;
    // The sprite's rectangle in world units after position, rotation and scale; empty at the
    // object's position when there is no sprite.
    Bounds bounds() const override;
};

// Draws `sprite` with its pivot at `worldPivot`, `scale` × its world size, turned `degrees`
// counter-clockwise; shared by sprites and particles.
void drawSprite(DrawContext& ctx, const Sprite& sprite, Vec2 worldPivot, Vec2 scale, float degrees,
                bool flipX, bool flipY, Color tint);

}  // namespace tv
