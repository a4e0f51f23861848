/*
 * Slides its object towards the target's x once per frame, using the same step as CameraFollow.
 */
#include "camera/CameraFocusTarget.h"

#include "camera/CameraFollow.h"
#include "platform/core/GameObject.h"

namespace tv {

void CameraFocusTarget::LateUpdate() {
    if (!target) return;
    // smoothSpeed is the share of the gap covered per frame; only the x of offset is used.
    smoothedPosition = followStep(transform().position(), target->transform().position(), offset, smoothSpeed,
                                  desiredPosition);
    transform().setPosition(smoothedPosition);
}

TV_REFLECT(CameraFocusTarget) {
    r.field("target", &CameraFocusTarget::target);
    r.field("smoothSpeed", &CameraFocusTarget::smoothSpeed);
    r.field("offset", &CameraFocusTarget::offset);
}

}  // namespace tv
