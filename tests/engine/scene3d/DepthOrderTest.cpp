// Close-ups of parts that touch, cross and nest: every probe pixel must show the part
// nearest the camera there, whatever the order the triangles were handed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Render3D.h"

using namespace engine;

namespace {

std::string artefact(const std::string& name) {
    std::string dir = std::string(ZORV_BINARY_DIR) + "/test-artifacts";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

enum class Hue { White, Red, Blue, Cyan, Grey };

const char* hueName(Hue h) {
    switch (h) {
        case Hue::White: return "white";
        case Hue::Red: return "red";
        case Hue::Blue: return "blue";
        case Hue::Cyan: return "cyan";
        case Hue::Grey: return "grey-blue";
    }
    return "?";
}

// Lit colours stay recognisable: the hue test allows for shading.
bool looksLike(Color c, Hue h) {
    int r = c.r8(), g = c.g8(), b = c.b8();
    switch (h) {
        case Hue::White: return std::min({r, g, b}) > 100 && std::max({r, g, b}) - std::min({r, g, b}) < 30;
        case Hue::Red: return r > g + 70 && r > b + 70;
        case Hue::Blue: return b > r + 70 && b > g + 40;
        case Hue::Cyan: return g > r + 70 && b > r + 70;
        case Hue::Grey: return b > r && b - r < 60 && r > 40 && r < 150;
    }
    return false;
}

class DepthOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.headless = true;
        ASSERT_TRUE(renderer.init(o));
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40;
        GameObject* l = GameObject::Create("Directional Light");
        l->transform().setLocalEulerAngles({40, -20, 0});
        l->AddComponent<Light>()->intensity = 0.7f;
        Light::setAmbient(Color(0.4f, 0.4f, 0.42f));
    }
    void lookAt(glm::vec3 from, glm::vec3 at) {
        glm::vec3 d = at - from;
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        camera->transform().setLocalPosition(from);
        camera->transform().setLocalEulerAngles({pitch, yaw, 0});
    }
    MeshRenderer* part(const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale,
                       Color color, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalEulerAngles(euler);
        o->transform().setLocalScale(scale);
        auto* m = o->AddComponent<MeshRenderer>();
        m->primitive = type;
        m->color = color;
        return m;
    }
    void draw(const std::string& png) {
        renderer.beginFrame(Color::rgb8(0x1b, 0x23, 0x38));
        render3D(renderer, *camera);
        frame = renderer.readPixels();
        renderer.savePng(artefact(png));
    }
    Color at(glm::vec3 world) const {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return frame.pixel(int(s.x), renderer.canvasHeight() - 1 - int(s.y));
    }
    struct Probe {
        glm::vec3 world;
        Hue hue;
    };
    // Every probe in every order of submission the scene allows.
    void expectProbes(const std::vector<Probe>& probes, const std::string& what) {
        for (const Probe& p : probes) {
            glm::vec3 s = camera->WorldToScreenPoint(p.world);
            ASSERT_TRUE(s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < float(renderer.canvasWidth()) &&
                        s.y < float(renderer.canvasHeight()))
                << what << ": probe off screen";
            Color c = at(p.world);
            EXPECT_TRUE(looksLike(c, p.hue))
                << what << ": at (" << p.world.x << ", " << p.world.y << ", " << p.world.z << ") expected "
                << hueName(p.hue) << ", got " << int(c.r8()) << "," << int(c.g8()) << "," << int(c.b8());
        }
    }

    // A disc facing the camera with a ring and a bull's-eye nested in it, each a little
    // thicker than the one round it; the probes sit on each one's front face.
    std::vector<Probe> targetDisc() {
        GameObject* target = GameObject::Create("Target");
        part("disc", PrimitiveType::Cylinder, {0, 0, 0}, {-90, 0, 0}, {1.0f, 0.10f, 1.0f}, Color::rgb8(0xf2, 0xf2, 0xf2),
             target);
        part("ring", PrimitiveType::Cylinder, {0, 0, 0}, {-90, 0, 0}, {0.66f, 0.14f, 0.66f},
             Color::rgb8(0xe8, 0x2c, 0x2c), target);
        part("bull", PrimitiveType::Cylinder, {0, 0, 0}, {-90, 0, 0}, {0.30f, 0.18f, 0.30f},
             Color::rgb8(0x2c, 0x4c, 0xe8), target);
        std::vector<Probe> probes;
        for (int i = 0; i < 12; ++i) {
            float a = 6.2831853f * (float(i) + 0.5f) / 12.0f;
            glm::vec2 dir(std::cos(a), std::sin(a));
            probes.push_back({glm::vec3(dir * 0.42f, -0.05f), Hue::White});
            probes.push_back({glm::vec3(dir * 0.245f, -0.07f), Hue::Red});
            probes.push_back({glm::vec3(dir * 0.08f, -0.09f), Hue::Blue});
        }
        return probes;
    }

    Engine engine;
    Renderer renderer;
    Camera* camera = nullptr;
    Picture frame;
};


TEST_F(DepthOrderTest, NestedRingsOfATargetDiscNeverSliceEachOther) {
    // Seen close from the upper right, lower left and above.
    std::vector<Probe> probes = targetDisc();
    const glm::vec3 views[] = {{0.9f, 0.7f, -2.2f}, {-1.1f, -0.4f, -1.9f}, {0.2f, 1.2f, -1.6f}};
    for (size_t v = 0; v < std::size(views); ++v) {
        lookAt(views[v] * 1.4f, {0, 0, 0});
        draw("depth_target_disc_" + std::to_string(v) + ".png");
        expectProbes(probes, "view " + std::to_string(v));
    }
}

