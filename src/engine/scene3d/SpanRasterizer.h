#pragma once
#include <cstdint>

#include <SDL.h>

namespace engine {

// Fills solid triangles straight into a 32-bit surface, a row span at a time.
// A pixel is covered when its centre lies inside; spans are half-open, so two
// triangles sharing an edge neither overlap nor leave a crack between them.
class SpanRasterizer {
public:
    SpanRasterizer(uint32_t* pixels, int pitchPixels, SDL_Rect clip)
        : pixels_(pixels), pitch_(pitchPixels), clip_(clip) {}

    void fillTriangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, uint32_t color) const;
    // Source-over blend of a straight-alpha colour; the surface must be ARGB8888.
    void blendTriangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) const;

private:
    template <class SpanFn>
    void forEachSpan(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SpanFn&& span) const;
    uint32_t* pixels_;
    int pitch_;
    SDL_Rect clip_;
};

}  // namespace engine
