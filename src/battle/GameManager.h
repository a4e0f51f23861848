#pragma once
// The controller of the battle scene: battle start, pause and leaving, the slot buttons, the two
// sides' front units, the selection and its orders, and the battle's end with its rewards.
// Units, producers and panels read the battle-wide state through GameManager::instance.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;
class AudioSource;
class Button;
class Image;
class InputField;
class Task;
class Text;

class GameManager : public Behaviour {
    TV_COMPONENT(GameManager, Behaviour)

public:
    // Tests false once the battle scene that made it is gone.
    static inline Ref<GameManager> instance;

    Ref<GameObject> panelGameOver;
    Ref<GameObject> panelPause;
    Ref<GameObject> SelectedObject;

private:
    // The last unit tapped that has no marker: tapping it again is not logged again.
    Ref<GameObject> unmarked_;

public:
    std::string LeftFlag = "Turkey";
    std::string RightFlag = "EmptyFlag";

private:
    float camerasize = 0;

public:
    Ref<GameObject> CloseCamButton;

private:
    bool isCaroutineRunning = false;

public:
    Ref<Button> ButtonSlot1, ButtonSlot2, ButtonSlot3, ButtonSlot4, ButtonSlot5;
    Ref<Button> ButtonSlot6, ButtonSlot7, ButtonSlot8, ButtonSlot9, ButtonSlot10;
    std::vector<std::string> LeftLoss, RightLoss;
    Ref<Text> textMissionValue;
    Ref<InputField> mapNo, groundNo;
    Ref<GameObject> LeftTarget, RightTarget;

private:
    std::vector<std::string> destroyedUnitsLeft, destroyedUnitsRight;
    float elapsedTime = 0;
    int destoyedSoldierLeft = 0, destoyedVehiclesLeft = 0, destoyedLightArmoredLeft = 0,
        destoyedHeavyArmoredLeft = 0, destoyedAircraftsLeft = 0, destoyedBallisticsLeft = 0;
    int destoyedSoldierRight = 0, destoyedVehiclesRight = 0, destoyedLightArmoredRight = 0,
        destoyedHeavyArmoredRight = 0, destoyedAircraftsRight = 0, destoyedBallisticsRight = 0;

public:
    Ref<GameObject> SoundOnButton, SoundOffButton, CameraOnButton, CameraOffButton;
    Ref<GameObject> Slots;
    float TotalExp = 0;
    Ref<Text> RankText;
    Ref<Image> RankImage;
    Ref<Text> EarnedExpTextVal, ExpBarText;
    Ref<Image> ExpBar;
    Ref<GameObject> ImgBgDark, LevelBarObject;

private:
    Ref<AudioSource> audio;

public:
    float rightPower = 0;
    bool gameOver = false;
    bool enemyStop = false;
    // A developer's rehearsed end (BattleRehearsal): the result panel opens, the campaign stays.
    bool rehearsed = false;
    Ref<GameObject> VSObject;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Battle flow, bound to the pause and result panels' buttons.
    void PauseGame();
    void ContinueGame();
    void RestartGame();
    void NextLevel();
    void ReturnToMenu();
    void LoadMissionsScene();
    void SetEnemy();

    // Slot buttons.
    void ConfigSlots();
    void AddListener(Button* button, const std::string& typeName);
    static Color HexToColor(const std::string& hex);
    static SpriteRef GetImage(const std::string& typeName);

    // Front units, twice a second.
    void FindClosestTargets();
    GameObject* FindClosestTargetLeft(Vec2 direction) const;
    GameObject* FindClosestTargetRight(Vec2 direction) const;
    static void UpdateCurrentPos(GameObject* goPos);

    // Selection and orders.
    void SelectObject(GameObject* go);
    void ClearSelection();
    void MoveOrder();
    void StopOrder();
    static void SetLayer(GameObject* go, const std::string& layerName);
    static void DestroyObject(GameObject* go);

    // Battle end and rewards.
    void GameOver(bool isLeft);
    void AddDestroyerUnit(const std::string& unitName, const std::string& unitTag);
    void SetExpTexts();
    static void SetNewItem(int level);
    // Minutes and two-digit seconds of a battle time: 187.9 s reads "3:07".
    static std::string FormatBattleTime(float seconds);
    // A country as the result panel names it: spaces for underscores, in capitals.
    static std::string CountryCaption(const std::string& flag);

    // Sound and camera toggles.
    void UpdateSettings();
    void SoundOn();
    void SoundOff();
    void CameraOn();
    void CameraOff();

    // Radio sounds on the scene's radio player; calls overlap.
    void RunSound();
    void CreateButtonSound();

    // The result panel's double reward, through the reward hook.
    void ShowRewarded();
    // Developer fields: the stored map and ground style, then the battle again.
    void SaveMap();

    // Camera zoom and reset (the follower itself is CameraFollow on the main camera).
    static constexpr float kCameraHeight = -0.76f;
    void ShowCam();
    void CloseCam();
    void CameraReset();
    void CameraResize(float size, float offset);
    Task ZoomCamera(float from, float to, float time, float steps);
    // Hands a follow to the camera's follower (a message by name may come here or to the camera).
    void FollowCam(GameObject* tr);
    bool zooming() const { return isCaroutineRunning; }
    // The zoom a reset returns to; the mouse wheel changes it.
    void SetStandardCameraSize(float size);

    float battleTime() const { return elapsedTime; }
    float startCameraSize() const { return camerasize; }
};

}  // namespace tv