TEST_F(DepthOrderTest, BottleStandingInABoxCarrierShowsWhole) {
    // An open tray (floor and four walls) with a bottle standing in it and a neck nested
    // into the bottle's top: the bottle rises above the walls and must show whole there.
    const Color steel = Color::rgb8(0x5a, 0x6b, 0x8c), glass = Color::rgb8(0x2a, 0xd0, 0xe0),
                cork = Color::rgb8(0xf0, 0xf0, 0xf0);
    GameObject* carrier = GameObject::Create("carrier");
    part("floor", PrimitiveType::Box, {0, 0.05f, 0}, {}, {2.0f, 0.1f, 1.4f}, steel, carrier);
    part("front", PrimitiveType::Box, {0, 0.3f, -0.65f}, {}, {2.0f, 0.5f, 0.1f}, steel, carrier);
    part("back", PrimitiveType::Box, {0, 0.3f, 0.65f}, {}, {2.0f, 0.5f, 0.1f}, steel, carrier);
    part("left", PrimitiveType::Box, {-0.95f, 0.3f, 0}, {}, {0.1f, 0.5f, 1.4f}, steel, carrier);
    part("right", PrimitiveType::Box, {0.95f, 0.3f, 0}, {}, {0.1f, 0.5f, 1.4f}, steel, carrier);
    part("bottle", PrimitiveType::Cylinder, {0, 0.7f, 0}, {}, {0.5f, 1.2f, 0.5f}, glass);
    part("neck", PrimitiveType::Cylinder, {0, 1.4f, 0}, {}, {0.2f, 0.5f, 0.2f}, cork);

    const glm::vec3 views[] = {{0.6f, 1.9f, -2.4f}, {-0.9f, 1.5f, -2.0f}, {1.4f, 2.4f, -1.2f}};
    for (size_t v = 0; v < std::size(views); ++v) {
        lookAt(glm::vec3(0, 0.6f, 0) + (views[v] - glm::vec3(0, 0.6f, 0)) * 2.2f, {0, 0.6f, 0});
        draw("depth_bottle_carrier_" + std::to_string(v) + ".png");
        glm::vec2 toCam = glm::normalize(glm::vec2(views[v].x, views[v].z));
        std::vector<Probe> probes;
        // The bottle's face towards the camera, above the walls, and the neck above the bottle.
        for (float side : {-0.5f, 0.0f, 0.5f}) {
            glm::vec2 n = glm::normalize(toCam + glm::vec2(-toCam.y, toCam.x) * side);
            for (float y : {0.85f, 1.0f, 1.15f, 1.25f}) probes.push_back({glm::vec3(n.x * 0.25f, y, n.y * 0.25f), Hue::Cyan});
            probes.push_back({glm::vec3(n.x * 0.1f, 1.5f, n.y * 0.1f), Hue::White});
        }
        // The bottle's top round the neck, and the tops of the carrier's side walls.
        probes.push_back({glm::vec3(toCam.x * 0.18f, 1.3f, toCam.y * 0.18f), Hue::Cyan});
        probes.push_back({{0.95f, 0.551f, 0.0f}, Hue::Grey});
        probes.push_back({{-0.95f, 0.551f, 0.0f}, Hue::Grey});
        expectProbes(probes, "view " + std::to_string(v));
    }
}

TEST_F(DepthOrderTest, GlassPartsCrossingEachOtherBlendEvenly) {
    // A see-through bottle: a body and a shoulder ball sunk into its top. Each part must
    // blend as a whole, never as a saw-tooth of the two parts' triangles.
    const Color glass(0.2f, 0.8f, 0.95f, 0.6f);
    part("body", PrimitiveType::Cylinder, {0, 0, 0}, {}, {0.8f, 1.6f, 0.8f}, glass);
    part("shoulder", PrimitiveType::Sphere, {0, 0.8f, 0}, {}, glm::vec3(0.8f), glass);
    part("back", PrimitiveType::Box, {0, 0.5f, 2}, {}, {6, 6, 0.2f}, Color::rgb8(0x30, 0x3a, 0x58));
    lookAt({0.4f, 1.6f, -3.5f}, {0, 0.6f, 0});
    draw("depth_glass_bottle.png");
    // Under the rim, where the ball sinks into the body, the body's facets run straight down:
    // down each column the colour holds (a saw-tooth of the two parts' faces would not).
    glm::vec3 rim = camera->WorldToScreenPoint({0, 0.8f, -0.4f}), low = camera->WorldToScreenPoint({0, 0.45f, -0.4f});
    glm::vec3 left = camera->WorldToScreenPoint({-0.3f, 0.6f, -0.4f}), right = camera->WorldToScreenPoint({0.3f, 0.6f, -0.4f});
    int changes = 0, columns = 0;
    for (int x = int(left.x); x < int(right.x); x += 2, ++columns)
        for (int yUp = int(low.y); yUp < int(rim.y) - 20; ++yUp) {
            Color a = frame.pixel(x, renderer.canvasHeight() - 1 - yUp), b = frame.pixel(x, renderer.canvasHeight() - yUp);
            if (std::abs(a.g8() - b.g8()) + std::abs(a.b8() - b.b8()) > 24) ++changes;
        }
    ASSERT_GT(columns, 50);
    EXPECT_LE(changes, columns / 10) << "steps down the columns of the glass body";
}

}  // namespace
