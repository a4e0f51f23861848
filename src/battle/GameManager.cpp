/*
 * Runs the battle scene's start, its pause and its ways out. Awake claims the shared instance, and
 * Start, which works only for the holder of that claim, sets the flags, slot buttons, repeating
 * front-unit search and game speed from stored settings. The time scale is shared with the whole
 * program: pausing sets it to 0, and ContinueGame, or an accepted restart or return to the menu,
 * puts the game speed back. The table at the end lists fields and operations by name for callers
 * that hold only a string.
 */
#include "battle/GameManager.h"

#include "battle/BattleUi.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"
#include "settings/table/Units.h"

#include <array>

namespace tv {

using namespace battle;

namespace {

// The banner's two flags: the player's country and the enemy's.
void setVersusFlags(const Ref<GameObject>& banner, const std::string& enemy) {
    if (!banner) return;
    setFlagImage(banner->find("ImageFlagLeft"), SettingsStore::GetString("PlayerFlag"));
    setFlagImage(banner->find("ImageFlagRight"), enemy);
}

// A slot holding an item calls the factory's operation that the unit table names for it.
bool findSlotAction(const std::string& typeName, std::string& op, int& number) {
    const UnitRow* row = findItem(typeName);
    // An item without an operation counts as not found; `op` and `number` are then left untouched.
    if (!row || row->slotOp.empty()) return false;
    op = row->slotOp;
    number = row->slotNumber;
    return true;
}

}  // namespace

void GameManager::Awake() {
    // A controller whose object is already being destroyed does not count as a rival, so the next
    // scene's controller can take over before the old one is fully gone. Against a live rival, the
    // newcomer removes its own object.
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void GameManager::OnDestroy() {
    // Only the holder clears the reference. A rejected duplicate, or an old controller destroyed
    // after its successor woke, must not wipe out the live one.
    if (instance.get() == this) instance.reset();
}

void GameManager::Start() {
    // A duplicate turned away in Awake must not touch the settings, the buttons or the time scale.
    if (instance.get() != this) return;
    // The size the scene starts with is the one CameraReset zooms back to.
    if (Camera* cam = Camera::main()) camerasize = cam->orthographicSize;
    LeftFlag = SettingsStore::GetString("PlayerFlag");

    const int vsMode = SettingsStore::GetInt("VSMode");
    if (vsMode == 1) {
        setShown(VSObject, true);
        RightFlag = SettingsStore::GetString("VSEnemy");
        setVersusFlags(VSObject, RightFlag);
    }
    // Shows the same banner and stored enemy as mode 1. In other modes RightFlag keeps the value
    // it already had.
    if (vsMode == 2) SetEnemy();
    // Reached with an empty name when a versus mode has no stored enemy; the banner switched on
    // above is then hidden again. The field's default, "EmptyFlag", is not empty, so with it the
    // banner stays as the scene set it.
    if (RightFlag.empty()) {
        RightFlag = "EmptyFlag";
        setShown(VSObject, false);
    }

    ConfigSlots();

    setText(textMissionValue, std::to_string(SettingsStore::GetInt("ActiveLevel")));
    if (mapNo) mapNo->setText(std::to_string(SettingsStore::GetInt("MapNo")));
    if (groundNo) groundNo->setText(std::to_string(SettingsStore::GetInt("GroundNo")));

    // The first search has no delay, then one follows every half second. The method is found by
    // its name in the table below.
    InvokeRepeating("FindClosestTargets", 0, 0.5f);

    destroyedUnitsLeft.clear();
    destroyedUnitsRight.clear();

    UpdateSettings();
    sendToTagged("MainAudio", "FadeOut");
    if (GameObject* src = world().FindWithTag("AudioSource")) audio = src->GetComponent<AudioSource>();
    // Sets the speed whatever the last scene left: NextLevel and LoadMissionsScene change scenes
    // without touching the scale.
    Time::setTimeScale(GameSettings::TimeScale);
}

void GameManager::Update() {
    // The result shows the time the player spent in battle: the clock stands still while paused,
    // and the game speed (1.3) does not make it run fast.
    // Game time on purpose: the result shows the sped-up battle clock, and it stands still paused.
    elapsedTime += Time::deltaTime();
    // Once the result panel is open, Escape does nothing.
    if (Input::GetKeyDown(Key::Escape) && !shown(panelGameOver)) {
        if (shown(panelPause)) {
            ContinueGame();
        } else {
            PauseGame();
        }
    }
}

// Works as a toggle: with the pause panel or the result panel open it hands over to ContinueGame,
// which hides only the pause panel.
void GameManager::PauseGame() {
    if (shown(panelPause) || shown(panelGameOver)) {
        ContinueGame();
        return;
    }
    setShown(panelPause, true);
    // Game time stops, so elapsedTime no longer grows, but Update still runs and lets Escape end
    // the pause.
    Time::setTimeScale(0);
}

void GameManager::ContinueGame() {
    setShown(panelPause, false);
    Time::setTimeScale(GameSettings::TimeScale);
}

// A paused battle gets its speed back only when a scene really replaces it: a load that is refused
// leaves the battle paused behind its panel.
void GameManager::RestartGame() {
    // Only a scale of 0 is replaced; a running speed is left alone.
    if (world().LoadScene(world().activeSceneName()) && Time::timeScale() == 0)
        Time::setTimeScale(GameSettings::TimeScale);
}

void GameManager::NextLevel() {
    world().LoadScene("MissionsScene");
}

void GameManager::LoadMissionsScene() {
    world().LoadScene("MissionsScene");
}

void GameManager::ReturnToMenu() {
    // The check comes first so that a refused load neither starts the music nor lifts the pause.
    if (!world().LoadScene("LoginScene")) return;
    sendToTagged("MainAudio", "FadeIn");
    if (Time::timeScale() == 0) Time::setTimeScale(GameSettings::TimeScale);
}

void GameManager::SetEnemy() {
    const std::string enemy = SettingsStore::GetString("VSEnemy");
    setShown(VSObject, true);
    RightFlag = enemy;
    setVersusFlags(VSObject, enemy);
}

void GameManager::ConfigSlots() {
    // Pointers to the fields let one index serve both button and key: buttons[0] is ButtonSlot1
    // and reads "Slot1", buttons[9] reads "Slot10".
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
        // An empty slot is known by the name of its sprite, so this loop depends on the icons set
        // by the loop above. A button without an icon or sprite keeps its colour.
        if (!icon || !icon->sprite || icon->sprite->name != "SqEmpty") continue;
        // The grey goes on the button's own image, not on the icon inside it.
        if (Image* own = button->gameObject().GetComponent<Image>()) own->color = {0.5f, 0.5f, 0.5f, 1};
    }
}

// Gives the button an action if the unit table has one for the item; otherwise the button gets no
// listener and its icon is dimmed.
void GameManager::AddListener(Button* button, const std::string& typeName) {
    if (!button) return;
    std::string op;
    int number = 0;
    if (findSlotAction(typeName, op, number)) {
        // The factory of the moment, found when the button is pressed: it is created with the scene
        // and answers by name, so the battle does not depend on the production code.
        button->onClick.AddListener([op, number] {
            // With no factory in the scene, a press does nothing.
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
    // Callers pass bare digits: "989898" becomes "#989898", a grey of 152/255, about 0.6 in each
    // channel.
    return GameSettings::GetColor("#" + hex);
}

SpriteRef GameManager::GetImage(const std::string& typeName) {
    return GameSettings::GetImage(typeName);
}

// Names here must match the strings used elsewhere, so renaming an entry means changing its
// callers too.
TV_REFLECT(GameManager) {
    r.field("panelGameOver", &GameManager::panelGameOver);
    r.field("panelPause", &GameManager::panelPause);
    r.field("SelectedObject", &GameManager::SelectedObject);
    // Start overwrites this from the stored player flag, so a value set here beforehand does not
    // last.
    r.field("LeftFlag", &GameManager::LeftFlag);
    // Unlike LeftFlag, a value set before Start survives outside the two versus modes, unless it
    // is empty.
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
    // This field and the next two are what BattleState reads; it also writes rightPower and
    // enemyStop, while gameOver is only read there.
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
    // Start schedules this by string, so the front-unit search depends on this entry.
    r.op("FindClosestTargets", &GameManager::FindClosestTargets);
    r.op("SelectObject", &GameManager::SelectObject);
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
    r.op("ShowCam", &GameManager::ShowCam);
    r.op("CloseCam", &GameManager::CloseCam);
    r.op("CameraReset", &GameManager::CameraReset);
    r.op("CameraResize", &GameManager::CameraResize);
    r.op("FollowCam", &GameManager::FollowCam);
    r.op("RunSound", &GameManager::RunSound);
    r.op("CreateButtonSound", &GameManager::CreateButtonSound);
    r.op("ShowRewarded", &GameManager::ShowRewarded);
    r.op("SaveMap", &GameManager::SaveMap);
}

}  // namespace tv
