#pragma once
// An on/off control: a click flips isOn and shows or hides its check mark graphic. Toggles of one
// ToggleGroup are exclusive; the group may allow all of them off.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace tv {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    TV_COMPONENT(Toggle, Selectable)

public:
    Ref<Graphic> graphic;  // the check mark
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Sets the state without running onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void reflect(Reflector<Toggle>& r);

private:
    void set(bool on, bool notify);
    void showMark();
    void joinGroup();
    bool isOn_ = true;
};

class ToggleGroup : public Behaviour {
    TV_COMPONENT(ToggleGroup, Behaviour)

public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    // Another toggle of the group went on: every other one goes off.
    void NotifyToggleOn(Toggle& t, bool notify = true);
    bool AnyTogglesOn() const;
    Toggle* activeToggle() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace tv
