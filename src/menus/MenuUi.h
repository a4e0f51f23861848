#pragma once
// Small scene and interface helpers shared by the menu controllers (`tv::menus::`).
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {
class Image;
class Text;
class Button;
class Dropdown;
}  // namespace tv

namespace tv::menus {

// The interface element the last press landed on; null when there is none.
GameObject* selectedObject();
// The "TextType" text below the parent of the pressed element: how the add and remove buttons
// name their troop. Empty when there is no pressed element or no such text.
std::string troopOfPressed();
// The text of the child "TextType" of `entry` (inactive children included).
std::string textTypeOf(const GameObject* entry);
// A troop card's item: the hidden "TextType" keeps the item name the buttons read, the shown
// "TextName" (where the card has one) the troop's name.
void setTroopText(GameObject* card, const std::string& item);

Image* imageOf(GameObject* go, std::string_view child = {});
Text* textOf(GameObject* go, std::string_view child = {});
// The first button on or below `go`, inactive ones included.
Button* buttonOf(GameObject* go);

void tint(Image* img, std::string_view hex);
void tint(Text* txt, std::string_view hex);
void show(GameObject* go, bool on);
void show(const Ref<GameObject>& go, bool on);
bool shown(const Ref<GameObject>& go);

// Adds countries (flag names, "American_Samoa") to a chooser: each option's value stays the flag
// name the settings store, its label is the name a player reads ("American Samoa").
void addCountryOptions(Dropdown* chooser, const std::vector<std::string>& flags);

// Loads a scene by name at the end of the frame.
void loadScene(std::string_view name);
// Loads `name`, or `fallback` when this build has no scene of that name yet.
void loadSceneOr(std::string_view name, std::string_view fallback);
std::string activeSceneName();
// The store key of a troop item: its item name when the unit table has it, else empty (a key
// the store refuses), so a name from scene data never writes a key outside the table.
std::string itemKey(std::string_view item);
// Owned troop items are stored as 1 under their item name.
bool owned(std::string_view item);

}  // namespace tv::menus
