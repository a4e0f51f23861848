#pragma once
// The render backend on SDL, for the render library itself and for tests that read pixels back.
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteMesh.h"
#include "platform/render/TextureAtlas.h"

#include <SDL.h>

#include <vector>

namespace tv {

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
    TexturePtr createTexture(const PixelView& pixels) override;
    // Pictures of up to kAtlasMaxSide a side go on the atlas's pages when it is on.
    TexturePtr createSharedTexture(const PixelView& pixels) override;
    void clear(Color c) override;
    void drawQuad(const Texture& texture, const QuadDraw& quad) override;
    void fillRect(const RectF& rect, Color c) override;
    void drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void setClip(const RectI& rect) override;
    void clearClip() override;
    std::optional<RectI> clip() const override;
    void present() override;
    bool drawsMeshes() const override { return meshes_; }
    // The pixels drawn so far as a new RGBA32 surface owned by the caller; null on failure.
    SDL_Surface* readPixels();

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* target() const { return target_; }

    // Whether quads of one texture in a row go to the renderer as one batch of triangles.
    bool batching() const { return batch_; }
    // A texture is about to be freed: a batch waiting on it is drawn first.
    void textureGoing(SDL_Texture* t) {
        if (t == batchTexture_) flush();
    }

    // Whether small pictures share atlas pages (with a graphics driver; TV_SPRITE_ATLAS=0 turns it
    // off to compare), and how many pages there are now.
    bool atlas() const { return atlas_.has_value(); }
    int atlasPages() const { return atlas_ ? atlas_->pages() : 0; }
    // A picture on the atlas is freed: its place goes back.
    void atlasSlotGoing(const TextureAtlas::Slot& slot);
    static constexpr int kAtlasMaxSide = 512;
    static constexpr int kAtlasPageSide = 1024;
    static constexpr int kAtlasMaxPages = 8;

private:
    void flush();
    SDL_Texture* upload(const PixelView& pixels);
    void placePending();
    // Triangles of `t`, into the batch or straight to the renderer.
    void queue(SDL_Texture* t, std::span<const SDL_Vertex> v, std::span<const int> idx);
    void draw(SDL_Texture* t, std::span<const SDL_Vertex> v, std::span<const int> idx);
    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    std::shared_ptr<bool> alive_;  // textures check it before freeing themselves
    std::optional<RectI> clip_;
    // Consecutive quads of one texture, drawn as one call when the texture or any other state
    // changes. Only for renderers with a graphics driver: the software renderer draws upright
    // quads faster as copies, and screenshots keep its exact pixels.
    bool batch_ = false;
    // Sprites drawn as their meshes; with a graphics driver, as for batching.
    bool meshes_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    // Pages of the atlas, made as the atlas opens them; the renderer frees them.
    std::optional<TextureAtlas> atlas_;
    std::vector<SDL_Texture*> pages_;
    // Pictures placed on the atlas this frame, written to their pages once it is presented.
    struct PendingPicture {
        std::weak_ptr<Texture> texture;
        TextureAtlas::Slot slot;
        std::vector<uint32_t> padded;  // with its gutter
    };
    std::vector<PendingPicture> pending_;
    std::vector<SDL_Vertex> meshVertices_;
    std::vector<int> meshIndices_;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
};

}  // namespace tv
