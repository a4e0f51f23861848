/*
 * Collects the buttons under the content once at start, then sets each one's scale and tint every
 * frame from its horizontal distance to the middle of the view. Scrolling needs no event, since
 * positions are read afresh each time.
 */
#include "progression/Missions2Control.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(Missions2Control) {
    r.field("scrollRect", &Missions2Control::scrollRect);
    r.field("content", &Missions2Control::content);
    r.field("scaleFactor", &Missions2Control::scaleFactor);
    r.field("fadeDistance", &Missions2Control::fadeDistance);
    r.field("buttons", &Missions2Control::buttons);
    r.field("contentCenter", &Missions2Control::contentCenter);
}

void Missions2Control::Start() {
    if (!content) return;
    for (GameObject* c : content->gameObject().children()) {
        // Children without a Button are passed over, and ones added later are not picked up.
        if (c->GetComponent<Button>()) buttons.emplace_back(c->GetComponent<RectTransform>());
    }
}

void Missions2Control::Update() {
    if (!scrollRect) return;
    RectTransform* view = scrollRect->viewport ? scrollRect->viewport.get()
                                               : scrollRect->gameObject().GetComponent<RectTransform>();
    if (!view) return;
    contentCenter = {view->rect().width * 0.5f, view->rect().height * 0.5f};
    // Screen positions are in pixels, while fadeDistance is in the view's units, so distances are
    // converted before they are compared.
    const float unitsPerPixel = view->pixelScale().x > 0 ? 1 / view->pixelScale().x : 1;
    const float viewLeft = view->screenRect().x;
    for (const Ref<RectTransform>& b : buttons) {
        if (!b) continue;
        // The button's x in the view's own units, measured from its left edge.
        const float x = (b->screenRect().center().x - viewLeft) * unitsPerPixel;
        const float d = std::fabs(x - contentCenter.x);
        // 0 in the middle, 1 at fadeDistance and beyond. With the defaults, a button 100 units
        // away has t = 0.5, scale 1.1 and brightness 0.85; far buttons have scale 1 and brightness
        // 0.7.
        const float t = fadeDistance > 0 ? std::clamp(d / fadeDistance, 0.0f, 1.0f) : 1.0f;
        const float s = scaleFactor + (1 - scaleFactor) * t;
        b->gameObject().transform().setLocalScale({s, s, 1});
        if (Image* img = b->gameObject().GetComponent<Image>()) {
            const float c = 1 - 0.3f * t;
            img->color = {c, c, c, 1};
        }
    }
}

}  // namespace tv
