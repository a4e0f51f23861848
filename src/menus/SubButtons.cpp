/*
 * Toggles the panel that belongs to the pressed button's row and closes the others, using the rows
 * tagged "ImageButton" that Start collected.
 */
#include "menus/SubButtons.h"

#include "menus/MenuUi.h"

#include "platform/core/World.h"

namespace tv {

TV_REFLECT(SubButtons) {
    r.op("ClickSubButton", &SubButtons::ClickSubButton);
}

void SubButtons::Start() {
    subButtons.clear();
    for (GameObject* go : world().FindGameObjectsWithTag("ImageButton")) subButtons.emplace_back(go);
}

void SubButtons::hideAll() {
    for (const Ref<GameObject>& row : subButtons) {
        if (row) menus::show(row->find("SubButtons"), false);
    }
}

void SubButtons::ClickSubButton() {
    GameObject* pressed = menus::selectedObject();
    GameObject* row = pressed ? pressed->parent() : nullptr;
    subButton = row ? row->find("SubButtons") : nullptr;
    if (!subButton) return;
    // The state is read before hideAll, which closes this panel too; read afterwards, a second
    // press would open it again.
    if (!subButton->activeSelf()) {
        hideAll();
        subButton->SetActive(true);
    } else {
        subButton->SetActive(false);
        hideAll();
    }
}

}  // namespace tv
