#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class RectTransform;

// Ready-made tweens on transforms, in TweenManager::Current(). Each one's target
// is the transform (DOKill(&transform) stops them) and its owner is the object's
// lifetime, so destroying the object ends them silently.

// World position.
Tween DOMove(Transform& t, const glm::vec3& to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
// Local position.
Tween DOLocalMove(Transform& t, const glm::vec3& to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);
// Anchored position and size of a UI rect.
Tween DOAnchorPos(RectTransform& t, const glm::vec2& to, float duration);
Tween DOAnchorPosX(RectTransform& t, float to, float duration);
Tween DOAnchorPosY(RectTransform& t, float to, float duration);
Tween DOSizeDelta(RectTransform& t, const glm::vec2& to, float duration);
// Local scale.
Tween DOScale(Transform& t, float to, float duration);
Tween DOScale(Transform& t, const glm::vec3& to, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);

enum class RotateMode : uint8_t {
    FastBeyond360,  // straight from the current angles to the given ones: -719 on z is two turns
    Fast,           // each axis takes its shortest way round
};
// Euler degrees. DORotate on a root object is DOLocalRotate; on a child it starts
// from the world angles read in (-180, 180].
Tween DORotate(Transform& t, const glm::vec3& to, float duration, RotateMode mode = RotateMode::FastBeyond360);
Tween DOLocalRotate(Transform& t, const glm::vec3& to, float duration,
                    RotateMode mode = RotateMode::FastBeyond360);

// Scale punched out towards scale + punch and shaken back; see TweenManager::Punch.
Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, float vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, float vibrato = 10,
                      float elasticity = 1);
Tween DOPunchAnchorPos(RectTransform& t, const glm::vec2& punch, float duration, float vibrato = 10,
                       float elasticity = 1);

// Kills every tween and sequence whose target is the given object. Returns how many.
int DOKill(const void* target, bool complete = false);

}  // namespace engine
