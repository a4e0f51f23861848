/*
 * Reads the stored rank and experience and shows them as text, bar and insignia. It redraws at
 * start and whenever UpdateExp is called; it does not poll the store.
 */
#include "progression/FillExpBarScript.h"

#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <algorithm>
#include <string>

namespace tv {

TV_REFLECT(FillExpBarScript) {
    r.field("TextExp", &FillExpBarScript::TextExp);
    r.field("TextPlayerRank", &FillExpBarScript::TextPlayerRank);
    r.field("ImageExp", &FillExpBarScript::ImageExp);
    r.field("ImageRank", &FillExpBarScript::ImageRank);
    r.op("UpdateExp", &FillExpBarScript::UpdateExp);
}

void FillExpBarScript::Start() {
    // A stored rank of 0 becomes 1 before the first draw, so the label starts at "Rank 1".
    if (SettingsStore::GetInt("PlayerRank") == 0) SettingsStore::SetInt("PlayerRank", 1);
    UpdateExp();
}

void FillExpBarScript::UpdateExp() {
    const int m = GameSettings::GetMaxExp();
    const int e = SettingsStore::GetInt("PlayerExp");
    const int r = SettingsStore::GetInt("PlayerRank");
    if (TextPlayerRank) TextPlayerRank->text = "Rank " + std::to_string(r);
    if (TextExp) TextExp->text = std::to_string(e) + " / " + std::to_string(m);
    // The casts keep the fraction: 500 of 2000 fills 0.25, where integer division would give 0.
    if (ImageExp) ImageExp->setFillAmount(m > 0 ? std::clamp(float(e) / float(m), 0.0f, 1.0f) : 0.0f);
    // Rank 12 shows the insignia of rank 10, while the label still reads 12.
    if (ImageRank)
        ImageRank->sprite = Sprites::load("Images/Ranks/rank" + std::to_string(std::clamp(r, 1, 10)));
}

}  // namespace tv
