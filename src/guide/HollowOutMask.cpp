/*
 * Draws a dimmed rectangle with a hole over a target and tells touches apart by the same target.
 * Update and SetTarget raise _canRefresh, and _RefreshView converts the target's bounds into the
 * hole's corners. Changed corners mark the mesh dirty, and mesh() rebuilds it when draw or another
 * caller asks. Both corners at zero stand for no hole.
 */
#include "guide/HollowOutMask.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/render/Renderer.h"

ZORV_REGISTER_COMPONENT(HollowOutMask)

HollowOutMask::HollowOutMask() { color_ = engine::Color{0, 0, 0, 0.5f}; }

// The filter captures this, so a copy needs its own and must not keep one that points at the
// source. _cacheTrans is not copied; until Awake sets it the view refreshes to no hole.
HollowOutMask::HollowOutMask(const HollowOutMask& o)
    : Graphic(o), _target(o._target), _targetMin(o._targetMin), _targetMax(o._targetMax) {
    installFilter();
}

void HollowOutMask::Awake() {
    _cacheTrans = gameObject().rectTransform();
    installFilter();
    _canRefresh = true;
    _RefreshView();
}

void HollowOutMask::installFilter() {
    setHitFilter([this](glm::vec2 p) { return IsRaycastLocationValid(p); });
}

bool HollowOutMask::IsRaycastLocationValid(glm::vec2 screenPoint) const {
    // Without a live target the mask takes touches everywhere, matching the undivided rectangle
    // drawn then.
    if (!_target || _target->gameObject().destroyed()) return true;
    // UI world space is screen pixels, so the screen point is the world point.
    return !_target->ContainsWorldPoint({screenPoint, 0});
}

void HollowOutMask::SetTarget(engine::RectTransform* target) {
    _canRefresh = true;
    _target = target;
    _RefreshView();
}

void HollowOutMask::Update(float) {
    // The target may move, grow or scale at any time: follow it every frame.
    _canRefresh = true;
    _RefreshView();
}

void HollowOutMask::_RefreshView() {
    if (!_canRefresh) return;
    _canRefresh = false;
    if (!_target || _target->gameObject().destroyed() || !_cacheTrans) {
        _SetTarget(glm::vec3(0), glm::vec3(0));
        return;
    }
    const engine::RectTransform::Rect b = _target->boundsIn(*_cacheTrans);
    _SetTarget({b.min(), 0}, {b.max(), 0});
}

void HollowOutMask::_SetTarget(const glm::vec3& min, const glm::vec3& max) {
    // Update comes here every frame, so an unmoved target must not cost a rebuild.
    if (min == _targetMin && max == _targetMax) return;
    _targetMin = min;
    _targetMax = max;
    meshDirty_ = true;
}

const engine::HollowRectMesh& HollowOutMask::mesh() {
    auto* rt = gameObject().rectTransform();
    const engine::RectTransform::Rect r = rt ? rt->rect() : engine::RectTransform::Rect{};
    // The mask's own rect is compared too, since the outer corners depend on it even when the hole
    // stays put.
    if (meshDirty_ || r.min() != meshRectMin_ || r.max() != meshRectMax_) {
        meshRectMin_ = r.min();
        meshRectMax_ = r.max();
        // Without a hole both inner corners fall on r.min(), an empty hole; draw then uses the
        // first four vertices.
        if (hasHole())
            mesh_ = engine::HollowRectMesh::build(r.min(), r.max(), glm::vec2(_targetMin), glm::vec2(_targetMax));
        else
            mesh_ = engine::HollowRectMesh::build(r.min(), r.max(), r.min(), r.min());
        meshDirty_ = false;
    }
    return mesh_;
}

void HollowOutMask::draw(engine::UIDrawContext& ctx) {
    engine::Color c = color_;
    c.a *= ctx.alpha;
    if (c.a <= 0 || !ctx.renderer) return;
    auto* rt = gameObject().rectTransform();
    if (!rt) return;
    const engine::HollowRectMesh& m = mesh();
    std::vector<engine::Vertex2D> verts(8);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 w = rt->TransformPoint({m.vertices[std::size_t(i)], 0});
        verts[std::size_t(i)].pos = ctx.toCanvas(glm::vec2(w));
        verts[std::size_t(i)].color = c;
    }
    if (!hasHole()) {
        // No hole: the plain rect.
        ctx.renderer->drawGeometry(verts, {0, 1, 2, 0, 2, 3});
        return;
    }
    ctx.renderer->drawGeometry(verts, std::vector<int>(m.kTriangles.begin(), m.kTriangles.end()));
}

void HollowOutMask::visitRefs(engine::RefVisitor& v) { v.ref("_target", _target); }
