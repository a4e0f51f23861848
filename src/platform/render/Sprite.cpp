#include "platform/render/Sprite.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace tv {
namespace {

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* rasterise(const std::string& file, bool vector, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = vector ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) log::error("render", "cannot read '{}': {}", file, IMG_GetError());
    return toRgba(s);
}

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, SpriteRef> sprites;  // by lower-case resource path; null when absent
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

PixelView viewOf(const SDL_Surface* s) {
    return s ? PixelView{s->w, s->h, s->pitch, s->pixels} : PixelView{};
}

}  // namespace

// An RGBA32 surface (or none, when the file could not be read), freed with the sprite.
struct Sprite::Picture {
    explicit Picture(SDL_Surface* s) : surface(s) {}
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    SDL_Surface* surface;
};

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

float Sprite::bucketScale(float scale) {
    if (!(scale > 0)) return 1.0f / 16;
    // A little below the step counts as the step, so 1/√2 computed in floats stays 1/√2.
    const float steps = std::ceil(2.0f * std::log2(scale) - 1e-3f);
    return std::clamp(std::exp2(steps / 2.0f), 1.0f / 16, 16.0f);
}

PixelView Sprite::pixels(float scale) const {
    const float bucket = vector_ ? bucketScale(scale) : 1.0f;
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(bucket);
    if (it != pictures_.end()) return viewOf(it->second->surface);
    const int w = std::max(1, int(std::ceil(size.x * bucket - 1e-3f)));
    const int h = std::max(1, int(std::ceil(size.y * bucket - 1e-3f)));
    SDL_Surface* s = rasterise(file_, vector_, w, h);
    pictures_[bucket] = std::make_unique<Picture>(s);
    return viewOf(s);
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
    s->pictures_[1.0f] = std::make_unique<Picture>(picture);
    return s;
}

TexturePtr Sprite::texture(RenderBackend& backend, float scale) const {
    const float bucket = vector_ ? bucketScale(scale) : 1.0f;
    const auto key = std::make_pair(backend.id(), bucket);
    {
        std::lock_guard lock(mutex_);
        auto it = textures_.find(key);
        if (it != textures_.end()) return it->second;
    }
    TexturePtr t = backend.createTexture(pixels(scale));
    std::lock_guard lock(mutex_);
    textures_[key] = t;
    return t;
}

SpriteRef Sprites::load(std::string_view resourcePath) {
    Cache& c = cache();
    const std::string key = lower(resourcePath);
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
        s->vector_ = lower(file->extension().string()) == ".svg";
        auto meta = *file;
        meta.replace_extension(".meta.json");
        try {
            std::error_code ec;
            if (std::filesystem::exists(meta, ec)) readMeta(*s, Assets::readJson(meta), meta.string());
        } catch (const DataError& e) {
            log::error("render", "{}", e.what());
        }
        // The nominal size is the picture at scale 1, which is also the first bucket drawn.
        SDL_Surface* nominal = rasterise(s->file_, s->vector_, 0, 0);
        if (nominal) {
            s->size = {float(nominal->w), float(nominal->h)};
            s->pictures_[1.0f] = std::make_unique<Sprite::Picture>(nominal);
            result = s;
        }
    } else {
        log::warn("render", "no sprite at '{}'", resourcePath);
    }
    std::lock_guard lock(c.mutex);
    return c.sprites.emplace(key, result).first->second;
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
