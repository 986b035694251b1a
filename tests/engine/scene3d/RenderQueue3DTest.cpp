#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene3d/RenderQueue3D.h"

using namespace engine;

namespace {

const Color kBackground = Color::rgb8(0x1b, 0x23, 0x38);

struct Pixels {
    std::vector<Uint32> data;
    SDL_Color at(int x, int yUp) const {
        int y = Renderer::kCanvasHeight - 1 - yUp;
        Uint32 p = data[size_t(y) * Renderer::kCanvasWidth + x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    }
};

Pixels readPixels(Renderer& r) {
    Pixels px;
    px.data.resize(size_t(Renderer::kCanvasWidth) * Renderer::kCanvasHeight);
    SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data.data(), Renderer::kCanvasWidth * 4);
    return px;
}

int brightness(SDL_Color c) { return c.r + c.g + c.b; }

std::string artefact(const std::string& name) {
    std::string dir = std::string(ZORV_BINARY_DIR) + "/test-artifacts";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

glm::mat4 trs(glm::vec3 t, glm::vec3 euler, glm::vec3 s) {
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(quatFromEulerDegrees(euler)) *
           glm::scale(glm::mat4(1.0f), s);
}

class RenderQueue3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.init(o));
        camera.position = {0, 0, -6};
    }
    Renderer renderer;
    CameraView camera;
    SceneLighting lighting;
    RenderQueue3D queue;
};

TEST_F(RenderQueue3DTest, LitFaceIsBrighterThanTheSideAndBackgroundStaysClear) {
    // Light travels along +z and to the right: it meets the turned front face squarely.
    lighting.lightDirection = glm::normalize(glm::vec3(0.5f, 0, 1));
    lighting.ambient = Color(0.3f, 0.3f, 0.3f);
    const glm::vec3 euler(0, 35, 0);  // the front face turns left; the right face comes into view
    glm::mat4 world = trs({0, 0, 0}, euler, {2, 2, 2});

    renderer.beginFrame(kBackground);
    queue.begin(camera, lighting);
    queue.submitMesh({&primitiveMesh(PrimitiveType::Box), world, Color::rgb8(0xe5, 0x48, 0x4d)});
    queue.flush(renderer);
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_lit_box.png")));
    EXPECT_EQ(queue.stats().submitted, 12);
    // Front and right faces only (the right one split for sorting); the rest face away.
    EXPECT_GE(queue.stats().drawn, 4);
    EXPECT_LE(queue.stats().drawn, 8);
    Pixels px = readPixels(renderer);

    auto screenOf = [&](glm::vec3 local) {
        glm::vec3 s = camera.worldToScreen(glm::vec3(world * glm::vec4(local, 1)));
        return glm::ivec2(int(s.x), int(s.y));
    };
    glm::ivec2 front = screenOf({0, 0, -0.5f}), side = screenOf({0.5f, 0, 0});
    SDL_Color f = px.at(front.x, front.y), s = px.at(side.x, side.y);
    EXPECT_GT(brightness(f), brightness(s) + 60) << "front " << int(f.r) << " side " << int(s.r);
    EXPECT_GT(int(f.r), int(f.g) + 60) << "the box keeps its red";
    SDL_Color bg = px.at(30, 30);
    EXPECT_EQ(bg.r, kBackground.r8());
    EXPECT_EQ(bg.g, kBackground.g8());
    EXPECT_EQ(bg.b, kBackground.b8());
    // Just outside the box's right silhouette is background too.
    glm::ivec2 beyond = screenOf({0.5f, 0, 0.5f}) + glm::ivec2(8, 0);
    EXPECT_EQ(px.at(beyond.x, beyond.y).b, kBackground.b8());
}

TEST_F(RenderQueue3DTest, NearerBoxCoversFartherOneAndHiddenLightLeavesAmbient) {
    lighting.lightDirection = {0, 0, 1};
    lighting.ambient = Color(0.25f, 0.25f, 0.25f);
    renderer.beginFrame(kBackground);
    queue.begin(camera, lighting);
    // Submitted near first: only the sort can put the far one behind.
    queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0, 0, 0}, {}, {1, 1, 1}), Color(0, 1, 0)});
    queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0.8f, 0, 3}, {}, {3, 3, 1}), Color(0, 0, 1)});
    queue.flush(renderer);
    Pixels px = readPixels(renderer);
    SDL_Color centre = px.at(360, 640);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 40);
    glm::vec3 farOnly = camera.worldToScreen({1.5f, 0, 2.5f});
    EXPECT_GT(px.at(int(farOnly.x), int(farOnly.y)).b, 200);

    lighting.lightEnabled = false;
    renderer.beginFrame(kBackground);
    queue.begin(camera, lighting);
    queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0, 0, 0}, {}, {1, 1, 1}), Color(0, 1, 0)});
    queue.flush(renderer);
    SDL_Color dim = readPixels(renderer).at(360, 640);
    EXPECT_NEAR(dim.g, 64, 2);  // ambient 0.25 of full green
}

