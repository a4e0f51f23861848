/*
 * Records which units fell and closes the battle with its result. AddDestroyerUnit fills two name
 * lists; GameOver, which acts only once, turns them into kill counts and experience, fills the
 * panel, advances the stored campaign and writes the end event. TotalExp carries the earned
 * experience from GameOver to SetExpTexts, so it has to be set before that call. Losses are
 * credited to the opposite side, and only the left side's kills earn experience.
 */
#include "battle/GameManager.h"

#include "platform/audio/AudioSource.h"

#include "battle/BattleUi.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextCase.h"
#include "settings/GameSettings.h"
#include "settings/Side.h"
#include "settings/table/Units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tv {

using namespace battle;

namespace {

// Campaign progress stops here: winning this level leaves it as both the active and the last
// level.
constexpr int kLastCampaignLevel = 201;

// Reaching one of these levels flags a new item; SetNewItem handles level 100 apart because that
// one also ends the flagging.
constexpr int kNewItemLevels[] = {5,  8,  10, 11, 14, 16, 18, 21, 24, 26, 28, 31, 34, 37, 39, 41, 44, 47, 50,
                                  52, 54, 57, 60, 63, 65, 67, 70, 73, 76, 78, 80, 83, 86, 89, 91, 94, 96, 99};

}  // namespace

// The lists are named for the side that made the kill, so a unit tagged left goes into the right
// list. A tag of neither side is logged and counts for nobody.
void GameManager::AddDestroyerUnit(const std::string& unitName, const std::string& unitTag) {
    const Side side = sideFromTag(unitTag);
    if (side == Side::Left) {
        destroyedUnitsRight.push_back(unitName);
    } else if (side == Side::Right) {
        destroyedUnitsLeft.push_back(unitName);
    } else {
        log::warn("battle", "{}: Destroyed Unit Tag bulunamadı!", unitName);
    }
}

void GameManager::GameOver(bool isLeft) {
    // The battle ends once, panel or not: a second end would count the kills and the campaign twice.
    if (gameOver) return;
    // Set before the work below, so that a call back into GameOver from it returns at once.
    gameOver = true;
    sendToTagged("MainAudio", "FadeIn");

    setShown(Slots, false);
    setShown(panelGameOver, true);
    setShown(ImgBgDark, true);
    if (GameObject* rank = world().FindWithTag("ImagePlayerRank")) rank->SetActive(false);

    // Counted in the order of the result lines, which the kill categories follow.
    std::array<int*, kKillCategories> left = {&destoyedSoldierLeft,      &destoyedVehiclesLeft,
                                              &destoyedLightArmoredLeft, &destoyedHeavyArmoredLeft,
                                              &destoyedAircraftsLeft,    &destoyedBallisticsLeft};
    std::array<int*, kKillCategories> right = {&destoyedSoldierRight,      &destoyedVehiclesRight,
                                               &destoyedLightArmoredRight, &destoyedHeavyArmoredRight,
                                               &destoyedAircraftsRight,    &destoyedBallisticsRight};
    int exp = 0;
    for (const std::string& name : destroyedUnitsLeft) {
        const KillCategory c = killCategoryOf(name);
        // None is skipped because the category is used as the array index and has no counter.
        if (c == KillCategory::None) continue;
        ++*left[size_t(c)];
        exp += expFor(c);
    }
    for (const std::string& name : destroyedUnitsRight) {
        if (const KillCategory c = killCategoryOf(name); c != KillCategory::None) ++*right[size_t(c)];
    }

    GameObject* panel = panelGameOver.get();
    // A missing panel gives null here instead of a call through a null pointer.
    auto at = [panel](const std::string& path) { return panel ? panel->find(path) : nullptr; };
    for (size_t i = 0; i < left.size(); ++i) {
        const std::string line(killCategoryName(KillCategory(i)));
        setText(at("TextDetails/DetailValues/" + line + "Left"), std::to_string(*left[i]));
        setText(at("TextDetails/DetailValues/" + line + "Right"), std::to_string(*right[i]));
    }

    setFlagImage(at("TextGroups/ImgCountryLeft"), LeftFlag);
    setFlagImage(at("TextGroups/ImgCountryRight"), RightFlag);

    GameObject* header = at("TextHeader");
    Text* headerText = header ? header->GetComponent<Text>() : nullptr;
    if (headerText) {
        headerText->color = isLeft ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
        headerText->text = isLeft ? "VICTORY" : "DEFEAT";
    }
    // A win moves the campaign only outside a rehearsal. With active and last both at 7, both
    // become 8 and SetNewItem(8) flags an item; replaying 3 with last at 7 only moves active to 4.
    // An active level above last changes nothing.
    if (isLeft && !rehearsed) {
        const int active = SettingsStore::GetInt("ActiveLevel");
        const int last = SettingsStore::GetInt("LastLevel");
        if (active == last) {
            // Compared before adding: a stored level near the int limit must not overflow.
            const int next = last >= kLastCampaignLevel ? kLastCampaignLevel : last + 1;
            SettingsStore::SetInt("LastLevel", next);
            SettingsStore::SetInt("ActiveLevel", next);
            SetNewItem(next);
        } else if (active < last) {
            SettingsStore::SetInt("ActiveLevel",
                                  active >= kLastCampaignLevel ? kLastCampaignLevel : active + 1);
        }
    }

    // A player who chose no country is named by the name the menus show beside the flag.
    std::string leftCaption = CountryCaption(LeftFlag);
    if (leftCaption.empty()) {
        leftCaption = ToUpperText(SettingsStore::GetString("PlayerName"));
        if (leftCaption.empty()) leftCaption = "YOU";
    }
    setText(at("TextDetails/TextCountryLeft"), leftCaption);
    std::string rightCaption = CountryCaption(RightFlag);
    if (rightCaption.empty()) rightCaption = "ENEMY";
    setText(at("TextDetails/TextCountryRight"), rightCaption);

    setText(at("TextDetails/EarnedExpText/EarnedExpTextVal"), std::to_string(exp));
    setText(at("ButtonDoubleExp/TextInfo"), "+" + std::to_string(exp) + " EXP");
    setText(at("TextTime"), FormatBattleTime(elapsedTime));

    TotalExp = float(exp);
    // "left" are the kills the player made (the enemy's losses), "right" the enemy's.
    const std::string leftKey(sideTag(Side::Left)), rightKey(sideTag(Side::Right));
    nlohmann::ordered_json kills = {{leftKey, nlohmann::ordered_json::object()},
                                    {rightKey, nlohmann::ordered_json::object()}};
    for (size_t i = 0; i < left.size(); ++i) {
        const std::string line(killCategoryName(KillCategory(i)));
        kills[leftKey][line] = *left[i];
        kills[rightKey][line] = *right[i];
    }
    // The time is rounded to three decimals, so 12.34567 is written as 12.346.
    EventLog::write("end", nullptr,
                    {{"result", isLeft ? "victory" : "defeat"},
                     {"battle_time", std::round(double(elapsedTime) * 1000) / 1000},
                     {"kills", kills},
                     {"exp", exp}});
    SetExpTexts();
    if (GameObject* tutorial = world().Find("TextTutorial")) tutorial->SetActive(false);
    // The first battle's hints would show through the result panel; the battle they explain is over.
    if (GameObject* header = world().Find("Canvas/PanelHeader")) {
        // The prefix match takes every child whose name starts this way, whatever follows.
        for (GameObject* hint : header->children()) {
            if (hint->name().starts_with("TutorialObject")) hint->SetActive(false);
        }
    }
}

