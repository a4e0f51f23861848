/*
 * Start books the object's removal under the reflected name "Destroy", which must match the string
 * given to Invoke.
 */
#include "combat/RagdollScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tv {

TV_REFLECT(RagdollScript) {
    r.op("Destroy", &RagdollScript::Destroy);
}

void RagdollScript::Start() {
    Invoke("Destroy", kLifetime);
}

void RagdollScript::Destroy() {
    world().Destroy(&gameObject());
}

}  // namespace tv
