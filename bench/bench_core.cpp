// Scene-tree costs: copying a page-sized prefab, building it from JSON, and
// finding a child by name in a large tree.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RefVisitor.h"
#include "engine/platform/Log.h"

namespace {

using namespace engine;

// About what a widget carries: a colour, a sprite name, a few numbers.
class BenchWidget : public Component {
    ZORV_COMPONENT(BenchWidget)
    Color color;
    std::string sprite;
    float radius = 0;
    int order = 0;
    bool raycast = true;
    // The keys must match those that pageJson() writes, or the widgets would be built without
    // their values being read.
    void readFields(const FieldReader& r) override {
        r.get("color", color);
        r.get("sprite", sprite);
        r.get("radius", radius);
        r.get("order", order);
        r.get("raycast", raycast);
    }
};

class BenchPage : public Component {
    ZORV_COMPONENT(BenchPage)
    GameObject* panel = nullptr;
    BenchWidget* title = nullptr;
    int awakes = 0;
    void visitRefs(RefVisitor& v) override {
        // These names pair with the "refs" object in the page's JSON, where "Panel/Title" is a
        // path to the object whose widget ends up in title.
        v.ref("panel", panel);
        v.ref("title", title);
    }
    void Awake() override { ++awakes; }
};

// Registration ties the "type" strings in the JSON to these classes, so it is needed before a
// prefab can build them.
ZORV_REGISTER_COMPONENT(BenchWidget)
ZORV_REGISTER_COMPONENT(BenchPage)

// A page of 300 objects: 20 rows of 13 cells (each with one widget, half with a
// second), plus holders. Every object has a rect.
std::string pageJson() {
    std::string rows;
    // Kept in step with each object written below, since the padding relies on it: 3 + 20 rows +
    // 260 cells = 283.
    int count = 1 + 1 + 1;  // page, panel, title
    for (int r = 0; r < 20; ++r) {
        std::string cells;
        for (int c = 0; c < 13; ++c) {
            if (c) cells += ",";
            cells += R"({ "name": "cell)" + std::to_string(c) +
                     R"(", "rect": { "anchor": "left", "pos": [)" + std::to_string(c * 50) +
                     R"(, 0], "size": [48, 48] }, "components": [ { "type": "BenchWidget", "color": "#336699", "sprite": "UI/icons/gun", "radius": 8, "order": )" +
                     std::to_string(c) + " }" +
                     (c % 2 ? R"(, { "type": "BenchWidget", "raycast": false })" : "") + "] }";
            ++count;
        }
        if (r) rows += ",";
        rows += R"({ "name": "row)" + std::to_string(r) + R"(", "rect": { "anchor": "stretch-top", "pos": [0, )" +
                std::to_string(-60 * r) + R"(], "size": [0, 56] }, "children": [ )" + cells + "] }";
        ++count;
    }
    // Pad to exactly 300 objects.
    std::string extra;
    // Adds 17 objects, deco283 to deco299. Each piece begins with its own comma because it is
    // inserted right after the Title object.
    for (; count < 300; ++count) extra += R"(, { "name": "deco)" + std::to_string(count) + R"(", "rect": {} })";
    return R"({ "name": "Page", "rect": { "anchor": "stretch" },
      "components": [ { "type": "BenchPage", "refs": { "panel": "Panel", "title": "Panel/Title" } } ],
      "children": [ { "name": "Panel", "rect": { "anchor": "center", "size": [700, 1200] },
                      "children": [ { "name": "Title", "rect": { "anchor": "top", "size": [500, 60] },
                                      "components": [ { "type": "BenchWidget", "sprite": "t" } ] } )" +
           extra + ", " + rows + R"( ] } ] })";
}

// Counts the given object as well as everything below it, so a lone object gives 1.
int countTree(const GameObject& o) {
    int n = 1;
    for (auto& c : o.children()) n += countTree(*c);
    return n;
}

void BM_InstantiatePrefab300(benchmark::State& state) {
    Engine engine;
    auto prefab = Prefab::FromText(pageJson(), "bench/Page.json");
    // Stops before timing if the page has another size, since the results and the counter below
    // are stated for 300 objects.
    if (!prefab || countTree(prefab->root()) != 300) {
        state.SkipWithError("prefab did not build to 300 objects");
        return;
    }
    GameObject* canvas = GameObject::CreateUI("Canvas");
    for (auto _ : state) {
        GameObject* page = prefab->Instantiate(canvas);
        benchmark::DoNotOptimize(page);
        // Removal is kept out of the measured time. The flush completes the destruction within the
        // iteration, so old pages do not pile up under the canvas and slow later copies.
        state.PauseTiming();
        GameObject::Destroy(page);
        engine.flushDestroyed();
        state.ResumeTiming();
    }
    state.counters["objects"] = 300;
}
BENCHMARK(BM_InstantiatePrefab300)->Unit(benchmark::kMicrosecond);

void BM_ParsePrefab300(benchmark::State& state) {
    const std::string text = pageJson();
    for (auto _ : state) {
        // The prefab goes out of scope at the end of each iteration, so the time includes freeing
        // it as well as building it.
        auto prefab = Prefab::FromText(text, "bench/Page.json");
        benchmark::DoNotOptimize(prefab);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParsePrefab300)->Unit(benchmark::kMicrosecond);

// The JSON parser alone on the same text, to show how much of the above it takes.
void BM_JsonOnly300(benchmark::State& state) {
    const std::string text = pageJson();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_JsonOnly300)->Unit(benchmark::kMicrosecond);

// 2,000 objects: 10 groups x 10 panels x 19 leaves (+ holders), names unique per level.
GameObject* bigTree() {
    GameObject* root = GameObject::Create("root");
    int n = 1;
    for (int g = 0; g < 10; ++g) {
        GameObject* group = GameObject::Create("group" + std::to_string(g), root);
        ++n;
        for (int p = 0; p < 10; ++p) {
            GameObject* panel = GameObject::Create("panel" + std::to_string(p), group);
            ++n;
            // The number encodes group, panel and leaf, and 18 leaves stay below the step of 100,
            // so no two leaves share a name: group 9, panel 9, leaf 17 is leaf9917. Root, groups,
            // panels and leaves make 1,911 objects; the 89 extras go under the first group, which
            // keeps leaf9917 last.
            for (int l = 0; l < 18 && n < 2000; ++l, ++n) GameObject::Create("leaf" + std::to_string(g * 1000 + p * 100 + l), panel);
        }
    }
    while (n < 2000) GameObject::Create("extra" + std::to_string(n++), root->GetChild(0));
    return root;
}

void BM_FindLastInTree2000(benchmark::State& state) {
    Engine engine;
    GameObject* root = bigTree();
    const std::string target = "leaf9917";  // last leaf in depth-first order
    for (auto _ : state) benchmark::DoNotOptimize(root->Find(target));
    // Checked after the loop, because a missing target would otherwise pass off the time of a
    // failed search as that of a successful one.
    if (!root->Find(target)) state.SkipWithError("target missing");
    state.counters["objects"] = countTree(*root);
}
BENCHMARK(BM_FindLastInTree2000)->Unit(benchmark::kMicrosecond);

void BM_FindMidTree2000(benchmark::State& state) {
    Engine engine;
    GameObject* root = bigTree();
    // Group 5, panel 0, leaf 5: the 1,053rd of the 2,000 objects in depth-first order, a little
    // past the middle.
    const std::string target = "leaf5005";
    for (auto _ : state) benchmark::DoNotOptimize(root->Find(target));
    if (!root->Find(target)) state.SkipWithError("target missing");
}
BENCHMARK(BM_FindMidTree2000)->Unit(benchmark::kMicrosecond);

void BM_FindPathInTree2000(benchmark::State& state) {
    Engine engine;
    GameObject* root = bigTree();
    // Every group has a panel9, so the path is what singles out the one under group9. It reaches
    // the same leaf as the search by plain name, which makes the two times comparable.
    for (auto _ : state) benchmark::DoNotOptimize(root->Find("group9/panel9/leaf9917"));
    if (!root->Find("group9/panel9/leaf9917")) state.SkipWithError("target missing");
}
BENCHMARK(BM_FindPathInTree2000)->Unit(benchmark::kMicrosecond);

void BM_GlobalFindMissing2000(benchmark::State& state) {
    Engine engine;
    bigTree();
    // No object has this name, so there is no match at which the search could stop early.
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::FindGlobal("nothing"));
}
BENCHMARK(BM_GlobalFindMissing2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
