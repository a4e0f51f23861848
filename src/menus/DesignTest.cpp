/*
 * Picks the button's colours once, at start, from a stored setting.
 */
#include "menus/DesignTest.h"

#include "menus/MenuUi.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

TV_REFLECT(DesignTest) {
    r.field("btnText", &DesignTest::btnText);
    r.field("btnImage", &DesignTest::btnImage);
}

void DesignTest::Start() {
    const std::string type = SettingsStore::GetString("DoubleButtonType");
    // "Type2" changes the background only, while "Type3" also tints the text and icon. Any other
    // value leaves the colours as they are.
    if (type == "Type2") {
        menus::tint(gameObject().GetComponent<Image>(), "#58FF25");
    } else if (type == "Type3") {
        menus::tint(gameObject().GetComponent<Image>(), "#1E1E1E");
        menus::tint(btnText.get(), "#FFAB00");
        menus::tint(btnImage.get(), "#FFAB00");
    }
}

}  // namespace tv
