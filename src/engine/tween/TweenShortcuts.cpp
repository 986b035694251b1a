/*
 * Builds ready-made tweens for the position, rotation, scale, anchor and size of transforms. Each
 * shortcut pairs a getter with a setter and passes them through on() or punchOn(), which create
 * the tween on the current TweenManager, tag it with the transform's address and tie it to the
 * game object's lifetime. Rotation takes a detour through rotate(), which may animate a progress
 * value instead of the angles. The returned handle can still be configured by the caller, and
 * DOKill finds the tweens again by that same address.
 */
#include "engine/tween/TweenShortcuts.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// The target is stored as the Transform address, for a RectTransform too, so DOKill needs a
// pointer to that transform; its GameObject's address would not match.
template <class T, class G, class S>
Tween on(Transform& t, G&& get, S&& set, const T& end, float duration) {
    return TweenManager::Current()
        .To<T>(std::forward<G>(get), std::forward<S>(set), end, duration)
        .SetTarget(&t)
        .SetOwner(t.gameObject().lifetime());
}

// Per axis, the end angle nearest the start that lands on the same orientation.
glm::vec3 shortestEnd(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 out;
    for (int k = 0; k < 3; ++k) {
        // fmod keeps the sign of the difference and stays strictly within -360..360, so one
        // correction below is enough. From 350 to 10 gives -340, which becomes 20.
        float d = std::fmod(to[k] - from[k], 360.0f);
        // Exactly 180 or -180 passes both checks unchanged, so a half turn keeps the direction of
        // its sign.
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        // The result may leave the 0..360 range on purpose: 350 to 10 ends at 370, so plain
        // interpolation crosses 360 instead of running back through 180.
        out[k] = from[k] + d;
    }
    return out;
}

Tween rotate(Transform& t, const glm::vec3& to, float duration, RotateMode mode, bool local) {
    Transform* tr = &t;
    // World angles come back in [0, 360); read them in (-180, 180] so that a small
    // negative angle does not start a long way round.
    auto get = [tr, local] {
        // Local angles are used as read, without the folding applied to world angles below.
        if (local) return tr->localEulerAngles();
        glm::vec3 e = tr->eulerAngles();
        for (int k = 0; k < 3; ++k)
            if (e[k] > 180.0f) e[k] -= 360.0f;
        return e;
    };
    auto set = [tr, local](glm::vec3 e) {
        if (local)
            tr->setLocalEulerAngles(e);
        else
            tr->setEulerAngles(e);
    };
    // The end is taken literally here, so going from 0 to 720 makes two full turns.
    if (mode == RotateMode::FastBeyond360) return on<glm::vec3>(t, get, set, to, duration);
    // The shortest way depends on the angles when the tween starts, so the tween runs a
    // progress 0..1 and the way is fixed when its start value is read.
    struct Way {
        glm::vec3 from{0}, to{0};
    };
    // Getter and setter are stored separately in the tween, so they share the start and end
    // through this object, which lives as long as either closure does.
    auto way = std::make_shared<Way>();
    return on<float>(
        t,
        [way, get, to] {
            // Runs when the tween starts, after any delay, and must fill both ends before the
            // setter first uses them. Returning 0 makes the tweened value a plain progress towards
            // 1.
            way->from = get();
            way->to = shortestEnd(way->from, to);
            return 0.0f;
        },
        [way, set](float p) { set(way->from + (way->to - way->from) * p); }, 1.0f, duration);
}

}  // namespace

Tween DOMove(Transform& t, const glm::vec3& to, float duration) {
    // Capturing a single raw pointer by value keeps the setter small and trivially copyable, so
    // bindSetter packs it into ctx and needs no separate setter object.
    Transform* tr = &t;
    return on<glm::vec3>(t, [tr] { return tr->position(); }, [tr](glm::vec3 v) { tr->setPosition(v); }, to,
                         duration);
}

// The setter reads the whole vector again on every update and replaces one component, so tweens on
// different axes can run together and changes made elsewhere to the other axes survive. GET and
// SET must work in the same space.
#define ZORV_AXIS_TWEEN(NAME, GET, SET, AXIS)                                                        \
    Tween NAME(Transform& t, float to, float duration) {                                             \
        Transform* tr = &t;                                                                          \
        return on<float>(                                                                            \
            t, [tr] { return tr->GET()[AXIS]; },                                                     \
            [tr](float v) {                                                                          \
                glm::vec3 p = tr->GET();                                                             \
                p[AXIS] = v;                                                                         \
                tr->SET(p);                                                                          \
            },                                                                                       \
            to, duration);                                                                           \
    }

