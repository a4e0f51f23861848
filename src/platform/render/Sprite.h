#pragma once
// Sprites: pictures from SVG or PNG files with their pixels-per-unit and pivot.
//
// Beside "Images/stopicon.svg" may sit "Images/stopicon.meta.json":
//   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t]}
// The pivot is a fraction of the size from the bottom-left corner; the border (nine-slice edges)
// is in the sprite's own pixels. Without the file: 100 pixels per unit, pivot in the centre.
// An SVG's width and height are its nominal pixel size; it is rasterised at the scale the output
// needs, rounded up to a bucket so that zooming does not rasterise every frame. Loading reads only
// the file's header: nothing is rasterised until a picture is first asked for, and the rasterised
// pictures and their textures live in one cache of bounded size that lets the least recently
// drawn go first.
#include "platform/core/Reflection.h"
#include "platform/core/Types.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteMesh.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

class Sprite {
public:
    std::string name;          // the file's name without folder or extension ("stopicon")
    std::string resourcePath;  // as loaded ("Images/stopicon")
    Vec2 size{0, 0};           // nominal size in pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0, 0, 0, 0};  // left, bottom, right, top in nominal pixels

    // Size in world units.
    Vec2 worldSize() const { return size / pixelsPerUnit; }
    bool isVector() const { return vector_; }

    // The picture for `backend`, rasterised at no less than `scale` × the nominal size (PNGs keep
    // their own size). The texture's size over `size` is the scale it was drawn at. Null if the
    // file cannot be read.
    // With `mesh`, also the triangles of that picture worth drawing (SpriteMesh), made on first
    // request.
    TexturePtr texture(RenderBackend& backend, float scale,
                       std::shared_ptr<const SpriteMesh>* mesh = nullptr) const;
    // The rasterised picture on the CPU, cached like the textures; empty if the file cannot be read.
    // The view holds until the cache next makes room (another picture is rasterised).
    PixelView pixels(float scale) const;
    // Pictures of this sprite rasterised and still cached (tests and statistics).
    size_t cachedPictures() const;

    // The bucket a requested scale rounds up to: steps of √2 between 1/16 and 16.
    static float bucketScale(float scale);

    // A sprite made in code from a copy of the pixels, drawn at their own size.
    static SpriteRef fromPixels(std::string name, const PixelView& pixels, float pixelsPerUnit = 100);

    Sprite();
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

private:
    friend class Sprites;
    struct Picture;  // the platform's picture with its textures (Sprite.cpp)
    std::string file_;
    bool vector_ = false;
    // Guarded by the cache's one lock (Sprite.cpp), which also keeps the order of use.
    mutable std::map<float, std::unique_ptr<Picture>> pictures_;  // by bucket
    // Both with the cache's lock held.
    Picture& pictureLocked(float bucket) const;
    static void makeRoomLocked();
};

// What the sprite cache holds now and what it may hold.
struct SpriteCacheStats {
    size_t bytes = 0;         // pictures and textures together, 4 bytes a pixel
    size_t budget = 0;        // above this the least recently used go
    size_t pictures = 0;      // rasterised pictures held
    uint64_t rasterised = 0;  // pictures rasterised since the start (evicted ones drawn again count twice)
};

class Sprites {
public:
    // The sprite at a resource path ("Images/stopicon"), loaded once; null if there is none
    // (reported once in the log).
    static SpriteRef load(std::string_view resourcePath);
    // Forgets every cached sprite (tests that write assets use this).
    static void clear();
    // Forgets the cached sprites nothing else holds; returns how many went.
    static size_t releaseUnused();
    // The cache's size limit in bytes; pictures made in code (fromPixels) are kept outside it.
    static void setCacheBudget(size_t bytes);
    // A drawing pass (a frame) begins. What this pass or the last one drew is never evicted, so
    // the pictures of a frame that draws more than the budget stay rather than thrash.
    static void beginPass();
    static SpriteCacheStats cacheStats();
    // The longest side a picture may have, in pixels (0: no limit): the renderer's largest texture.
    // A picture asked for larger is rasterised, or a PNG shrunk, to fit, keeping its aspect; it is
    // then drawn a little soft rather than not at all.
    static void setMaxPictureSide(int pixels);
    static int maxPictureSide();
    static constexpr size_t kDefaultCacheBudget = size_t(64) << 20;
    // The nominal size from a file's first bytes: an SVG root's plain width and height, or a
    // PNG's header; nothing when the header says otherwise and the picture must be rasterised.
    static std::optional<Vec2> headerSize(std::string_view firstBytes, bool vector);
    // Applies a sprite's `<name>.meta.json` (parsed) to `s`; DataError names `file` and the pointer.
    static void readMeta(Sprite& s, const nlohmann::json& j, const std::string& file);
};

// Sprite fields in data: "Images/stopicon" or null.
template <>
struct FieldTraits<SpriteRef> {
    static void read(SpriteRef& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace tv
