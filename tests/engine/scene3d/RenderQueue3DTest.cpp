#include <SDL.h>
#include <gtest/gtest.h>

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
