/*
 * Keeps at most one object selected, passes orders to it and prepares objects for removal.
 * SelectedObject is the shared state: SelectObject sets it, ClearSelection drops it, and the order
 * methods do nothing while it is empty.
 */
#include "battle/GameManager.h"

#include "battle/BattleState.h"
#include "battle/CameraRig.h"

#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/EventSystem.h"

namespace tv {

namespace {

void followCam(GameObject* go) {
    if (CameraRig* rig = CameraRig::live()) rig->FollowCam(go);
}

}  // namespace

void GameManager::SelectObject(GameObject* go) {
    // A pointer over the interface leaves the current selection as it was; past this line the old
    // one is cleared, even when go is null.
    if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    ClearSelection();
    if (!go) return;
    if (GameObject* marker = go->find("selection")) {
        marker->SetActive(true);
        SelectedObject = go;
        followCam(go);
    } else if (unmarked_.get() != go) {
        // Remembered so that repeated tries on the same object log once.
        unmarked_ = go;
        log::warn("battle", "{} adlı objenin selection u bulunamadı.", go->name());
    }
}

void GameManager::ClearSelection() {
    if (!SelectedObject) return;
    if (GameObject* marker = SelectedObject->find("selection")) marker->SetActive(false);
    SelectedObject = nullptr;
}

void GameManager::MoveOrder() {
    if (!SelectedObject) return;
    SelectedObject->SendMessage("MoveOrder");
    followCam(SelectedObject.get());
}

void GameManager::StopOrder() {
    if (SelectedObject) SelectedObject->SendMessage("StopOrder");
}

void GameManager::SetLayer(GameObject* go, const std::string& layerName) {
    setLayerTree(go, layerName);
}

void GameManager::DestroyObject(GameObject* go) {
    if (!go) return;
    if (const TypeInfo* fade = TypeRegistry::find("FadeOutDestroy")) go->AddComponent(*fade);
    // Without its side tag the object no longer turns up in searches for that side's units.
    go->setTag("Untagged");
    SetLayer(go, "ragdoll");
}

}  // namespace tv
