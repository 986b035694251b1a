#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene3d/CameraView.h"
#include "engine/ui/ScreenLayer.h"

namespace engine {

// A perspective camera at its object's transform, looking along its forward (+z)
// axis. Screen points are canvas pixels, y-up with the origin at the bottom-left;
// `rect` is the part of the canvas it draws into, 0..1.
//
// By default a camera draws before every canvas. Given a sort order ("sortOrder" in
// a prefab, or setSortOrder) it takes its place among the canvases instead: it draws
// after the canvases of lower sort order and before those of its own and higher,
// always clears its rectangle to the background colour first, and a touch inside its
// rectangle that no canvas above it takes stops at the camera's object (the canvases
// under it never see it).
class Camera : public Component, public ScreenLayer {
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
    // Dark edges round opaque pieces where they stand in front of others (alpha 0: none),
    // so every piece reads at a glance; see RenderQueue3D::setOutline.
    Color outlineColor{0, 0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;

    // Canvas order: see the class comment.
    void setSortOrder(int order);
    void clearSortOrder() { inCanvasOrder_ = false; }
    bool inCanvasOrder() const { return inCanvasOrder_; }
    int sortOrder() const { return sortOrder_; }
    bool blocksTouches = true;  // in canvas order only

    // ScreenLayer
    bool layerActive() const override;
    int layerSortOrder() const override { return sortOrder_; }
    void drawLayer(Renderer& renderer) override;
    bool layerBlocks(glm::vec2 screenPoint) const override;
    GameObject* layerObject() override { return &gameObject(); }
    bool layerCoversScreen() const override;

    // The projection as it stands, for a canvas of the current renderer's size.
    CameraView view() const;
    glm::vec3 forward() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return view().worldToScreen(world); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return view().worldToViewport(world); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return view().screenToWorld(screen); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const { return view().viewportToWorld(v); }
    Ray ScreenPointToRay(const glm::vec2& screen) const { return view().screenPointToRay(screen); }
    Ray ViewportPointToRay(const glm::vec2& v) const { return view().viewportPointToRay(v); }
    // Where a world point shows, in the local space of a UI object under a root canvas (a
    // damage number's parent over a target); false when the point is not in front of the camera.
    bool WorldToUIPoint(const glm::vec3& world, const Transform& uiSpace, glm::vec2& local) const;

    // The enabled camera tagged "MainCamera", else the first enabled one; null if none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

private:
    bool inCanvasOrder_ = false;
    int sortOrder_ = 0;
};

}  // namespace engine
