// 3D speed: a level-like scene rendered in software at 720 x 1280, and ray casts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainters.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/Render3D.h"
#include "engine/scene3d/RenderQueue3D.h"
#include "engine/scene3d/WorldText.h"

using namespace engine;

namespace {

GameObject* meshObject(const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale,
                       Color color, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalEulerAngles(euler);
    o->transform().setLocalScale(scale);
    auto* m = o->AddComponent<MeshRenderer>();
    m->primitive = type;
    m->color = color;
    return o;
}

// 60 objects (about 2,200 triangles handed in), 50 bullet-hole decals, 200 particles, 30 numbers.
struct LevelScene {
    Camera* camera = nullptr;
    int triangles = 0;

    void build() {
        SpritePainters::add("Bench/bullet_hole", [] {
            Picture p(32, 32);
            p.fillCircle(16, 16, 14, Paint::solid(Color(0.1f, 0.1f, 0.12f, 1)));
            p.fillCircle(16, 16, 7, Paint::solid(Color(0, 0, 0, 1)));
            return p;
        });
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setLocalPosition({0, 5, -17});
        cam->transform().setLocalEulerAngles({14, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 52;
        GameObject* light = GameObject::Create("Directional Light");
        light->transform().setLocalEulerAngles({50, -30, 0});
        light->AddComponent<Light>();

        auto* floor = meshObject("floor", PrimitiveType::Plane, {0, 0, 10}, {}, {24, 1, 40}, Color::rgb8(0x2c, 0x3a, 0x5c));
        floor->GetComponent<MeshRenderer>()->depthBias = -1000;
        auto* wall = meshObject("wall", PrimitiveType::Box, {0, 4, 22}, {}, {24, 8, 0.5f}, Color::rgb8(0x26, 0x33, 0x4f));
        wall->GetComponent<MeshRenderer>()->depthBias = -500;
        int objects = 2;
        // Two carriers with 11 targets each: stand, disc, ring (cylinders) make 33 objects.
        for (int row = 0; row < 2; ++row) {
            float z = 3.0f + row * 6.0f;
            meshObject("carrier", PrimitiveType::Box, {0, 0.35f, z}, {}, {10, 0.7f, 1.2f}, Color::rgb8(0x4a, 0x5f, 0x91));
            ++objects;
            for (int i = 0; i < (row == 0 ? 5 : 6); ++i) {
                float x = -4.0f + i * (row == 0 ? 2.0f : 1.6f);
                GameObject* t = GameObject::Create("Target");
                t->transform().setLocalPosition({x, 1.8f, z});
                meshObject("Leg", PrimitiveType::Cylinder, {0, -0.55f, 0}, {}, {0.12f, 1.1f, 0.12f},
                           Color::rgb8(0x6b, 0x75, 0x90), t);
                GameObject* disc = meshObject("thing", PrimitiveType::Cylinder, {0, 0.45f, 0}, {90, 0, 0},
                                              {1.1f, 0.16f, 1.1f}, Color::white(), t);
                disc->AddComponent<BoxCollider>();
                meshObject("ring", PrimitiveType::Cylinder, {0, -0.62f, 0}, {}, {0.66f, 0.3f, 0.66f},
                           Color::rgb8(0xff, 0x3b, 0x3b), disc);
                objects += 3;
                GameObject* num = GameObject::Create("number", t);
                num->transform().setLocalPosition({0, 1.5f, -0.1f});
                auto* text = num->AddComponent<WorldText>();
                text->text = std::to_string(100 + i * 37 + row * 5);
                text->fontSize = 40;
                text->pixelsPerUnit = 90;
            }
        }
        // The rest: crates, lamps and bottles up to 60 objects.
        for (int i = 0; objects < 60; ++i, ++objects) {
            float x = (i % 2 ? 1.0f : -1.0f) * (3.4f + (i % 3) * 0.6f);
            float z = -1.0f + (i / 2) * 0.9f;
            if (i % 5 == 4)
                meshObject("lamp", PrimitiveType::Sphere, {x, 0.4f, z}, {}, glm::vec3(0.7f), Color::rgb8(0xff, 0xd2, 0x3f));
            else
                meshObject("crate", PrimitiveType::Box, {x, 0.4f, z}, {0, i * 23.0f, 0}, glm::vec3(0.8f),
                           Color::rgb8(0xb7, 0x79, 0x3f));
        }
        // More numbers to reach 30 (over crates).
        for (int i = 0; i < 19; ++i) {
            GameObject* num = GameObject::Create("number");
            num->transform().setLocalPosition({-3.5f + (i % 8), 3.5f + (i / 8) * 0.6f, 12});
            auto* text = num->AddComponent<WorldText>();
            text->text = std::to_string(1000 + i * 123);
            text->fontSize = 36;
            text->pixelsPerUnit = 90;
        }
        // 50 bullet holes on the targets and carriers.
        for (int i = 0; i < 50; ++i) {
            auto* hole = meshObject("BulletHole", PrimitiveType::Quad,
                                    {-4.5f + (i % 10) * 1.0f, 0.5f + (i / 10) * 0.45f, 2.3f + (i % 2) * 6}, {},
                                    glm::vec3(0.18f), Color::white());
            auto* m = hole->GetComponent<MeshRenderer>();
            m->sprite = "Bench/bullet_hole";
            m->lit = false;
            m->depthBias = 0.05f;
        }
        // Four emitters holding 50 particles each.
        for (int i = 0; i < 4; ++i) {
            GameObject* e = GameObject::Create("smoke");
            e->transform().setLocalPosition({-3.0f + i * 2.0f, 1.5f, 6});
            auto* ps = e->AddComponent<ParticleSystem>();
            ps->settings().rateOverTime = 25;
            ps->settings().startLifetime = 2;
            ps->settings().startSpeed = 0.8f;
            ps->settings().startSize = FloatRange(0.2f, 0.5f);
            ps->settings().colorOverLifetime = {{0, Color::white()}, {1, Color(1, 1, 1, 0)}};
            ps->Restart();
        }
    }
};

void BM_LevelSceneSoftwareFrame(benchmark::State& state) {
    Paths::setAssetsDir(ZORV_ASSET_DIR);
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    renderer.init(options);
    Engine engine;
    LevelScene scene;
    scene.build();
    for (int i = 0; i < 150; ++i) engine.tick(1.0f / 60.0f);  // particles reach their steady count
    int particles = 0;
    for (ParticleSystem* p : ParticleSystem::all()) particles += p->particleCount();
    int mask = int(state.range(0));
    for (MeshRenderer* m : std::vector<MeshRenderer*>(MeshRenderer::all())) {
        bool decal = m->gameObject().name() == "BulletHole";
        bool big = m->gameObject().name() == "floor" || m->gameObject().name() == "wall";
        if ((decal && !(mask & 1)) || (big && !(mask & 8)) || (!decal && !big && !(mask & 16))) m->setEnabled(false);
    }
    if (!(mask & 2)) for (auto* t : std::vector<WorldText*>(WorldText::all())) t->setEnabled(false);
    if (!(mask & 4)) for (auto* t : std::vector<ParticleSystem*>(ParticleSystem::all())) t->setEnabled(false);
    for (auto _ : state) {
        renderer.beginFrame(Color::rgb8(0x1b, 0x23, 0x38));
        render3D(renderer, *scene.camera);
    }
    renderer.savePng("bench_3d_level.png");
    state.counters["particles"] = particles;
    state.counters["meshes"] = double(MeshRenderer::all().size());
    size_t triangles = 0;
    for (MeshRenderer* m : MeshRenderer::all())
        if (m->gameObject().name() != "BulletHole") triangles += primitiveMesh(m->primitive).triangleCount();
    state.counters["meshTriangles"] = double(triangles);
    state.counters["texts"] = double(WorldText::all().size());
}
// The argument picks what is drawn: 1 decals, 2 texts, 4 particles, 8 floor and wall, 16 other meshes;
// 31 is the whole scene (run last, so bench_3d_level.png shows it).
BENCHMARK(BM_LevelSceneSoftwareFrame)->ArgName("parts")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(31)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_TenThousandRaycastsAgainst100Boxes(benchmark::State& state) {
    Engine engine;
    Random random(7);
    for (int i = 0; i < 100; ++i) {
        GameObject* o = GameObject::Create("box");
        o->transform().setLocalPosition({(i % 10) * 2.2f - 10, 0.5f + (i / 10 % 3) * 1.5f, 4.0f + (i / 10) * 2.5f});
        o->transform().setLocalEulerAngles({0, float(random.rangeFloat(0, 90)), 0});
        o->transform().setLocalScale({1.2f, 1.0f, 0.3f});
        o->AddComponent<BoxCollider>();
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().setLocalPosition({0, 3, -12});
    cam->transform().setLocalEulerAngles({10, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    std::vector<Ray> rays;
    for (int i = 0; i < 10000; ++i)
        // Aimed over the field of boxes, as the crosshair is.
        rays.push_back(camera->ViewportPointToRay({0.1f + 0.8f * random.valueFloat(), 0.35f + 0.3f * random.valueFloat()}));
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) {
            RaycastHit hit;
            if (Physics::Raycast(r, hit, 100)) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_TenThousandRaycastsAgainst100Boxes)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
