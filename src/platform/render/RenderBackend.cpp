#include "platform/render/RenderBackend.h"

#include "platform/render/detail/SdlRenderBackend.h"

#include "platform/render/SpriteMesh.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>
#include <vector>

namespace tv {
namespace {

std::atomic<uint64_t> nextBackendId{1};

// Where a point of a quad, given as fractions of its width and height, lands on the output once
// the quad is turned about its pivot.
struct QuadPlace {
    RectF dest;
    Vec2 centre;
    float c, s;  // cosine and sine of the turn
    SDL_FPoint at(float fx, float fy) const {
        const Vec2 d = Vec2{dest.x + fx * dest.w, dest.y + fy * dest.h} - centre;
        return SDL_FPoint{centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};  // y points down
    }
};

// The triangles of `m` placed on the output, into `v` and `idx` (emptied first).
void meshTriangles(const SpriteMesh& m, const QuadPlace& place, SDL_Color tint, bool upright, bool flipX,
                   bool flipY, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    const auto vertex = [&](Vec2 uv) {
        return SDL_Vertex{place.at(flipX ? 1 - uv.x : uv.x, flipY ? 1 - uv.y : uv.y), tint, {uv.x, uv.y}};
    };
    v.clear();
    idx.clear();
    if (upright) {
        // Each rectangle as two triangles in the order the rasteriser takes for one rectangle.
        for (const RectF& r : m.rectangles) {
            const int base = int(v.size());
            for (const Vec2 uv :
                 {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}})
                v.push_back(vertex(uv));
            for (const int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
        }
    } else {
        // Turned, the bands would meet along edges the rasteriser may round apart; the outline is
        // one convex fan.
        for (const Vec2 uv : m.outline) v.push_back(vertex(uv));
        for (int i = 1; i + 1 < int(m.outline.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    }
}

Uint8 channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* t, int w, int h, std::weak_ptr<bool> alive, SdlRenderBackend* owner)
        : Texture(w, h), texture_(t), alive_(std::move(alive)), owner_(owner) {}
    ~SdlTexture() override {
        // A renderer frees its textures itself when it goes first.
        if (alive_.expired()) return;
        owner_->textureGoing(texture_);
        SDL_DestroyTexture(texture_);
    }
    SDL_Texture* get() const { return alive_.expired() ? nullptr : texture_; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<bool> alive_;
    SdlRenderBackend* owner_;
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
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        batch_ = !(info.flags & SDL_RENDERER_SOFTWARE) && std::string_view(info.name) != "software";
    }
    meshes_ = batch_;
    if (const char* hint = SDL_getenv("TV_BATCH_QUADS")) batch_ = batch_ && std::string_view(hint) != "0";
    if (const char* hint = SDL_getenv("TV_SPRITE_MESHES")) meshes_ = meshes_ && std::string_view(hint) != "0";
}

SdlRenderBackend::~SdlRenderBackend() {
    flush();
    alive_.reset();
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createSoftware(int w, int h) {
    // ARGB8888 is the software renderer's own format: blits to it take the fast paths (about
    // three times quicker than onto RGBA32).
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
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

std::unique_ptr<RenderBackend> createSoftwareBackend(int w, int h) {
    return SdlRenderBackend::createSoftware(w, h);
}

glm::ivec2 SdlRenderBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

TexturePtr SdlRenderBackend::createTexture(const PixelView& pixels) {
    if (!pixels) return nullptr;
    // A surface over the caller's pixels, not a copy: the texture copies them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels.data), pixels.width, pixels.height, 32,
                                           pixels.pitch, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!t) {
        log::error("render", "cannot upload a {}x{} picture: {}", pixels.width, pixels.height,
                   SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, pixels.width, pixels.height, alive_, this);
}

void SdlRenderBackend::flush() {
    if (batchIndices_.empty()) return;
    draw(batchTexture_, batchVertices_, batchIndices_);
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

void SdlRenderBackend::draw(SDL_Texture* t, std::span<const SDL_Vertex> v, std::span<const int> idx) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void SdlRenderBackend::queue(SDL_Texture* t, std::span<const SDL_Vertex> v, std::span<const int> idx) {
    if (idx.empty()) return;
    if (!batch_) {
        draw(t, v, idx);
        return;
    }
    if (t != batchTexture_) flush();
    batchTexture_ = t;
    const int base = int(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), v.begin(), v.end());
    for (const int i : idx) batchIndices_.push_back(base + i);
}

void SdlRenderBackend::clear(Color c) {
    flush();
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::drawQuad(const Texture& texture, const QuadDraw& q) {
    SDL_Texture* t = sdlTextureOf(&texture);
    if (!t || q.tint.a <= 0 || q.dest.w <= 0 || q.dest.h <= 0) return;
    const SDL_Color tint{channel(q.tint.r), channel(q.tint.g), channel(q.tint.b), channel(q.tint.a)};
    const bool mesh = meshes_ && q.mesh && !q.src;
    if (mesh || batch_ || std::fmod(q.angle, 360.0f) != 0) {
        // Turned quads go as two triangles: the software renderer's own rotation builds a turned
        // copy of the picture on every draw, several times slower.
        const float rad = q.angle * 3.14159265f / 180.0f;
        // Upright exactly, so that the rasteriser sees screen-aligned rectangles (its fast path).
        const bool upright = std::fmod(q.angle, 360.0f) == 0;
        const float c = upright ? 1 : std::cos(rad), s = upright ? 0 : std::sin(rad);
        const QuadPlace place{q.dest, {q.dest.x + q.pivot.x, q.dest.y + q.pivot.y}, c, s};
        if (mesh) {
            meshTriangles(*q.mesh, place, tint, upright, q.flipX, q.flipY, meshVertices_, meshIndices_);
            queue(t, meshVertices_, meshIndices_);
            return;
        }
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (q.src) {
            u0 = float(q.src->x) / texture.width();
            v0 = float(q.src->y) / texture.height();
            u1 = float(q.src->x + q.src->w) / texture.width();
            v1 = float(q.src->y + q.src->h) / texture.height();
        }
        if (q.flipX) std::swap(u0, u1);
        if (q.flipY) std::swap(v0, v1);
        const SDL_Vertex v[4] = {{place.at(0, 0), tint, {u0, v0}},
                                 {place.at(1, 0), tint, {u1, v0}},
                                 {place.at(1, 1), tint, {u1, v1}},
                                 {place.at(0, 1), tint, {u0, v1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        queue(t, v, idx);
        return;
    }
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const SDL_FRect dst{q.dest.x, q.dest.y, q.dest.w, q.dest.h};
    SDL_Rect src{};
    if (q.src) src = SDL_Rect{q.src->x, q.src->y, q.src->w, q.src->h};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, q.src ? &src : nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void SdlRenderBackend::fillRect(const RectF& r, Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    flush();
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderBackend::drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    SDL_Texture* t = texture ? sdlTextureOf(texture) : nullptr;
    if (texture && !t) return;
    flush();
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
    flush();
    clip_ = r;
    const SDL_Rect rect{r.x, r.y, std::max(r.w, 0), std::max(r.h, 0)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::clearClip() {
    flush();
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

std::optional<RectI> SdlRenderBackend::clip() const {
    return clip_;
}

void SdlRenderBackend::present() {
    flush();
    SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderBackend::readPixels() {
    flush();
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
