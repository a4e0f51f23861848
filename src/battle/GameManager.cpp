#include "battle/GameManager.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace tv {

namespace {

constexpr const char* kFlagFolder = "Prefabs/flags_style1_small/";

bool shown(const Ref<GameObject>& go) {
    return go && go->activeSelf();
}

void setShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void sendToTagged(std::string_view tag, std::string_view message) {
    if (GameObject* go = World::current().FindWithTag(tag)) go->SendMessage(message);
}

void setText(GameObject* go, const std::string& value) {
    if (!go) return;
    if (Text* t = go->GetComponent<Text>()) t->text = value;
}

void setText(const Ref<Text>& t, const std::string& value) {
    if (t) t->text = value;
}

void setFlagImage(GameObject* go, const std::string& country) {
    if (!go) return;
    if (Image* img = go->GetComponent<Image>()) img->sprite = Sprites::load(kFlagFolder + country);
}

// The banner's two flags: the player's country and the enemy's.
void setVersusFlags(const Ref<GameObject>& banner, const std::string& enemy) {
    if (!banner) return;
    setFlagImage(banner->find("ImageFlagLeft"), SettingsStore::GetString("PlayerFlag"));
    setFlagImage(banner->find("ImageFlagRight"), enemy);
}

// The camera follower belongs to the camera subsystem, which builds on this one; until the
// controller can call it directly it is found by its registered type on the main camera. No
// follower (a scene without one, or a build without the camera) means no camera steps at all.
Behaviour* cameraFollower() {
    const TypeInfo* type = TypeRegistry::find("CameraFollow");
    Camera* cam = Camera::main();
    if (!type || !cam) return nullptr;
    return dynamic_cast<Behaviour*>(cam->gameObject().GetComponent(*type));
}

// Makes the follower chase `go`: its "target" field is set through the type's data reader, the
// only way into a component this layer cannot name.
class OneObjectContext final : public LoadContext {
public:
    explicit OneObjectContext(GameObject* go) : go_(go) {}
    GameObject* findInFile(std::string_view) override { return go_; }
    GameObject* prefab(std::string_view) override { return nullptr; }

private:
    GameObject* go_;
};

void followCam(GameObject* go) {
    Behaviour* follower = cameraFollower();
    if (!follower || !go) return;
    if (const FieldInfo* target = follower->typeInfo().findField("target")) {
        OneObjectContext ctx(go);
        target->read(*follower, nlohmann::json{{"ref", go->name()}}, ctx);
    }
}

void setFollowerEnabled(bool on) {
    if (Behaviour* follower = cameraFollower()) follower->setEnabled(on);
}

// The unit of a side on the ground band (y < 0) farthest from or nearest to `point`, by distance
// in the x-y plane. Ties go as in a stable ascending order: the last of the farthest, the first of
// the nearest.
GameObject* frontUnit(const World& world, std::string_view tag, Vec2 point, bool farthest) {
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (GameObject* go : world.FindGameObjectsWithTag(tag)) {
        const Vec3 p = go->transform().position();
        if (p.y >= 0) continue;
        const float d = glm::distance(Vec2(p.x, p.y), point);
        if (!best || (farthest ? d >= bestDistance : d < bestDistance)) {
            best = go;
            bestDistance = d;
        }
    }
    return best;
}

// The slot action table: an item name's family, the factory's operation and the number its
// first type passes.
struct SlotAction {
    const char* prefix;
    const char* op;
    int count;
    int firstNumber;
};
constexpr SlotAction kSlotActions[] = {
    {"Soldier_Type", "CreateSoldier", 6, 1},       {"Vehicle_Type", "CreateVehicle", 5, 1},
    {"Panzer_Type", "CreatePanzer", 5, 1},         {"Tank_Type", "CreateTank", 5, 1},
    {"Helicopter_Type", "CreateHelicopter", 5, 1}, {"Cannon_Type", "CreateTarget", 5, 1},
    {"Drone_Type", "CreateTarget", 1, 6},          {"Aircraft_Type", "CreateTarget", 5, 7},
    {"Ballistics_Type", "CreateTarget", 5, 12},
};

bool findSlotAction(const std::string& typeName, std::string& op, int& number) {
    for (const SlotAction& a : kSlotActions) {
        const std::string_view prefix = a.prefix;
        if (typeName.size() != prefix.size() + 1 || typeName.compare(0, prefix.size(), prefix) != 0) continue;
        const char digit = typeName.back();
        if (digit < '1' || digit > '0' + a.count) return false;
        op = a.op;
        number = a.firstNumber + (digit - '1');
        return true;
    }
    return false;
}

// Kill categories by the part of a unit's name before the first "_".
enum Category { Soldier, Vehicles, LightArmored, HeavyArmored, Aircrafts, Ballistics, None };

Category categoryOf(const std::string& unitName) {
    const std::string kind = unitName.substr(0, unitName.find('_'));
    if (kind == "soldier") return Soldier;
    if (kind == "vehicle") return Vehicles;
    if (kind == "panzer") return LightArmored;
    if (kind == "tank") return HeavyArmored;
    if (kind == "helicopter" || kind == "aircraft") return Aircrafts;
    if (kind == "ballistics") return Ballistics;
    return None;
}

constexpr const char* kResultLines[] = {"Soldiers",     "Vehicles",  "LightArmored",
                                        "HeavyArmored", "Aircrafts", "Ballistics"};

std::string countryCaption(const std::string& flag) {
    std::string s = flag;
    for (char& c : s) c = c == '_' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct RadioSound {
    const char* clip;
    float volume;
};
constexpr RadioSound kRunSounds[] = {{"Sounds/RadioSounds/radiosound5", 2},
                                     {"Sounds/RadioSounds/radiosound6", 1},
                                     {"Sounds/RadioSounds/radiosound7", 0.5f}};
constexpr RadioSound kButtonSounds[] = {
    {"Sounds/AllSounds/radio1", 1}, {"Sounds/AllSounds/radio2", 1}, {"Sounds/AllSounds/radio3", 1}};

void playRadio(AudioSource* player, const RadioSound (&choices)[3]) {
    const RadioSound& s = choices[Random::Range(1, 3) - 1];
    if (player) player->PlayOneShot(Audio::LoadClip(s.clip), s.volume);
}

constexpr int kLastCampaignLevel = 201;

constexpr int kNewItemLevels[] = {5,  8,  10, 11, 14, 16, 18, 21, 24, 26, 28, 31, 34, 37, 39, 41, 44, 47, 50,
                                  52, 54, 57, 60, 63, 65, 67, 70, 73, 76, 78, 80, 83, 86, 89, 91, 94, 96, 99};

}  // namespace

void GameManager::Awake() {
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void GameManager::Start() {
    if (instance.get() != this) return;
    if (Camera* cam = Camera::main()) camerasize = cam->orthographicSize;
    LeftFlag = SettingsStore::GetString("PlayerFlag");

    const int vsMode = SettingsStore::GetInt("VSMode");
    if (vsMode == 1) {
        setShown(VSObject, true);
        RightFlag = SettingsStore::GetString("VSEnemy");
        setVersusFlags(VSObject, RightFlag);
    }
    if (vsMode == 2) SetEnemy();
    if (RightFlag.empty()) {
        RightFlag = "EmptyFlag";
        setShown(VSObject, false);
    }

    ConfigSlots();

    setText(textMissionValue, std::to_string(SettingsStore::GetInt("ActiveLevel")));
    if (mapNo) mapNo->setText(std::to_string(SettingsStore::GetInt("MapNo")));
    if (groundNo) groundNo->setText(std::to_string(SettingsStore::GetInt("GroundNo")));

    InvokeRepeating("FindClosestTargets", 0, 0.5f);

    destroyedUnitsLeft.clear();
    destroyedUnitsRight.clear();

    UpdateSettings();
    sendToTagged("MainAudio", "FadeOut");
    if (GameObject* src = world().FindWithTag("AudioSource")) audio = src->GetComponent<AudioSource>();
    Time::setTimeScale(GameSettings::TimeScale);
}

void GameManager::Update() {
    // The result shows the time the player spent in battle: the clock stands still while paused,
    // and the game speed (1.3) does not make it run fast.
    // Game time on purpose: the result shows the sped-up battle clock, and it stands still paused.
    elapsedTime += Time::deltaTime();
    if (Input::GetKeyDown(Key::Escape) && !shown(panelGameOver)) {
        if (shown(panelPause)) {
            ContinueGame();
        } else {
            PauseGame();
        }
    }
}

void GameManager::PauseGame() {
    if (shown(panelPause) || shown(panelGameOver)) {
        ContinueGame();
        return;
    }
    setShown(panelPause, true);
    Time::setTimeScale(0);
}

void GameManager::ContinueGame() {
    setShown(panelPause, false);
    Time::setTimeScale(GameSettings::TimeScale);
}

void GameManager::RestartGame() {
    if (Time::timeScale() == 0) Time::setTimeScale(GameSettings::TimeScale);
    world().LoadScene(world().activeSceneName());
}

void GameManager::NextLevel() {
    world().LoadScene("MissionsScene");
}

void GameManager::LoadMissionsScene() {
    world().LoadScene("MissionsScene");
}

void GameManager::ReturnToMenu() {
    sendToTagged("MainAudio", "FadeIn");
    if (Time::timeScale() == 0) Time::setTimeScale(GameSettings::TimeScale);
    world().LoadScene("LoginScene");
}

void GameManager::SetEnemy() {
    const std::string enemy = SettingsStore::GetString("VSEnemy");
    setShown(VSObject, true);
    RightFlag = enemy;
    setVersusFlags(VSObject, enemy);
}

void GameManager::ConfigSlots() {
    const std::array<Ref<Button>*, 10> buttons = {&ButtonSlot1, &ButtonSlot2, &ButtonSlot3, &ButtonSlot4,
                                                  &ButtonSlot5, &ButtonSlot6, &ButtonSlot7, &ButtonSlot8,
                                                  &ButtonSlot9, &ButtonSlot10};
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* button = buttons[i]->get();
        if (!button) continue;
        const std::string item = SettingsStore::GetString("Slot" + std::to_string(i + 1));
        AddListener(button, item);
        if (GameObject* square = button->gameObject().find("ImageSquare")) {
            if (Image* icon = square->GetComponent<Image>()) icon->sprite = GetImage(item);
        }
    }
    // Slot 1 always keeps its colour: the first slot is the one every army fills.
    for (size_t i = 1; i < buttons.size(); ++i) {
        Button* button = buttons[i]->get();
        if (!button) continue;
        GameObject* square = button->gameObject().find("ImageSquare");
        Image* icon = square ? square->GetComponent<Image>() : nullptr;
        if (!icon || !icon->sprite || icon->sprite->name != "SqEmpty") continue;
        if (Image* own = button->gameObject().GetComponent<Image>()) own->color = {0.5f, 0.5f, 0.5f, 1};
    }
}

void GameManager::AddListener(Button* button, const std::string& typeName) {
    if (!button) return;
    std::string op;
    int number = 0;
    if (findSlotAction(typeName, op, number)) {
        // The factory of the moment, found when the button is pressed: it is created with the scene
        // and answers by name, so the battle does not depend on the production code.
        button->onClick.AddListener([op, number] {
            if (GameObject* factory = World::current().FindWithTag("CreateManager"))
                factory->SendMessage(op, number);
        });
        return;
    }
    if (GameObject* square = button->gameObject().find("ImageSquare")) {
        if (Image* icon = square->GetComponent<Image>()) icon->color = HexToColor("989898");
    }
}

Color GameManager::HexToColor(const std::string& hex) {
    return GameSettings::GetColor("#" + hex);
}

SpriteRef GameManager::GetImage(const std::string& typeName) {
    return GameSettings::GetImage(typeName);
}

void GameManager::FindClosestTargets() {
    LeftTarget = FindClosestTargetLeft({-1, 0});
    RightTarget = FindClosestTargetRight({1, 0});
}

GameObject* GameManager::FindClosestTargetLeft(Vec2 direction) const {
    return frontUnit(world(), "left", direction, true);
}

GameObject* GameManager::FindClosestTargetRight(Vec2 direction) const {
    return frontUnit(world(), "right", direction, false);
}

void GameManager::UpdateCurrentPos(GameObject* goPos) {
    if (!goPos) return;
    Vec3 p = goPos->transform().position();
    p.z = Random::Range(-2.0f, 2.0f);
    goPos->transform().setPosition(p);
}

void GameManager::SelectObject(GameObject* go) {
    if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    ClearSelection();
    if (!go) return;
    if (GameObject* marker = go->find("selection")) {
        marker->SetActive(true);
        SelectedObject = go;
        followCam(go);
    } else {
        log::warn("battle", "{} adlı objenin selection u bulunamadı.", go->name());
    }
}

void GameManager::ClearSelection() {
    if (!SelectedObject) return;
    if (GameObject* marker = SelectedObject->find("selection")) marker->SetActive(false);
    SelectedObject = nullptr;
}

void GameManager::MoveOrder() {
    if (!SelectedObject) return;
    SelectedObject->SendMessage("MoveOrder");
    followCam(SelectedObject.get());
}

void GameManager::StopOrder() {
    if (SelectedObject) SelectedObject->SendMessage("StopOrder");
}

void GameManager::SetLayer(GameObject* go, const std::string& layerName) {
    if (!go) return;
    go->setLayer(std::string_view(layerName));
    for (GameObject* child : go->children()) SetLayer(child, layerName);
}

void GameManager::DestroyObject(GameObject* go) {
    if (!go) return;
    if (const TypeInfo* fade = TypeRegistry::find("FadeOutDestroy")) go->AddComponent(*fade);
    go->setTag("Untagged");
    SetLayer(go, "ragdoll");
}

void GameManager::AddDestroyerUnit(const std::string& unitName, const std::string& unitTag) {
    if (unitTag == "left") {
        destroyedUnitsRight.push_back(unitName);
    } else if (unitTag == "right") {
        destroyedUnitsLeft.push_back(unitName);
    } else {
        log::warn("battle", "{}: Destroyed Unit Tag bulunamadı!", unitName);
    }
}

void GameManager::GameOver(bool isLeft) {
    if (shown(panelGameOver)) return;
    gameOver = true;
    sendToTagged("MainAudio", "FadeIn");

    setShown(Slots, false);
    setShown(panelGameOver, true);
    setShown(ImgBgDark, true);
    if (GameObject* rank = world().FindWithTag("ImagePlayerRank")) rank->SetActive(false);

    std::array<int*, 6> left = {&destoyedSoldierLeft,      &destoyedVehiclesLeft,  &destoyedLightArmoredLeft,
                                &destoyedHeavyArmoredLeft, &destoyedAircraftsLeft, &destoyedBallisticsLeft};
    std::array<int*, 6> right = {&destoyedSoldierRight,      &destoyedVehiclesRight,
                                 &destoyedLightArmoredRight, &destoyedHeavyArmoredRight,
                                 &destoyedAircraftsRight,    &destoyedBallisticsRight};
    for (const std::string& name : destroyedUnitsLeft) {
        if (Category c = categoryOf(name); c != None) ++*left[c];
    }
    for (const std::string& name : destroyedUnitsRight) {
        if (Category c = categoryOf(name); c != None) ++*right[c];
    }

    GameObject* panel = panelGameOver.get();
    auto at = [panel](const std::string& path) { return panel ? panel->find(path) : nullptr; };
    for (size_t i = 0; i < left.size(); ++i) {
        setText(at(std::string("TextDetails/DetailValues/") + kResultLines[i] + "Left"),
                std::to_string(*left[i]));
        setText(at(std::string("TextDetails/DetailValues/") + kResultLines[i] + "Right"),
                std::to_string(*right[i]));
    }

    setFlagImage(at("TextGroups/ImgCountryLeft"), LeftFlag);
    setFlagImage(at("TextGroups/ImgCountryRight"), RightFlag);

    GameObject* header = at("TextHeader");
    Text* headerText = header ? header->GetComponent<Text>() : nullptr;
    if (isLeft) {
        if (headerText) {
            headerText->color = {0, 1, 0, 1};
            headerText->text = "VICTORY";
        }
        const int active = SettingsStore::GetInt("ActiveLevel");
        const int last = SettingsStore::GetInt("LastLevel");
        if (active == last) {
            const int next = std::min(last + 1, kLastCampaignLevel);
            SettingsStore::SetInt("LastLevel", next);
            SettingsStore::SetInt("ActiveLevel", next);
            SetNewItem(next);
        } else if (active < last) {
            SettingsStore::SetInt("ActiveLevel", std::min(active + 1, kLastCampaignLevel));
        }
    } else if (headerText) {
        headerText->color = {1, 0, 0, 1};
        headerText->text = "DEFEAT";
    }

    setText(at("TextDetails/TextCountryLeft"), countryCaption(LeftFlag));
    std::string rightCaption = countryCaption(RightFlag);
    if (rightCaption == "EMPTYFLAG") rightCaption = "ENEMY";
    setText(at("TextDetails/TextCountryRight"), rightCaption);

    const int exp = 100 * destoyedSoldierLeft + 250 * destoyedVehiclesLeft + 350 * destoyedLightArmoredLeft +
                    500 * destoyedHeavyArmoredLeft + 900 * destoyedBallisticsLeft;
    setText(at("TextDetails/EarnedExpText/EarnedExpTextVal"), std::to_string(exp));
    setText(at("ButtonDoubleExp/TextInfo"), "+" + std::to_string(exp) + " EXP");
    setText(at("TextTime"), FormatBattleTime(elapsedTime));

    TotalExp = float(exp);
    // "left" are the kills the player made (the enemy's losses), "right" the enemy's.
    nlohmann::ordered_json kills = {{"left", nlohmann::ordered_json::object()},
                                    {"right", nlohmann::ordered_json::object()}};
    for (size_t i = 0; i < left.size(); ++i) {
        kills["left"][kResultLines[i]] = *left[i];
        kills["right"][kResultLines[i]] = *right[i];
    }
    EventLog::write("end", nullptr,
                    {{"result", isLeft ? "victory" : "defeat"},
                     {"battle_time", std::round(double(elapsedTime) * 1000) / 1000},
                     {"kills", kills},
                     {"exp", exp}});
    SetExpTexts();
    if (GameObject* tutorial = world().Find("TextTutorial")) tutorial->SetActive(false);
}

std::string GameManager::FormatBattleTime(float seconds) {
    const int minutes = int(std::floor(seconds / 60));
    const int rest = int(std::floor(std::fmod(seconds, 60.0f)));
    return fmt::format("{}:{:02}", minutes, rest);
}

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
    if (TotalExp == 0 && LevelBarObject) LevelBarObject->SendMessage("ZeroPoint");
}

