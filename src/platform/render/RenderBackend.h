#pragma once
// A drawing target in output pixels (origin top-left, y down): the window's renderer, or a
// software renderer on a surface for screenshots and tests. World sprites and the interface
// both draw through it.
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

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

struct QuadDraw {
    RectF dest;                // output pixels, before rotation
    std::optional<RectI> src;  // texels; the whole texture when empty
    float angle = 0;           // degrees, clockwise on screen
    Vec2 pivot{0, 0};          // rotation centre, pixels from dest's top-left corner
    bool flipX = false;
    bool flipY = false;
    Color tint = Color::white();  // multiplies the texture's colour and alpha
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
    // Uploads a copy of `surface` (the caller keeps it); null on failure.
    virtual TexturePtr createTexture(SDL_Surface* surface) = 0;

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
    // The pixels drawn so far as a new RGBA32 surface owned by the caller; null on failure.
    virtual SDL_Surface* readPixels() = 0;

    // Distinguishes backends for texture caches; never reused within a run.
    uint64_t id() const { return id_; }

protected:
    RenderBackend();

private:
    uint64_t id_;
};

// A backend on an SDL renderer: the window's (accelerated or software) or a software renderer
// drawing into a surface.
class SdlRenderBackend : public RenderBackend {
public:
    // Takes ownership of `renderer`; `target`, when given, is the surface it draws into and is
    // freed with the backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // A software renderer on a new surface of w×h pixels; needs no display and no SDL_Init.
    static std::unique_ptr<SdlRenderBackend> createSoftware(int w, int h);

    glm::ivec2 outputSize() const override;
    TexturePtr createTexture(SDL_Surface* surface) override;
    void clear(Color c) override;
    void drawQuad(const Texture& texture, const QuadDraw& quad) override;
    void fillRect(const RectF& rect, Color c) override;
    void drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void setClip(const RectI& rect) override;
    void clearClip() override;
    std::optional<RectI> clip() const override;
    void present() override;
    SDL_Surface* readPixels() override;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* target() const { return target_; }

private:
    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    std::shared_ptr<bool> alive_;  // textures check it before freeing themselves
    std::optional<RectI> clip_;
};

}  // namespace tv
