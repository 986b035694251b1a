#include "engine/scene3d/RenderQueue3D.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene3d/SpanRasterizer.h"

namespace engine {

namespace {

SDL_Color toSdl(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Outcode of a camera-space point against the side planes of the frustum.
int sideCode(const glm::vec3& p, float tanX, float tanY) {
    int code = 0;
    if (p.x > p.z * tanX) code |= 1;
    if (p.x < -p.z * tanX) code |= 2;
    if (p.y > p.z * tanY) code |= 4;
    if (p.y < -p.z * tanY) code |= 8;
    return code;
}

}  // namespace

void RenderQueue3D::begin(const CameraView& camera, const SceneLighting& lighting, int canvasHeight) {
    camera_ = camera;
    lighting_ = lighting;
    lighting_.lightDirection = glm::length(lighting.lightDirection) > 0 ? glm::normalize(lighting.lightDirection)
                                                                        : glm::vec3(0, -1, 0);
    canvasHeight_ = canvasHeight;
    view_ = glm::mat4_cast(glm::conjugate(camera.rotation)) * glm::translate(glm::mat4(1.0f), -camera.position);
    lightInCamera_ = glm::conjugate(camera.rotation) * lighting_.lightDirection;
    tanY_ = camera.tanHalfFov();
    tanX_ = tanY_ * camera.aspect();
    vertices_.clear();
    keys_.clear();
    stats_ = {};
}

SDL_FPoint RenderQueue3D::project(const glm::vec3& c) const {
    const auto& vp = camera_.viewport;
    float nx = c.x / (c.z * tanX_), ny = c.y / (c.z * tanY_);
    float sx = vp.x + (nx * 0.5f + 0.5f) * vp.width;
    float sy = vp.y + (ny * 0.5f + 0.5f) * vp.height;
    return {sx, float(canvasHeight_) - sy};  // the canvas is y-down
}

void RenderQueue3D::emitPolygon(const ClipVertex* poly, int count, SDL_Color color, SDL_Texture* texture,
                                float depthBias) {
    // Clip against the near plane (Sutherland-Hodgman): one plane adds at most one corner.
    ClipVertex clipped[kMaxPolygon + 1];
    int n = 0;
    const float nearZ = camera_.nearClip;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % count];
        bool aIn = a.p.z >= nearZ, bIn = b.p.z >= nearZ;
        if (aIn) clipped[n++] = a;
        if (aIn != bIn) {
            float t = (nearZ - a.p.z) / (b.p.z - a.p.z);
            clipped[n++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    if (n < 3) return;
    SDL_Vertex sv[kMaxPolygon + 1];
    float depthSum = 0;
    for (int i = 0; i < n; ++i) {
        sv[i].position = project(clipped[i].p);
        sv[i].color = color;
        sv[i].tex_coord = {clipped[i].uv.x, clipped[i].uv.y};
        depthSum += clipped[i].p.z;
    }
    float depth = depthSum / n - depthBias;
    bool opaque = color.a == 255 && texture == nullptr;
    for (int i = 1; i + 1 < n; ++i) {
        keys_.push_back({depth, static_cast<uint32_t>(vertices_.size()), texture, opaque});
        vertices_.push_back(sv[0]);
        vertices_.push_back(sv[i]);
        vertices_.push_back(sv[i + 1]);
    }
}

void RenderQueue3D::emitSplit(const ClipVertex* tri, SDL_Color color, SDL_Texture* texture, float depthBias,
                              int level) {
    // A triangle reaching far in depth (a floor running away from the camera) sorts badly as
    // one piece: halve the edge that runs deepest until each piece spans little depth.
    float zMin = std::min({tri[0].p.z, tri[1].p.z, tri[2].p.z});
    float zMax = std::max({tri[0].p.z, tri[1].p.z, tri[2].p.z});
    if (level >= kMaxSplitLevels || zMax - zMin <= kMaxDepthSpan) {
        emitPolygon(tri, 3, color, texture, depthBias);
        return;
    }
    int longest = 0;
    float best = -1;
    for (int i = 0; i < 3; ++i) {
        float len = std::abs(tri[(i + 1) % 3].p.z - tri[i].p.z);
        if (len > best) {
            best = len;
            longest = i;
        }
    }
    const ClipVertex& a = tri[longest];
    const ClipVertex& b = tri[(longest + 1) % 3];
    const ClipVertex& c = tri[(longest + 2) % 3];
    ClipVertex m{(a.p + b.p) * 0.5f, (a.uv + b.uv) * 0.5f};
    ClipVertex first[3] = {a, m, c}, second[3] = {m, b, c};
    emitSplit(first, color, texture, depthBias, level + 1);
    emitSplit(second, color, texture, depthBias, level + 1);
}

void RenderQueue3D::submitMesh(const MeshDraw& d) {
    if (!d.mesh) return;
    const Mesh& mesh = *d.mesh;
    glm::mat4 m = view_ * d.world;
    bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
    bool twoSided = d.doubleSided || mesh.doubleSided;
    scratch_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        scratch_[i] = glm::vec3(m * glm::vec4(mesh.vertices[i].position, 1.0f));

    glm::vec4 albedo(d.color.r, d.color.g, d.color.b, d.color.a);
    const float farZ = camera_.farClip, nearZ = camera_.nearClip;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        ++stats_.submitted;
        uint16_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const glm::vec3 &a = scratch_[i0], &b = scratch_[i1], &c = scratch_[i2];
        if (a.z < nearZ && b.z < nearZ && c.z < nearZ) continue;
        if (a.z > farZ && b.z > farZ && c.z > farZ) continue;
        if (sideCode(a, tanX_, tanY_) & sideCode(b, tanX_, tanY_) & sideCode(c, tanX_, tanY_)) continue;
        glm::vec3 normal = glm::cross(b - a, c - a);
        if (mirrored) normal = -normal;
        float facing = glm::dot(normal, a);  // the camera sits at the origin
        if (facing >= 0) {
            if (!twoSided) continue;
            normal = -normal;
        }
        glm::vec4 col = albedo;
        if (d.lit) {
            glm::vec3 n = glm::normalize(normal);
            glm::vec3 light(lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
            if (lighting_.lightEnabled) {
                float lambert = std::max(0.0f, -glm::dot(n, lightInCamera_));
                light += glm::vec3(lighting_.lightColor.r, lighting_.lightColor.g, lighting_.lightColor.b) *
                         (lighting_.lightIntensity * lambert);
            }
            col = glm::vec4(glm::vec3(albedo) * light + d.emission, albedo.a);
        } else {
            col = glm::vec4(glm::vec3(albedo) + d.emission, albedo.a);
        }
        ClipVertex poly[3] = {{a, mesh.vertices[i0].uv}, {b, mesh.vertices[i1].uv}, {c, mesh.vertices[i2].uv}};
        emitSplit(poly, toSdl(col), d.texture, d.depthBias, 0);
    }
}

void RenderQueue3D::submitBillboard(const BillboardDraw& d) {
    glm::vec3 c = glm::vec3(view_ * glm::vec4(d.center, 1.0f));
    float hx = d.size.x * 0.5f, hy = d.size.y * 0.5f;
    if (c.z + std::max(hx, hy) < camera_.nearClip || c.z > camera_.farClip) return;
    float r = glm::radians(d.rollDegrees);
    glm::vec3 ax(std::cos(r) * hx, std::sin(r) * hx, 0), ay(-std::sin(r) * hy, std::cos(r) * hy, 0);
    glm::vec4 col(d.color.r, d.color.g, d.color.b, d.color.a);
    if (d.discSides >= 3 && !d.texture) {
        // A flat disc: a polygon of discSides corners round the centre.
        int n = std::min(d.discSides, kMaxPolygon);
        ClipVertex disc[kMaxPolygon];
        int outside = ~0;
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * float(i) / float(n);
            disc[i] = {c + ax * std::cos(a) + ay * std::sin(a), {0.5f, 0.5f}};
            outside &= sideCode(disc[i].p, tanX_, tanY_);
        }
        if (outside) return;
        stats_.submitted += n - 2;
        size_t before = keys_.size();
        emitPolygon(disc, n, toSdl(col), nullptr, d.depthBias);
        for (size_t i = before; i < keys_.size(); ++i) keys_[i].depth = c.z - d.depthBias;
        return;
    }
    stats_.submitted += 2;
    // Corners in camera space, facing the camera: top-left, top-right, bottom-right, bottom-left.
    ClipVertex quad[4] = {{c - ax + ay, {d.uvRect.x, d.uvRect.y}},
                          {c + ax + ay, {d.uvRect.z, d.uvRect.y}},
                          {c + ax - ay, {d.uvRect.z, d.uvRect.w}},
                          {c - ax - ay, {d.uvRect.x, d.uvRect.w}}};
    int codes = sideCode(quad[0].p, tanX_, tanY_) & sideCode(quad[1].p, tanX_, tanY_) &
                sideCode(quad[2].p, tanX_, tanY_) & sideCode(quad[3].p, tanX_, tanY_);
    if (codes) return;
    // Both halves share the centre's depth so a billboard never splits around other geometry.
    size_t before = keys_.size();
    emitPolygon(quad, 4, toSdl(col), d.texture, d.depthBias);
    for (size_t i = before; i < keys_.size(); ++i) keys_[i].depth = c.z - d.depthBias;
}

void RenderQueue3D::flush(Renderer& renderer) { flush(renderer.sdl(), renderer.softwareCanvas()); }

void RenderQueue3D::flush(SDL_Renderer* sdl, SDL_Surface* canvas) {
    std::sort(keys_.begin(), keys_.end(), [](const Key& x, const Key& y) {
        if (x.depth != y.depth) return x.depth > y.depth;  // far first
        return x.index < y.index;
    });
    SDL_BlendMode previousBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(sdl, &previousBlend);
    const auto& vp = camera_.viewport;
    SDL_Rect clip{int(std::floor(vp.x)), int(std::floor(canvasHeight_ - vp.y - vp.height)), int(std::ceil(vp.width)),
                  int(std::ceil(vp.height))};
    SDL_Rect previousClip{};
    bool hadClip = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
    if (hadClip) SDL_RenderGetClipRect(sdl, &previousClip);
    SDL_RenderSetClipRect(sdl, &clip);
    // Direct filling needs a plain 32-bit canvas in memory that SDL is not locking.
    const bool direct = canvas && canvas->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(canvas);
    if (direct) {
        SDL_Rect surfaceRect{0, 0, canvas->w, canvasHeight_};
        SDL_IntersectRect(&clip, &surfaceRect, &clip);
    }

    size_t i = 0;
    while (i < keys_.size()) {
        SDL_Texture* tex = keys_[i].texture;
        bool opaque = keys_[i].opaque;
        batch_.clear();
        size_t j = i;
        while (j < keys_.size() && keys_[j].texture == tex && keys_[j].opaque == opaque) {
            const SDL_Vertex* v = &vertices_[keys_[j].index];
            batch_.insert(batch_.end(), v, v + 3);
            ++j;
        }
        if (!tex && direct) {
            // Solid faces straight into the canvas: far quicker than the generic software path.
            SDL_RenderFlush(sdl);
            SpanRasterizer raster(static_cast<uint32_t*>(canvas->pixels), canvas->pitch / 4, clip);
            for (size_t v = 0; v + 2 < batch_.size(); v += 3) {
                const SDL_Color& c = batch_[v].color;
                if (opaque)
                    raster.fillTriangle(batch_[v].position, batch_[v + 1].position, batch_[v + 2].position,
                                        SDL_MapRGBA(canvas->format, c.r, c.g, c.b, 255));
                else
                    raster.blendTriangle(batch_[v].position, batch_[v + 1].position, batch_[v + 2].position, c);
            }
        } else {
            if (!tex) SDL_SetRenderDrawBlendMode(sdl, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(sdl, tex, batch_.data(), int(batch_.size()), nullptr, 0);
        }
        ++stats_.batches;
        stats_.drawn += int(j - i);
        i = j;
    }
    SDL_RenderSetClipRect(sdl, hadClip ? &previousClip : nullptr);
    SDL_SetRenderDrawBlendMode(sdl, previousBlend);
    vertices_.clear();
    keys_.clear();
}

}  // namespace engine
