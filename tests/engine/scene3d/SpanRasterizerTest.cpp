/*
 * Draws triangles into a small pixel buffer and reads single pixels back to check shared edges,
 * clipping and alpha blending. Each test makes a W by H vector and gives the rasterizer its data
 * pointer, row width and clip rectangle. Pixel (x, y) is then found at y * W + x. The vector must
 * stay alive while drawing goes on, since a bare pointer is passed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene3d/SpanRasterizer.h"

using engine::SpanRasterizer;

namespace {

constexpr int W = 64, H = 48;

int coverage(const std::vector<uint32_t>& px, int x, int y) { return int(px[size_t(y) * W + x]); }

TEST(SpanRasterizerTest, TrianglesSharingEdgesCoverEveryPixelOnce) {
    // A fan of triangles round an off-grid centre, plus a quad split along its diagonal.
    const SDL_FPoint c{30.3f, 21.7f};
    const SDL_FPoint ring[] = {{2.2f, 1.4f}, {40.9f, 0.6f}, {61.5f, 18.2f}, {55.1f, 46.3f}, {12.8f, 44.9f}, {0.4f, 25.5f}};
    // Each triangle alone into its own picture; the sum counts how often a pixel was covered.
    std::vector<uint32_t> px(size_t(W) * H, 0);
    for (int i = 0; i < 6; ++i) {
        std::vector<uint32_t> one(size_t(W) * H, 0);
        SpanRasterizer r(one.data(), W, SDL_Rect{0, 0, W, H});
        // The colour is the number 1, so adding up the pictures gives a count. The modulo closes
        // the ring: for i = 5 the triangle runs from ring[5] back to ring[0].
        r.fillTriangle(c, ring[i], ring[(i + 1) % 6], 1);
        for (size_t k = 0; k < px.size(); ++k) px[k] += one[k];
    }
    int twice = 0, once = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int n = coverage(px, x, y);
            twice += n > 1;
            once += n == 1;
        }
    EXPECT_EQ(twice, 0) << "shared edges are drawn by one side only";
    // The hexagon's area is about 2315 pixels, so this loose floor fails if large parts stay
    // empty.
    EXPECT_GT(once, 1500);
    // Inside the hexagon's inner area no pixel is left out.
    for (int y = 12; y < 36; ++y)
        for (int x = 14; x < 48; ++x) EXPECT_EQ(coverage(px, x, y), 1) << x << "," << y;
}

TEST(SpanRasterizerTest, ClipsToItsRectangleAndSurvivesHugeCoordinates) {
    std::vector<uint32_t> px(size_t(W) * H, 0);
    SpanRasterizer r(px.data(), W, SDL_Rect{8, 4, 20, 10});
    r.fillTriangle({-1e9f, -1e9f}, {1e9f, -1e9f}, {0, 1e9f}, 0xff00ff00u);
    int inside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool in = x >= 8 && x < 28 && y >= 4 && y < 14;
            if (in) inside += px[size_t(y) * W + x] == 0xff00ff00u;
            else EXPECT_EQ(px[size_t(y) * W + x], 0u) << x << "," << y;
        }
    // The clip spans x 8 to 27 and y 4 to 13: 20 * 10 = 200 pixels.
    EXPECT_EQ(inside, 200);
    r.fillTriangle({1, 1}, {2, 2}, {3, 3}, 0xffffffffu);  // degenerate: nothing
    r.fillTriangle({NAN, 1}, {20, 5}, {10, 12}, 0xffffffffu);
    EXPECT_EQ(px[size_t(6) * W + 12], 0xff00ff00u);
}

TEST(SpanRasterizerTest, BlendMixesByAlpha) {
    std::vector<uint32_t> px(size_t(W) * H, 0xff0000ffu);  // opaque blue
    SpanRasterizer r(px.data(), W, SDL_Rect{0, 0, W, H});
    // Alpha 128 of 255 gives red 255 * 128 / 255 = 128 and leaves blue at 127.
    r.blendTriangle({0, 0}, {64, 0}, {0, 48}, SDL_Color{255, 0, 0, 128});
    uint32_t p = px[size_t(2) * W + 2];
    EXPECT_NEAR(int((p >> 16) & 0xff), 128, 2);
    EXPECT_NEAR(int(p & 0xff), 127, 2);
    EXPECT_EQ(p >> 24, 0xffu) << "an opaque canvas stays opaque";
    EXPECT_EQ(px[size_t(47) * W + 63], 0xff0000ffu) << "outside the triangle untouched";
}

}  // namespace
