#pragma once
// Both sides' power pools: deployments are paid from them, they refill on a fixed schedule, and
// they are shown as two bars with their percentages. The enemy's pool is mirrored into
// GameManager::rightPower for the enemy's schedule.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>

namespace tv {

class Image;
class Text;

class PowerScript : public Behaviour {
    TV_COMPONENT(PowerScript, Behaviour)

public:
    static constexpr float kCost = 20;
    static constexpr float kMaximum = 100;
    static constexpr float kFirstTick = 2;       // seconds of game time after the battle starts
    static constexpr float kTickPeriod = 0.45f;  // seconds of game time

    static inline Ref<PowerScript> instance;

    Ref<Image> powerBarLeft, powerBarRight;
    Ref<Text> textValLeft, textValRight;
    float fillSpeed = 0.5f;
    float targetFillAmountLeft = 1, targetFillAmountRight = 1;
    float currentFillAmountLeft = 1, currentFillAmountRight = 1;
    float leftCount = 100, rightCount = 100;
    int totalCount = 0;
    float aPercentage = 0, bPercentage = 0;
    Color colorBlue;
    Color colorRed;
    Ref<GameObject> disableImage;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Charges one deployment to a side; false (and nothing changes) when the side cannot pay.
    // The price is the same for every unit type.
    bool PowerDown(const std::string& typeName, bool isLeft);
    void IncreasePower();
    // Both bars' goals and texts, from fractions 0..1; a NaN argument changes nothing.
    void SetFillAmount(float aPercentage, float bPercentage);
};

// Shared by both bar displays.
namespace powerbar {
// The whole per cent a fraction shows, rounded to nearest with ties to even ("57").
std::string percentText(float fraction);
// Sets both goals and texts from fractions 0..1; a NaN argument changes nothing.
void setGoals(float a, float b, float& goalLeft, float& goalRight, Text* textLeft, Text* textRight);
// Moves the shown fill towards its goal by at most speed × the frame's game time.
void moveFill(float& current, float target, float speed, Image* bar);
}  // namespace powerbar

}  // namespace tv
