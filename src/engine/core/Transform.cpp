/*
 * Keeps each object's local placement and derives world values from it on demand. Setters change
 * the local fields and call invalidate, which marks the subtree dirty; the matrix readers call
 * ensure, which rebuilds stale world matrices from the topmost dirty ancestor down. World rotation
 * and scale skip that cache and multiply up the parent chain instead. World setters convert into
 * the parent's space and go through the local setters. The quaternion drives the matrices, while
 * the Euler angles are kept beside it for reading back.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

namespace {
// -90 gives 270. The last test catches rounding: -0.000001 plus 360 becomes exactly 360 as a
// float, and the result must stay below that.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Transform::Transform(GameObject& owner) : owner_(&owner) {}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

RectTransform* Transform::asRect() { return isRect_ ? static_cast<RectTransform*>(this) : nullptr; }
const RectTransform* Transform::asRect() const { return isRect_ ? static_cast<const RectTransform*>(this) : nullptr; }

void Transform::invalidate() {
    ++changeStamp_;
    if (dirty_) return;  // a dirty node's whole subtree is dirty already
    dirty_ = true;
    for (auto& c : owner_->children_) c->transform_->invalidate();
}

void Transform::ensure() const {
    if (!dirty_) return;
    const Transform* p = parent();
    // The parent comes first because its world_ is read below; a clean parent returns at once.
    if (p) p->ensure();
    // Must precede localMatrix, since a RectTransform may change localPosition_ here.
    recompute();
    glm::mat4 local = localMatrix();
    world_ = p ? p->world_ * local : local;
    dirty_ = false;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m = m * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::vec3 Transform::localPosition() const {
    if (isRect_) ensure();
    return localPosition_;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    // A rect's x and y are derived values that recompute would overwrite, so they are handed to
    // RectTransform; only z is stored directly.
    if (isRect_) {
        static_cast<RectTransform*>(this)->setLocalPositionXY({p.x, p.y});
        localPosition_.z = p.z;
    } else {
        localPosition_ = p;
    }
    // With the flag cleared, invalidate cannot stop at this node and goes on to the children even
    // if it was already dirty.
    dirty_ = false;
    invalidate();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    euler_ = quatToEuler(localRotation_);
    dirty_ = false;
    invalidate();
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    euler_ = degrees;
    localRotation_ = eulerToQuat(degrees);
    dirty_ = false;
    invalidate();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    dirty_ = false;
    invalidate();
}

void Transform::resetLocal() {
    setLocalPosition({0, 0, 0});
    euler_ = glm::vec3(0.0f);
    localRotation_ = glm::quat(1, 0, 0, 0);
    localScale_ = glm::vec3(1.0f);
    dirty_ = false;
    invalidate();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    ensure();
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    // Ancestors multiply on the left, nearest first, and their scale never enters the result.
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // A direction almost parallel to up leaves no sideways axis to build from, as when looking
    // straight up; +z then stands in.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    setRotation(glm::quatLookAtLH(dir, up));
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z first, then x, then y
}

glm::vec3 Transform::quatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    // cos x scales both arguments of each atan2 and cancels out, until it nears zero at about 89.7
    // degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Here y and z turn about the same axis, so the whole turn goes into y: angles (90, 50,
        // 20) read back as (90, 30, 0).
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

}  // namespace engine
