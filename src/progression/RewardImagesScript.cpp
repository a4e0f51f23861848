/*
 * Each time the object is enabled, walks all its descendants and colours those whose name is a
 * whole number by comparing it with the stored LastLevel.
 */
#include "progression/RewardImagesScript.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

#include <charconv>
#include <optional>
#include <string>

namespace tv {

namespace {

std::optional<int> wholeName(const std::string& s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsing stops at the first character that is no digit, so the end pointer must be checked:
    // "12a" would otherwise count as 12.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

Image* firstImage(GameObject& go) {
    if (Image* img = go.GetComponent<Image>()) return img;
    for (GameObject* c : go.children()) {
        if (Image* img = firstImage(*c)) return img;
    }
    return nullptr;
}

void paint(GameObject& parent, int last, const RewardImagesScript& s) {
    for (GameObject* c : parent.children()) {
        if (const auto n = wholeName(c->name())) {
            // Strictly below: with last at 5, markers 2 to 4 are reached and 5 is not. Marker 1
            // counts even at 0.
            const bool reached = *n < last || last > 200 || *n == 1;
            if (Image* img = firstImage(*c)) img->color = reached ? s.greenColor : s.grayColor;
        }
        paint(*c, last, s);
    }
}

}  // namespace

TV_REFLECT(RewardImagesScript) {
    r.field("greenColor", &RewardImagesScript::greenColor);
    r.field("grayColor", &RewardImagesScript::grayColor);
}

void RewardImagesScript::OnEnable() {
    paint(gameObject(), SettingsStore::GetInt("LastLevel"), *this);
}

}  // namespace tv
