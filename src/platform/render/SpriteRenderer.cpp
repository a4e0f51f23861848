#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace tv {

void drawSprite(DrawContext& ctx, const Sprite& sprite, Vec2 worldPivot, Vec2 scale, float degrees,
                bool flipX, bool flipY, Color tint) {
    if (tint.a <= 0 || scale.x == 0 || scale.y == 0) return;
    const Vec2 worldSize = sprite.worldSize() * glm::abs(scale);
    if (!ctx.visible(worldPivot, worldSize.x + worldSize.y)) return;
    // Output pixels per sprite pixel decides the raster scale.
    const float rasterScale =
        ctx.pixelsPerUnit / sprite.pixelsPerUnit * std::max(std::abs(scale.x), std::abs(scale.y));
    std::shared_ptr<const SpriteMesh> mesh;
    const TexturePtr texture =
        sprite.texture(ctx.backend, rasterScale, ctx.backend.drawsMeshes() ? &mesh : nullptr);
    if (!texture) return;
    flipX = flipX != (scale.x < 0);
    flipY = flipY != (scale.y < 0);
    QuadDraw q;
    q.dest.w = worldSize.x * ctx.pixelsPerUnit;
    q.dest.h = worldSize.y * ctx.pixelsPerUnit;
    // Mirroring happens about the pivot, so a flipped pivot sits on the other side of the quad.
    q.pivot = {(flipX ? 1 - sprite.pivot.x : sprite.pivot.x) * q.dest.w,
               (flipY ? sprite.pivot.y : 1 - sprite.pivot.y) * q.dest.h};
    const Vec2 p = ctx.toPixels(worldPivot);
    q.dest.x = p.x - q.pivot.x;
    q.dest.y = p.y - q.pivot.y;
    q.angle = -degrees;  // the output's y points down
    q.flipX = flipX;
    q.flipY = flipY;
    q.tint = tint;
    q.mesh = mesh.get();
    ctx.backend.drawQuad(*texture, q);
    ++ctx.quads;
}

void SpriteRenderer::render(DrawContext& ctx) {
    if (!sprite) return;
    // The drawn plane's axes as the world sees them, so that a half turn about y (how a unit
    // faces left) mirrors the sprite just as a negative x scale does.
    const glm::mat4 m = transform().localToWorld();
    const Vec2 ax(m[0].x, m[0].y), ay(m[1].x, m[1].y);
    const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0;
    const Vec2 scale(mirrored ? -glm::length(ax) : glm::length(ax), glm::length(ay));
    const float degrees = glm::degrees(mirrored ? std::atan2(-ax.y, -ax.x) : std::atan2(ax.y, ax.x));
    drawSprite(ctx, *sprite, {m[3].x, m[3].y}, scale, degrees, flipX, flipY, color);
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    if (!sprite) return Bounds{t.position(), {0, 0, 0}};
    const Vec2 size = sprite->worldSize();
    Vec2 lo = -sprite->pivot * size;
    if (flipX) lo.x = -(1 - sprite->pivot.x) * size.x;
    if (flipY) lo.y = -(1 - sprite->pivot.y) * size.y;
    const Vec2 hi = lo + size;
    const glm::mat4 m = t.localToWorld();
    Vec3 mn(1e30f), mx(-1e30f);
    for (const Vec2 c : {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}) {
        const Vec3 w = Vec3(m * glm::vec4(c, 0, 1));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds{(mn + mx) * 0.5f, mx - mn};
}

TV_REFLECT(Renderer) {
    r.field("sortingOrder", &Renderer::sortingOrder);
}

TV_REFLECT(SpriteRenderer) {
    r.field("sprite", &SpriteRenderer::sprite);
    r.field("color", &SpriteRenderer::color);
    r.field("flipX", &SpriteRenderer::flipX);
    r.field("flipY", &SpriteRenderer::flipY);
}

}  // namespace tv
