#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/scene3d/CameraView.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/SceneLighting.h"

namespace engine {

class Picture;
class Renderer;

// Software 3D: transforms, culls and near-clips triangles on the CPU and fills them
// itself. Opaque faces are drawn first, nearest first, with a per-pixel depth test,
// so parts that touch, cross or nest never slice each other; see-through and
// textured faces follow, a piece (one submission) at a time from the farthest piece
// by its origin, each piece's faces farthest first, tested against that depth. Solid
// see-through faces write the depth too, so a piece sunk into another blends as a
// whole rather than as a saw-tooth of both pieces' faces. A submission's depth bias moves it that many world units towards the camera
// (decals on surfaces). Headless, pixels go straight into the canvas; with a window
// the view is filled in memory and copied up as one texture. A texture without a
// software copy is drawn through SDL last, without the depth test.
class RenderQueue3D {
public:
    struct MeshDraw {
        const Mesh* mesh = nullptr;
        glm::mat4 world{1.0f};
        Color color = Color::white();
        SDL_Texture* texture = nullptr;
        bool lit = true;
        bool doubleSided = false;  // in addition to the mesh's own flag
        glm::vec3 emission{0.0f};  // added after lighting (highlight flashes)
        float depthBias = 0.0f;
        const Picture* pixels = nullptr;  // the texture's software copy (what is drawn when set)
    };

    struct BillboardDraw {
        glm::vec3 center{0.0f};
        glm::vec2 size{1.0f};       // world units
        float rollDegrees = 0.0f;   // anticlockwise on screen
        Color color = Color::white();
        SDL_Texture* texture = nullptr;
        glm::vec4 uvRect{0, 0, 1, 1};  // u0, v0, u1, v1
        float depthBias = 0.0f;
        int discSides = 0;  // without a texture: a flat disc of this many corners instead of a quad
        const Picture* pixels = nullptr;  // the texture's software copy (what is drawn when set)
    };

    struct Stats {
        int submitted = 0;  // triangles handed in
        int drawn = 0;      // triangles filled after culling and clipping
        int batches = 0;    // SDL_RenderGeometry calls (textures without a software copy)
    };

    void begin(const CameraView& camera, const SceneLighting& lighting, int canvasHeight = 1280);
    // Makes the flush fill the camera's rectangle with this colour first (what is under it is hidden).
    void clearTo(Color background);
    // Outlines opaque pieces where they stand out from what is behind them: a pixel whose
    // depth is nearer than a neighbour's by more than `jump` of its own takes this colour,
    // blended by its alpha (see-through faces drawn after are not outlined). Alpha 0: none.
    void setOutline(Color color, float jump = 0.1f);
    void submitMesh(const MeshDraw& draw);
    void submitBillboard(const BillboardDraw& draw);
    // Sorts and draws everything submitted since begin() and empties the queue.
    void flush(Renderer& renderer);
    // With a canvas surface (headless), solid faces are filled into it directly.
    void flush(SDL_Renderer* renderer, SDL_Surface* canvas = nullptr);

    const Stats& stats() const { return stats_; }
    const CameraView& camera() const { return camera_; }

private:
    struct ClipVertex {
        glm::vec3 p;
        glm::vec2 uv;
    };
    // A triangle ready to fill: canvas pixels (y down), 1/depth and texture coordinates per corner.
    struct Tri {
        float x[3], y[3], w[3], u[3], v[3];
        uint32_t color;  // straight ARGB
        const Picture* pixels;
        SDL_Texture* texture;
        float depth;  // for the sort (biased)
        float piece;  // the submission's depth: see-through faces sort by it first
    };

    static constexpr int kMaxPolygon = 12;
    static constexpr float kMaxDepthSpan = 1.5f;  // world units; longer see-through faces are split
    static constexpr int kMaxSplitLevels = 10;
    void emitSplit(const ClipVertex* tri, uint32_t color, const Picture* pixels, SDL_Texture* texture,
                   float depthBias, int level);
    // sortDepth < 0: the mean depth of the corners.
    void emitPolygon(const ClipVertex* poly, int count, uint32_t color, const Picture* pixels, SDL_Texture* texture,
                     float depthBias, float sortDepth = -1.0f);
    void fillAll(uint32_t* pixels, int stride, SDL_Rect clip, bool opaqueTarget);
    void outline(uint32_t* pixels, int stride, int width, int height);
    void drawThroughSdl(SDL_Renderer* sdl, SDL_Rect clip);

    CameraView camera_;
    SceneLighting lighting_;
    glm::mat4 view_{1.0f};
    glm::vec3 lightInCamera_{0, 0, 1};
    glm::vec3 upInCamera_{0, 1, 0};
    float tanY_ = 1, tanX_ = 1;
    int canvasHeight_ = 1280;
    bool clear_ = false;
    float piece_ = -1.0f;  // depth of the submission being emitted; < 0: each face its own
    Color background_;
    uint32_t outline_ = 0;  // straight ARGB; alpha 0 draws none
    float outlineJump_ = 0.1f;
    std::vector<Tri> tris_;
    std::vector<uint32_t> opaque_, blended_, sdlOnly_;  // indices into tris_
    std::vector<glm::vec3> scratch_;
    std::vector<SDL_Vertex> batch_;
    std::vector<float> depth_;        // 1/depth per pixel of the view; 0 is infinitely far
    std::vector<uint8_t> edges_;       // one row of outline marks
    std::vector<uint32_t> offscreen_;  // the view's pixels when there is no canvas in memory
    SDL_Texture* upload_ = nullptr;
    SDL_Renderer* uploadOwner_ = nullptr;
    int uploadW_ = 0, uploadH_ = 0;
    Stats stats_;
};

}  // namespace engine
