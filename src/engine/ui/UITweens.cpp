/*
 * Builds tweens that animate one widget property, read through a getter and written back through a
 * setter. The public functions only pick the property; the shared helper starts the tween in the
 * current manager. Both lambdas hold a raw pointer to the widget, so the owner handle set by the
 * helper matters: it ends the tween before a destroyed widget could be touched.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
template <class T, class G, class S>
Tween on(Component& c, G&& get, S&& set, const T& end, float duration) {
    return TweenManager::Current()
        .To<T>(std::forward<G>(get), std::forward<S>(set), end, duration)
        .SetTarget(&c)
        .SetOwner(c.weakHandle());
}
}  // namespace

Tween DOFade(Graphic& g, float to, float duration) {
    Graphic* p = &g;
    return on<float>(g, [p] { return p->alpha(); }, [p](float a) { p->setAlpha(a); }, to, duration);
}

Tween DOFade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* p = &group;
    return on<float>(group, [p] { return p->alpha(); }, [p](float a) { p->setAlpha(a); }, to, duration);
}

Tween DOColor(Graphic& g, const Color& to, float duration) {
    Graphic* p = &g;
    return on<Color>(g, [p] { return p->color(); }, [p](Color c) { p->setColor(c); }, to, duration);
}

Tween DOFillAmount(Image& image, float to, float duration) {
    Image* p = &image;
    return on<float>(image, [p] { return p->fillAmount(); }, [p](float f) { p->setFillAmount(f); }, to, duration);
}

}  // namespace engine
