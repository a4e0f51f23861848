#include "platform/render/RenderBackend.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace tv {
namespace {

std::atomic<uint64_t> nextBackendId{1};

Uint8 channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* t, int w, int h, std::weak_ptr<bool> alive)
        : Texture(w, h), texture_(t), alive_(std::move(alive)) {}
    ~SdlTexture() override {
        // A renderer frees its textures itself when it goes first.
        if (!alive_.expired()) SDL_DestroyTexture(texture_);
    }
    SDL_Texture* get() const { return alive_.expired() ? nullptr : texture_; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<bool> alive_;
};

SDL_Texture* sdlTextureOf(const Texture* t) {
    const auto* s = dynamic_cast<const SdlTexture*>(t);
    return s ? s->get() : nullptr;
}

}  // namespace

RenderBackend::RenderBackend() : id_(nextBackendId++) {}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), alive_(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
    alive_.reset();
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createSoftware(int w, int h) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::error("render", "cannot make a {}x{} drawing surface: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log::error("render", "cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderBackend>(r, surface);
}

glm::ivec2 SdlRenderBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

TexturePtr SdlRenderBackend::createTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        log::error("render", "cannot upload a {}x{} picture: {}", surface->w, surface->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, surface->w, surface->h, alive_);
}

void SdlRenderBackend::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::drawQuad(const Texture& texture, const QuadDraw& q) {
    SDL_Texture* t = sdlTextureOf(&texture);
    if (!t || q.tint.a <= 0 || q.dest.w <= 0 || q.dest.h <= 0) return;
    SDL_SetTextureColorMod(t, channel(q.tint.r), channel(q.tint.g), channel(q.tint.b));
    SDL_SetTextureAlphaMod(t, channel(q.tint.a));
    const SDL_FRect dst{q.dest.x, q.dest.y, q.dest.w, q.dest.h};
    SDL_Rect src{};
    if (q.src) src = SDL_Rect{q.src->x, q.src->y, q.src->w, q.src->h};
    const SDL_FPoint centre{q.pivot.x, q.pivot.y};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, q.src ? &src : nullptr, &dst, q.angle, &centre, SDL_RendererFlip(flip));
}

void SdlRenderBackend::fillRect(const RectF& r, Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderBackend::drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    SDL_Texture* t = texture ? sdlTextureOf(texture) : nullptr;
    if (texture && !t) return;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    std::vector<SDL_Vertex> v(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& s = vertices[i];
        v[i].position = {s.position.x, s.position.y};
        v[i].color = {channel(s.color.r), channel(s.color.g), channel(s.color.b), channel(s.color.a)};
        v[i].tex_coord = {s.uv.x, s.uv.y};
    }
    SDL_RenderGeometry(renderer_, t, v.data(), int(v.size()), indices.empty() ? nullptr : indices.data(),
                       int(indices.size()));
}

void SdlRenderBackend::setClip(const RectI& r) {
    clip_ = r;
    const SDL_Rect rect{r.x, r.y, std::max(r.w, 0), std::max(r.h, 0)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::clearClip() {
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

std::optional<RectI> SdlRenderBackend::clip() const {
    return clip_;
}

void SdlRenderBackend::present() {
    SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderBackend::readPixels() {
    const glm::ivec2 size = outputSize();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        log::error("render", "cannot read the drawn pixels: {}", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace tv
