#include "platform/render/Sprite.h"

#include "platform/assets/Assets.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Log.h"
#include "platform/render/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace tv {
namespace {

PixelView viewOf(const SDL_Surface* s);

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// `w`×`h` shrunk to fit `maxSide` on its longer side, keeping the aspect (0: no limit).
std::pair<int, int> fitted(int w, int h, int maxSide) {
    if (maxSide <= 0 || std::max(w, h) <= maxSide) return {w, h};
    const double k = double(maxSide) / std::max(w, h);
    return {std::clamp(int(w * k), 1, maxSide), std::clamp(int(h * k), 1, maxSide)};
}

SDL_Surface* shrunk(SDL_Surface* s, int maxSide) {
    const auto [w, h] = fitted(s->w, s->h, maxSide);
    if (w == s->w && h == s->h) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(s, nullptr, out, nullptr) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
    }
    if (!out) return s;  // the full size at worst: drawing it may still fail, as before
    SDL_FreeSurface(s);
    return out;
}

// Up to `limit` bytes from the start of `file`; none when it cannot be opened or read.
std::optional<std::string> readBytes(const std::string& file, size_t limit) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[16384];
    for (size_t n;
         out.size() < limit && (n = std::fread(buf, 1, std::min(sizeof buf, limit - out.size()), f)) > 0;)
        out.append(buf, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) return std::nullopt;
    return out;
}

// What makes a picture from an SVG's bytes: another version may draw the same file otherwise.
std::string rasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return fmt::format("SDL_image {}.{}.{} RGBA32", v->major, v->minor, v->patch);
}

SDL_Surface* fromCache(RasterKey key) {
    SDL_Surface* s = nullptr;
    const bool hit = RasterCache::load(key, [&s](int w, int h) -> uint8_t* {
        s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        return s && s->pitch == w * 4 ? static_cast<uint8_t*>(s->pixels) : nullptr;
    });
    if (hit) return s;
    SDL_FreeSurface(s);
    return nullptr;
}

SDL_Surface* rasterise(const std::string& file, bool vector, int w, int h, int maxSide) {
    std::tie(w, h) = fitted(w, h, maxSide);
    // Vector pictures may come from the cache on disk, keyed by the file's bytes, not its name
    // or date, so an edited file is never drawn from an old raster.
    std::string bytes;
    std::optional<RasterKey> key;
    bool damaged = false;
    if (vector && RasterCache::enabled()) {
        if (auto whole = readBytes(file, SIZE_MAX)) {
            bytes = std::move(*whole);
            static const std::string version = rasteriserVersion();
            key = RasterCache::keyOf(bytes, w, h, version + fmt::format(" max {}", maxSide));
            if (SDL_Surface* cached = fromCache(*key)) return cached;
            std::error_code ec;
            damaged = std::filesystem::exists(RasterCache::fileOf(*key), ec);
        }
    }
    SDL_RWops* rw =
        key ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    const auto start = std::chrono::steady_clock::now();
    SDL_Surface* s = vector ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) log::error("render", "cannot read '{}': {}", file, IMG_GetError());
    s = toRgba(s);
    // The rasteriser may round a side 1 px up, and a PNG comes at its own size.
    s = s ? shrunk(s, maxSide) : nullptr;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A file that is there but would not load was worth keeping once: it is written afresh,
    // however quick this raster happened to be.
    if (s && key && (damaged || ms >= RasterCache::minimumCost())) RasterCache::store(*key, viewOf(s));
    return s;
}

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, SpriteRef> sprites;  // by lower-case resource path; null when absent
};

Cache& cache() {
    static Cache c;
    return c;
}

// Every sprite's rasterised pictures, in order of use (most recent first). Never destroyed, so
// that sprites that static holders let go at exit still find it.
struct PictureCache {
    std::mutex mutex;
    std::list<std::pair<const Sprite*, float>> order;
    size_t bytes = 0;
    size_t budget = Sprites::kDefaultCacheBudget;
    size_t pictures = 0;
    uint64_t rasterised = 0;
    uint64_t frame = 2;  // pictures used in this drawing pass or the last are never the ones that go
    int maxSide = 0;
};