TEST_F(RenderQueue3DTest, GeometryCrossingTheNearPlaneIsClippedNotDropped) {
    renderer.beginFrame(kBackground);
    queue.begin(camera, lighting);
    // A floor from behind the camera to far ahead: its near part must be cut, the rest drawn.
    queue.submitMesh({&primitiveMesh(PrimitiveType::Plane), trs({0, -1, 0}, {}, {4, 1, 40}), Color(1, 1, 1),
                      nullptr, false});
    queue.flush(renderer);
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_floor_clip.png")));
    EXPECT_GE(queue.stats().drawn, 2);
    Pixels px = readPixels(renderer);
    EXPECT_GT(brightness(px.at(360, 100)), 600);        // floor right in front, low on screen
    EXPECT_EQ(px.at(360, 1200).b, kBackground.b8());  // nothing above the horizon
}

TEST_F(RenderQueue3DTest, BillboardFacesTheCameraAtAnyCameraRotation) {
    camera.position = {0, 0, 0};
    camera.setEulerAngles({0, 90, 0});
    renderer.beginFrame(kBackground);
    queue.begin(camera, lighting);
    queue.submitBillboard({{10, 0, 0}, {2, 2}, 0, Color(1, 1, 0)});
    queue.flush(renderer);
    EXPECT_EQ(queue.stats().drawn, 2);
    Pixels px = readPixels(renderer);
    SDL_Color c = px.at(360, 640);
    EXPECT_GT(c.r, 240);
    EXPECT_GT(c.g, 240);
    // 2 units at 10 away: tan(30) * 10 * 2 = 11.5 units span the screen height.
    float halfPixels = 1.0f / (10 * 0.57735f) * 640;
    EXPECT_GT(px.at(360, int(640 + halfPixels - 4)).g, 240);
    EXPECT_EQ(px.at(360, int(640 + halfPixels + 4)).b, kBackground.b8());
}

}  // namespace

namespace {

// A see-through pane half in front of an opaque box and half behind it, a decal on the
// box's face and a box crossing the first one: the same frame whether it is filled
// straight into the canvas or in memory and copied up (as with a window).
void drawMixedScene(RenderQueue3D& queue, const CameraView& camera, const SceneLighting& lighting, bool clear) {
    queue.begin(camera, lighting);
    if (clear) queue.clearTo(Color::rgb8(0x30, 0x40, 0x50));
    queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0, 0, 0}, {}, {2, 2, 2}), Color(0.9f, 0.2f, 0.2f)});
    queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({1.2f, 0, 0}, {0, 0, 30}, {2.5f, 0.6f, 0.6f}),
                      Color(0.2f, 0.9f, 0.2f)});
    RenderQueue3D::MeshDraw pane{&primitiveMesh(PrimitiveType::Quad), trs({-0.3f, 0, 0}, {0, 90, 0}, {6, 3, 1}),
                                 Color(0.2f, 0.4f, 1.0f, 0.5f)};
    pane.doubleSided = true;
    queue.submitMesh(pane);
    RenderQueue3D::MeshDraw decal{&primitiveMesh(PrimitiveType::Quad), trs({-0.5f, 0.5f, -1}, {}, {0.4f, 0.4f, 1}),
                                  Color(0.05f, 0.05f, 0.05f)};
    decal.lit = false;
    decal.depthBias = 0.01f;
    queue.submitMesh(decal);
}

}  // namespace

TEST_F(RenderQueue3DTest, DepthTestOrdersOpaqueSeeThroughAndDecalsPerPixel) {
    camera.position = {-3, 1, -6};
    camera.setEulerAngles({8, 25, 0});
    lighting.lightDirection = glm::normalize(glm::vec3(0.3f, -0.6f, 1));
    auto screen = [&](glm::vec3 w) {
        glm::vec3 s = camera.worldToScreen(w);
        return glm::ivec2(int(s.x), int(s.y));
    };
    renderer.beginFrame(kBackground);
    drawMixedScene(queue, camera, lighting, false);
    queue.flush(renderer);
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_depth_mixed.png")));
    Pixels px = readPixels(renderer);
    // The pane cuts through the box along x = -0.3; the camera looks from the left, so the box's
    // front face right of the cut lies behind the pane (tinted blue) and left of it in front (red).
    glm::ivec2 tinted = screen({0.5f, -0.5f, -1.0f}), decal = screen({-0.5f, 0.5f, -1.0f}),
               clear = screen({-0.7f, -0.6f, -1.0f});
    SDL_Color t = px.at(tinted.x, tinted.y), c = px.at(clear.x, clear.y), d = px.at(decal.x, decal.y);
    EXPECT_GT(int(c.r), int(c.b) + 80) << "box face behind no pane";
    EXPECT_GT(int(t.b), int(c.b) + 40) << "the pane tints what is behind it";
    EXPECT_LT(brightness(d), 60) << "the decal lies on the face, not inside it";
    // The crossing bar pokes out of the box's front face only where it is nearer.
    glm::ivec2 bar = screen({2.0f, 0.46f, -0.3f});
    SDL_Color b = px.at(bar.x, bar.y);
    EXPECT_GT(int(b.g), int(b.r) + 60);

    // The in-memory route gives the same picture, over the canvas or over its own clear colour.
    for (bool cleared : {false, true}) {
        renderer.beginFrame(kBackground);
        drawMixedScene(queue, camera, lighting, cleared);
        queue.flush(renderer);
        Pixels direct = readPixels(renderer);
        renderer.beginFrame(kBackground);
        drawMixedScene(queue, camera, lighting, cleared);
        queue.flush(renderer.sdl(), nullptr);
        Pixels copied = readPixels(renderer);
        int differing = 0;
        for (size_t i = 0; i < direct.data.size(); ++i) {
            Uint32 a = direct.data[i], e = copied.data[i];
            for (int sh = 0; sh < 24; sh += 8)
                if (std::abs(int((a >> sh) & 0xff) - int((e >> sh) & 0xff)) > 3) {
                    ++differing;
                    break;
                }
        }
        EXPECT_LT(differing, 50) << (cleared ? "cleared" : "over the canvas");
        if (cleared) EXPECT_EQ(copied.at(5, 5).g, 0x40);
        else EXPECT_EQ(copied.at(5, 5).g, kBackground.g8());
    }
}

