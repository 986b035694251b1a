/*
 * Keeps the list of enabled cameras and turns each camera's fields and transform into a projection
 * for drawing, touch tests and point conversion. Enabling a camera enters it in both the camera
 * list and the screen layers, and disabling takes it out of both. It acts as a layer only once a
 * sort order has been set. The projection is built afresh on each call to view, so it follows the
 * transform and canvas size of that moment.
 */
#include "engine/scene3d/Camera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Render3D.h"

namespace engine {

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

void Camera::OnEnable() {
    cameras().push_back(this);
    ScreenLayer::add(this);
}
void Camera::OnDisable() {
    std::erase(cameras(), this);
    ScreenLayer::remove(this);
}

// Any order, 0 included, puts the camera among the canvases; clearSortOrder takes it out again but
// keeps the number.
void Camera::setSortOrder(int order) {
    sortOrder_ = order;
    inCanvasOrder_ = true;
}

bool Camera::layerActive() const { return inCanvasOrder_ && isActiveAndEnabled(); }

void Camera::drawLayer(Renderer& renderer) { render3D(renderer, *this); }

bool Camera::layerCoversScreen() const {
    // In canvas order the view clears its rectangle, so a full rectangle hides everything before it.
    return layerActive() && rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= 1 && rect.y + rect.height >= 1;
}

bool Camera::layerBlocks(glm::vec2 p) const {
    if (!blocksTouches || !layerActive()) return false;
    const ViewportRect vp = view().viewport;
    // The right and top edges are excluded, so a touch on the border between two adjoining
    // rectangles belongs to one of them.
    return p.x >= vp.x && p.x < vp.x + vp.width && p.y >= vp.y && p.y < vp.y + vp.height;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras(); }

Camera* Camera::main() {
    for (Camera* c : cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    // The list is in order of enabling, so disabling and enabling a camera again moves it to the
    // back.
    return cameras().empty() ? nullptr : cameras().front();
}

CameraView Camera::view() const {
    CameraView v;
    const Transform& t = transform();
    v.position = t.position();
    v.rotation = t.rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    // These sizes serve when there is no current renderer. On a 720 by 1280 canvas, a rect of
    // (0.5, 0, 0.5, 1) gives a viewport at x 360, 360 wide and 1280 high.
    float w = float(Renderer::kCanvasWidth), h = float(Renderer::kCanvasHeight);
    if (Renderer* r = Renderer::current()) {
        w = float(r->canvasWidth());
        h = float(r->canvasHeight());
    }
    v.viewport = {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
    return v;
}

bool Camera::WorldToUIPoint(const glm::vec3& world, const Transform& uiSpace, glm::vec2& local) const {
    glm::vec3 s = WorldToScreenPoint(world);
    // Written as a negated test so that a NaN depth fails too. On failure local is left untouched.
    if (!(s.z >= nearClipPlane)) return false;
    // Root canvases are laid out in screen pixels, so a screen point is a UI world point.
    local = glm::vec2(uiSpace.InverseTransformPoint(glm::vec3(s.x, s.y, 0)));
    return true;
}

glm::vec3 Camera::forward() const { return transform().forward(); }

}  // namespace engine

namespace engine {

void Camera::readFields(const FieldReader& r) {
    r.get("fieldOfView", fieldOfView);
    r.get("near", nearClipPlane);
    r.get("far", farClipPlane);
    glm::vec4 rc(rect.x, rect.y, rect.width, rect.height);
    if (r.get("rect", rc)) rect = {rc.x, rc.y, rc.z, rc.w};
    r.get("depth", depth);
    int order = 0;
    // Set only when the field is read, as calling it with the default 0 would move the camera into
    // canvas order.
    if (r.get("sortOrder", order)) setSortOrder(order);
    r.get("blocksTouches", blocksTouches);
    r.get("clearBackground", clearBackground);
    r.get("backgroundColor", backgroundColor);
    r.get("outline", outlineColor);
    // Checked after all the reads, so near and far are compared in their final values, defaults
    // included.
    if (fieldOfView <= 0 || fieldOfView >= 180) r.fail("fieldOfView", "must lie between 0 and 180 degrees");
    if (nearClipPlane <= 0 || farClipPlane <= nearClipPlane) r.fail("near", "needs 0 < near < far");
}

ZORV_REGISTER_COMPONENT(Camera)

}  // namespace engine
