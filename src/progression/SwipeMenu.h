#pragma once
// The mission chooser: 21 pages (maps 1 to 20, then the free mode) that snap to the nearest one,
// the ten level buttons of the page in front, and the choice of the level to play.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <array>
#include <string>
#include <vector>

namespace tv {

class Button;

class SwipeMenu : public Behaviour {
    TV_COMPONENT(SwipeMenu, Behaviour)

public:
    Ref<GameObject> scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;
    float distance = 0;
    std::string oldlevelname = "0";
    std::string levelname = "1";
    Ref<GameObject> Mission1Group;
    Ref<GameObject> Mission2Group;
    Ref<GameObject> Mission3Group;
    Ref<GameObject> Mission4Group;
    Ref<GameObject> Mission5Group;
    Ref<GameObject> Mission6Group;
    Ref<GameObject> Mission7Group;
    Ref<GameObject> Mission8Group;
    Ref<GameObject> Mission9Group;
    Ref<GameObject> Mission10Group;
    Ref<GameObject> Mission11Group;
    Ref<GameObject> Mission12Group;
    Ref<GameObject> Mission13Group;
    Ref<GameObject> Mission14Group;
    Ref<GameObject> Mission15Group;
    Ref<GameObject> Mission16Group;
    Ref<GameObject> Mission17Group;
    Ref<GameObject> Mission18Group;
    Ref<GameObject> Mission19Group;
    Ref<GameObject> Mission20Group;
    Ref<GameObject> Line1;
    Ref<GameObject> Line2;
    Ref<GameObject> Line3;
    Ref<GameObject> Line4;
    Ref<GameObject> Line5;
    Ref<GameObject> Line6;
    Ref<GameObject> Line7;
    Ref<GameObject> Line8;
    Ref<GameObject> Line9;
    Ref<GameObject> Map1;
    Ref<GameObject> Map2;
    Ref<GameObject> Map3;
    Ref<GameObject> Map4;
    Ref<GameObject> Map5;
    Ref<GameObject> Map6;
    Ref<GameObject> Map7;
    Ref<GameObject> Map8;
    Ref<GameObject> Map9;
    Ref<GameObject> Map10;
    Ref<GameObject> Map11;
    Ref<GameObject> Map12;
    Ref<GameObject> Map13;
    Ref<GameObject> Map14;
    Ref<GameObject> Map15;
    Ref<GameObject> Map16;
    Ref<GameObject> Map17;
    Ref<GameObject> Map18;
    Ref<GameObject> Map19;
    Ref<GameObject> Map20;
    Ref<GameObject> Map21;
    int lineCount = 0;
    Color darkGrayColor{0.3f, 0.3f, 0.3f, 1};

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void SetMissionPosition();
    void CloseMenuButtons();
    void SetOnClickMethods();
    void SetNumberColors();
    void ClearLines();
    void LevelButtonClick(Button* button);
    // The arrows beside the pages and the keyboard's left and right.
    void PreviousPage();
    void NextPage();

    // 0-based index of the page whose window holds `scroll_pos`, or -1.
    int pageAt(float scroll) const;

private:
    std::array<Ref<GameObject>*, 20> groups();
    std::array<Ref<GameObject>*, 21> maps();
    void pageChange();
    void goToPage(int index);
    void selectLevel(int level);
    float lastBarValue_ = -1;
};

}  // namespace tv
