/*
 * Switches a control between on and off and keeps the toggles of a group exclusive. Clicks,
 * setIsOn and SetIsOnWithoutNotify all end in set, which changes the state, has the group switch
 * the others off, then updates the mark and runs the event. Toggles join their group on enable and
 * on start, and leave it on disable.
 */
#include "platform/ui/Toggle.h"

namespace tv {

TV_REFLECT(Toggle) {
    Toggle::reflect(r);
}

void Toggle::reflect(Reflector<Toggle>& r) {
    r.field("isOn", &Toggle::isOn_);
    r.field("graphic", &Toggle::graphic);
    r.field("group", &Toggle::group);
    r.field("onValueChanged", &Toggle::onValueChanged);
    r.op("SetIsOn", &Toggle::setIsOn);
}

TV_REFLECT(ToggleGroup) {
    r.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    set(on, false);
}

// With A on and B clicked in one group, B becomes on first, A goes off and runs its event with
// false, then B shows its mark and runs its event with true. Setting the state it already has runs
// no event.
void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group.get();
    // The last toggle on in a group that needs one stays on.
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff && g->activeToggle() == this) return;
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled()) {
        g->RegisterToggle(*this);
        g->NotifyToggleOn(*this, notify);
    }
    showMark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::showMark() {
    if (Graphic* m = graphic.get()) m->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Data fills isOn_ directly, without set, so the mark is brought in line here.
    showMark();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    joinGroup();
    showMark();
}

// The group may be given after the toggle was enabled (built in code); join it before the first frame.
void Toggle::Start() {
    joinGroup();
}

void Toggle::joinGroup() {
    if (ToggleGroup* g = group.get()) {
        g->RegisterToggle(*this);
        if (isOn_) g->NotifyToggleOn(*this, false);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(*this);
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    // Start joins again after OnEnable, so a toggle already listed is passed over.
    for (const auto& r : toggles_) {
        if (r.get() == &t) return;
    }
    toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // A copy, since a listener run below may make toggles join or leave.
    const auto all = toggles_;
    for (const auto& r : all) {
        Toggle* t = r.get();
        if (!t || t == &on || !t->isOn()) continue;
        // Switch the others off even when the group needs one on: `on` is it now.
        const bool keep = allowSwitchOff;
        allowSwitchOff = true;
        if (notify) {
            t->setIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
        allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return activeToggle() != nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (const auto& r : toggles_) {
        if (r && r->isOn()) return r.get();
    }
    return nullptr;
}

}  // namespace tv