PictureCache& pictureCache() {
    static auto* c = new PictureCache;
    return *c;
}

PixelView viewOf(const SDL_Surface* s) {
    return s ? PixelView{s->w, s->h, s->pitch, s->pixels} : PixelView{};
}

size_t bytesOf(int w, int h) {
    return size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4;
}

// An attribute's value inside one tag, quoted either way; the name must stand on its own
// ("width", not "stroke-width").
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// A plain length in pixels ("64", "64.5px"); other units need the rasteriser's own reading.
std::optional<float> pixelLength(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    if (v.empty() || v.size() > 32) return std::nullopt;
    for (const char c : v) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
    }
    const std::string text(v);
    char* end = nullptr;
    const float f = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(f) || !(f > 0) || f > 65536) return std::nullopt;
    return f;
}

uint32_t bigEndian(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

}  // namespace

// An RGBA32 surface (or none, when the file could not be read) with the textures made from it,
// freed with the sprite or when the cache makes room.
struct Sprite::Picture {
    explicit Picture(SDL_Surface* s) : surface(s) {}
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    SDL_Surface* surface;
    std::map<uint64_t, TexturePtr> textures;  // by backend
    std::shared_ptr<const SpriteMesh> mesh;   // once a renderer that draws meshes asked
    size_t bytes = 0;
    bool pinned = false;  // made in code: nothing to rasterise it from again
    uint64_t usedIn = 0;  // the drawing pass that last used it
    std::list<std::pair<const Sprite*, float>>::iterator use;
};

Sprite::Sprite() = default;

Sprite::~Sprite() {
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    for (auto& [bucket, picture] : pictures_) {
        if (picture->pinned) continue;
        c.bytes -= picture->bytes;
        if (picture->surface) --c.pictures;
        c.order.erase(picture->use);
    }
}

float Sprite::bucketScale(float scale) {
    if (!(scale > 0)) return 1.0f / 16;
    // A little below the step counts as the step, so 1/√2 computed in floats stays 1/√2.
    const float steps = std::ceil(2.0f * std::log2(scale) - 1e-3f);
    return std::clamp(std::exp2(steps / 2.0f), 1.0f / 16, 16.0f);
}

// Frees the least recently used pictures until the cache fits, keeping the one in use now.
void Sprite::makeRoomLocked() {
    PictureCache& c = pictureCache();
    while (c.bytes > c.budget && c.order.size() > 1) {
        const auto [sprite, bucket] = c.order.back();
        auto it = sprite->pictures_.find(bucket);
        // What this pass or the last one drew stays, even past the budget: a frame that draws
        // more than fits would otherwise rasterise its pictures again every frame.
        if (it != sprite->pictures_.end() && it->second->usedIn + 1 >= c.frame) return;
        c.order.pop_back();
        if (it == sprite->pictures_.end()) continue;
        c.bytes -= it->second->bytes;
        if (it->second->surface) --c.pictures;
        sprite->pictures_.erase(it);
    }
}

Sprite::Picture& Sprite::pictureLocked(float bucket) const {
    PictureCache& c = pictureCache();
    auto it = pictures_.find(bucket);
    if (it != pictures_.end()) {
        if (!it->second->pinned) c.order.splice(c.order.begin(), c.order, it->second->use);
        it->second->usedIn = c.frame;
        return *it->second;
    }
    const int w = std::max(1, int(std::ceil(size.x * bucket - 1e-3f)));
    const int h = std::max(1, int(std::ceil(size.y * bucket - 1e-3f)));
    SDL_Surface* s = rasterise(file_, vector_, w, h, c.maxSide);
    auto picture = std::make_unique<Picture>(s);
    ++c.rasterised;
    if (s) {
        picture->bytes = bytesOf(s->w, s->h);
        ++c.pictures;
    }
    c.bytes += picture->bytes;
    c.order.emplace_front(this, bucket);
    picture->use = c.order.begin();
    picture->usedIn = c.frame;
    return *pictures_.emplace(bucket, std::move(picture)).first->second;
}