// GameOver reads an empty result as no chosen country and falls back to another caption.
std::string GameManager::CountryCaption(const std::string& flag) {
    return ToUpperText(GameSettings::CountryName(flag));
}

// Both parts are rounded down and minutes are not split into hours: 125.7 gives 2 and 5, shown as
// 2:05, and 3725 gives 62:05.
std::string GameManager::FormatBattleTime(float seconds) {
    const int minutes = int(std::floor(seconds / 60));
    const int rest = int(std::floor(std::fmod(seconds, 60.0f)));
    return fmt::format("{}:{:02}", minutes, rest);
}

// Draws the stored experience and rank beside what this battle earned; it does not add TotalExp to
// the stored amount. With 150 stored and 600 required, the bar fills to 0.25.
void GameManager::SetExpTexts() {
    const int maxExp = GameSettings::GetMaxExp();
    const int exp = SettingsStore::GetInt("PlayerExp");
    const int rank = SettingsStore::GetInt("PlayerRank");
    // A rank the table does not know has no requirement: an empty bar, not a division by zero.
    if (ExpBar) ExpBar->setFillAmount(maxExp > 0 ? float(exp) / float(maxExp) : 0);
    setText(RankText, "Rank " + std::to_string(rank));
    setText(EarnedExpTextVal, fmt::format("{}", TotalExp));
    setText(ExpBarText, std::to_string(exp) + " / " + std::to_string(maxExp));
    // Insignia exist for ranks 1 to 10; higher ranks wear the tenth, a damaged 0 the first.
    if (RankImage)
        RankImage->sprite = Sprites::load("Images/Ranks/rank" + std::to_string(std::clamp(rank, 1, 10)));
    // GameOver sets TotalExp from an int, so the exact comparison with zero is reliable.
    if (TotalExp == 0 && LevelBarObject) LevelBarObject->SendMessage("ZeroPoint");
}

// Takes the level just unlocked, not the one won. Level 100 sets both flags, and from then on the
// first check returns before anything is stored.
void GameManager::SetNewItem(int level) {
    if (SettingsStore::GetInt("FinishNewItem") == 1) return;
    if (std::find(std::begin(kNewItemLevels), std::end(kNewItemLevels), level) != std::end(kNewItemLevels)) {
        SettingsStore::SetInt("NewItem", 1);
    } else if (level == 100) {
        SettingsStore::SetInt("NewItem", 1);
        SettingsStore::SetInt("FinishNewItem", 1);
    }
}

}  // namespace tv
