/*
 * Turns meshes and billboards into screen triangles and paints them in software. Submitting moves
 * geometry into camera space (x right, y up, z forward), culls, shades, clips and projects it,
 * then files each triangle's index under opaque, blended or SDL-only. flush() picks the target
 * memory, fills opaque faces, outlines them, blends the rest, and leaves textures without a
 * software copy to SDL. The order is begin(), then clearTo() or setOutline() and the submissions,
 * then flush(), since begin() wipes those settings and the lists. The buffers keep their capacity
 * between frames.
 */
#include "engine/scene3d/RenderQueue3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene3d/DepthRasterizer.h"

namespace engine {

namespace {

uint32_t toArgb(const glm::vec4& c) {
    // Clamping lets over-bright lighting saturate instead of wrapping into the next channel. The
    // added half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.a) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

SDL_Color toSdl(uint32_t argb) {
    return {Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

// Outcode of a camera-space point against the side planes of the frustum.
int sideCode(const glm::vec3& p, float tanX, float tanY) {
    // Comparing against z * tan avoids a division, so points at or behind the camera can be tested
    // too. With tanX 0.5, the point (3, 0, 4) sets bit 1 because 3 > 2. Corners whose codes share
    // a bit all lie beyond the same plane, so callers AND the codes to reject a shape.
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
    // A zero vector cannot be normalised, so it falls back to light shining straight down.
    lighting_.lightDirection = glm::length(lighting.lightDirection) > 0 ? glm::normalize(lighting.lightDirection)
                                                                        : glm::vec3(0, -1, 0);
    canvasHeight_ = canvasHeight;
    // The inverse of the camera's pose: move the camera to the origin first, then undo its
    // rotation. The conjugate is the inverse only for a unit quaternion.
    view_ = glm::mat4_cast(glm::conjugate(camera.rotation)) * glm::translate(glm::mat4(1.0f), -camera.position);
    // Light and up are turned into camera space once here, so face normals can be lit without
    // being turned back to world space.
    lightInCamera_ = glm::conjugate(camera.rotation) * lighting_.lightDirection;
    upInCamera_ = glm::conjugate(camera.rotation) * glm::vec3(0, 1, 0);
    tanY_ = camera.tanHalfFov();
    tanX_ = tanY_ * camera.aspect();
    clear_ = false;
    outline_ = 0;
    tris_.clear();
    opaque_.clear();
    blended_.clear();
    sdlOnly_.clear();
    stats_ = {};
}

void RenderQueue3D::setOutline(Color color, float jump) {
    outline_ = toArgb(glm::vec4(color.r, color.g, color.b, color.a));
    outlineJump_ = std::max(jump, 0.0f);
}

// Works on the depth that the opaque faces have just left in depth_. The top and bottom rows stand
// in for their own missing neighbour, and the first and last columns are never marked.
void RenderQueue3D::outline(uint32_t* pixels, int stride, int width, int height) {
    if (width < 3 || height < 1) return;
    const uint32_t sa = outline_ >> 24;
    // Stretches alpha from 0..255 to 0..256 so that the blend can divide with a shift: 255 becomes
    // 256 and leaves inv at 0, while 127 stays 127.
    const uint32_t a = sa + (sa >> 7), inv = 256 - a;
    // Red and blue share one multiply because eight free bits lie above each of them; even times
    // 256 the product fits in 32 bits.
    const uint32_t srcRB = (outline_ & 0x00ff00ffu) * a, srcG = (outline_ & 0x0000ff00u) * a;
    // With a jump of 0.1, keep is 0.9: a pixel at depth 2 (0.5) is marked beside one at depth 2.5,
    // as 0.4 < 0.45, but not beside 0.46. An empty neighbour holds 0 and so marks any covered
    // pixel while keep is positive.
    const float keep = 1.0f - outlineJump_;  // a neighbour farther than this share of our 1/depth is behind us
    edges_.resize(size_t(width) + 8);
    uint8_t* edge = edges_.data();
    for (int y = 0; y < height; ++y) {
        const float* d = depth_.data() + size_t(y) * size_t(width);
        const float* up = y > 0 ? d - width : d;
        const float* down = y + 1 < height ? d + width : d;
        // Find the edge pixels branch-free first (the compiler does several at once), then blend the few.
        edge[0] = edge[width - 1] = 0;
        for (int x = 1; x + 1 < width; ++x) {
            const float l = d[x - 1], r = d[x + 1], u = up[x], n = down[x];
            const float m1 = l < r ? l : r, m2 = u < n ? u : n;
            const float m = m1 < m2 ? m1 : m2;
            edge[x] = uint8_t(m < d[x] * keep);  // false where d[x] is 0: nothing opaque there
        }
        uint32_t* px = pixels + size_t(y) * size_t(stride);
        for (int x = 1; x + 1 < width; ++x) {
            // Tests eight marks at a time to skip unmarked stretches; the bound keeps the copy
            // inside the row. Adding 7 here plus the loop's own step moves on by 8.
            if (x + 8 < width) {
                uint64_t eight;
                std::memcpy(&eight, edge + x, 8);
                if (eight == 0) {
                    x += 7;
                    continue;
                }
            }
            if (!edge[x]) continue;
            const uint32_t p = px[x];
            const uint32_t rb = ((srcRB + (p & 0x00ff00ffu) * inv) >> 8) & 0x00ff00ffu;
            const uint32_t g = ((srcG + (p & 0x0000ff00u) * inv) >> 8) & 0x0000ff00u;
            px[x] = (p & 0xff000000u) | rb | g;
        }
    }
}

void RenderQueue3D::clearTo(Color background) {
    clear_ = true;
    background_ = background;
}

// Takes a convex polygon in camera space with at most kMaxPolygon corners; the fixed arrays and
// the triangle fan below depend on both.
void RenderQueue3D::emitPolygon(const ClipVertex* poly, int count, uint32_t color, const Picture* pixels,
                                SDL_Texture* texture, float depthBias, float sortDepth) {
    // Clip against the near plane (Sutherland-Hodgman): one plane adds at most one corner.
    ClipVertex clipped[kMaxPolygon + 1];
    int n = 0;
    const float nearZ = camera_.nearClip;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % count];
        bool aIn = a.p.z >= nearZ, bIn = b.p.z >= nearZ;
        if (aIn) clipped[n++] = a;
        // The edge crosses the plane, so the divisor is not zero. With nearZ 1, a.z 0.5 and b.z 3,
        // t is 0.5 / 2.5 = 0.2, and position and uv are both taken a fifth of the way along.
        if (aIn != bIn) {
            float t = (nearZ - a.p.z) / (b.p.z - a.p.z);
            clipped[n++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    if (n < 3) return;
    const auto& vp = camera_.viewport;
    float sx[kMaxPolygon + 1], sy[kMaxPolygon + 1], sw[kMaxPolygon + 1];
    float depthSum = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec3& c = clipped[i].p;
        // Clipping has to come first: it keeps z from falling below the near distance, so the
        // division cannot mirror points from behind the camera. Inside the view nx and ny run from
        // -1 to 1.
        float nx = c.x / (c.z * tanX_), ny = c.y / (c.z * tanY_);
        sx[i] = vp.x + (nx * 0.5f + 0.5f) * vp.width;
        sy[i] = float(canvasHeight_) - (vp.y + (ny * 0.5f + 0.5f) * vp.height);  // the canvas is y-down
        // The bias moves the face towards the camera, never through it.
        sw[i] = 1.0f / std::max(c.z - depthBias, nearZ * 0.01f);
        depthSum += c.z;
    }
    const float depth = sortDepth >= 0 ? sortDepth : depthSum / float(n) - depthBias;
    // Only a plain face with full alpha may skip blending. Textured faces are never opaque here,
    // whatever their colour, because their texels may be clear.
    const bool opaque = (color >> 24) == 255 && !pixels && !texture;
    auto& list = opaque ? opaque_ : (texture && !pixels ? sdlOnly_ : blended_);
    // Fans out from corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4). All of them carry
    // the same sort depth, so the index tie-break keeps them in this order.
    for (int i = 1; i + 1 < n; ++i) {
        Tri t;
        const int k[3] = {0, i, i + 1};
        for (int j = 0; j < 3; ++j) {
            t.x[j] = sx[k[j]];
            t.y[j] = sy[k[j]];
            t.w[j] = sw[k[j]];
            t.u[j] = clipped[k[j]].uv.x;
            t.v[j] = clipped[k[j]].uv.y;
        }
        t.color = color;
        t.pixels = pixels;
        t.texture = texture;
        t.depth = depth;
        t.piece = piece_ >= 0 ? piece_ : depth;
        list.push_back(uint32_t(tris_.size()));
        tris_.push_back(t);
    }
}

void RenderQueue3D::emitSplit(const ClipVertex* tri, uint32_t color, const Picture* pixels, SDL_Texture* texture,
                              float depthBias, int level) {
    // Opaque faces need no sorting; a see-through one reaching far in depth sorts badly as
    // one piece: halve the edge that runs deepest until each piece spans little depth.
    const bool opaque = (color >> 24) == 255 && !pixels && !texture;
    float zMin = std::min({tri[0].p.z, tri[1].p.z, tri[2].p.z});
    float zMax = std::max({tri[0].p.z, tri[1].p.z, tri[2].p.z});
    // The level limit bounds the recursion: ten halvings make at most 1024 pieces of one face,
    // even if some still span more than the limit.
    if (opaque || level >= kMaxSplitLevels || zMax - zMin <= kMaxDepthSpan) {
        emitPolygon(tri, 3, color, pixels, texture, depthBias);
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
    // One halving may leave a piece with the full span. Corners at z 2, 8, 8 give {2, 5, 8} and
    // {5, 8, 8}; the first still spans 6, and its next cut brings both halves to 3. Cutting in
    // camera space, before projection, keeps the midpoint's uv exact.
    ClipVertex m{(a.p + b.p) * 0.5f, (a.uv + b.uv) * 0.5f};
    ClipVertex first[3] = {a, m, c}, second[3] = {m, b, c};
    emitSplit(first, color, pixels, texture, depthBias, level + 1);
    emitSplit(second, color, pixels, texture, depthBias, level + 1);
}

void RenderQueue3D::submitMesh(const MeshDraw& d) {
    if (!d.mesh) return;
    const Mesh& mesh = *d.mesh;
    glm::mat4 m = view_ * d.world;
    // A mirroring transform reverses the winding of every triangle, so the computed normals must
    // be flipped to match.
    bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
    bool twoSided = d.doubleSided || mesh.doubleSided;
    scratch_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        scratch_[i] = glm::vec3(m * glm::vec4(mesh.vertices[i].position, 1.0f));

    const glm::vec4 albedo(d.color.r, d.color.g, d.color.b, d.color.a);
    // Held at zero or above because a negative piece_ means that each face sorts by its own depth.
    piece_ = std::max(0.0f, m[3].z - d.depthBias);  // the mesh's origin in camera space
    const glm::vec3 ambient(lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
    const glm::vec3 lightColor =
        glm::vec3(lighting_.lightColor.r, lighting_.lightColor.g, lighting_.lightColor.b) * lighting_.lightIntensity;
    const float groundShade = std::clamp(lighting_.groundShade, 0.0f, 1.0f);
    const float farZ = camera_.farClip, nearZ = camera_.nearClip;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        ++stats_.submitted;
        uint16_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const glm::vec3 &a = scratch_[i0], &b = scratch_[i1], &c = scratch_[i2];
        // Only triangles wholly outside are dropped here. Those crossing the near plane are cut in
        // emitPolygon; those crossing the far plane are drawn whole.
        if (a.z < nearZ && b.z < nearZ && c.z < nearZ) continue;
        if (a.z > farZ && b.z > farZ && c.z > farZ) continue;
        if (sideCode(a, tanX_, tanY_) & sideCode(b, tanX_, tanY_) & sideCode(c, tanX_, tanY_)) continue;
        glm::vec3 normal = glm::cross(b - a, c - a);
        if (mirrored) normal = -normal;
        // Negative means the normal points back towards the camera. Edge-on faces give 0 and count
        // as turned away.
        float facing = glm::dot(normal, a);  // the camera sits at the origin
        if (facing >= 0) {
            if (!twoSided) continue;
            // The back is what is seen, so it is lit with the normal of the visible side.
            normal = -normal;
        }
        glm::vec4 col = albedo;
        if (d.lit) {
            glm::vec3 n = glm::normalize(normal);
            // Ground shade scales the ambient alone, so it must be applied before the directional
            // light is added. At a shade of 0.4, a face looking straight down keeps 0.6 of the
            // ambient.
            glm::vec3 light = ambient;
            // Faces looking down lose part of the ambient, so undersides read as undersides.
            if (groundShade > 0) light *= 1.0f - groundShade * std::max(0.0f, -glm::dot(n, upInCamera_));
            // The direction is the way the light travels, so a face squarely towards the light has
            // a dot product of -1 and gets full strength; faces turned away get none.
            if (lighting_.lightEnabled) light += lightColor * std::max(0.0f, -glm::dot(n, lightInCamera_));
            col = glm::vec4(glm::vec3(albedo) * light + d.emission, albedo.a);
        } else {
            col = glm::vec4(glm::vec3(albedo) + d.emission, albedo.a);
        }
        ClipVertex poly[3] = {{a, mesh.vertices[i0].uv}, {b, mesh.vertices[i1].uv}, {c, mesh.vertices[i2].uv}};
        emitSplit(poly, toArgb(col), d.pixels, d.texture, d.depthBias, 0);
    }
    // Without this reset, billboards submitted next would sort by this mesh's depth instead of
    // their own.
    piece_ = -1.0f;
}

void RenderQueue3D::submitBillboard(const BillboardDraw& d) {
    glm::vec3 c = glm::vec3(view_ * glm::vec4(d.center, 1.0f));
    float hx = d.size.x * 0.5f, hy = d.size.y * 0.5f;
    // All corners share the centre's z, so the centre alone decides the far test.
    if (c.z + std::max(hx, hy) < camera_.nearClip || c.z > camera_.farClip) return;
    float r = glm::radians(d.rollDegrees);
    // Half-axes lying in the camera's plane, which makes the shape face the viewer. A roll of 90
    // degrees turns ax to point up and ay to point left.
    glm::vec3 ax(std::cos(r) * hx, std::sin(r) * hx, 0), ay(-std::sin(r) * hy, std::cos(r) * hy, 0);
    const uint32_t col = toArgb(glm::vec4(d.color.r, d.color.g, d.color.b, d.color.a));
    // Every piece shares the centre's depth in the sort, so a billboard never splits round other geometry.
    const float sortDepth = std::max(0.0f, c.z - d.depthBias);
    const bool textured = d.texture || d.pixels;
    if (d.discSides >= 3 && !textured) {
        // A flat disc: a polygon of discSides corners round the centre.
        int n = std::min(d.discSides, kMaxPolygon);
        ClipVertex disc[kMaxPolygon];
        // Starts with all bits set so that the ANDs leave just the planes that every corner lies
        // beyond.
        int outside = ~0;
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * float(i) / float(n);
            // Scaling the two half-axes separately makes an ellipse when the size is not square.
            disc[i] = {c + ax * std::cos(a) + ay * std::sin(a), {0.5f, 0.5f}};
            outside &= sideCode(disc[i].p, tanX_, tanY_);
        }
        if (outside) return;
        stats_.submitted += n - 2;
        emitPolygon(disc, n, col, nullptr, nullptr, d.depthBias, sortDepth);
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
    emitPolygon(quad, 4, col, d.pixels, d.texture, d.depthBias, sortDepth);
}

void RenderQueue3D::fillAll(uint32_t* pixels, int stride, SDL_Rect clip, bool opaqueTarget) {
    // pixels is the top-left of clip; the rasteriser works in coordinates relative to it.
    const size_t area = size_t(clip.w) * size_t(clip.h);
    // The depth buffer covers just the clip rectangle, row by row without padding; outline()
    // relies on that layout.
    depth_.resize(area);
    std::fill(depth_.begin(), depth_.end(), 0.0f);
    DepthRasterizer raster(pixels, stride, depth_.data(), SDL_Rect{0, 0, clip.w, clip.h});
    raster.opaqueTarget = opaqueTarget;
    // Triangles are stored in canvas coordinates: with clip.x at 100, an x of 130.5 becomes 30.5.
    const float ox = float(clip.x), oy = float(clip.y);
    auto shifted = [&](const Tri& t) {
        DepthTriangle d;
        for (int j = 0; j < 3; ++j) {
            d.x[j] = t.x[j] - ox;
            d.y[j] = t.y[j] - oy;
            d.w[j] = t.w[j];
            d.u[j] = t.u[j];
            d.v[j] = t.v[j];
        }
        return d;
    };
    // Opaque faces nearest first: what lies behind them then fails the test without being written.
    std::sort(opaque_.begin(), opaque_.end(), [this](uint32_t a, uint32_t b) {
        float da = tris_[a].depth, db = tris_[b].depth;
        // std::sort does not keep equal elements in order, so the index settles ties and the
        // picture stays the same from run to run.
        return da != db ? da < db : a < b;
    });
    for (uint32_t i : opaque_) raster.fill(shifted(tris_[i]), tris_[i].color);
    // Must run before the blended pass, whose solid see-through faces also write depth and would
    // otherwise get outlines.
    if (outline_ >> 24) outline(pixels, stride, clip.w, clip.h);
    // See-through pieces farthest first, each piece's faces farthest first.
    std::sort(blended_.begin(), blended_.end(), [this](uint32_t a, uint32_t b) {
        const Tri &x = tris_[a], &y = tris_[b];
        // Comparing pieces first keeps the faces of one mesh together, even where another mesh's
        // faces fall between them in depth. Equal pieces fall through to the faces' own depth.
        if (x.piece != y.piece) return x.piece > y.piece;
        if (x.depth != y.depth) return x.depth > y.depth;
        return a < b;
    });
    for (uint32_t i : blended_) {
        const Tri& t = tris_[i];
        // Textures keep the depth as it is: their clear texels must not hide what follows.
        if (t.pixels) raster.texture(shifted(t), *t.pixels, t.color);
        else raster.blend(shifted(t), t.color, true);
    }
    stats_.drawn += int(opaque_.size() + blended_.size());
}

// Runs after the software fill is on the target, so these faces cover whatever was drawn before
// them. They sort by face depth alone.
void RenderQueue3D::drawThroughSdl(SDL_Renderer* sdl, SDL_Rect clip) {
    if (sdlOnly_.empty()) return;
    std::sort(sdlOnly_.begin(), sdlOnly_.end(), [this](uint32_t a, uint32_t b) {
        float da = tris_[a].depth, db = tris_[b].depth;
        return da != db ? da > db : a < b;
    });
    SDL_RenderSetClipRect(sdl, &clip);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    size_t i = 0;
    while (i < sdlOnly_.size()) {
        SDL_Texture* tex = tris_[sdlOnly_[i]].texture;
        batch_.clear();
        size_t j = i;
        // Only neighbours in the sorted order share a batch, as gathering further would break
        // far-to-near drawing: textures A, A, B, A take three calls.
        for (; j < sdlOnly_.size() && tris_[sdlOnly_[j]].texture == tex; ++j) {
            const Tri& t = tris_[sdlOnly_[j]];
            for (int k = 0; k < 3; ++k)
                batch_.push_back({SDL_FPoint{t.x[k], t.y[k]}, toSdl(t.color), SDL_FPoint{t.u[k], t.v[k]}});
        }
        SDL_RenderGeometry(sdl, tex, batch_.data(), int(batch_.size()), nullptr, 0);
        ++stats_.batches;
        stats_.drawn += int(j - i);
        i = j;
    }
}

void RenderQueue3D::flush(Renderer& renderer) { flush(renderer.sdl(), renderer.softwareCanvas()); }

void RenderQueue3D::flush(SDL_Renderer* sdl, SDL_Surface* canvas) {
    const auto& vp = camera_.viewport;
    // The viewport counts y from the bottom and SDL from the top: on a canvas 1280 high, y 100 and
    // height 400 put the top edge at 780.
    SDL_Rect clip{int(std::floor(vp.x)), int(std::floor(canvasHeight_ - vp.y - vp.height)), int(std::ceil(vp.width)),
                  int(std::ceil(vp.height))};
    SDL_Rect target{0, 0, 0, 0};
    SDL_RenderGetViewport(sdl, &target);
    // SDL drawing coordinates are relative to its viewport, so only the viewport's size matters.
    target.x = target.y = 0;
    if (canvas) target = {0, 0, canvas->w, std::min(canvas->h, canvasHeight_)};
    if (!SDL_IntersectRect(&clip, &target, &clip)) {
        // Nothing of the view is on the target; begin() empties the queue and also resets the
        // statistics and the outline.
        begin(camera_, lighting_, canvasHeight_);
        return;
    }
    // Blend mode and clip are shared renderer state, so they are saved here and put back at the
    // end.
    SDL_BlendMode previousBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(sdl, &previousBlend);
    SDL_Rect previousClip{};
    const bool hadClip = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
    if (hadClip) SDL_RenderGetClipRect(sdl, &previousClip);
    const uint32_t background = toArgb(glm::vec4(background_.r, background_.g, background_.b, 1.0f));

    // Direct filling needs a plain 32-bit canvas in memory that SDL is not locking.
    const bool direct = canvas && canvas->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(canvas);
    if (direct) {
        // Writing to memory bypasses SDL's command queue; drawing still queued would otherwise
        // land on top of these pixels.
        SDL_RenderFlush(sdl);  // SDL's queued drawing lands first
        // The pitch is in bytes and pixels take four, so this is the row length in pixels.
        const int stride = canvas->pitch / 4;
        uint32_t* origin = static_cast<uint32_t*>(canvas->pixels) + size_t(clip.y) * size_t(stride) + size_t(clip.x);
        if (clear_)
            for (int y = 0; y < clip.h; ++y) std::fill_n(origin + size_t(y) * size_t(stride), size_t(clip.w), background);
        fillAll(origin, stride, clip, true);
    } else {
        // Filled in memory, then copied up: see-through where nothing was drawn unless cleared.
        offscreen_.resize(size_t(clip.w) * size_t(clip.h));
        std::fill(offscreen_.begin(), offscreen_.end(), clear_ ? background : 0u);
        // The buffer counts as an opaque target only if it was cleared to the background, whose
        // alpha is always full.
        fillAll(offscreen_.data(), clip.w, clip, clear_);
        // The texture is reused while the renderer is the same and it is large enough both ways. A
        // view of 800 by 600 fits one of 1024 by 768 and uses only its top-left part.
        if (upload_ && (uploadOwner_ != sdl || uploadW_ < clip.w || uploadH_ < clip.h)) {
            if (uploadOwner_ == sdl) SDL_DestroyTexture(upload_);
            upload_ = nullptr;
        }
        if (!upload_) {
            upload_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, clip.w, clip.h);
            uploadOwner_ = sdl;
            uploadW_ = clip.w;
            uploadH_ = clip.h;
            if (upload_) SDL_SetTextureBlendMode(upload_, SDL_BLENDMODE_BLEND);
        }
        // If creation failed, the copy is left out and the next flush tries again, as upload_
        // stays null.
        if (upload_) {
            SDL_Rect part{0, 0, clip.w, clip.h};
            SDL_UpdateTexture(upload_, &part, offscreen_.data(), clip.w * 4);
            SDL_RenderSetClipRect(sdl, &clip);
            SDL_RenderCopy(sdl, upload_, &part, &clip);
            ++stats_.batches;
        }
    }
    drawThroughSdl(sdl, clip);
    SDL_RenderSetClipRect(sdl, hadClip ? &previousClip : nullptr);
    SDL_SetRenderDrawBlendMode(sdl, previousBlend);
    // The statistics survive so that callers can read them until the next begin().
    tris_.clear();
    opaque_.clear();
    blended_.clear();
    sdlOnly_.clear();
    clear_ = false;
}

}  // namespace engine
