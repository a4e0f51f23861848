#pragma once
// The troops menu: nine groups of five troop buttons, one group shown at a time; the selected
// troop is taken with the get button (or the reward button, or, for the drone, the rate button).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

#include <array>
#include <string>

namespace tv {

class Button;
class Image;
class Text;
class ItemButtonScript;

class TroopsMenu : public Behaviour {
    TV_COMPONENT(TroopsMenu, Behaviour)

public:
    static constexpr int kGroups = 9;
    static constexpr int kButtons = 5;

    int startNo = 1;
    SpriteRef imageItem, imageItemSelected;
    Ref<GameObject> txtMessage;
    Color newColor;
    Ref<GameObject> ImageChooseItem1, ImageChooseItem2, ImageChooseItem3, ImageChooseItem4, ImageChooseItem5,
        ImageChooseItem6, ImageChooseItem7, ImageChooseItem8, ImageChooseItem9;
    Ref<Button> selectedButton;
    int buttonNo = 1;
    int groupNo = 1;
    Ref<GameObject> buttonGet, buttonGetRewarded, buttonRate;
    Ref<GameObject> TextTutorial, itemTutorialBack;
    bool getButtonRewarded = false;
    // Ours: the big picture and the name of the selected troop, in front of the panels.
    Ref<Image> preview;
    Ref<Text> textSelected;

    void Start() override;

    void SelectButton();
    void SelectButton(int grpNo, int btnNo);
    void GoNext();
    void GoPrevious();
    void RightLeftButton(bool isRight);
    void GetItem();
    void GetItemRewarded();
    void RateItem();
    Color GetColor(const std::string& hexColor);

    ItemButtonScript* selectedItem() const;

private:
    std::array<GameObject*, kGroups> panels() const;
    void colourLights(const char* hex);
    void colourLight(int group, const char* hex);
};

}  // namespace tv
