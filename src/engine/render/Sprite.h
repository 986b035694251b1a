#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {
class Picture;
}

namespace engine {

// A picture on the GPU (or in the software renderer): loaded from a PNG under
// assets/ or painted by a registered painter, turned into a texture once.
struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::string path;
    std::shared_ptr<Picture> pixels;  // what the canvas (and the software 3D) draws from
    uint64_t id = 0;                  // unique per picture the renderer was given
};

}  // namespace engine