void GameManager::SetNewItem(int level) {
    if (SettingsStore::GetInt("FinishNewItem") == 1) return;
    if (std::find(std::begin(kNewItemLevels), std::end(kNewItemLevels), level) != std::end(kNewItemLevels)) {
        SettingsStore::SetInt("NewItem", 1);
    } else if (level == 100) {
        SettingsStore::SetInt("NewItem", 1);
        SettingsStore::SetInt("FinishNewItem", 1);
    }
}

void GameManager::UpdateSettings() {
    const bool muted = SettingsStore::GetInt("SoundOff") == 1;
    setShown(SoundOnButton, !muted);
    setShown(SoundOffButton, muted);
    AudioListener::setVolume(muted ? 0.0f : 1.0f);

    const bool cameraOff = SettingsStore::GetInt("CameraOff") == 1;
    setShown(CameraOnButton, !cameraOff);
    setShown(CameraOffButton, cameraOff);
    setFollowerEnabled(!cameraOff);
}

// Each toggle button names the state it shows: pressing "sound on" mutes.
void GameManager::SoundOn() {
    AudioListener::setVolume(0);
    setShown(SoundOnButton, false);
    setShown(SoundOffButton, true);
    SettingsStore::SetInt("SoundOff", 1);
}

void GameManager::SoundOff() {
    AudioListener::setVolume(1);
    setShown(SoundOnButton, true);
    setShown(SoundOffButton, false);
    SettingsStore::SetInt("SoundOff", 0);
}

