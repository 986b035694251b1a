#pragma once
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class Image;
class Text;
class CanvasGroup;

// Ready-made tweens on widgets, in TweenManager::Current(). The target is the
// widget (DOKill(&image) stops them); the owner is the widget, so destroying
// it ends them silently. Sizes go through DOSizeDelta on the rect transform.
Tween DOFade(Graphic& g, float to, float duration);  // Image and Text alike
Tween DOFade(CanvasGroup& group, float to, float duration);
Tween DOColor(Graphic& g, const Color& to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);

}  // namespace engine
