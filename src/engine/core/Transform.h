#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class RectTransform;

// Position, rotation and scale of a GameObject relative to its parent.
// World matrices are computed lazily and cached until something above changes.
// Euler angles are degrees applied z, then x, then y; the last Euler angles set
// are kept as given, so 720 or -719 read back unchanged while tweening.
class Transform {
public:
    explicit Transform(GameObject& owner);
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    // Parent's transform, or null for a root.
    Transform* parent() const;
    bool isRect() const { return isRect_; }
    RectTransform* asRect();
    const RectTransform* asRect() const;

    // Local space.
    glm::vec3 localPosition() const;
    void setLocalPosition(const glm::vec3& p);
    void setLocalPosition(float x, float y, float z = 0) { setLocalPosition({x, y, z}); }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(const glm::vec3& degrees);
    void setLocalEulerAngles(float x, float y, float z) { setLocalEulerAngles({x, y, z}); }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    void setLocalScale(float uniform) { setLocalScale({uniform, uniform, uniform}); }
    // Position 0, rotation 0, scale 1: what nearly every re-parent is followed by.
    void resetLocal();

    // World space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    // Product of the scales up the chain (signs kept; ignores rotation).
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::mat4 localMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // +z of the object in world space (the 3D world is left-handed, y up).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns so forward points at the target.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Degrees, z-x-y order. Results in [0, 360).
    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

    // Rises whenever any transform starts differing from its cached world matrix, so
    // systems holding world-space copies (colliders) can tell that nothing moved.
    static uint64_t changeStamp() { return changeStamp_; }

protected:
    // Marks this transform and everything below as needing recomputation.
    void invalidate();
    void ensure() const;
    // RectTransform recomputes its rect and local position from the parent here.
    virtual void recompute() const {}

    GameObject* owner_;
    bool isRect_ = false;
    mutable glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 euler_{0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    static inline uint64_t changeStamp_ = 0;

private:
    friend class GameObject;
    friend class Scene;
};

}  // namespace engine
