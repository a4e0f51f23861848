/*
 * Switches a base between holding its soldiers and sending them on, and keeps the button's icon in
 * step. Start connects the click, climbs the ancestors to the base's left stop point, shows the
 * initial state and starts a repeating order. Clicks flip isOpen, and both ToggleState and
 * OrderRun pass the go to the BaseScript on that point. Going to hold sends the base nothing; it
 * only ends the run orders.
 */
#include "combat/PlayStopScript.h"

#include "battle/GameManager.h"
#include "combat/BaseScript.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace tv {

TV_REFLECT(PlayStopScript) {
    r.field("button", &PlayStopScript::button);
    r.field("isOpen", &PlayStopScript::isOpen);
    r.field("baseObject", &PlayStopScript::baseObject);
    r.op("OnButtonClick", &PlayStopScript::OnButtonClick);
    r.op("ToggleState", &PlayStopScript::ToggleState);
    r.op("OrderRun", &PlayStopScript::OrderRun);
}

namespace {

constexpr float kRunRepeat = 5;

// The base holding this button: the nearest ancestor with a left stop point.
GameObject* baseOf(GameObject& go) {
    for (GameObject* g = go.parent(); g; g = g->parent()) {
        if (g->find(BaseScript::StopPointName(Side::Left))) return g;
    }
    return nullptr;
}

void runBase(GameObject* point) {
    if (BaseScript* base = point ? point->GetComponent<BaseScript>() : nullptr) base->RunSoldiers();
}

}  // namespace

void PlayStopScript::Start() {
    if (!button) button = gameObject().GetComponent<Button>();
    if (button) {
        // The listener tests its Ref first, so a click that outlives this component does nothing.
        Ref<PlayStopScript> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnButtonClick();
        });
    }
    // Found before the first state is shown, so that a button set to go releases at once.
    GameObject* base = baseOf(gameObject());
    TV_ASSERT(base, "go/hold button {} is not on a base with a left stop point", gameObject().name());
    if (base) baseObject = base->find(BaseScript::StopPointName(Side::Left));
    ToggleState();
    InvokeRepeating("OrderRun", kRunRepeat, kRunRepeat);
}

// Applies the current isOpen without flipping it; the flip is in OnButtonClick, which lets Start
// use this for the initial state.
void PlayStopScript::ToggleState() {
    Image* icon = button ? button->gameObject().GetComponent<Image>() : gameObject().GetComponent<Image>();
    if (icon) icon->sprite = Sprites::load(isOpen ? "Images/moveicon2" : "Images/stopicon");
    if (!isOpen) return;
    runBase(baseObject.get());
    if (SettingsStore::GetInt("ActiveLevel") == 1) {
        if (GameObject* parent = gameObject().parent()) {
            if (GameObject* tip = parent->find("TutorialObject5")) tip->SetActive(false);
        }
    }
}

void PlayStopScript::OnButtonClick() {
    isOpen = !isOpen;
    ToggleState();
    // Tied to the click, so a button that starts on go releases soldiers without the sound.
    if (isOpen) {
        if (GameManager* gm = GameManager::instance.get()) gm->gameObject().SendMessage("RunSound");
    }
}

void PlayStopScript::OrderRun() {
    // The repeat keeps ticking during hold, so this test is what silences it.
    if (isOpen) runBase(baseObject.get());
}

}  // namespace tv
