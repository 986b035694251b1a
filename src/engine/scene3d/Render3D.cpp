/*
 * Draws a scene's 3D content one camera at a time. For a camera, the visible objects of its scene
 * are handed to a shared queue, which collects their triangles, sorts them and paints them in one
 * flush. The scene overload picks and orders the cameras, then runs that same path for each.
 */
#include "engine/scene3d/Render3D.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/RenderQueue3D.h"
#include "engine/scene3d/WorldText.h"

namespace engine {

void render3D(Renderer& renderer, Camera& camera) {
    const Scene* scene = camera.gameObject().scene();
    CameraView view = camera.view();
    // Shared by every call, so each camera must finish its begin-to-flush cycle before the next
    // one starts.
    static RenderQueue3D queue;  // kept to reuse its buffers
    queue.begin(view, Light::lightingFor(scene), renderer.canvasHeight());
    if (camera.clearBackground || camera.inCanvasOrder()) queue.clearTo(camera.backgroundColor);
    if (camera.outlineColor.a > 0) queue.setOutline(camera.outlineColor);
    for (MeshRenderer* m : MeshRenderer::all())
        if (m->gameObject().scene() == scene) m->submit(renderer, queue);
    for (ParticleSystem* p : ParticleSystem::all())
        if (!p->inUiSpace() && p->gameObject().scene() == scene) p->submit3D(renderer, queue);
    for (WorldText* t : WorldText::all())
        if (t->gameObject().scene() == scene) t->submit(renderer, queue);
    queue.flush(renderer);
}

void render3D(Renderer& renderer, const Scene* scene) {
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if ((!scene || c->gameObject().scene() == scene) && !c->inCanvasOrder()) cams.push_back(c);
    // Higher depths paint over lower ones; the stable sort keeps cameras of equal depth in their
    // listed order.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams) render3D(renderer, *c);
}

}  // namespace engine
