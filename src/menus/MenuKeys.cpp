/*
 * Turns key presses into selection moves and button presses, frame by frame. Update reads the keys
 * and hands them to move or pressSelected, which both work on the event system's current
 * selection. The controls are gathered afresh by reachable on each move, so panels opened or
 * closed in between need no bookkeeping. Escape and a focused text field end the frame's work
 * early.
 */
#include "menus/MenuKeys.h"

#include "menus/MenuUi.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(MenuKeys) {
    r.field("onBack", &MenuKeys::onBack);
}

namespace {

// True for the ancestor itself too. A ray may land on a label or picture inside a control, so the
// walk climbs from the hit until it meets the control or runs out of parents.
bool isUnder(const GameObject* go, const GameObject* ancestor) {
    for (; go; go = go->parent()) {
        if (go == ancestor) return true;
    }
    return false;
}

}  // namespace

std::vector<Selectable*> MenuKeys::reachable() const {
    std::vector<Selectable*> out;
    EventSystem* es = EventSystem::current();
    if (!es) return out;
    for (Selectable* s : world().FindObjectsOfType<Selectable>()) {
        if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        const Rect& r = rectOf(s->gameObject()).screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        // Behind an open panel a control cannot be pressed, so it cannot be reached either.
        const auto hits = es->RaycastAll({r.x + r.width / 2, r.y + r.height / 2});
        if (hits.empty() || !isUnder(hits.front().gameObject, &s->gameObject())) continue;
        out.push_back(s);
    }
    // Screen y grows upwards here, so the larger centre comes first.
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const Rect& ra = rectOf(a->gameObject()).screenRect();
        const Rect& rb = rectOf(b->gameObject()).screenRect();
        const float ya = ra.y + ra.height / 2, yb = rb.y + rb.height / 2;
        // One row while the centres are within a third of the shorter height.
        if (std::abs(ya - yb) > std::min(ra.height, rb.height) / 3) return ya > yb;
        return ra.x < rb.x;
    });
    return out;
}

void MenuKeys::move(int step) {
    EventSystem* es = EventSystem::current();
    const auto all = reachable();
    if (!es || all.empty()) return;
    GameObject* now = es->currentSelectedGameObject();
    const auto at =
        std::find_if(all.begin(), all.end(), [now](Selectable* s) { return &s->gameObject() == now; });
    // With no selection, or one that is no longer reachable, the move lands on the first control,
    // or on the last when stepping back.
    int i = 0;
    if (at != all.end()) {
        const int n = int(all.size());
        // The added n keeps a step back from the first control in range: with 5 controls, (0 - 1)
        // % 5 is -1 in C++, plus 5 gives 4, the last one.
        i = ((int(at - all.begin()) + step) % n + n) % n;
    } else if (step < 0) {
        i = int(all.size()) - 1;
    }
    es->SetSelectedGameObject(&all[size_t(i)]->gameObject());
}

void MenuKeys::pressSelected() {
    GameObject* now = menus::selectedObject();
    // The selection can outlive its panel, so an object hidden since then is not pressed.
    if (!now || !now->activeInHierarchy()) return;
    if (Button* b = now->GetComponent<Button>()) {
        b->Press();
    } else if (Dropdown* d = now->GetComponent<Dropdown>()) {
        if (d->IsInteractable()) d->Show();
    } else if (Toggle* t = now->GetComponent<Toggle>()) {
        if (t->IsInteractable()) t->setIsOn(!t->isOn());
    }
}

void MenuKeys::Update() {
    GameObject* now = menus::selectedObject();
    // A text being edited takes the keys itself, Escape and Return included.
    if (InputField* f = now ? now->GetComponent<InputField>() : nullptr; f && f->isFocused()) return;
    if (Input::GetKeyDown(Key::Escape)) {
        // One Escape hides one open list and stops there, so onBack waits for a later press.
        for (Dropdown* d : world().FindObjectsOfType<Dropdown>()) {
            if (d->IsExpanded()) {
                d->Hide();
                return;
            }
        }
        onBack.Invoke();
        return;
    }
    const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    // Moves come before the press, so Return in the same frame acts on the newly selected control.
    if (Input::GetKeyDown(Key::Tab)) move(shift ? -1 : 1);
    if (Input::GetKeyDown(Key::RightArrow) || Input::GetKeyDown(Key::DownArrow)) move(1);
    if (Input::GetKeyDown(Key::LeftArrow) || Input::GetKeyDown(Key::UpArrow)) move(-1);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) ||
        Input::GetKeyDown(Key::Space))
        pressSelected();
}

}  // namespace tv
