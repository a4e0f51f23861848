#include "progression/ExpBarScript.h"

#include "battle/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tv {

namespace {

AudioSource* taggedAudio(std::string_view tag) {
    GameObject* go = World::current().FindWithTag(tag);
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

// Whole numbers while the bar moves: halves go to the even neighbour (2.5 shows 2, 3.5 shows 4).
std::string whole(float v) {
    return fmt::format("{}", std::nearbyint(double(v)));
}

void setText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void setFill(const Ref<Image>& bar, float exp, float max) {
    // A rank the table does not know needs nothing: an empty bar, not a division by zero.
    if (bar) bar->setFillAmount(max > 0 ? std::clamp(exp / max, 0.0f, 1.0f) : 0.0f);
}

SpriteRef insignia(int rank) {
    return Sprites::load("Images/Ranks/rank" + std::to_string(std::clamp(rank, 1, 10)));
}

}  // namespace

TV_REFLECT(ExpBarScript) {
    r.field("ExpBar", &ExpBarScript::ExpBar);
    r.field("RankImage", &ExpBarScript::RankImage);
    r.field("ExpBarText", &ExpBarScript::ExpBarText);
    r.field("EarnedExpText", &ExpBarScript::EarnedExpText);
    r.field("RankText", &ExpBarScript::RankText);
    r.field("fillSpeed", &ExpBarScript::fillSpeed);
    r.field("earnedExp", &ExpBarScript::earnedExp);
    r.field("existingExp", &ExpBarScript::existingExp);
    r.field("maxExp", &ExpBarScript::maxExp);
    r.field("targetExp", &ExpBarScript::targetExp);
    r.field("start", &ExpBarScript::start);
    r.field("kalan", &ExpBarScript::kalan);
    r.field("imgFadeOut", &ExpBarScript::imgFadeOut);
    r.field("btnContinue", &ExpBarScript::btnContinue);
    r.field("btnClaim", &ExpBarScript::btnClaim);
    r.field("btnDoubleExp", &ExpBarScript::btnDoubleExp);
    r.field("clicked", &ExpBarScript::clicked);
    r.field("claimClicked", &ExpBarScript::claimClicked);
    r.field("expBarObject", &ExpBarScript::expBarObject);
    r.op("UpdateBar", &ExpBarScript::UpdateBar);
    r.op("ExpLoad", &ExpBarScript::ExpLoad);
    r.op("CheckKalan", &ExpBarScript::CheckKalan);
    r.op("ShowContinueButton", &ExpBarScript::ShowContinueButton);
    r.op("ZeroPoint", &ExpBarScript::ZeroPoint);
    r.op("Continue", &ExpBarScript::Continue);
    r.op("LoadMissions", &ExpBarScript::LoadMissions);
}

void ExpBarScript::Start() {
    loadStored();
}

// A claim can come before the panel's first frame (the reward hook calls at once): the stored
// values are read then, once.
void ExpBarScript::loadStored() {
    if (loaded_) return;
    loaded_ = true;
    existingExp = float(SettingsStore::GetInt("PlayerExp"));
    targetExp = maxExp = float(GameSettings::GetMaxExp());
}

void ExpBarScript::UpdateBar(bool isClaim) {
    if (leaving_) return;
    loadStored();
    if (isClaim) {
        claimClicked = true;
    } else if (btnDoubleExp) {
        btnDoubleExp->SetActive(false);
    }
    if (clicked && isClaim) return;
    ExpLoad();
    start = true;
    if (isClaim) clicked = true;
}

void ExpBarScript::ExpLoad() {
    loadStored();
    if (AudioSource* src = taggedAudio("AudioSource"))
        src->PlayOneShot(Audio::LoadClip("Sounds/expsound"), 4);
    const GameManager* gm = GameManager::instance.get();
    earnedExp = gm ? gm->TotalExp : 0;
    setText(EarnedExpText, fmt::format("{}", earnedExp));
    setText(ExpBarText, fmt::format("{} / {}", existingExp, maxExp));
    setFill(ExpBar, existingExp, maxExp);
    // A second reward while the bar still moves keeps what the first has still to add (the rest
    // of this stretch and the surplus), so that claim and double reward each count in full.
    const float pending = start ? targetExp - existingExp : 0;
    float a = existingExp + pending + kalan + earnedExp;
    kalan = 0;
    if (a > maxExp) {
        kalan = a - maxExp;
        a = maxExp;
    }
    targetExp = a;
    // The first stretch always takes two seconds of game time; later stretches keep this speed.
    fillSpeed = std::fabs(a - existingExp) * 0.5f;
}

void ExpBarScript::Update() {
    if (!start) return;
    if (existingExp == targetExp) {
        start = false;
        CheckKalan();
        return;
    }
    const float step = fillSpeed * Time::deltaTime();
    if (targetExp > existingExp) {
        existingExp = std::min(targetExp, existingExp + step);
    } else {
        existingExp = std::max(targetExp, existingExp - step);
    }
    setFill(ExpBar, existingExp, maxExp);
    setText(ExpBarText, whole(existingExp) + " / " + whole(maxExp));
}

void ExpBarScript::CheckKalan() {
    if (kalan > 0) {
        rankUp();
        existingExp = 0;
        if (kalan < maxExp) {
            targetExp = kalan;
            kalan = 0;
        } else {
            kalan -= maxExp;
            targetExp = maxExp;
        }
        start = true;
        return;
    }
    if (existingExp == maxExp && maxExp > 0) {
        rankUp();
        existingExp = targetExp = kalan = 0;
        setFill(ExpBar, 0, maxExp);
        setText(ExpBarText, "0 / " + fmt::format("{}", maxExp));
        start = false;
    }
    if (claimClicked) ShowContinueButton();
    if (AudioSource* src = taggedAudio("AudioSource")) src->Stop();
}

void ExpBarScript::rankUp() {
    const int rank = SettingsStore::GetInt("PlayerRank") + 1;
    SettingsStore::SetInt("PlayerRank", rank);
    setText(RankText, "Rank " + std::to_string(rank));
    maxExp = float(GameSettings::GetMaxExp());
    if (RankImage) RankImage->sprite = insignia(rank);
    if (AudioSource* src = taggedAudio("SoundManager"))
        src->PlayOneShot(Audio::LoadClip("Sounds/levelup"), 3);
    // Off and on again, so that its appearance plays once more.
    if (expBarObject) {
        expBarObject->SetActive(false);
        expBarObject->SetActive(true);
    }
}

void ExpBarScript::ShowContinueButton() {
    if (btnClaim) btnClaim->SetActive(false);
    if (btnContinue) btnContinue->SetActive(true);
}

void ExpBarScript::ZeroPoint() {
    if (btnDoubleExp) btnDoubleExp->SetActive(false);
    if (btnClaim) btnClaim->SetActive(false);
    if (btnContinue) btnContinue->SetActive(true);
}

void ExpBarScript::Continue() {
    if (leaving_) return;
    leaving_ = true;
    // The bar stops where it is: experience and rank-ups not yet reached are not kept, so the
    // stored rank and experience always belong together.
    start = false;
    kalan = 0;
    SettingsStore::SetInt("PlayerExp", int(std::trunc(existingExp)));
    if (imgFadeOut) imgFadeOut->SetActive(true);
    Invoke("LoadMissions", 1.4f);
}

void ExpBarScript::LoadMissions() {
    if (GameManager* gm = GameManager::instance.get()) {
        gm->LoadMissionsScene();
    } else {
        world().LoadScene("MissionsScene");
    }
}

}  // namespace tv
