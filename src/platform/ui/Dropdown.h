#pragma once
// A drop-down: shows the chosen option's text (and image) and, when pressed, opens a list of all
// options over the rest of the interface; choosing one sets value and runs onValueChanged. A press
// outside the open list closes it. The list is a copy of `template` (an inactive child holding a
// Toggle item with a Text, usually inside a scroll view), or a plain scrolling list built here
// when there is no template.
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace tv {

struct OptionData {
    std::string text;  // the option's value, what callers read back
    SpriteRef image;
    std::string label;  // what the caption and the list show; `text` when empty

    const std::string& shown() const { return label.empty() ? text : label; }
};

template <>
struct FieldTraits<OptionData> {
    // "text" or {"text": "...", "image": "Images/...", "label": "..."}
    static void read(OptionData& v, const nlohmann::json& j, LoadContext& ctx);
};

class Dropdown : public Selectable, public IPointerClickHandler {
    TV_COMPONENT(Dropdown, Selectable)

public:
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<RectTransform> template_;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    std::vector<OptionData> options;
    float itemHeight = 40;    // of the built list, canvas units
    int maxVisibleItems = 6;  // of the built list
    UIEvent<int> onValueChanged;

    int value() const { return value_; }
    void setValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(std::vector<OptionData> more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(list_); }
    GameObject* list() const { return list_.get(); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

    static void reflect(Reflector<Dropdown>& r);

private:
    void set(int v, bool notify);
    GameObject& buildList(GameObject& parent);
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace tv
