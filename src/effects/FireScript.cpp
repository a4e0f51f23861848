#include "effects/FireScript.h"

namespace tv {

TV_REFLECT(FireScript) {}

}  // namespace tv
