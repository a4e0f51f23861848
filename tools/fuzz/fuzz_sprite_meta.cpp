// A sprite's .meta.json from any bytes.
#include "FuzzSupport.h"
#include "platform/render/Sprite.h"

#include <nlohmann/json.hpp>

// Each input fills a new Sprite, so no field carries over from the last. A DataError is an
// accepted outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::log::Capture quiet;
    try {
        tv::Sprite s;
        tv::Sprites::readMeta(s, tv::Assets::parseJson(tv::fuzz::text(data, size), "fuzz"), "fuzz");
    } catch (const tv::DataError&) {
    }
    return 0;
}