PixelView Sprite::pixels(float scale) const {
    const float bucket = vector_ ? bucketScale(scale) : 1.0f;
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    const Picture& p = pictureLocked(bucket);
    makeRoomLocked();
    return viewOf(p.surface);
}

size_t Sprite::cachedPictures() const {
    std::lock_guard lock(pictureCache().mutex);
    return size_t(std::count_if(pictures_.begin(), pictures_.end(),
                                [](const auto& p) { return p.second->surface != nullptr; }));
}

SpriteRef Sprite::fromPixels(std::string name, const PixelView& pixels, float pixelsPerUnit) {
    if (!pixels) return nullptr;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return nullptr;
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(static_cast<char*>(picture->pixels) + ptrdiff_t(y) * picture->pitch,
                    static_cast<const char*>(pixels.data) + ptrdiff_t(y) * pixels.pitch,
                    size_t(pixels.width) * 4);
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->size = {float(picture->w), float(picture->h)};
    s->pixelsPerUnit = pixelsPerUnit;
    auto p = std::make_unique<Picture>(picture);
    p->pinned = true;
    std::lock_guard lock(pictureCache().mutex);
    s->pictures_[1.0f] = std::move(p);
    return s;
}

TexturePtr Sprite::texture(RenderBackend& backend, float scale,
                           std::shared_ptr<const SpriteMesh>* mesh) const {
    const float bucket = vector_ ? bucketScale(scale) : 1.0f;
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    Picture& p = pictureLocked(bucket);
    if (!p.surface) return nullptr;
    if (mesh) {
        if (!p.mesh) p.mesh = std::make_shared<const SpriteMesh>(SpriteMesh::of(viewOf(p.surface)));
        *mesh = p.mesh;
    }
    if (auto it = p.textures.find(backend.id()); it != p.textures.end()) return it->second;
    TexturePtr t = backend.createSharedTexture(viewOf(p.surface));
    p.textures[backend.id()] = t;
    if (t && !p.pinned) {
        p.bytes += bytesOf(t->width(), t->height());
        c.bytes += bytesOf(t->width(), t->height());
    }
    makeRoomLocked();
    return t;
}

std::optional<Vec2> Sprites::headerSize(std::string_view b, bool vector) {
    if (!vector) {
        constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
        if (b.size() < 24 || b.substr(0, 8) != kPng || b.substr(12, 4) != "IHDR") return std::nullopt;
        const uint32_t w = bigEndian(b, 16), h = bigEndian(b, 20);
        if (w == 0 || h == 0 || w > (1u << 16) || h > (1u << 16)) return std::nullopt;
        return Vec2(float(w), float(h));
    }
    size_t at = 0;
    for (;; ++at) {
        at = b.find("<svg", at);
        if (at == std::string_view::npos || at + 4 >= b.size()) return std::nullopt;
        if (std::isspace(static_cast<unsigned char>(b[at + 4]))) break;
    }
    const size_t close = b.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = b.substr(at, close - at);
    const auto w = attribute(tag, "width"), h = attribute(tag, "height");
    if (!w || !h) return std::nullopt;
    const auto pw = pixelLength(*w), ph = pixelLength(*h);
    if (!pw || !ph) return std::nullopt;
    // The rasteriser's own rounding of its nominal size.
    return Vec2(std::ceil(*pw), std::ceil(*ph));
}

