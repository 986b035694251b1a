#pragma once
#include <string>

struct SDL_Texture;

namespace engine {

// A picture on the GPU (or in the software renderer): loaded from a PNG under
// assets/ or painted by a registered painter, turned into a texture once.
struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::string path;
};

}  // namespace engine
