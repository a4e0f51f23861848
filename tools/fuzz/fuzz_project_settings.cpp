// ProjectSettings.json from any bytes, with the physics section read as the game reads it.
#include "FuzzSupport.h"
#include "platform/physics/CollisionMatrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::log::Capture quiet;
    try {
        tv::ProjectSettings::load(tv::Assets::parseJson(tv::fuzz::text(data, size), "fuzz"), "fuzz");
        tv::CollisionMatrix::gravityFromJson(tv::ProjectSettings::section("physics"), "fuzz");
    } catch (const tv::DataError&) {
    }
    tv::ProjectSettings::reset();
    return 0;
}
