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

class Renderer;

// Software 3D: transforms, culls and near-clips triangles on the CPU, sorts them
// back to front and hands them to SDL_RenderGeometry. No depth buffer: a
// submission's depth bias moves it forward in the sort (decals on surfaces).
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
    };

    struct Stats {
        int submitted = 0;  // triangles handed in
        int drawn = 0;      // triangles sent to SDL after culling and clipping
        int batches = 0;    // SDL_RenderGeometry calls
    };

    void begin(const CameraView& camera, const SceneLighting& lighting, int canvasHeight = 1280);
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
    struct Key {
        float depth;
        uint32_t index;  // first vertex in vertices_
        SDL_Texture* texture;
        bool opaque;
    };

    static constexpr int kMaxPolygon = 12;
    static constexpr float kMaxDepthSpan = 1.5f;  // world units
    static constexpr int kMaxSplitLevels = 10;
    void emitSplit(const ClipVertex* tri, SDL_Color color, SDL_Texture* texture, float depthBias, int level);
    void emitPolygon(const ClipVertex* poly, int count, SDL_Color color, SDL_Texture* texture, float depthBias);
    SDL_FPoint project(const glm::vec3& c) const;

    CameraView camera_;
    SceneLighting lighting_;
    glm::mat4 view_{1.0f};
    glm::vec3 lightInCamera_{0, 0, 1};
    float tanY_ = 1, tanX_ = 1;
    int canvasHeight_ = 1280;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Key> keys_;
    std::vector<glm::vec3> scratch_;
    std::vector<SDL_Vertex> batch_;
    Stats stats_;
};

}  // namespace engine
