/*
 * Keeps a list of options and a chosen index, mirrors the choice into a caption text and image,
 * and opens a temporary list of toggles to change it. Show creates a full-screen press catcher and
 * the list, taken from the template or from buildList, then copies the first toggle it finds once
 * per option; a copy that is pressed calls setValue and then Hide. The references to those two
 * objects are the whole open state: IsExpanded only tests list_, and Hide destroys both objects
 * and clears the references.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

#include <nlohmann/json.hpp>

namespace tv {
namespace {

constexpr int kListOrder = 30000;  // the open list draws over every other canvas

// The layer is copied from the parent by hand, so a nested chain of calls carries the dropdown's
// layer down to the innermost part.
GameObject& child(GameObject& parent, const char* name) {
    GameObject& go = parent.world()->CreateGameObject(name, &parent);
    go.setLayer(parent.layer());
    return go;
}

// Show passes 29999 for the press catcher and 30000 for the list, which keeps the rows above the
// catcher so they can be pressed.
Canvas& overlayCanvas(GameObject& go, int order) {
    auto& c = go.AddComponent<Canvas>();
    c.overrideSorting = true;
    c.sortingOrder = order;
    return c;
}

}  // namespace

TV_REFLECT(Dropdown) {
    Dropdown::reflect(r);
}

void Dropdown::reflect(Reflector<Dropdown>& r) {
    r.field("captionText", &Dropdown::captionText);
    r.field("captionImage", &Dropdown::captionImage);
    r.field("template", &Dropdown::template_);
    r.field("itemText", &Dropdown::itemText);
    r.field("itemImage", &Dropdown::itemImage);
    r.field("options", &Dropdown::options);
    r.field("value", &Dropdown::value_);
    r.field("itemHeight", &Dropdown::itemHeight);
    r.field("maxVisibleItems", &Dropdown::maxVisibleItems);
    r.field("onValueChanged", &Dropdown::onValueChanged);
    r.op("Show", &Dropdown::Show);
    r.op("Hide", &Dropdown::Hide);
    r.op("SetValue", &Dropdown::setValue);
}

// A bare string fills only the text, and shown() falls back to it because the label stays empty.
// For an object, v is reset first, so absent keys end up at their defaults and not at what v held
// before.
void FieldTraits<OptionData>::read(OptionData& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        v = OptionData{j.get<std::string>(), nullptr, {}};
        return;
    }
    if (!j.is_object()) throw ValueError("an option is a text or {\"text\", \"image\", \"label\"}");
    v = {};
    if (auto it = j.find("text"); it != j.end()) FieldTraits<std::string>::read(v.text, *it, ctx);
    if (auto it = j.find("image"); it != j.end()) FieldTraits<SpriteRef>::read(v.image, *it, ctx);
    if (auto it = j.find("label"); it != j.end()) FieldTraits<std::string>::read(v.label, *it, ctx);
}

void Dropdown::setValue(int v) {
    set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    set(v, false);
}

// Clamps before comparing, so listeners hear of real changes only: with 3 options, 7 becomes 2,
// and nothing is invoked if 2 was already chosen. Empty options are split off because std::clamp
// needs an upper bound that is not below the lower one. The caption is refreshed before listeners
// run, so they see the new state.
void Dropdown::set(int v, bool notify) {
    v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    const bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

// The refresh matters when options was empty, since index 0 then starts to name a real option. A
// list that is already open gets no new rows, because Show creates them once.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back(OptionData{t, nullptr, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<OptionData> more) {
    options.insert(options.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    RefreshShownValue();
}

// The index goes back to 0 without running onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// The index may not fit here, as value_ is also a reflected field and options is public. In that
// case the caption is blanked and the image disabled.
void Dropdown::RefreshShownValue() {
    const OptionData* o = value_ >= 0 && value_ < int(options.size()) ? &options[size_t(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->shown() : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        i->setEnabled(i->sprite != nullptr);
    }
}

void Dropdown::Start() {
    RefreshShownValue();
}

// The press catcher hangs from the outermost canvas, not from this object, so without Hide it
// could stay behind and keep catching presses.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

// The list used when there is no template: a panel with a scroll view of toggle rows.
GameObject& Dropdown::buildList(GameObject& parent) {
    GameObject& list = child(parent, "Dropdown List");
    auto& rt = list.AddComponent<RectTransform>();
    // Room for one to maxVisibleItems rows, plus 8 for the viewport's inset of 4 at top and
    // bottom. With rows of 40 and a limit of 6, ten options give 6 * 40 + 8 = 248, and no options
    // still give 48.
    const float height =
        itemHeight * float(std::clamp(int(options.size()), 1, std::max(1, maxVisibleItems))) + 8;
    // The anchors span the dropdown's bottom edge and the pivot is the list's own top edge, so the
    // list hangs down from 2 units below, at the dropdown's width.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -2};
    rt.sizeDelta = {0, height};
    list.AddComponent<Image>().color = Color{0.16f, 0.2f, 0.24f, 0.97f};
    GameObject& viewport = child(list, "Viewport");
    auto& vrt = viewport.AddComponent<RectTransform>();
    vrt.setStretch();
    vrt.setOffsetMin({4, 4});
    vrt.setOffsetMax({-4, -4});
    viewport.AddComponent<RectMask2D>();
    GameObject& content = child(viewport, "Content");
    auto& crt = content.AddComponent<RectTransform>();
    // Pinned to the top of the viewport, so the height that Show sets later extends the content
    // downward.
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, itemHeight};
    GameObject& item = child(content, "Item");
    auto& irt = item.AddComponent<RectTransform>();
    irt.anchorMin = {0, 1};
    irt.anchorMax = {1, 1};
    irt.pivot = {0.5f, 1};
    irt.sizeDelta = {0, itemHeight};
    auto& bg = item.AddComponent<Image>();
    bg.color = Color{1, 1, 1, 0.0f};
    auto& toggle = item.AddComponent<Toggle>();
    toggle.targetGraphic = &bg;
    toggle.colors.normalColor = Color{1, 1, 1, 0};
    toggle.colors.highlightedColor = Color{1, 1, 1, 0.18f};
    toggle.colors.pressedColor = Color{1, 1, 1, 0.3f};
    toggle.colors.selectedColor = Color{1, 1, 1, 0.18f};
    GameObject& mark = child(item, "Item Checkmark");
    auto& mrt = mark.AddComponent<RectTransform>();
    // A bar 6 units wide, starting 4 from the left edge and 8 shorter than the row. It ends at 10,
    // clear of the label, which starts at 18.
    mrt.anchorMin = {0, 0};
    mrt.anchorMax = {0, 1};
    mrt.pivot = {0, 0.5f};
    mrt.sizeDelta = {6, -8};
    mrt.anchoredPosition = {4, 0};
    auto& markImage = mark.AddComponent<Image>();
    markImage.color = Color{0.96f, 0.75f, 0.25f, 1};
    toggle.graphic = &markImage;
    GameObject& label = child(item, "Item Label");
    auto& lrt = label.AddComponent<RectTransform>();
    lrt.setStretch();
    lrt.setOffsetMin({18, 0});
    lrt.setOffsetMax({-6, 0});
    auto& text = label.AddComponent<Text>();
    const Text* caption = captionText.get();
    text.fontSize = caption ? caption->fontSize : 24;
    text.font = caption ? caption->font : Fonts::kDefault;
    text.color = caption ? caption->color : Color::white();
    text.alignment = TextAnchor::MiddleLeft;
    // Keeps the label from being the element a press hits in front of the row.
    text.raycastTarget = false;
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.content = &crt;
    scroll.viewport = &vrt;
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    return list;
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    World& world = *gameObject().world();
    // The walk does not stop at the first canvas, so the outermost one wins. With no canvas at
    // all, the dropdown itself becomes the parent of the press catcher.
    GameObject* rootCanvas = &gameObject();
    for (GameObject* g = &gameObject(); g; g = g->parent()) {
        if (g->GetComponent<Canvas>()) rootCanvas = g;
    }
    // A transparent full-screen press catcher under the list closes it.
    GameObject& blocker = child(*rootCanvas, "Blocker");
    rectOf(blocker).setStretch();
    overlayCanvas(blocker, kListOrder - 1);
    blocker.AddComponent<Image>().color = Color::clear();
    // The listeners live on other objects, so they hold a Ref and test it before each use instead
    // of capturing this.
    Ref<Dropdown> self(this);
    blocker.AddComponent<Button>().onClick.AddListener([self] {
        if (self) self->Hide();
    });
    blocker_ = &blocker;

    GameObject* list = nullptr;
    if (RectTransform* t = template_.get()) {
        list = &world.Instantiate(t->gameObject(), &gameObject());
        list->setName("Dropdown List");
        list->SetActive(true);
    } else {
        list = &buildList(gameObject());
    }
    // A template with its own Canvas keeps its own sorting; only a list without one is put at
    // kListOrder.
    if (!list->GetComponent<Canvas>()) overlayCanvas(*list, kListOrder);
    // Stored before the rows are made, so a list without a Toggle, which returns just below, still
    // counts as open and can be removed by Hide.
    list_ = list;

    Toggle* proto = list->GetComponentInChildren<Toggle>(true);
    if (!proto) return;
    GameObject& protoGo = proto->gameObject();
    GameObject* content = protoGo.parent();
    RectTransform& prt = rectOf(protoGo);
    // Rows are placed by hand, each one step below the last: with a step of 40, row 2 sits 80
    // below the pattern row. A pattern without a positive height of its own falls back to
    // itemHeight.
    const float step = prt.sizeDelta.y > 0 ? prt.sizeDelta.y : itemHeight;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = world.Instantiate(protoGo, content);
        item.setName("Item " + std::to_string(i) + ": " + options[i].text);
        item.SetActive(true);
        rectOf(item).anchoredPosition.y = prt.anchoredPosition.y - step * float(i);
        if (Text* label = item.GetComponentInChildren<Text>(true)) label->text = options[i].shown();
        Toggle* tg = item.GetComponent<Toggle>();
        // Set silently and before the listener is added, so marking the current row does not count
        // as choosing it.
        tg->SetIsOnWithoutNotify(int(i) == value_);
        const int index = int(i);
        // The bool is ignored, so either toggle state counts as a choice. Pressing the current row
        // leaves the index unchanged, and the list closes without onValueChanged.
        tg->onValueChanged.AddListener([self, index](bool) {
            if (!self) return;
            self->setValue(index);
            self->Hide();
        });
    }
    // The pattern row is no option itself, so it is switched off once the copies exist.
    protoGo.SetActive(false);
    if (content) {
        RectTransform& crt = rectOf(*content);
        crt.sizeDelta.y = step * float(options.size());
        // Start with the chosen option in view.
        if (auto* scroll = list->GetComponentInChildren<ScrollRect>(true); scroll && options.size() > 1) {
            // Leaves one row visible above the chosen one: with a step of 40, option 5 scrolls by
            // 200 - 40 = 160, which puts row 4 at the top. Options 0 and 1 give 0.
            crt.anchoredPosition.y = std::max(0.0f, step * float(value_) - step);
        }
    }
}

// Does nothing when the list is closed, as both references are empty. With no current world the
// objects are not destroyed here, but the references are still dropped, so IsExpanded turns false
// either way.
void Dropdown::Hide() {
    World* w = World::currentOrNull();
    if (GameObject* l = list_.get(); l && w) w->Destroy(l);
    if (GameObject* b = blocker_.get(); b && w) w->Destroy(b);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace tv
