/*
 * Readies an object tree for a preview picture: adds a light if the tree has none, then returns
 * the tree's own camera or creates one that frames its meshes.
 */
#include "engine/scene3d/PreviewStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

namespace {

// World bounds of every mesh under root (unit primitives transformed by their objects).
bool meshBounds(GameObject& root, glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(std::numeric_limits<float>::infinity());
    hi = -lo;
    bool any = false;
    for (MeshRenderer* m : root.GetComponentsInChildren<MeshRenderer>()) {
        const glm::mat4& w = m->transform().localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the signs of a corner: 5 gives (0.5, -0.5, 0.5). The
            // corners are enough, since a linear transform puts a box's extremes there.
            glm::vec3 c(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            glm::vec3 p = glm::vec3(w * glm::vec4(c, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    return any;
}

}  // namespace

Camera* stageForPreview(GameObject& root) {
    if (!root.GetComponentInChildren<Light>()) {
        GameObject* l = GameObject::Create("Preview Light");
        l->transform().setLocalEulerAngles({50, -30, 0});
        l->AddComponent<Light>();
    }
    if (Camera* own = root.GetComponentInChildren<Camera>()) return own;
    GameObject* camObj = GameObject::Create("Preview Camera");
    Camera* camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 45;
    glm::vec3 lo(-1), hi(1);
    meshBounds(root, lo, hi);
    glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal is the radius of a sphere around the box. The minimum stops the camera
    // from closing in on tiny objects.
    float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    // Far enough that the bounding sphere fits the narrower field of view.
    CameraView view = camera->view();
    float halfV = glm::radians(camera->fieldOfView * 0.5f);
    float halfH = std::atan(std::tan(halfV) * view.aspect());
    // Sine, not tangent, because the view's edge touches the sphere in front of its centre. Radius
    // 1 with a 22.5 degree half-angle gives 2.61, or 2.74 with the 5% margin.
    float distance = radius / std::sin(std::min(halfV, halfH)) * 1.05f;
    glm::vec3 dir = glm::normalize(glm::vec3(0, 0.45f, -1));
    // The position is set first, since LookAt turns the camera from where it stands.
    camObj->transform().setLocalPosition(centre + dir * distance);
    camObj->transform().LookAt(centre);
    return camera;
}

}  // namespace engine