TEST_F(RenderQueue3DTest, GroundShadeDarkensUndersidesOnly) {
    camera.position = {0, -3, -6};
    camera.setEulerAngles({-25, 0, 0});  // looking up at the box's underside
    lighting.lightDirection = glm::normalize(glm::vec3(0, -1, 0.3f));
    lighting.ambient = Color(0.5f, 0.5f, 0.5f);
    glm::vec3 bottom = camera.worldToScreen({0, -1, 0}), front = camera.worldToScreen({0, 0, -1});
    int under[2], side[2];
    for (int i = 0; i < 2; ++i) {
        lighting.groundShade = i == 0 ? 0.0f : 0.6f;
        renderer.beginFrame(kBackground);
        queue.begin(camera, lighting);
        queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0, 0, 0}, {}, {2, 2, 2}), Color(1, 1, 1)});
        queue.flush(renderer);
        Pixels px = readPixels(renderer);
        under[i] = brightness(px.at(int(bottom.x), int(bottom.y)));
        side[i] = brightness(px.at(int(front.x), int(front.y)));
    }
    EXPECT_NEAR(under[0], 3 * 128, 6);
    EXPECT_NEAR(under[1], 3 * 51, 6);  // 40 % of the ambient left
    EXPECT_EQ(side[0], side[1]);
}

TEST_F(RenderQueue3DTest, OutlineDarkensSilhouettesOnlyWhereDepthJumps) {
    lighting.lightDirection = {0, 0, 1};
    // A box face-on, and a second one standing just behind it (touching: no outline between
    // them would be wrong, as the nearer one's edge is a real step).
    auto drawBoxes = [&](bool outlined) {
        renderer.beginFrame(kBackground);
        queue.begin(camera, lighting);
        if (outlined) queue.setOutline(Color(0, 0, 0, 1));
        queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0, 0, 0}, {}, {2, 2, 2}), Color(1, 1, 1)});
        queue.submitMesh({&primitiveMesh(PrimitiveType::Box), trs({0, 2.5f, 3}, {}, {6, 2, 2}), Color(1, 1, 1)});
        queue.flush(renderer);
        return readPixels(renderer);
    };
    glm::vec3 edge = camera.worldToScreen({1, 0, -1});
    const int lastInside = int(std::ceil(edge.x - 0.5f)) - 1;
    const int y = int(edge.y);
    Pixels plain = drawBoxes(false), lined = drawBoxes(true);
    ASSERT_TRUE(renderer.savePng(artefact("scene3d_outline.png")));
    EXPECT_GT(brightness(plain.at(lastInside, y)), 600);
    EXPECT_LT(brightness(lined.at(lastInside, y)), 30) << "the silhouette pixel is dark";
    EXPECT_EQ(lined.at(lastInside + 1, y).b, kBackground.b8()) << "the background next to it is untouched";
    EXPECT_GT(brightness(lined.at(lastInside - 4, y)), 600) << "one pixel wide";
    EXPECT_GT(brightness(lined.at(360, 640)), 600) << "no lines across a face";
    // Where the front box stands before the one behind it, its top edge is outlined too.
    glm::vec3 top = camera.worldToScreen({0, 1, -1});
    const int topRow = int(std::ceil(top.y - 0.5f)) - 1;  // y up: the highest covered row
    EXPECT_GT(brightness(plain.at(360, topRow + 3)), 300) << "the back box is behind the front one's top edge";
    EXPECT_LT(brightness(lined.at(360, topRow)), 30);
}
