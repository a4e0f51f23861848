#include "platform/render/RenderBackend.h"

#include "platform/render/detail/SdlRenderBackend.h"

#include "platform/render/SpriteMesh.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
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

// Where a picture lies on the SDL texture that holds it: all of a texture of its own, or a
// rectangle of an atlas page.
struct Placed {
    SDL_Texture* texture = nullptr;
    bool shared = false;
    int x = 0, y = 0, w = 1, h = 1;  // the picture's texels on the page
    float inverseSide = 1;           // over the page's side, a power of two: exact
    // Texture coordinates across the picture (0..1) on the texture that holds it. A picture of its
    // own keeps them as they are, bit for bit.
    SDL_FPoint uv(Vec2 p) const {
        if (!shared) return {p.x, p.y};
        return {(float(x) + p.x * float(w)) * inverseSide, (float(y) + p.y * float(h)) * inverseSide};
    }
    // The same for a place given in the picture's texels.
    float u(float texels) const { return shared ? (float(x) + texels) * inverseSide : texels / float(w); }
    float v(float texels) const { return shared ? (float(y) + texels) * inverseSide : texels / float(h); }
};

// The triangles of `m` placed on the output, into `v` and `idx` (emptied first).
void meshTriangles(const SpriteMesh& m, const QuadPlace& place, const Placed& tex, SDL_Color tint,
                   bool upright, bool flipX, bool flipY, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    const auto vertex = [&](Vec2 uv) {
        return SDL_Vertex{place.at(flipX ? 1 - uv.x : uv.x, flipY ? 1 - uv.y : uv.y), tint, tex.uv(uv)};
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

class SdlTextureBase : public Texture {
public:
    // Nothing once the backend is gone.
    virtual Placed placed() const = 0;

protected:
    using Texture::Texture;
};

class SdlTexture final : public SdlTextureBase {
public:
    SdlTexture(SDL_Texture* t, int w, int h, std::weak_ptr<bool> alive, SdlRenderBackend* owner)
        : SdlTextureBase(w, h), texture_(t), alive_(std::move(alive)), owner_(owner) {}
    ~SdlTexture() override {
        // A renderer frees its textures itself when it goes first.
        if (alive_.expired()) return;
        owner_->textureGoing(texture_);
        SDL_DestroyTexture(texture_);
    }
    Placed placed() const override {
        if (alive_.expired()) return {};
        return Placed{texture_, false, 0, 0, width(), height(), 1};
    }

private:
    SDL_Texture* texture_;
    std::weak_ptr<bool> alive_;
    SdlRenderBackend* owner_;
};

// A picture on a page of the backend's atlas. Until the frame it first came in is presented it
// is drawn from a texture of its own: writing into a page that the frame drew from makes the
// rasteriser finish everything drawn so far (llvmpipe: up to 16 ms on a launch's first frame).
class AtlasTexture final : public SdlTextureBase {
public:
    AtlasTexture(SDL_Texture* own, const TextureAtlas::Slot& slot, int pageSide, std::weak_ptr<bool> alive,
                 SdlRenderBackend* owner)
        : SdlTextureBase(slot.picture.w, slot.picture.h),
          own_(own),
          slot_(slot),
          inverseSide_(1.0f / float(pageSide)),
          alive_(std::move(alive)),
          owner_(owner) {}
    ~AtlasTexture() override {
        if (alive_.expired()) return;
        dropOwn();
        if (slot_) owner_->atlasSlotGoing(slot_);
    }
    Placed placed() const override {
        if (alive_.expired()) return {};
        if (own_) return Placed{own_, false, 0, 0, width(), height(), 1};
        return Placed{page_, true, slot_.picture.x, slot_.picture.y, width(), height(), inverseSide_};
    }
    // Its pixels are on `page` now.
    void moveTo(SDL_Texture* page) {
        dropOwn();
        page_ = page;
    }
    // It stays on its own texture: the page could not be made or written.
    void stayAlone() {
        if (slot_) owner_->atlasSlotGoing(slot_);
        slot_ = {};
    }

private:
    void dropOwn() {
        if (!own_) return;
        owner_->textureGoing(own_);
        SDL_DestroyTexture(own_);
        own_ = nullptr;
    }
    SDL_Texture* own_;
    SDL_Texture* page_ = nullptr;
    TextureAtlas::Slot slot_;
    float inverseSide_;
    std::weak_ptr<bool> alive_;
    SdlRenderBackend* owner_;
};

Placed placedOf(const Texture* t) {
    const auto* s = dynamic_cast<const SdlTextureBase*>(t);
    return s ? s->placed() : Placed{};
}

// The largest power of two no more than `n` (n >= 1).
int powerOfTwoBelow(int n) {
    int p = 1;
    while (p <= n / 2) p *= 2;
    return p;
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
    // Pages of one power-of-two side, so that places on them are exact in texture coordinates.
    const int maxSide = std::min(info.max_texture_width > 0 ? info.max_texture_width : kAtlasPageSide,
                                 info.max_texture_height > 0 ? info.max_texture_height : kAtlasPageSide);
    const int pageSide = powerOfTwoBelow(std::clamp(maxSide, 1, kAtlasPageSide));
    bool atlas = batch_ && pageSide >= 2 * kAtlasMaxSide;
    if (const char* hint = SDL_getenv("TV_BATCH_QUADS")) batch_ = batch_ && std::string_view(hint) != "0";
    if (const char* hint = SDL_getenv("TV_SPRITE_MESHES")) meshes_ = meshes_ && std::string_view(hint) != "0";
    if (const char* hint = SDL_getenv("TV_SPRITE_ATLAS")) atlas = atlas && std::string_view(hint) != "0";
    // A gutter of two texels: bilinear filtering reads one beyond the edge, the second is margin.
    if (atlas) atlas_.emplace(pageSide, kAtlasMaxPages, 2);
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
    SDL_Texture* t = upload(pixels);
    if (!t) return nullptr;
    return std::make_shared<SdlTexture>(t, pixels.width, pixels.height, alive_, this);
}

SDL_Texture* SdlRenderBackend::upload(const PixelView& pixels) {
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
    return t;
}

TexturePtr SdlRenderBackend::createSharedTexture(const PixelView& pixels) {
    if (!atlas_ || !pixels || pixels.width > kAtlasMaxSide || pixels.height > kAtlasMaxSide ||
        !atlas_->fits(pixels.width, pixels.height))
        return createTexture(pixels);
    const TextureAtlas::Slot slot = atlas_->place(pixels.width, pixels.height);
    if (!slot) return createTexture(pixels);  // every page is full
    SDL_Texture* own = upload(pixels);
    if (!own) {
        atlas_->release(slot);
        return nullptr;
    }
    // The picture with its edge texels repeated into the gutter: what clamping to the edge of a
    // texture of its own would read.
    const int g = atlas_->gutter(), w = pixels.width, h = pixels.height;
    const int cw = slot.cell.w, ch = slot.cell.h;
    std::vector<uint32_t> padded(size_t(cw) * size_t(ch));
    for (int ry = 0; ry < ch; ++ry) {
        const int sy = std::clamp(ry - g, 0, h - 1);
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const char*>(pixels.data) +
                                                            ptrdiff_t(sy) * pixels.pitch);
        uint32_t* row = padded.data() + ptrdiff_t(ry) * cw;
        std::memcpy(row + g, src, size_t(w) * 4);
        std::fill(row, row + g, src[0]);
        std::fill(row + g + w, row + cw, src[w - 1]);
    }
    auto t = std::make_shared<AtlasTexture>(own, slot, atlas_->pageSide(), alive_, this);
    pending_.push_back(PendingPicture{t, slot, std::move(padded)});
    return t;
}

void SdlRenderBackend::placePending() {
    for (PendingPicture& p : pending_) {
        const auto texture = std::static_pointer_cast<AtlasTexture>(p.texture.lock());
        if (!texture) continue;  // gone, and its place with it
        if (pages_.size() <= size_t(p.slot.page)) pages_.resize(size_t(p.slot.page) + 1, nullptr);
        SDL_Texture*& page = pages_[size_t(p.slot.page)];
        const int side = atlas_->pageSide();
        if (!page) {
            page = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
            if (!page) {
                log::warn("render", "cannot make a {}x{} atlas page: {}", side, side, SDL_GetError());
                texture->stayAlone();
                continue;
            }
            SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
        }
        const SDL_Rect cell{p.slot.cell.x, p.slot.cell.y, p.slot.cell.w, p.slot.cell.h};
        if (SDL_UpdateTexture(page, &cell, p.padded.data(), cell.w * 4) != 0) {
            log::warn("render", "cannot write a picture to an atlas page: {}", SDL_GetError());
            texture->stayAlone();
            continue;
        }
        texture->moveTo(page);
    }
    pending_.clear();
}

void SdlRenderBackend::atlasSlotGoing(const TextureAtlas::Slot& slot) {
    if (atlas_) atlas_->release(slot);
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
    const Placed placed = placedOf(&texture);
    SDL_Texture* t = placed.texture;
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
            meshTriangles(*q.mesh, place, placed, tint, upright, q.flipX, q.flipY, meshVertices_,
                          meshIndices_);
            queue(t, meshVertices_, meshIndices_);
            return;
        }
        const RectI src = q.src.value_or(RectI{0, 0, texture.width(), texture.height()});
        float u0 = placed.u(float(src.x)), v0 = placed.v(float(src.y));
        float u1 = placed.u(float(src.x + src.w)), v1 = placed.v(float(src.y + src.h));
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
    SDL_Rect src{placed.x, placed.y, texture.width(), texture.height()};
    if (q.src) src = SDL_Rect{placed.x + q.src->x, placed.y + q.src->y, q.src->w, q.src->h};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, q.src || placed.shared ? &src : nullptr, &dst, 0, nullptr,
                      SDL_RendererFlip(flip));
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
    const Placed placed = texture ? placedOf(texture) : Placed{};
    SDL_Texture* t = placed.texture;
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
        v[i].tex_coord = placed.uv(s.uv);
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
    // Between frames no page is being drawn from.
    if (!pending_.empty()) placePending();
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
