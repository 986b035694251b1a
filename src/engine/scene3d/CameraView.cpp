/*
 * Converts points between world, camera, viewport and screen space, and builds rays through the
 * view. Projection goes through those spaces in that order, and the way back undoes each step,
 * with depth carried along in z because the flat position alone can't restore it.
 */
#include "engine/scene3d/CameraView.h"

#include <cmath>

namespace engine {

glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. Degrees of (30, 90, 0) pitch the forward axis down by 30,
    // then swing it from +z towards +x.
    return qy * qx * qz;
}

void CameraView::setEulerAngles(const glm::vec3& degrees) { rotation = quatFromEulerDegrees(degrees); }

float CameraView::tanHalfFov() const { return std::tan(glm::radians(fieldOfView) * 0.5f); }

glm::vec3 CameraView::worldToCamera(const glm::vec3& world) const {
    // The conjugate equals the inverse only for a unit quaternion, so rotation must stay
    // normalised.
    return glm::conjugate(rotation) * (world - position);
}

glm::vec3 CameraView::cameraToWorld(const glm::vec3& local) const { return position + rotation * local; }

glm::vec3 CameraView::cameraToViewport(const glm::vec3& c) const {
    float t = tanHalfFov();
    // Points on the camera plane have no projection; keep the sign and avoid dividing by zero.
    float z = std::abs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
    // With a 90 degree field of view and aspect 1, t is 1, and the point (1, 0, 2) gives nx 0.5
    // and viewport (0.75, 0.5, 2). Behind the camera z is negative and x and y come out mirrored,
    // so callers must check the depth.
    float nx = c.x / (z * t * aspect());
    float ny = c.y / (z * t);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, c.z};
}

glm::vec3 CameraView::worldToViewport(const glm::vec3& world) const { return cameraToViewport(worldToCamera(world)); }

glm::vec3 CameraView::viewportToScreen(const glm::vec3& v) const {
    return {viewport.x + v.x * viewport.width, viewport.y + v.y * viewport.height, v.z};
}

glm::vec3 CameraView::screenToViewport(const glm::vec3& s) const {
    // An empty viewport divides by 1 instead of 0, which keeps the result finite.
    float w = viewport.width != 0 ? viewport.width : 1.0f;
    float h = viewport.height != 0 ? viewport.height : 1.0f;
    return {(s.x - viewport.x) / w, (s.y - viewport.y) / h, s.z};
}

glm::vec3 CameraView::worldToScreen(const glm::vec3& world) const { return viewportToScreen(worldToViewport(world)); }

glm::vec3 CameraView::viewportToWorld(const glm::vec3& v) const {
    float t = tanHalfFov();
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    // Undoes the projection: viewport (0.75, 0.5) at depth 2 in the example above returns to (1,
    // 0, 2).
    glm::vec3 local(nx * t * aspect() * v.z, ny * t * v.z, v.z);
    return cameraToWorld(local);
}

glm::vec3 CameraView::screenToWorld(const glm::vec3& s) const { return viewportToWorld(screenToViewport(s)); }

Ray CameraView::viewportPointToRay(const glm::vec2& v) const {
    float t = tanHalfFov();
    // A point at depth 1, so away from the centre this vector is longer than one.
    glm::vec3 dirLocal((v.x * 2.0f - 1.0f) * t * aspect(), (v.y * 2.0f - 1.0f) * t, 1.0f);
    return Ray(position, rotation * dirLocal);
}

Ray CameraView::screenPointToRay(const glm::vec2& s) const {
    glm::vec3 v = screenToViewport(glm::vec3(s, 0.0f));
    return viewportPointToRay(glm::vec2(v));
}

}  // namespace engine
