/*
 * Keeps scroll_pos as the single statement of which page is in front. The arrows, level keys, a
 * dragged scrollbar and the start position write to it. Each FixedUpdate turns it into a page
 * index with pageAt, eases the scrollbar and page sizes towards that page, and calls pageChange
 * when the page's name differs from the last one. pageChange then shows that page's group and map
 * and redraws the level buttons. The choice itself lives in SettingsStore: ActiveLevel, MissionNo
 * and IsLast are written here, and LastLevel decides which levels are open.
 */
#include "progression/SwipeMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/Campaign.h"
#include "settings/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace tv {

namespace {

constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kGrey{0.35686275f, 0.35686275f, 0.35686275f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Looks at direct children only, not at go itself or deeper descendants; the first match in child
// order wins.
template <class T>
T* childWith(GameObject& go) {
    for (GameObject* c : go.children()) {
        if (T* t = c->GetComponent<T>()) return t;
    }
    return nullptr;
}

// The level a button stands for, from its number; a button whose text is no number has none.
std::optional<int> levelOf(GameObject& button) {
    const Text* t = childWith<Text>(button);
    if (!t) return std::nullopt;
    int v = 0;
    const std::string& s = t->text;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

void setScale(GameObject& go, Vec3 s) {
    go.transform().setLocalScale(s);
}

bool pointerHeld() {
    return Input::GetMouseButton(0) || Input::touchCount() > 0;
}

// "LastLevel" kept within 1..201 whenever the numbers are coloured.
int clampedLastLevel() {
    // The corrected value is written back, so later readers get it too: 0 becomes 1, which opens
    // the first level, and 350 becomes 201, one past the last level, which is what the free mode
    // asks for.
    int last = SettingsStore::GetInt("LastLevel");
    if (last <= 0) {
        last = 1;
        SettingsStore::SetInt("LastLevel", last);
    } else if (last > campaign::kLevels + 1) {
        last = campaign::kLevels + 1;
        SettingsStore::SetInt("LastLevel", last);
    }
    return last;
}

}  // namespace

TV_REFLECT(SwipeMenu) {
    r.field("scrollbar", &SwipeMenu::scrollbar);
    r.field("scroll_pos", &SwipeMenu::scroll_pos);
    r.field("pos", &SwipeMenu::pos);
    r.field("distance", &SwipeMenu::distance);
    r.field("oldlevelname", &SwipeMenu::oldlevelname);
    r.field("levelname", &SwipeMenu::levelname);
    r.field("Mission1Group", &SwipeMenu::Mission1Group);
    r.field("Mission2Group", &SwipeMenu::Mission2Group);
    r.field("Mission3Group", &SwipeMenu::Mission3Group);
    r.field("Mission4Group", &SwipeMenu::Mission4Group);
    r.field("Mission5Group", &SwipeMenu::Mission5Group);
    r.field("Mission6Group", &SwipeMenu::Mission6Group);
    r.field("Mission7Group", &SwipeMenu::Mission7Group);
    r.field("Mission8Group", &SwipeMenu::Mission8Group);
    r.field("Mission9Group", &SwipeMenu::Mission9Group);
    r.field("Mission10Group", &SwipeMenu::Mission10Group);
    r.field("Mission11Group", &SwipeMenu::Mission11Group);
    r.field("Mission12Group", &SwipeMenu::Mission12Group);
    r.field("Mission13Group", &SwipeMenu::Mission13Group);
    r.field("Mission14Group", &SwipeMenu::Mission14Group);
    r.field("Mission15Group", &SwipeMenu::Mission15Group);
    r.field("Mission16Group", &SwipeMenu::Mission16Group);
    r.field("Mission17Group", &SwipeMenu::Mission17Group);
    r.field("Mission18Group", &SwipeMenu::Mission18Group);
    r.field("Mission19Group", &SwipeMenu::Mission19Group);
    r.field("Mission20Group", &SwipeMenu::Mission20Group);
    r.field("Line1", &SwipeMenu::Line1);
    r.field("Line2", &SwipeMenu::Line2);
    r.field("Line3", &SwipeMenu::Line3);
    r.field("Line4", &SwipeMenu::Line4);
    r.field("Line5", &SwipeMenu::Line5);
    r.field("Line6", &SwipeMenu::Line6);
    r.field("Line7", &SwipeMenu::Line7);
    r.field("Line8", &SwipeMenu::Line8);
    r.field("Line9", &SwipeMenu::Line9);
    r.field("Map1", &SwipeMenu::Map1);
    r.field("Map2", &SwipeMenu::Map2);
    r.field("Map3", &SwipeMenu::Map3);
    r.field("Map4", &SwipeMenu::Map4);
    r.field("Map5", &SwipeMenu::Map5);
    r.field("Map6", &SwipeMenu::Map6);
    r.field("Map7", &SwipeMenu::Map7);
    r.field("Map8", &SwipeMenu::Map8);
    r.field("Map9", &SwipeMenu::Map9);
    r.field("Map10", &SwipeMenu::Map10);
    r.field("Map11", &SwipeMenu::Map11);
    r.field("Map12", &SwipeMenu::Map12);
    r.field("Map13", &SwipeMenu::Map13);
    r.field("Map14", &SwipeMenu::Map14);
    r.field("Map15", &SwipeMenu::Map15);
    r.field("Map16", &SwipeMenu::Map16);
    r.field("Map17", &SwipeMenu::Map17);
    r.field("Map18", &SwipeMenu::Map18);
    r.field("Map19", &SwipeMenu::Map19);
    r.field("Map20", &SwipeMenu::Map20);
    r.field("Map21", &SwipeMenu::Map21);
    r.field("lineCount", &SwipeMenu::lineCount);
    r.field("darkGrayColor", &SwipeMenu::darkGrayColor);
    r.op("SetMissionPosition", &SwipeMenu::SetMissionPosition);
    r.op("CloseMenuButtons", &SwipeMenu::CloseMenuButtons);
    r.op("SetOnClickMethods", &SwipeMenu::SetOnClickMethods);
    r.op("SetNumberColors", &SwipeMenu::SetNumberColors);
    r.op("ClearLines", &SwipeMenu::ClearLines);
    r.op("PreviousPage", &SwipeMenu::PreviousPage);
    r.op("NextPage", &SwipeMenu::NextPage);
}

// Pointers to the members, so changes made through them reach the real fields. Index 0 is page 1,
// so the order here must follow the page numbers.
std::array<Ref<GameObject>*, 20> SwipeMenu::groups() {
    return {&Mission1Group,  &Mission2Group,  &Mission3Group,  &Mission4Group,  &Mission5Group,
            &Mission6Group,  &Mission7Group,  &Mission8Group,  &Mission9Group,  &Mission10Group,
            &Mission11Group, &Mission12Group, &Mission13Group, &Mission14Group, &Mission15Group,
            &Mission16Group, &Mission17Group, &Mission18Group, &Mission19Group, &Mission20Group};
}

std::array<Ref<GameObject>*, 21> SwipeMenu::maps() {
    return {&Map1,  &Map2,  &Map3,  &Map4,  &Map5,  &Map6,  &Map7,  &Map8,  &Map9,  &Map10, &Map11,
            &Map12, &Map13, &Map14, &Map15, &Map16, &Map17, &Map18, &Map19, &Map20, &Map21};
}

void SwipeMenu::Start() {
    darkGrayColor = GameSettings::GetColor("#4D4D4D");
    SetMissionPosition();
}

void SwipeMenu::SetMissionPosition() {
    const int active = SettingsStore::GetInt("ActiveLevel");
    if (active <= 0) {
        scroll_pos = 0.02f;
    } else if (active > campaign::kLevels) {
        scroll_pos = 1.0f;
    } else {
        // Integer division gives the 0-based map, and pages lie 0.05 apart when there are 21 of
        // them. With ten levels per map, level 37 gives 36 / 10 = 3 and 0.02 + 0.15 = 0.17, inside
        // page 3's window of 0.125 to 0.175.
        scroll_pos = 0.02f + 0.05f * float((active - 1) / campaign::kLevelsPerMap);
    }
}

// Each page owns the open interval of half a distance on either side of its position. A value
// exactly on a border, or any value before pos is filled, gives -1, so callers must allow for
// that.
int SwipeMenu::pageAt(float scroll) const {
    for (size_t i = 0; i < pos.size(); ++i) {
        if (scroll > pos[i] - distance / 2 && scroll < pos[i] + distance / 2) return int(i);
    }
    return -1;
}

void SwipeMenu::FixedUpdate() {
    const auto& pages = gameObject().children();
    const size_t n = pages.size();
    // A single page would make the spacing 1 / 0, and with none n - 1 would wrap round.
    if (n < 2) return;
    distance = 1.0f / float(n - 1);
    pos.resize(n);
    for (size_t i = 0; i < n; ++i) pos[i] = distance * float(i);

    Scrollbar* bar = scrollbar ? scrollbar->GetComponent<Scrollbar>() : nullptr;
    if (pointerHeld()) {
        // Only a value the player moved: a tap on a level button must not pull the pages along.
        if (bar && std::fabs(bar->value() - lastBarValue_) > 1e-5f) scroll_pos = bar->value();
    } else if (bar) {
        // Once released, the bar covers a tenth of the remaining way per step: from 0.50 towards
        // 0.60 it goes to 0.51, then 0.519. scroll_pos stays put, so the target doesn't drift.
        if (const int i = pageAt(scroll_pos); i >= 0)
            bar->setValue(bar->value() + (pos[size_t(i)] - bar->value()) * 0.1f);
    }
    // Taken after the easing, so that the script's own movement isn't mistaken for the player's
    // drag at the next press.
    if (bar) lastBarValue_ = bar->value();

    const int current = pageAt(scroll_pos);
    if (current < 0) return;
    for (size_t j = 0; j < n; ++j) {
        GameObject& page = *pages[j];
        const Vec3 s = page.transform().localScale();
        // The front page eases to 0.95 and the others to 0.6 by the same tenth per step; the
        // colour switches at once.
        const float to = int(j) == current ? 0.95f : 0.6f;
        setScale(page, {s.x + (to - s.x) * 0.1f, s.y + (to - s.y) * 0.1f, 0});
        if (Image* img = page.GetComponent<Image>()) img->color = int(j) == current ? kWhite : darkGrayColor;
    }
    levelname = pages[size_t(current)]->name();
    if (levelname != oldlevelname) pageChange();
}

void SwipeMenu::pageChange() {
    oldlevelname = levelname;
    CloseMenuButtons();
    SettingsStore::SetInt("IsLast", 0);
    int page = 0;
    if (levelname.rfind("Level", 0) == 0) {
        // "Level12" gives 12. A name without the prefix or without digits leaves page at 0, and
        // then no group or map is shown.
        const std::string digits = levelname.substr(5);
        std::from_chars(digits.data(), digits.data() + digits.size(), page);
    }
    if (page >= 1 && page <= campaign::kMaps) {
        if (Ref<GameObject>& group = *groups()[size_t(page - 1)]) group->SetActive(true);
        if (Ref<GameObject>& map = *maps()[size_t(page - 1)]) map->SetActive(true);
        SettingsStore::SetInt("MissionNo", page);
    } else if (page == campaign::kMaps + 1) {
        if (Map21) Map21->SetActive(true);
        SettingsStore::SetInt("MissionNo", 21);
        // MissionsScript reads this flag: together with a LastLevel past the campaign it turns
        // Play into the free mode.
        SettingsStore::SetInt("IsLast", 1);
    }
    // This order matters: the first call gives open buttons the plain look, and the second then
    // puts the selected look on the active one.
    SetOnClickMethods();
    SetNumberColors();
    GameSettings::PlaySound("click2");
}

void SwipeMenu::CloseMenuButtons() {
    for (Ref<GameObject>* g : groups()) {
        if (*g) (*g)->SetActive(false);
    }
    for (Ref<GameObject>* m : maps()) {
        if (*m) (*m)->SetActive(false);
    }
}

void SwipeMenu::SetOnClickMethods() {
    const int last = SettingsStore::GetInt("LastLevel");
    for (GameObject* go : world().FindGameObjectsWithTag("levelbutton")) {
        Button* button = go->GetComponent<Button>();
        const auto v = levelOf(*go);
        if (!button || !v) continue;
        // Ends the loop, not just this turn: buttons found after the first locked one are left
        // untouched, so this counts on ascending order.
        if (*v > last) break;
        if (Image* img = childWith<Image>(*go)) {
            img->sprite = Sprites::load("Images/buttonlevel");
            img->color = kWhite;
        }
        setScale(*go, {0.8f, 0.8f, 0.8f});
        // This runs on each page change and click, so without the removal the listeners would pile
        // up and one click would be handled several times.
        button->onClick.RemoveAllListeners();
        Ref<SwipeMenu> self(this);
        Ref<Button> pressed(button);
        button->onClick.AddListener([self, pressed] {
            if (self && pressed) self->LevelButtonClick(pressed.get());
        });
    }
}

void SwipeMenu::SetNumberColors() {
    ClearLines();
    lineCount = 0;
    for (GameObject* go : world().FindGameObjectsWithTag("levelbutton")) {
        ++lineCount;
        Text* text = childWith<Text>(*go);
        if (!text) continue;
        const int last = clampedLastLevel();
        const auto v = levelOf(*go);
        if (!v) continue;
        // Tested before the active level, so a level that is both active and beyond last is shown
        // locked.
        if (*v > last) {
            text->color = kGrey;
            setScale(*go, {0.8f, 0.8f, 0.8f});
        } else if (*v == SettingsStore::GetInt("ActiveLevel")) {
            if (Image* img = childWith<Image>(*go)) {
                img->sprite = Sprites::load("Images/buttonsklselected");
                img->color = kYellow;
            }
            setScale(*go, {1.5f, 1.5f, 1});
            text->color = kWhite;
        } else {
            text->color = kYellow;
            setScale(*go, {0.8f, 0.8f, 0.8f});
        }
    }
}

void SwipeMenu::ClearLines() {
    for (Ref<GameObject>* line : {&Line1, &Line2, &Line3, &Line4, &Line5, &Line6, &Line7, &Line8, &Line9}) {
        if (*line) (*line)->SetActive(false);
    }
}

void SwipeMenu::LevelButtonClick(Button* button) {
    if (!button) return;
    GameSettings::PlaySound("click2");
    // Resets the open buttons first, which removes the highlight from the former choice before the
    // new one gets it below.
    SetOnClickMethods();
    const auto v = levelOf(button->gameObject());
    if (!v) return;
    SettingsStore::SetInt("ActiveLevel", *v);
    if (Image* img = childWith<Image>(button->gameObject())) {
        img->sprite = Sprites::load("Images/buttonsklselected");
        img->color = kYellow;
    }
    setScale(button->gameObject(), {1.5f, 1.5f, 1});
}

void SwipeMenu::Update() {
    if (Input::GetKeyDown(Key::LeftArrow)) PreviousPage();
    if (Input::GetKeyDown(Key::RightArrow)) NextPage();
    // Up and down step through the unlocked levels, across pages.
    if (Input::GetKeyDown(Key::UpArrow)) selectLevel(SettingsStore::GetInt("ActiveLevel") + 1);
    if (Input::GetKeyDown(Key::DownArrow)) selectLevel(SettingsStore::GetInt("ActiveLevel") - 1);
}

void SwipeMenu::goToPage(int index) {
    if (pos.empty()) return;
    // The pages don't wrap round: going past either end stays on the end page. When pageAt has
    // given -1, both arrows land on page 0.
    index = std::clamp(index, 0, int(pos.size()) - 1);
    scroll_pos = pos[size_t(index)];
}

void SwipeMenu::PreviousPage() {
    goToPage(pageAt(scroll_pos) - 1);
}

void SwipeMenu::NextPage() {
    goToPage(pageAt(scroll_pos) + 1);
}

void SwipeMenu::selectLevel(int level) {
    // clampedLastLevel returns at least 1, which keeps the clamp's bounds in order; the cap at
    // kLevels keeps the keys out of the free mode.
    const int last = std::min(clampedLastLevel(), campaign::kLevels);
    level = std::clamp(level, 1, last);
    SettingsStore::SetInt("ActiveLevel", level);
    const int page = campaign::missionNoOf(level) - 1;
    // Moving scroll_pos is enough for another page, as the next FixedUpdate sees the new name and
    // pageChange redraws the buttons. On the same page no change would be noticed, so the redraw
    // is done here.
    if (page != pageAt(scroll_pos)) {
        goToPage(page);
    } else {
        SetOnClickMethods();
        SetNumberColors();
    }
    GameSettings::PlaySound("click2");
}

}  // namespace tv
