// 3D speed: a level-like scene rendered in software at 720 x 1280, and ray casts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Builds two synthetic levels from plain objects, then times drawing them in software and casting
// rays into them. In each benchmark an Engine is constructed before any object is created, and the
// setup stays outside the timed loop. The scene structs keep little more than a camera pointer;
// the benchmarks reach the renderers, texts and particles through static lists such as
// MeshRenderer::all(), so whatever a scene creates is also counted and drawn. Seeds, time steps
// and positions are fixed, which keeps the work the same from one run to the next.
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
    // Null until build() has run. The camera component belongs to its GameObject, so this pointer
    // is only borrowed, and the benchmark dereferences it in each frame.
    Camera* camera = nullptr;
    int triangles = 0;

    void build() {
        // The painter is registered under a name before any mesh uses it; the decals below refer
        // to it through their sprite field. The string here and the one given to the holes must
        // stay the same.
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
                // Both rows span x = -4 to 4: five targets 2.0 apart in the first, six targets 1.6
                // apart in the second. Changing a count means changing its spacing too, or the row
                // no longer fits the 10-wide carrier.
                float x = -4.0f + i * (row == 0 ? 2.0f : 1.6f);
                GameObject* t = GameObject::Create("Target");
                t->transform().setLocalPosition({x, 1.8f, z});
                meshObject("Leg", PrimitiveType::Cylinder, {0, -0.55f, 0}, {}, {0.12f, 1.1f, 0.12f},
                           Color::rgb8(0x6b, 0x75, 0x90), t);
                GameObject* disc = meshObject("thing", PrimitiveType::Cylinder, {0, 0.45f, 0}, {90, 0, 0},
                                              {1.1f, 0.16f, 1.1f}, Color::white(), t);
                disc->AddComponent<BoxCollider>();
                // The ring is a child of the disc, so its position and scale are in the disc's
                // space. Its offset becomes 0.62 * 0.16, about 0.10, along the disc's axis, which
                // the 90 degree turn points along z, putting the ring on the side facing the
                // camera. Its width becomes 0.66 * 1.1 = 0.726.
                meshObject("ring", PrimitiveType::Cylinder, {0, -0.62f, 0}, {}, {0.66f, 0.3f, 0.66f},
                           Color::rgb8(0xff, 0x3b, 0x3b), disc);
                // Only meshes count here: leg, disc and ring. The Target holder has no renderer
                // and the number is a WorldText, so neither is included.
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
            // Odd i goes to the right and even i to the left, so the filler forms two side columns
            // and each pair shares one z. For i = 5, x = 3.4 + 2 * 0.6 = 4.6 and z = -1 + 2 * 0.9
            // = 0.8.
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
            // The 11 targets already have a number each, so 19 more make 30. They fill rows of
            // eight: 8 at y = 3.5, 8 at 4.1 and 3 at 4.7.
            num->transform().setLocalPosition({-3.5f + (i % 8), 3.5f + (i / 8) * 0.6f, 12});
            auto* text = num->AddComponent<WorldText>();
            text->text = std::to_string(1000 + i * 123);
            text->fontSize = 36;
            text->pixelsPerUnit = 90;
        }
        // 50 bullet holes on the targets and carriers.
        for (int i = 0; i < 50; ++i) {
            // Ten columns by five rows. Even columns lie at z = 2.3 and odd ones at 8.3, which is
            // 0.1 in front of the carriers' front faces at 2.4 and 8.4 (z of 3 and 9 less half the
            // 1.2 depth). Moving a carrier in z means moving its holes as well.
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
            // 25 particles per second living 2 seconds settle at 50 per emitter, or 200 for the
            // four. Changing the rate or the lifetime changes that load, and a longer lifetime
            // also needs a longer warm-up in the benchmark.
            ps->settings().rateOverTime = 25;
            ps->settings().startLifetime = 2;
            ps->settings().startSpeed = 0.8f;
            ps->settings().startSize = FloatRange(0.2f, 0.5f);
            ps->settings().colorOverLifetime = {{0, Color::white()}, {1, Color(1, 1, 1, 0)}};
            // Called after the settings are filled in, so the run that gets measured starts from
            // these values.
            ps->Restart();
        }
    }
};

