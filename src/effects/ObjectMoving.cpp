#include "effects/ObjectMoving.h"

namespace tv {

TV_REFLECT(ObjectMoving) {}

}  // namespace tv