void GameManager::CameraOn() {
    setShown(CameraOnButton, false);
    setShown(CameraOffButton, true);
    setFollowerEnabled(false);
    SettingsStore::SetInt("CameraOff", 1);
}

void GameManager::CameraOff() {
    setShown(CameraOnButton, true);
    setShown(CameraOffButton, false);
    setFollowerEnabled(true);
    SettingsStore::SetInt("CameraOff", 0);
}

void GameManager::RunSound() {
    playRadio(audio.get(), kRunSounds);
}

void GameManager::CreateButtonSound() {
    playRadio(audio.get(), kButtonSounds);
}

TV_REFLECT(GameManager) {
    r.field("panelGameOver", &GameManager::panelGameOver);
    r.field("panelPause", &GameManager::panelPause);
    r.field("SelectedObject", &GameManager::SelectedObject);
    r.field("LeftFlag", &GameManager::LeftFlag);
    r.field("RightFlag", &GameManager::RightFlag);
    r.field("CloseCamButton", &GameManager::CloseCamButton);
    r.field("ButtonSlot1", &GameManager::ButtonSlot1);
    r.field("ButtonSlot2", &GameManager::ButtonSlot2);
    r.field("ButtonSlot3", &GameManager::ButtonSlot3);
    r.field("ButtonSlot4", &GameManager::ButtonSlot4);
    r.field("ButtonSlot5", &GameManager::ButtonSlot5);
    r.field("ButtonSlot6", &GameManager::ButtonSlot6);
    r.field("ButtonSlot7", &GameManager::ButtonSlot7);
    r.field("ButtonSlot8", &GameManager::ButtonSlot8);
    r.field("ButtonSlot9", &GameManager::ButtonSlot9);
    r.field("ButtonSlot10", &GameManager::ButtonSlot10);
    r.field("LeftLoss", &GameManager::LeftLoss);
    r.field("RightLoss", &GameManager::RightLoss);
    r.field("textMissionValue", &GameManager::textMissionValue);
    r.field("mapNo", &GameManager::mapNo);
    r.field("groundNo", &GameManager::groundNo);
    r.field("LeftTarget", &GameManager::LeftTarget);
    r.field("RightTarget", &GameManager::RightTarget);
    r.field("SoundOnButton", &GameManager::SoundOnButton);
    r.field("SoundOffButton", &GameManager::SoundOffButton);
    r.field("CameraOnButton", &GameManager::CameraOnButton);
    r.field("CameraOffButton", &GameManager::CameraOffButton);
    r.field("Slots", &GameManager::Slots);
    r.field("TotalExp", &GameManager::TotalExp);
    r.field("RankText", &GameManager::RankText);
    r.field("RankImage", &GameManager::RankImage);
    r.field("EarnedExpTextVal", &GameManager::EarnedExpTextVal);
    r.field("ExpBarText", &GameManager::ExpBarText);
    r.field("ExpBar", &GameManager::ExpBar);
    r.field("ImgBgDark", &GameManager::ImgBgDark);
    r.field("LevelBarObject", &GameManager::LevelBarObject);
    r.field("rightPower", &GameManager::rightPower);
    r.field("gameOver", &GameManager::gameOver);
    r.field("enemyStop", &GameManager::enemyStop);
    r.field("VSObject", &GameManager::VSObject);

    r.op("PauseGame", &GameManager::PauseGame);
    r.op("ContinueGame", &GameManager::ContinueGame);
    r.op("RestartGame", &GameManager::RestartGame);
    r.op("NextLevel", &GameManager::NextLevel);
    r.op("ReturnToMenu", &GameManager::ReturnToMenu);
    r.op("LoadMissionsScene", &GameManager::LoadMissionsScene);
    r.op("SetEnemy", &GameManager::SetEnemy);
    r.op("ConfigSlots", &GameManager::ConfigSlots);
    r.op("FindClosestTargets", &GameManager::FindClosestTargets);
    r.op("ClearSelection", &GameManager::ClearSelection);
    r.op("MoveOrder", &GameManager::MoveOrder);
    r.op("StopOrder", &GameManager::StopOrder);
    r.op("GameOver", &GameManager::GameOver);
    r.op("SetExpTexts", &GameManager::SetExpTexts);
    r.op("UpdateSettings", &GameManager::UpdateSettings);
    r.op("SoundOn", &GameManager::SoundOn);
    r.op("SoundOff", &GameManager::SoundOff);
    r.op("CameraOn", &GameManager::CameraOn);
    r.op("CameraOff", &GameManager::CameraOff);
    r.op("RunSound", &GameManager::RunSound);
    r.op("CreateButtonSound", &GameManager::CreateButtonSound);
}

}  // namespace tv
