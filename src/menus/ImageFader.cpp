/*
 * Start reads the group's present alpha and picks the target, then a coroutine moves between them
 * frame by frame.
 */
#include "menus/ImageFader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace tv {

TV_REFLECT(ImageFader) {
    r.field("fadeDuration", &ImageFader::fadeDuration);
    r.field("fadeIn", &ImageFader::fadeIn);
    r.op("FadeImage", &ImageFader::FadeImage);
}

void ImageFader::Start() {
    canvasGroup = gameObject().GetComponent<CanvasGroup>();
    if (!canvasGroup) return;
    currentAlpha = canvasGroup->alpha;
    targetAlpha = fadeIn ? 1.0f : 0.0f;
    if (fadeDuration <= 0) {
        canvasGroup->alpha = targetAlpha;
        return;
    }
    StartCoroutine(FadeImage());
}

Task ImageFader::FadeImage() {
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        if (canvasGroup)
            canvasGroup->alpha =
                currentAlpha + std::clamp(elapsed / fadeDuration, 0.0f, 1.0f) * (targetAlpha - currentAlpha);
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    // The loop ends before it writes the full share. Over 1 second with frames of 0.3, a fade from
    // 0 to 1 writes 0, 0.3, 0.6 and 0.9, and this line sets the 1.
    if (canvasGroup) canvasGroup->alpha = targetAlpha;
}

}  // namespace tv
