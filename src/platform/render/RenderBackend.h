#pragma once
// A drawing target in output pixels (origin top-left, y down): the window's renderer, or a
// software renderer on a surface for screenshots and tests. World sprites and the interface
// both draw through it.
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace tv {

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const RectI&, const RectI&) = default;
};

// A picture uploaded to one backend. It frees itself when the last holder lets go, and is
// harmless to hold after its backend is gone (drawing it then does nothing).
class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(int w, int h) : width_(w), height_(h) {}

private:
    int width_;
    int height_;
};
using TexturePtr = std::shared_ptr<Texture>;

// RGBA32 pixels (the bytes R, G, B, A), rows `pitch` bytes apart. A view: the owner keeps them.
struct PixelView {
    int width = 0;
    int height = 0;
    int pitch = 0;
    const void* data = nullptr;
    explicit operator bool() const { return data != nullptr; }
};

struct SpriteMesh;

struct QuadDraw {
    RectF dest;                // output pixels, before rotation
    std::optional<RectI> src;  // texels; the whole texture when empty
    float angle = 0;           // degrees, clockwise on screen
    Vec2 pivot{0, 0};          // rotation centre, pixels from dest's top-left corner
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::white();  // multiplies the texture's colour and alpha
    // The triangles of the whole texture worth drawing, for backends that draw meshes; ignored
    // with `src`.
    const SpriteMesh* mesh = nullptr;
};

// One corner of a textured or coloured triangle (radial fills, nine-slices, particles).
struct Vertex {
    Vec2 position;  // output pixels
    Color color = Color::white();
    Vec2 uv{0, 0};  // 0..1 across the texture
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the drawing area in output pixels (on a high-DPI screen, more than the window's size).
    virtual glm::ivec2 outputSize() const = 0;
    // Uploads a copy of the pixels; null on failure.
    virtual TexturePtr createTexture(const PixelView& pixels) = 0;
    // The same for a picture drawn only with texture coordinates inside it (0..1, or `src`
    // rectangles within it): the backend may put it on a texture it shares with other pictures, so
    // that drawing several of them in a row costs one batch (sprites).
    virtual TexturePtr createSharedTexture(const PixelView& pixels) { return createTexture(pixels); }

    virtual void clear(Color c) = 0;
    virtual void drawQuad(const Texture& texture, const QuadDraw& quad) = 0;
    virtual void fillRect(const RectF& rect, Color c) = 0;
    // Triangles by index triples; `texture` may be null for plain colour.
    virtual void drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;

    // Drawing outside the clip rectangle is discarded until it is cleared.
    virtual void setClip(const RectI& rect) = 0;
    virtual void clearClip() = 0;
    virtual std::optional<RectI> clip() const = 0;

    virtual void present() = 0;

    // Whether quads draw only their mesh's triangles (renderers that pay for every pixel filled);
    // the others ignore meshes, so nobody need make them.
    virtual bool drawsMeshes() const { return false; }

    // Distinguishes backends for texture caches; never reused within a run.
    uint64_t id() const { return id_; }

protected:
    RenderBackend();

private:
    uint64_t id_;
};

// A software backend drawing into a picture of w×h pixels in memory (screenshots, tests); needs
// no display. Null on failure.
std::unique_ptr<RenderBackend> createSoftwareBackend(int w, int h);

}  // namespace tv