ZORV_AXIS_TWEEN(DOMoveX, position, setPosition, 0)
ZORV_AXIS_TWEEN(DOMoveY, position, setPosition, 1)
ZORV_AXIS_TWEEN(DOMoveZ, position, setPosition, 2)
ZORV_AXIS_TWEEN(DOLocalMoveX, localPosition, setLocalPosition, 0)
ZORV_AXIS_TWEEN(DOLocalMoveY, localPosition, setLocalPosition, 1)
ZORV_AXIS_TWEEN(DOLocalMoveZ, localPosition, setLocalPosition, 2)
ZORV_AXIS_TWEEN(DOScaleX, localScale, setLocalScale, 0)
ZORV_AXIS_TWEEN(DOScaleY, localScale, setLocalScale, 1)
ZORV_AXIS_TWEEN(DOScaleZ, localScale, setLocalScale, 2)
#undef ZORV_AXIS_TWEEN

Tween DOLocalMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* tr = &t;
    return on<glm::vec3>(t, [tr] { return tr->localPosition(); },
                         [tr](glm::vec3 v) { tr->setLocalPosition(v); }, to, duration);
}

Tween DOAnchorPos(RectTransform& t, const glm::vec2& to, float duration) {
    RectTransform* tr = &t;
    return on<glm::vec2>(t, [tr] { return tr->anchoredPosition(); },
                         [tr](glm::vec2 v) { tr->setAnchoredPosition(v); }, to, duration);
}

Tween DOAnchorPosX(RectTransform& t, float to, float duration) {
    RectTransform* tr = &t;
    // The current y is read at each update rather than captured, so an x and a y tween can
    // overlap.
    return on<float>(t, [tr] { return tr->anchoredPosition().x; },
                     [tr](float v) { tr->setAnchoredPosition({v, tr->anchoredPosition().y}); }, to, duration);
}

Tween DOAnchorPosY(RectTransform& t, float to, float duration) {
    RectTransform* tr = &t;
    return on<float>(t, [tr] { return tr->anchoredPosition().y; },
                     [tr](float v) { tr->setAnchoredPosition({tr->anchoredPosition().x, v}); }, to, duration);
}

Tween DOSizeDelta(RectTransform& t, const glm::vec2& to, float duration) {
    RectTransform* tr = &t;
    return on<glm::vec2>(t, [tr] { return tr->sizeDelta(); }, [tr](glm::vec2 v) { tr->setSizeDelta(v); }, to,
                         duration);
}

// Each axis starts from its own scale: (1, 2, 4) scaled to 2 ends at (2, 2, 2).
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, glm::vec3(to), duration); }

Tween DOScale(Transform& t, const glm::vec3& to, float duration) {
    Transform* tr = &t;
    return on<glm::vec3>(t, [tr] { return tr->localScale(); }, [tr](glm::vec3 v) { tr->setLocalScale(v); }, to,
                         duration);
}

Tween DORotate(Transform& t, const glm::vec3& to, float duration, RotateMode mode) {
    // Without a parent, local and world rotation coincide, so a root takes the local path. The
    // choice is made once, at creation; reparenting later does not switch it.
    return rotate(t, to, duration, mode, t.parent() == nullptr);
}

Tween DOLocalRotate(Transform& t, const glm::vec3& to, float duration, RotateMode mode) {
    return rotate(t, to, duration, mode, true);
}

namespace {
// Here punch is an offset from the value read at the start, not an end value. The manager
// multiplies vibrato by duration, so 10 over 0.5 seconds gives 5 swings, and clamps elasticity to
// 0..1.
template <class T, class G, class S>
Tween punchOn(Transform& t, G&& get, S&& set, const T& punch, float duration, float vibrato, float elasticity) {
    return TweenManager::Current()
        .Punch<T>(std::forward<G>(get), std::forward<S>(set), punch, duration, vibrato, elasticity)
        .SetTarget(&t)
        .SetOwner(t.gameObject().lifetime());
}
}  // namespace

Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, float vibrato, float elasticity) {
    Transform* tr = &t;
    return punchOn<glm::vec3>(t, [tr] { return tr->localScale(); }, [tr](glm::vec3 v) { tr->setLocalScale(v); },
                              punch, duration, vibrato, elasticity);
}

Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, float vibrato, float elasticity) {
    Transform* tr = &t;
    return punchOn<glm::vec3>(t, [tr] { return tr->localPosition(); },
                              [tr](glm::vec3 v) { tr->setLocalPosition(v); }, punch, duration, vibrato, elasticity);
}

Tween DOPunchAnchorPos(RectTransform& t, const glm::vec2& punch, float duration, float vibrato, float elasticity) {
    RectTransform* tr = &t;
    return punchOn<glm::vec2>(t, [tr] { return tr->anchoredPosition(); },
                              [tr](glm::vec2 v) { tr->setAnchoredPosition(v); }, punch, duration, vibrato,
                              elasticity);
}

// Reaches only tweens held by the manager that is current now, not those created while another one
// was set.
int DOKill(const void* target, bool complete) { return TweenManager::Current().Kill(target, complete); }

}  // namespace engine
