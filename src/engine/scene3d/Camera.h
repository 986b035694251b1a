#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene3d/CameraView.h"

namespace engine {

// A perspective camera at its object's transform, looking along its forward (+z)
// axis. Screen points are canvas pixels, y-up with the origin at the bottom-left;
// `rect` is the part of the canvas it draws into, 0..1.
class Camera : public Component {
    ZORV_COMPONENT(Camera)
public:
    void readFields(const FieldReader& r) override;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ViewportRect rect{0, 0, 1, 1};
    int depth = 0;  // cameras of a scene draw in rising depth
    bool clearBackground = false;
    Color backgroundColor = Color::rgb8(0x1b, 0x23, 0x38);

    void OnEnable() override;
    void OnDisable() override;

    // The projection as it stands, for a canvas of the current renderer's size.
    CameraView view() const;
    glm::vec3 forward() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return view().worldToScreen(world); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return view().worldToViewport(world); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return view().screenToWorld(screen); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const { return view().viewportToWorld(v); }
    Ray ScreenPointToRay(const glm::vec2& screen) const { return view().screenPointToRay(screen); }
    Ray ViewportPointToRay(const glm::vec2& v) const { return view().viewportPointToRay(v); }

    // The enabled camera tagged "MainCamera", else the first enabled one; null if none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();
};

}  // namespace engine
