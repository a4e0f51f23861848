/*
 * Wraps common scene and interface operations so that a missing object or component makes them do
 * nothing, or read as not shown. Callers can therefore pass scene references that were never
 * filled in.
 */
#pragma once
// Small scene and interface helpers the battle controller's files share; not for other folders.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace tv::battle {

inline constexpr const char* kFlagFolder = "Prefabs/flags_style1_small/";

// Looks at the object's own switch only, not at whether its parents are active.
inline bool shown(const Ref<GameObject>& go) {
    return go && go->activeSelf();
}

inline void setShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The message goes to the single object the tag lookup returns.
inline void sendToTagged(std::string_view tag, std::string_view message) {
    if (GameObject* go = World::current().FindWithTag(tag)) go->SendMessage(message);
}

inline void setText(GameObject* go, const std::string& value) {
    if (!go) return;
    if (Text* t = go->GetComponent<Text>()) t->text = value;
}

inline void setText(const Ref<Text>& t, const std::string& value) {
    if (t) t->text = value;
}

// The country doubles as the file name: "Turkey" loads "Prefabs/flags_style1_small/Turkey".
inline void setFlagImage(GameObject* go, const std::string& country) {
    if (!go) return;
    if (Image* img = go->GetComponent<Image>()) img->sprite = Sprites::load(kFlagFolder + country);
}

}  // namespace tv::battle
