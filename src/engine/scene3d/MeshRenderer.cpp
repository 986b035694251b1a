/*
 * Describes one primitive shape in the scene and turns it into draw requests. Enabled renderers
 * stand in a shared list that all() exposes; submit reads the current fields and the transform,
 * then queues either one billboard or one mesh, plus separate marks for a tick bar. Nothing is
 * drawn here, and a change to a field shows from the next submit on.
 */
#include "engine/scene3d/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/RenderQueue3D.h"

namespace engine {

namespace {
std::vector<MeshRenderer*>& registry() {
    // Holds borrowed pointers: OnEnable adds one and OnDisable takes it out again, so the list
    // changes while objects are switched on or off.
    static std::vector<MeshRenderer*> all;
    return all;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return registry(); }

void MeshRenderer::OnEnable() { registry().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(registry(), this); }

float MeshRenderer::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void MeshRenderer::submit(Renderer& renderer, RenderQueue3D& queue) const {
    if (color.a <= 0) return;
    const Transform& t = transform();
    SDL_Texture* tex = nullptr;
    const Picture* pixels = nullptr;
    if (!sprite.empty()) {
        // When the lookup finds no sprite, tex and pixels stay null and the shape is queued in its
        // plain colour.
        if (const Sprite* s = renderer.sprite(sprite)) {
            tex = s->texture;
            pixels = s->pixels.get();
        }
    }
    if (primitive == PrimitiveType::Billboard) {
        // A billboard takes only position and the x and y scale from the transform; its rotation
        // is not passed on.
        glm::vec3 s = t.lossyScale();
        RenderQueue3D::BillboardDraw b;
        b.center = t.position();
        b.size = {s.x, s.y};
        // Emission is folded into the colour here and capped at 1, so 0.8 with a glow of 0.45
        // becomes 1. The mesh path passes it on separately.
        b.color = Color{std::min(1.0f, color.r + emission.r), std::min(1.0f, color.g + emission.g),
                        std::min(1.0f, color.b + emission.b), color.a};
        b.texture = tex;
        b.pixels = pixels;
        b.depthBias = depthBias;
        queue.submitBillboard(b);
        return;
    }
    RenderQueue3D::MeshDraw d;
    // The address stays valid after this call because primitiveMesh returns meshes that are never
    // freed while the program runs.
    d.mesh = &primitiveMesh(primitive);
    d.world = t.localToWorldMatrix();
    d.color = color;
    d.texture = tex;
    d.pixels = pixels;
    d.lit = lit;
    d.doubleSided = doubleSided;
    d.emission = emission;
    d.depthBias = depthBias;
    queue.submitMesh(d);

    // The tick bar: dark marks across the quad every _tickWidth tenth of its length.
    if (material == "tickBar" && GetFloat("_enable", 1) > 0.5f) {
        float width = GetFloat("_tickWidth", 1);
        // A width near zero would give countless marks, and zero or less would never end the loop.
        if (width > 0.05f) {
            float step = width * 0.1f;
            RenderQueue3D::MeshDraw tick = d;
            tick.texture = nullptr;
            tick.pixels = nullptr;
            tick.lit = false;
            tick.color = Color(0.08f, 0.1f, 0.16f, color.a);
            tick.emission = glm::vec3(0.0f);
            // Slightly more bias than the bar itself, so that the marks sort in front of it.
            tick.depthBias = depthBias + 0.001f;
            // Width 1 gives a step of 0.1 and nine marks, at 0.1 to 0.9. The margin keeps rounding
            // in the running sum from adding a tenth at the very end.
            for (float u = step; u < 1.0f - 1e-3f; u += step) {
                // Narrows the shape to 0.012 of its length first, then moves it from 0..1 along
                // the bar to the mesh's own -0.5..0.5.
                glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(u - 0.5f, 0, 0)) *
                                  glm::scale(glm::mat4(1.0f), glm::vec3(0.012f, 1.0f, 1.0f));
                // The local matrix applies before the bar's own, so the marks follow its rotation
                // and stretch with it: a bar scaled to length 2 has marks 0.024 wide.
                tick.world = d.world * local;
                queue.submitMesh(tick);
            }
        }
    }
}

}  // namespace engine

namespace engine {

void MeshRenderer::readFields(const FieldReader& r) {
    std::string prim;
    if (r.get("primitive", prim) && !parsePrimitiveType(prim, primitive))
        r.fail("primitive", "unknown primitive \"" + prim + "\" (box, cylinder, sphere, plane, quad, billboard)");
    r.get("color", color);
    r.get("sprite", sprite);
    r.get("material", material);
    r.get("lit", lit);
    r.get("doubleSided", doubleSided);
    r.get("depthBias", depthBias);
    if (const auto* f = r.raw("floats")) {
        if (!f->is_object()) {
            r.fail("floats", "must be an object of named numbers");
            return;
        }
        for (auto it = f->begin(); it != f->end(); ++it) {
            if (!it->is_number()) {
                r.fail("floats", "\"" + it.key() + "\" must be a number");
                return;
            }
            // Values are merged by name, so entries already set and not listed here keep their
            // value.
            floats_[it.key()] = it->get<float>();
        }
    }
}

ZORV_REGISTER_COMPONENT(MeshRenderer)

}  // namespace engine