// Draws the scene with chosen kinds of object switched off, so the cost of each kind can be read
// by comparing runs. Argument 0 switches all of them off and gives the base cost of a frame.
void BM_LevelSceneSoftwareFrame(benchmark::State& state) {
    Paths::setAssetsDir(ZORV_ASSET_DIR);
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    renderer.init(options);
    Engine engine;
    LevelScene scene;
    scene.build();
    // 150 ticks are 2.5 seconds, longer than the 2 second lifetime, so by then particles die as
    // fast as they are born.
    for (int i = 0; i < 150; ++i) engine.tick(1.0f / 60.0f);  // particles reach their steady count
    int particles = 0;
    // Counted before anything is disabled, so the counter tells what the emitters hold even in
    // runs where particles are not drawn.
    for (ParticleSystem* p : ParticleSystem::all()) particles += p->particleCount();
    int mask = int(state.range(0));
    // The loop walks a copy of the list, so disabling a renderer cannot disturb the iteration
    // should the list itself change.
    for (MeshRenderer* m : std::vector<MeshRenderer*>(MeshRenderer::all())) {
        bool decal = m->gameObject().name() == "BulletHole";
        bool big = m->gameObject().name() == "floor" || m->gameObject().name() == "wall";
        // Each mesh falls into exactly one of three groups and stays enabled only if that group's
        // bit is set. With mask 8, the floor and wall stay while the decals and the other meshes
        // go; with mask 17, only the floor and wall go.
        if ((decal && !(mask & 1)) || (big && !(mask & 8)) || (!decal && !big && !(mask & 16))) m->setEnabled(false);
    }
    if (!(mask & 2)) for (auto* t : std::vector<WorldText*>(WorldText::all())) t->setEnabled(false);
    if (!(mask & 4)) for (auto* t : std::vector<ParticleSystem*>(ParticleSystem::all())) t->setEnabled(false);
    for (auto _ : state) {
        // There is no engine tick in this loop: the same frozen scene is redrawn, so the time is
        // for drawing alone and does not drift as particles move.
        renderer.beginFrame(Color::rgb8(0x1b, 0x23, 0x38));
        render3D(renderer, *scene.camera);
    }
    renderer.savePng("bench_3d_level.png");
    state.counters["particles"] = particles;
    state.counters["meshes"] = double(MeshRenderer::all().size());
    size_t triangles = 0;
    // Counts the triangles of the source meshes with the decals left out, before the renderer has
    // a chance to drop any of them.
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
    // The fixed seed gives the same box angles and rays in every repetition. Both come from this
    // one generator, so adding a draw before the rays changes all the rays and the hit count.
    Random random(7);
    for (int i = 0; i < 100; ++i) {
        GameObject* o = GameObject::Create("box");
        // A grid of ten columns and ten rows, with the height cycling through 0.5, 2.0 and 3.5
        // from row to row. Box 57 is in column 7 of row 5: x = 7 * 2.2 - 10 = 5.4, y = 0.5 + 2 *
        // 1.5 = 3.5, z = 4 + 5 * 2.5 = 16.5.
        o->transform().setLocalPosition({(i % 10) * 2.2f - 10, 0.5f + (i / 10 % 3) * 1.5f, 4.0f + (i / 10) * 2.5f});
        o->transform().setLocalEulerAngles({0, float(random.rangeFloat(0, 90)), 0});
        o->transform().setLocalScale({1.2f, 1.0f, 0.3f});
        o->AddComponent<BoxCollider>();
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().setLocalPosition({0, 3, -12});
    cam->transform().setLocalEulerAngles({10, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    // The rays are made ahead of the timed loop, so it measures the casts and not the camera math.
    // They cover the viewport from 0.1 to 0.9 across and from 0.35 to 0.65 in height.
    std::vector<Ray> rays;
    for (int i = 0; i < 10000; ++i)
        // Aimed over the field of boxes, as the crosshair is.
        rays.push_back(camera->ViewportPointToRay({0.1f + 0.8f * random.valueFloat(), 0.35f + 0.3f * random.valueFloat()}));
    int hits = 0;
    for (auto _ : state) {
        // Reset for each pass, so the reported counter is the hits among 10,000 rays and does not
        // depend on how many iterations were run.
        hits = 0;
        for (const Ray& r : rays) {
            RaycastHit hit;
            if (Physics::Raycast(r, hit, 100)) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
// The whole function runs again for each repetition, so the boxes and rays are rebuilt every time,
// outside the measured part.
BENCHMARK(BM_TenThousandRaycastsAgainst100Boxes)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A busy round as the level shows it: the main screen's canvases under a full-screen camera in
// canvas order, 40 flat-shaded objects of 12 to 200 triangles (carriers, target discs with
// nested rings, bottles, balloons, crates; four see-through glass bottles) outlined, 20 bullet holes,
// two spark emitters, the heads-up display with texts and one dark mask above it.
struct BusyRound {
    Camera* camera = nullptr;
    // Borrowed pointers, filled by build() from front to back. The frame benchmark works out each
    // carrier's height and depth from its index here, so the order matters.
    std::vector<GameObject*> moving;  // carriers that slide every frame
    int objects = 0;

    static GameObject* uiBox(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                             Color c) {
        GameObject* o = GameObject::CreateUI(name, parent);
        RectTransform* rt = o->rectTransform();
        // With both anchors on one point, the size is the box's full size and pos is the offset of
        // its centre from that point. The top bar sits 90 below the top edge and is 180 high, so
        // it covers exactly the top 180 units.
        rt->setAnchors(anchor, anchor);
        rt->setPivot({0.5f, 0.5f});
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        o->AddComponent<Image>()->setColor(c);
        return o;
    }
    static GameObject* canvas(const char* name, int order) {
        GameObject* o = GameObject::CreateUI(name);
        o->AddComponent<Canvas>()->setSortOrder(order);
        o->AddComponent<CanvasScaler>();
        return o;
    }
    static Text* label(GameObject* parent, const char* text, glm::vec2 anchor, glm::vec2 pos, int size) {
        // The box behind the text is fully transparent, yet it still adds an Image to the same
        // object, so each label brings an image as well as a text.
        GameObject* o = uiBox("label", parent, anchor, pos, {300, 60}, Color(0, 0, 0, 0));
        auto* t = o->AddComponent<Text>();
        t->setText(text);
        t->setFontSize(size);
        t->setOutline(2, Color(0, 0, 0, 1));
        return t;
    }
    MeshRenderer* part(const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale,
                       Color color, GameObject* parent = nullptr) {
        // Counts only what goes through this helper. Bullet holes call meshObject directly and so
        // stay out of the reported object count.
        ++objects;
        return meshObject(name, type, pos, euler, scale, color, parent)->GetComponent<MeshRenderer>();
    }

    void build() {
        SpritePainters::add("Bench/bullet_hole", [] {
            Picture p(32, 32);
            p.fillCircle(16, 16, 14, Paint::solid(Color(0.1f, 0.1f, 0.12f, 1)));
            p.fillCircle(16, 16, 7, Paint::solid(Color(0, 0, 0, 1)));
            return p;
        });
        // The main screen under the level: a full-screen background and a board of seats.
        GameObject* main = canvas("NormalUI", 10);
        uiBox("Sky", main, {0.5f, 0.5f}, {0, 0}, {720, 1280}, Color::rgb8(0x5a, 0x8f, 0xd8));
        for (int i = 0; i < 12; ++i)
            uiBox("seat", main, {0.5f, 0.5f}, {-240.0f + (i % 4) * 160, -200.0f + (i / 4) * 160}, {140, 140},
                  Color::rgb8(0x2b, 0x3a, 0x55));

        GameObject* cam = GameObject::Create("LevelCamera");
        cam->transform().setLocalPosition({0, 3.2f, -9});
        cam->transform().setLocalEulerAngles({12, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 50;
        camera->backgroundColor = Color::rgb8(0x2c, 0x3a, 0x5c);
        // The camera takes part in the canvas order: above NormalUI at 10, below PopUI at 20, and
        // level with LevelDisplay at 15. The stacking of the view and the heads-up display
        // therefore rests on how that tie is settled.
        camera->setSortOrder(15);
        camera->outlineColor = Color(0.06f, 0.08f, 0.12f, 0.85f);
        GameObject* light = GameObject::Create("Directional Light");
        light->transform().setLocalEulerAngles({50, -30, 0});
        auto* l = light->AddComponent<Light>();
        l->groundShade = 0.4f;

        // The floor, wall and carriers get no collider. A mesh can be hit only where a BoxCollider
        // is added to it, so a ray passing between the targets can miss even though it points at
        // the wall.
        part("floor", PrimitiveType::Plane, {0, 0, 8}, {}, {30, 1, 40}, Color::rgb8(0x3a, 0x4a, 0x6c));
        part("wall", PrimitiveType::Box, {0, 6, 16}, {}, {30, 12, 0.5f}, Color::rgb8(0x30, 0x3e, 0x5e));
        // Three carriers, the front two sliding.
        for (int row = 0; row < 3; ++row) {
            float z = 1.0f + row * 3.5f;
            MeshRenderer* rail = part("carrier", PrimitiveType::Box, {0, 0.3f + row * 0.9f, z}, {}, {9, 0.4f, 1.0f},
                                      Color::rgb8(0x5a, 0x6b, 0x8c));
            // The carriers stand at y = 0.3, 1.2, 2.1 and z = 1, 4.5, 8. The first two are moved
            // later by code that repeats these formulas, so both places must change together.
            if (row < 2) moving.push_back(&rail->gameObject());
        }
        // Eight target discs (disc, ring, bull: 3 cylinders each) with colliders.
        for (int i = 0; i < 8; ++i) {
            GameObject* t = GameObject::Create("Target");
            t->transform().setLocalPosition({-3.5f + i * 1.0f, 1.3f + (i % 2) * 0.9f, 1.0f + (i % 2) * 3.5f});
            // All three cylinders share one centre and are turned to face the camera. Their
            // thicknesses of 0.08, 0.11 and 0.14 make each smaller one stand 0.015 proud of the
            // one behind it, which keeps their faces from lying in the same plane. Only the disc
            // has a collider, so one target gives one thing to hit.
            part("disc", PrimitiveType::Cylinder, {0, 0, 0}, {-90, 0, 0}, {0.8f, 0.08f, 0.8f}, Color::rgb8(0xf4, 0xf4, 0xf4), t)
                ->gameObject().AddComponent<BoxCollider>();
            part("ring", PrimitiveType::Cylinder, {0, 0, 0}, {-90, 0, 0}, {0.52f, 0.11f, 0.52f}, Color::rgb8(0xe8, 0x2c, 0x2c), t);
            part("bull", PrimitiveType::Cylinder, {0, 0, 0}, {-90, 0, 0}, {0.22f, 0.14f, 0.22f}, Color::rgb8(0xff, 0xd2, 0x3f), t);
        }
        // Four glass bottles (see-through) and four opaque cans on the back carrier.
        for (int i = 0; i < 8; ++i) {
            bool glass = i % 2 == 0;
            // Glass and opaque pieces alternate along the row, so see-through and solid surfaces
            // are mixed at the same depth. The alpha of 0.6 is what sets the glass apart.
            Color c = glass ? Color(0.35f, 0.85f, 0.95f, 0.6f) : Color::rgb8(0x45, 0xc4, 0x5a);
            MeshRenderer* b = part("bottle", PrimitiveType::Cylinder, {-3.0f + i * 0.85f, 2.7f, 8.0f}, {},
                                   {0.4f, 1.0f, 0.4f}, c);
            b->gameObject().AddComponent<BoxCollider>();
        }
        // Four balloons (spheres, 200 triangles each) and the rest crates.
        for (int i = 0; i < 4; ++i)
            part("balloon", PrimitiveType::Sphere, {-4.5f + i * 3.0f, 4.2f, 11}, {}, glm::vec3(0.9f),
                 Color::rgb8(0xff, 0x5c, 0xa8))
                ->gameObject().AddComponent<BoxCollider>();
        for (int i = 0; objects < 40; ++i)
            part("crate", PrimitiveType::Box, {(i % 2 ? 1.0f : -1.0f) * (4.8f + (i % 3) * 0.7f), 0.45f, 0.5f + (i / 2) * 1.6f},
                 {0, i * 23.0f, 0}, glm::vec3(0.9f), Color::rgb8(0xb7, 0x79, 0x3f))
                ->gameObject().AddComponent<BoxCollider>();
        // Bullet holes on the front carrier and the wall.
        for (int i = 0; i < 20; ++i) {
            // The first ten lie at z = 0.49, just before the front carrier's face at 0.5; the rest
            // lie at 15.74, just before the wall's face at 15.75. They are not children of the
            // carrier, so they stay in place while it slides.
            auto* hole = meshObject("BulletHole", PrimitiveType::Quad,
                                    {-4.0f + (i % 10) * 0.8f, i < 10 ? 0.3f : 3.0f + (i % 3), i < 10 ? 0.49f : 15.74f},
                                    {}, glm::vec3(0.18f), Color::white());
            auto* m = hole->GetComponent<MeshRenderer>();
            m->sprite = "Bench/bullet_hole";
            m->lit = false;
            m->depthBias = 0.02f;
        }
        // Two spark emitters, looping with bursts.
        for (int i = 0; i < 2; ++i) {
            GameObject* e = GameObject::Create("Gun_SparkExplosion");
            e->transform().setLocalPosition({-1.5f + i * 3.0f, 1.6f, 0.9f});
            auto* ps = e->AddComponent<ParticleSystem>();
            ps->settings().duration = 0.6f;
            ps->settings().rateOverTime = 30;
            ps->settings().bursts = {{0, 20}};
            // The 0.5 second life is shorter than the 0.6 second cycle, so one burst is gone
            // before the next begins. An emitter peaks at about 35 particles: the burst of 20 plus
            // 30 * 0.5 = 15 from the steady rate.
            ps->settings().startLifetime = 0.5f;
            ps->settings().startSpeed = 2.5f;
            ps->settings().startSize = FloatRange(0.05f, 0.12f);
            ps->settings().colorOverLifetime = {{0, Color(1, 0.9f, 0.4f, 1)}, {1, Color(1, 0.5f, 0.1f, 0)}};
            ps->Restart();
        }
        // The heads-up display at the camera's order, and one dark mask above it.
        GameObject* hud = canvas("LevelDisplay", 15);
        uiBox("TopBar", hud, {0.5f, 1}, {0, -90}, {720, 180}, Color(0.08f, 0.1f, 0.16f, 0.55f));
        label(hud, "ROUND 2/5", {0.5f, 1}, {0, -50}, 40);
        label(hud, "12 / 30", {0.2f, 0}, {0, 200}, 36);
        uiBox("Fire", hud, {0.8f, 0}, {0, 150}, {180, 180}, Color::rgb8(0xe8, 0x2c, 0x2c));
        uiBox("Reload", hud, {0.2f, 0}, {0, 110}, {140, 90}, Color::rgb8(0x2b, 0x3a, 0x55));
        uiBox("Crosshair", hud, {0.5f, 0.5f}, {0, 0}, {64, 64}, Color(1, 1, 1, 0.9f));
        GameObject* masks = canvas("PopUI", 20);
        uiBox("DarkMask", masks, {0.5f, 1}, {0, -40}, {720, 80}, Color(0, 0, 0, 0.35f));
    }
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The full level frame: update, twelve ray casts, the 3D view and the UI in software at 720 x 1280,
// with per-frame times for the median and p90, and one full-screen copy timed in the same run.
void BM_BusyRoundLevelFrame(benchmark::State& state) {
    Paths::setAssetsDir(ZORV_ASSET_DIR);
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    renderer.init(options);
    Engine engine;
    BusyRound round;
    round.build();
    for (int i = 0; i < 30; ++i) engine.tick(1.0f / 60.0f);
    const glm::vec2 aim(360, 700);
    std::vector<double> frames;
    // Room for far more than the 600 frames that are run, so the list does not reallocate during
    // the measurement.
    frames.reserve(4096);
    int hits = 0;
    float t = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        t += 1.0f / 60.0f;
        // Only x changes, swinging 1.5 to either side, with the second carrier at twice the speed
        // of the first. Height and depth are the ones build() used; for index 1 they are 1.2 and
        // 4.5.
        for (size_t i = 0; i < round.moving.size(); ++i)
            round.moving[i]->transform().setLocalPosition({std::sin(t * (1.0f + float(i))) * 1.5f, 0.3f + float(i) * 0.9f,
                                                            1.0f + float(i) * 3.5f});
        engine.tick(1.0f / 60.0f);
        for (int r = 0; r < 12; ++r) {
            // Steps of 0.5236 radians are 30 degrees, so twelve rays go once around a circle of 30
            // pixels about the aim point. Ray 3 passes through (360, 730).
            float a = float(r) * 0.5236f;
            RaycastHit hit;
            if (Physics::Raycast(round.camera->ScreenPointToRay(aim + glm::vec2(std::cos(a), std::sin(a)) * 30.0f), hit, 100))
                ++hits;
        }
        renderer.beginFrame(Color::black());
        // The typed null selects the overload that takes a scene pointer, while the level
        // benchmark passes its camera. The 3D view goes before the UI, and endFrame closes the
        // frame inside the timed span.
        render3D(renderer, static_cast<const Scene*>(nullptr));
        UI::render(renderer);
        renderer.endFrame();
        benchmark::ClobberMemory();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    renderer.savePng("bench_3d_busy_round.png");
    // One full-screen copy: the canvas's pixels into another buffer.
    const size_t n = size_t(renderer.canvasWidth()) * size_t(renderer.canvasHeight());
    std::vector<uint32_t> from(n, 0xff336699u), to(n);
    std::vector<double> copies;
    for (int i = 0; i < 200; ++i) {
        // Changing one source pixel per pass, together with the two barriers below, keeps the
        // compiler from dropping or merging the copies. At 720 x 1280 each copy moves 921,600
        // pixels of 4 bytes, or 3,686,400 bytes.
        from[size_t(i)] = uint32_t(i);
        auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), n * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double median = percentile(frames, 0.5), copy = percentile(copies, 0.5);
    state.counters["frame_median_ms"] = median;
    state.counters["frame_p90_ms"] = percentile(frames, 0.9);
    state.counters["copy_median_ms"] = copy;
    // Expresses the frame in units of full-screen copies, which compares better between machines
    // than milliseconds do. A frame of 8 ms against a copy of 0.4 ms gives 20. A copy too short
    // for the clock gives 0 instead of a division by zero.
    state.counters["frame_to_copy"] = copy > 0 ? median / copy : 0;
    state.counters["objects"] = round.objects;
    // The hits are summed over all frames, so this is the average per frame, at most 12. The lower
    // bound of 1 guards the division when no frame was recorded.
    state.counters["hits"] = double(hits) / double(std::max<size_t>(1, frames.size()));
    size_t triangles = 0;
    for (MeshRenderer* m : MeshRenderer::all()) triangles += primitiveMesh(m->primitive).triangleCount();
    state.counters["triangles"] = double(triangles);
}
// A fixed iteration count makes every repetition follow the same 10 seconds of carrier motion, so
// their medians and p90 values cover the same frames.
BENCHMARK(BM_BusyRoundLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3);

// Twelve pellet rays in one frame against the busy round, with its carriers moving (so the
// colliders' tree is rebuilt first, as in a real frame).
void BM_TwelveRaysInABusyRoundFrame(benchmark::State& state) {
    Engine engine;
    BusyRound round;
    Paths::setAssetsDir(ZORV_ASSET_DIR);
    round.build();
    const bool moving = state.range(0) != 0;
    float t = 0;
    int hits = 0;
    for (auto _ : state) {
        // With argument 0 nothing in the scene changes between iterations; with 1 the front
        // carrier moves before the rays are cast. The gap between the two results is what such a
        // change costs.
        if (moving) {
            t += 1.0f / 60.0f;
            round.moving[0]->transform().setLocalPosition({std::sin(t) * 1.5f, 0.3f, 1.0f});
        }
        for (int r = 0; r < 12; ++r) {
            float a = float(r) * 0.5236f;
            RaycastHit hit;
            if (Physics::Raycast(round.camera->ScreenPointToRay(glm::vec2(360, 700) + glm::vec2(std::cos(a), std::sin(a)) * 30.0f),
                                 hit, 100))
                ++hits;
        }
        // The running total is not reported; it is passed here so that the casts count as used and
        // are kept.
        benchmark::DoNotOptimize(hits);
    }
    state.counters["colliders"] = Physics::colliderCount();
}
BENCHMARK(BM_TwelveRaysInABusyRoundFrame)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
