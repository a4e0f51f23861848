// An animation clip file from any bytes.
#include "FuzzSupport.h"
#include "platform/render/Animator.h"

// A DataError is a proper refusal of bad input; an exception of another type escapes and the
// fuzzer reports it as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::fuzz::useShippedAssets();
    tv::log::Capture quiet;
    try {
        tv::AnimatorController::parse(tv::Assets::parseJson(tv::fuzz::text(data, size), "fuzz"), "fuzz");
    } catch (const tv::DataError&) {
    }
    return 0;
}
