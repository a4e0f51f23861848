#pragma once
// The base of every control: interactable, its states (normal, highlighted under the pointer,
// pressed, selected, disabled) and the colour each state tints the target graphic with.
// A control inside a group that is not interactable is not interactable either.
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

#include <vector>

namespace tv {

class CanvasGroup;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

template <>
struct FieldTraits<ColorBlock> {
    static void read(ColorBlock& v, const nlohmann::json& j, LoadContext& ctx);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    TV_COMPONENT(Selectable, Behaviour)

public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Ref<Graphic> targetGraphic;  // the object's own graphic when not set
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable itself and within every group above it.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    static void reflect(Reflector<Selectable>& r);

protected:
    void applyState(bool instant);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    State shown_ = State::Normal;
    bool shownOnce_ = false;
    // The groups above, nearest first, found again only when the tree they hang in changed:
    // every control asks each frame, and finding a group tries every component of every parent.
    mutable std::vector<const CanvasGroup*> groups_;
    mutable const GameObject* groupsRoot_ = nullptr;
    mutable uint64_t groupsSince_ = 0;
};

TV_ENUM_NAMES(Selectable::Transition, "None", "ColorTint");

}  // namespace tv
