/*
 * Folds pointer, selection and group state into a single state and fades the target graphic to
 * that state's colour. The event handlers record a flag and call applyState, which asks
 * currentState for the winning state and returns early when that state is already shown. Selection
 * goes through the EventSystem, and hasSelection_ changes when OnSelect or OnDeselect comes back.
 * LateUpdate runs the same check, because a group above can change without any event reaching this
 * control.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

namespace tv {

TV_REFLECT(Selectable) {
    Selectable::reflect(r);
}

void Selectable::reflect(Reflector<Selectable>& r) {
    r.field("interactable", &Selectable::interactable_);
    r.field("targetGraphic", &Selectable::targetGraphic);
    r.field("transition", &Selectable::transition);
    r.field("colors", &Selectable::colors);
    r.op("Select", &Selectable::Select);
}

// Keys that are absent leave their member as it was, so a partial object overrides just what it
// names. An unknown key throws, but the keys read before it have already been stored.
void FieldTraits<ColorBlock>::read(ColorBlock& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw ValueError("expected {\"normalColor\": ..., \"pressedColor\": ...}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        Color* c = k == "normalColor"        ? &v.normalColor
                   : k == "highlightedColor" ? &v.highlightedColor
                   : k == "pressedColor"     ? &v.pressedColor
                   : k == "selectedColor"    ? &v.selectedColor
                   : k == "disabledColor"    ? &v.disabledColor
                                             : nullptr;
        if (c) {
            FieldTraits<Color>::read(*c, *it, ctx);
        } else if (k == "colorMultiplier") {
            FieldTraits<float>::read(v.colorMultiplier, *it, ctx);
        } else if (k == "fadeDuration") {
            FieldTraits<float>::read(v.fadeDuration, *it, ctx);
        } else {
            throw ValueError("unknown colour state '" + k + "'");
        }
    }
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        // interactable_ is already false here, so an applyState reached through the deselection
        // sees Disabled. pointerInside_ is kept, so a control enabled again under the pointer can
        // return to Highlighted.
        pointerDown_ = false;
        if (EventSystem* es = EventSystem::current();
            es && es->currentSelectedGameObject() == &gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    applyState(false);
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // A group added, removed, enabled or destroyed above, or a parent changed, stamps the root.
    const GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    // The root comparison catches a move to another tree, the stamp a change within this one. A
    // stamp equal to groupsSince_ counts as changed, so a tie costs another walk instead of
    // leaving stale raw pointers in the list.
    if (root != groupsRoot_ || root->subtreeChangedAt() >= groupsSince_) {
        groupsSince_ = GameObject::beginChangeEpoch();
        groupsRoot_ = root;
        groups_.clear();
        for (const GameObject* g = &gameObject(); g; g = g->parent()) {
            if (const auto* group = g->GetComponent<CanvasGroup>()) groups_.push_back(group);
        }
    }
    // Only the pointers are cached; the flags are read on each call. If the nearest group is
    // interactable and ignores its parents, a blocked group further up no longer matters. A
    // disabled group is skipped together with its ignoreParentGroups.
    for (const CanvasGroup* group : groups_) {
        if (!group->enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (hasSelection_) return State::Selected;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::applyState(bool instant) {
    const State s = currentState();
    // shown_ starts as Normal, so without shownOnce_ a first call in the Normal state would be
    // taken as already shown.
    if (shownOnce_ && s == shown_ && !instant) return;
    shown_ = s;
    shownOnce_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (s) {
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
        default:
            break;
    }
    // Alpha is scaled too: a multiplier of 0.5 turns the default disabled alpha of 0.5 into 0.25.
    c = Color{c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
              c.a * colors.colorMultiplier};
    g->CrossFadeColor(c, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

// Must be instant: OnDisable resets the tint but not shown_, so an unchanged state would otherwise
// be skipped.
void Selectable::OnEnable() {
    applyState(true);
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(colors.normalColor, 0);
}

// A group above may have changed its interactable flag; follow it.
void Selectable::LateUpdate() {
    applyState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    pointerDown_ = true;
    applyState(false);
}

// Does not ask IsInteractable, so a control blocked during a press still drops its pressed flag.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    applyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    applyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    applyState(false);
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    applyState(false);
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    applyState(false);
}

}  // namespace tv
