// A prefab from any bytes: a DataError is the only way out but success.
#include "FuzzSupport.h"
#include "platform/assets/PrefabLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::fuzz::useShippedAssets();
    tv::log::Capture quiet;
    try {
        auto tree =
            tv::PrefabLoader::buildPrefab(tv::Assets::parseJson(tv::fuzz::text(data, size), "fuzz"), "fuzz");
    } catch (const tv::DataError&) {
    }
    return 0;
}