SpriteRef Sprites::load(std::string_view resourcePath) {
    Cache& c = cache();
    const std::string key = asciiLower(resourcePath);
    {
        std::lock_guard lock(c.mutex);
        auto it = c.sprites.find(key);
        if (it != c.sprites.end()) return it->second;
    }
    SpriteRef result;
    if (const auto file = Assets::resolve(resourcePath, {".svg", ".png"})) {
        auto s = std::make_shared<Sprite>();
        s->resourcePath = std::string(resourcePath);
        s->name = file->stem().string();
        s->file_ = file->string();
        s->vector_ = asciiLower(file->extension().string()) == ".svg";
        auto meta = *file;
        meta.replace_extension(".meta.json");
        try {
            std::error_code ec;
            if (std::filesystem::exists(meta, ec)) readMeta(*s, Assets::readJson(meta), meta.string());
        } catch (const DataError& e) {
            log::error("render", "{}", e.what());
        }
        constexpr size_t kHeaderBytes = 8192;
        if (const auto size = headerSize(readBytes(s->file_, kHeaderBytes).value_or(""), s->vector_)) {
            s->size = *size;
            result = s;
        } else if (SDL_Surface* nominal = rasterise(s->file_, s->vector_, 0, 0, 0)) {
            // A header we cannot read: the rasteriser says what size the picture is.
            s->size = {float(nominal->w), float(nominal->h)};
            PictureCache& pc = pictureCache();
            std::lock_guard lock(pc.mutex);
            auto p = std::make_unique<Sprite::Picture>(nominal);
            p->bytes = bytesOf(nominal->w, nominal->h);
            pc.bytes += p->bytes;
            ++pc.pictures;
            ++pc.rasterised;
            pc.order.emplace_front(s.get(), 1.0f);
            p->use = pc.order.begin();
            s->pictures_[1.0f] = std::move(p);
            Sprite::makeRoomLocked();
            result = s;
        }
    } else {
        log::warn("render", "no sprite at '{}'", resourcePath);
    }
    std::lock_guard lock(c.mutex);
    return c.sprites.emplace(key, result).first->second;
}

void Sprites::beginPass() {
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    ++c.frame;
}

void Sprites::setCacheBudget(size_t bytes) {
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    c.budget = bytes;
    Sprite::makeRoomLocked();
}

void Sprites::setMaxPictureSide(int pixels) {
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    c.maxSide = std::max(pixels, 0);
}

int Sprites::maxPictureSide() {
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    return c.maxSide;
}

SpriteCacheStats Sprites::cacheStats() {
    PictureCache& c = pictureCache();
    std::lock_guard lock(c.mutex);
    return {c.bytes, c.budget, c.pictures, c.rasterised};
}

void Sprites::readMeta(Sprite& s, const nlohmann::json& j, const std::string& file) {
    const auto number = [&](const nlohmann::json& v, const std::string& ptr) {
        try {
            return readFloat(v);
        } catch (const ValueError& e) {
            throw DataError(file, ptr, e.what());
        }
    };
    if (!j.is_object()) throw DataError(file, "", "expected an object");
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (!it->is_number()) throw DataError(file, "/pixelsPerUnit", "expected a number");
        const float ppu = number(*it, "/pixelsPerUnit");
        if (!(ppu > 0)) throw DataError(file, "/pixelsPerUnit", "must be above 0");
        s.pixelsPerUnit = ppu;
    }
    if (auto it = j.find("pivot"); it != j.end()) {
        if (!it->is_array() || it->size() != 2) throw DataError(file, "/pivot", "expected [x, y]");
        s.pivot = {number((*it)[0], "/pivot/0"), number((*it)[1], "/pivot/1")};
    }
    if (auto it = j.find("border"); it != j.end()) {
        if (!it->is_array() || it->size() != 4)
            throw DataError(file, "/border", "expected [left, bottom, right, top]");
        for (size_t i = 0; i < 4; ++i) {
            const std::string ptr = "/border/" + std::to_string(i);
            const float b = number((*it)[i], ptr);
            if (b < 0) throw DataError(file, ptr, "cannot be negative");
            s.border[int(i)] = b;
        }
    }
}

void Sprites::clear() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.sprites.clear();
}

size_t Sprites::releaseUnused() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return std::erase_if(c.sprites,
                         [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

void FieldTraits<SpriteRef>::read(SpriteRef& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw ValueError("expected a sprite's resource path");
    v = Sprites::load(j.get<std::string>());
    if (!v) throw ValueError("no sprite at '" + j.get<std::string>() + "'");
}

}  // namespace tv
