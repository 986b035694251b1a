/*
 * Exercises prefab loading end to end: JSON text goes in, and the resulting objects, layout,
 * references, error lines, scenes and named method calls are checked. Most tests create an Engine
 * first and then a PrefabFiles, which writes the JSON to disk, points Paths at it and clears the
 * prefab cache before the load runs. Assets folder, cache and log hooks are process-wide, so the
 * fixture sets them up and restores them around one test or one error case. Local objects die in
 * reverse order, so the fixture lets go of its hook and folder before the Engine is torn down.
 */
#include "engine/core/Prefab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "CoreTestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

using namespace engine;
using coretest::CoreTestPage;
using coretest::CoreTestWidget;

namespace {

// A private assets folder with the given prefab files, and every error line logged meanwhile.
class PrefabFiles {
public:
    // Keys are asset paths without the extension and values are the file text. An empty map is
    // valid: no folder is created, and a load then meets a missing file.
    explicit PrefabFiles(const std::map<std::string, std::string>& files) {
        // The folder is named after the running test, so this must be built inside a test body;
        // outside one, current_test_info() returns null.
        dir_ = std::filesystem::path(ZORV_BINARY_DIR) / "test-prefabs" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run, or an earlier case of the same test, left behind, so a file
        // missing from the map is really missing on disk.
        std::filesystem::remove_all(dir_);
        for (auto& [path, text] : files) {
            // "UI/Badge" becomes UI/Badge.json below the folder. The parent has to be created
            // first because std::ofstream does not make directories.
            auto file = dir_ / (path + ".json");
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before a prefab load can read it.
            std::ofstream(file) << text;
        }
        Paths::setAssetsDir(dir_.string());
        // Prefabs are cached across tests, and the same key is reused with different text, so a
        // stale entry would hide the files just written.
        Prefab::ClearCache();
        // The lambda captures this, so the object must stay where it is while the hook is
        // registered. The message is a view, so emplace_back copies its text into a string that
        // outlives the call.
        hook_ = Log::addHook([this](LogLevel level, std::string_view msg) {
            if (level == LogLevel::Error) errors.emplace_back(msg);
        });
    }
    // The hook goes first because it writes to errors, which is destroyed after this body.
    // Clearing the cache keeps these templates from reaching the next test.
    ~PrefabFiles() {
        Log::removeHook(hook_);
        Prefab::ClearCache();
        Paths::setAssetsDir("");
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> errors;

private:
    std::filesystem::path dir_;
    int hook_;
};

// Small prefab nested by the page, row and scene below. Its 80x40 size, its label and its Icon
// child are what those tests look for when checking that nesting keeps the inner content.
const char* kBadge = R"({
  "name": "Badge", "rect": { "anchor": "center", "size": [80, 40] },
  "components": [ { "type": "CoreTestWidget", "label": "badge" } ],
  "children": [ { "name": "Icon", "rect": { "anchor": "left", "pos": [4, 0], "size": [32, 32] } } ]
})";

// One page covering many node features at once: stretched and corner anchors, inactive nodes, a
// nested prefab with overrides, and references written both with and without a leading slash. The
// expected numbers in the first test derive from these values, so change both together.
const char* kPage = R"({
  "name": "SpeedUpPage", "tag": "page",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "size": [0, 0] },
  "components": [ { "type": "CoreTestPage", "mUIType": "Pop",
                    "refs": { "mPanel": "Panel", "mWidget": "Panel/Title", "mCloseRect": "Panel/Close",
                              "mCells": ["/Panel/Badge", "Panel"] } } ],
  "children": [
    { "name": "Panel", "rect": { "anchor": "center", "pos": [0, 0], "size": [600, 520] },
      "children": [
        { "name": "Close", "rect": { "anchor": "top-right", "pos": [-20, -20], "size": [64, 64] } },
        { "name": "Title", "active": false, "rect": { "anchor": "top", "pos": [0, -40], "size": [520, 60] },
          "components": [ { "type": "CoreTestWidget", "count": 3, "speed": 1.5, "flag": true,
                            "label": "SpeedUpPage_title", "color": "#2b3a55", "offset": [2, -3],
                            "words": ["a", "b"] } ] },
        { "name": "Badge", "prefab": "UI/Badge", "active": false,
          "rect": { "anchor": "bottom", "pos": [0, 60] } },
        { "name": "Footer", "rect": { "anchor": "stretch-bottom", "size": [-40, 100], "pos": [0, 10] } },
        { "name": "Mask", "rect": { "anchor": "stretch", "offsetMin": [10, 20], "offsetMax": [-30, -80] } }
      ] }
  ]
})";

// The 720x1280 size is what the stretched page fills. Measured from a centred pivot, that gives a
// lower left corner of (-360, -640).
GameObject* makeCanvas() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->rectTransform()->setSizeDelta({720, 1280});
    return canvas;
}

TEST(Prefab, BuildsEveryNodeFieldComponentAndReferenceOfTheFile) {
    Engine engine;
    PrefabFiles files({{"UI/Badge", kBadge}, {"UI/SpeedUpPage", kPage}});
    GameObject* canvas = makeCanvas();
    GameObject* page = Prefab::Instantiate("UI/SpeedUpPage", canvas);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(files.errors.empty());
    EXPECT_EQ(page->parent(), canvas);
    EXPECT_EQ(page->name(), "SpeedUpPage");
    EXPECT_EQ(page->tag(), "page");

    // Layout: the page stretches over the canvas; children sit by their anchors.
    EXPECT_EQ(page->rectTransform()->rect(), (RectTransform::Rect{-360, -640, 720, 1280}));
    GameObject* panel = page->Find("Panel");
    ASSERT_NE(panel, nullptr);
    // Rects are x, y, width, height with y pointing up. A centred 600x520 panel starts at minus
    // half its size, (-300, -260).
    EXPECT_EQ(panel->rectTransform()->rectInParent(), (RectTransform::Rect{-300, -260, 600, 520}));
    GameObject* close = page->Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    // The top-right anchor also places the rect's own top-right corner. The right edge is 300 - 20
    // = 280, less the width 64 gives x = 216; the top is 260 - 20 = 240, less 64 gives y = 176.
    EXPECT_EQ(close->rectTransform()->rectInParent(), (RectTransform::Rect{300 - 20 - 64, 260 - 20 - 64, 64, 64}));
    // Footer sits below Panel, not directly below the page, so a bare name also matches deeper
    // descendants.
    GameObject* footer = page->Find("Footer");
    ASSERT_NE(footer, nullptr);
    // On a stretched axis the size is added to the parent's: 600 - 40 = 560 wide, centred at x =
    // -280. The vertical axis is not stretched, so 100 is the real height.
    EXPECT_EQ(footer->rectTransform()->rectInParent(), (RectTransform::Rect{-280, -260 + 10, 560, 100}));
    GameObject* mask = page->Find("Mask");
    ASSERT_NE(mask, nullptr);
    // The offsets move the corners inward: left -290, bottom -240, right 300 - 30 = 270, top 260 -
    // 80 = 180. That leaves 560 by 420.
    EXPECT_EQ(mask->rectTransform()->rectInParent(), (RectTransform::Rect{-300 + 10, -260 + 20, 560, 420}));

    // Nested prefab with name, active and rect overrides; its own size stays.
    GameObject* badge = panel->Find("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf());
    // The override replaces the anchor and position but gives no size, so the nested file's 80x40
    // remains: x is -80 / 2 and y is 60 above the panel's bottom edge.
    EXPECT_EQ(badge->rectTransform()->rectInParent(), (RectTransform::Rect{-40, -260 + 60, 80, 40}));
    ASSERT_NE(badge->Find("Icon"), nullptr);
    ASSERT_NE(badge->GetComponent<CoreTestWidget>(), nullptr);
    EXPECT_EQ(badge->GetComponent<CoreTestWidget>()->label, "badge");

    // Component fields.
    GameObject* title = panel->Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->activeSelf());
    auto* w = title->GetComponent<CoreTestWidget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 3);
    EXPECT_FLOAT_EQ(w->speed, 1.5f);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->label, "SpeedUpPage_title");
    EXPECT_EQ(w->color, Color::rgb8(0x2b, 0x3a, 0x55));
    EXPECT_EQ(w->offset, glm::vec2(2, -3));
    EXPECT_EQ(w->words, (std::vector<std::string>{"a", "b"}));

    // References point into this instance, and were set before Awake.
    auto* p = page->GetComponent<CoreTestPage>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->uiType, "Pop");
    EXPECT_TRUE(p->awoken);
    EXPECT_EQ(p->panel, panel);
    EXPECT_EQ(p->panelSeenInAwake, panel);
    // The same path syntax yields a component, a RectTransform or a GameObject, depending on the
    // field. Title is inactive, which does not stop the reference from resolving.
    EXPECT_EQ(p->widget, w);
    EXPECT_EQ(p->closeRect, close->rectTransform());
    // The list keeps the file's order, and "/Panel/Badge" with its leading slash resolves from the
    // page root just as "Panel" does.
    EXPECT_EQ(p->cells, (std::vector<GameObject*>{badge, panel}));

    // A button bound to a method name finds it on the page up the parents.
    EXPECT_TRUE(close->InvokeMethodUpwards("onClickClose"));
    EXPECT_EQ(p->clicks, 1);
    EXPECT_FALSE(close->InvokeMethodUpwards("onClickMissing"));
}

TEST(Prefab, EachInstanceIsIndependentAndTheFileIsReadOnce) {
    Engine engine;
    PrefabFiles files({{"UI/Badge", kBadge}, {"UI/SpeedUpPage", kPage}});
    auto first = Prefab::Load("UI/SpeedUpPage");
    ASSERT_NE(first, nullptr);
    // With the file gone, a second Load can only succeed from the cache.
    std::filesystem::remove(std::filesystem::path(Paths::asset("UI/SpeedUpPage.json")));
    EXPECT_EQ(Prefab::Load("UI/SpeedUpPage"), first);  // cached: no second read

    GameObject* a = first->Instantiate();
    GameObject* b = first->Instantiate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* pa = a->GetComponent<CoreTestPage>();
    auto* pb = b->GetComponent<CoreTestPage>();
    EXPECT_NE(pa, pb);
    // Each copy's reference must lead to its own Panel; a pointer shared with the template or the
    // other copy would fail here.
    EXPECT_EQ(pa->panel, a->Find("Panel"));
    EXPECT_EQ(pb->panel, b->Find("Panel"));
    pa->widget->count = 99;
    EXPECT_EQ(pb->widget->count, 3);
    // The template itself never wakes.
    EXPECT_FALSE(first->root().GetComponent<CoreTestPage>()->awoken);
}

struct ErrorCase {
    const char* what;
    std::map<std::string, std::string> files;  // "UI/Bad" is the one loaded
    // Text that must occur somewhere within one logged line, so the tail of a message may vary.
    const char* expectInLog;
};

TEST(Prefab, EveryFaultLogsFileAndPathAndYieldsNull) {
    // Messages name the file, then the path to the faulty node with zero-based indexes, then the
    // reason. For example, /children/0/components/0/type is the type of the first component of the
    // first child. Faults of the whole file, such as malformed JSON, a missing file or a cycle,
    // carry no path, and a fault inside a nested prefab names the inner file.
    const std::vector<ErrorCase> cases = {
        {"malformed JSON", {{"UI/Bad", R"({ "name": "x", )"}}, "prefab UI/Bad.json: malformed JSON"},
        {"missing file", {}, "prefab UI/Bad.json: cannot read"},
        {"unknown component type",
         {{"UI/Bad", R"({ "children": [ { "name": "a", "components": [ { "type": "Nope" } ] } ] })"}},
         "prefab UI/Bad.json /children/0/components/0/type: unknown component type 'Nope'"},
        {"component without type", {{"UI/Bad", R"({ "components": [ { "count": 1 } ] })"}},
         "prefab UI/Bad.json /components/0: a component needs a \"type\""},
        {"missing nested prefab", {{"UI/Bad", R"({ "children": [ { "prefab": "UI/Gone" } ] })"}},
         "prefab UI/Bad.json /children/0/prefab: nested prefab 'UI/Gone' is missing or broken"},
        {"broken nested prefab",
         {{"UI/Bad", R"({ "children": [ { "prefab": "UI/Inner" } ] })"}, {"UI/Inner", R"({ "nmae": "x" })"}},
         "prefab UI/Inner.json /nmae: unknown key"},
        {"nesting cycle",
         {{"UI/Bad", R"({ "children": [ { "prefab": "UI/Loop" } ] })"},
          {"UI/Loop", R"({ "children": [ { "prefab": "UI/Bad" } ] })"}},
         "prefab UI/Bad.json: it contains itself"},
        {"bad reference path",
         {{"UI/Bad", R"({ "components": [ { "type": "CoreTestPage", "refs": { "mPanel": "Panel/Nothing" } } ],
                          "children": [ { "name": "Panel" } ] })"}},
         "prefab UI/Bad.json /components/0/refs/mPanel: bad reference: no object at 'Panel/Nothing'"},
        {"reference the component does not declare",
         {{"UI/Bad", R"({ "components": [ { "type": "CoreTestPage", "refs": { "mPanle": "" } } ] })"}},
         "prefab UI/Bad.json /components/0/refs/mPanle: bad reference"},
        {"reference to an object without the component",
         {{"UI/Bad", R"({ "components": [ { "type": "CoreTestPage", "refs": { "mWidget": "A" } } ],
                          "children": [ { "name": "A" } ] })"}},
         "prefab UI/Bad.json /components/0/refs/mWidget: the object at that path has no component"},
        {"field of the wrong type",
         {{"UI/Bad", R"({ "components": [ { "type": "CoreTestWidget", "count": "three" } ] })"}},
         "prefab UI/Bad.json /components/0/count: expected a number"},
        {"bad colour", {{"UI/Bad", R"({ "components": [ { "type": "CoreTestWidget", "color": "#12" } ] })"}},
         "prefab UI/Bad.json /components/0/color: expected a colour"},
        {"unknown anchor", {{"UI/Bad", R"({ "rect": { "anchor": "middle" } })"}},
         "prefab UI/Bad.json /rect/anchor: unknown anchor 'middle'"},
        {"short vector", {{"UI/Bad", R"({ "children": [ {}, { "rect": { "size": [10] } } ] })"}},
         "prefab UI/Bad.json /children/1/rect/size: expected an array of 2 numbers"},
        {"rect and transform", {{"UI/Bad", R"({ "rect": {}, "transform": {} })"}},
         "prefab UI/Bad.json /: has both"},
        {"children not an array", {{"UI/Bad", R"({ "children": {} })"}},
         "prefab UI/Bad.json /children: expected an array"},
        {"not an object", {{"UI/Bad", R"([1, 2])"}}, "prefab UI/Bad.json /: expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Engine for each case keeps the root count at the end of the loop about this case
        // alone.
        Engine engine;
        PrefabFiles files(c.files);
        EXPECT_EQ(Prefab::Instantiate("UI/Bad"), nullptr);
        // Must be an ASSERT: the failure message below calls errors.front(), which is undefined on
        // an empty vector.
        ASSERT_FALSE(files.errors.empty());
        bool found = false;
        // Searches every line, not just the first, since a fault in a nested prefab can be
        // reported for the inner file and again for the outer one.
        for (auto& e : files.errors) found = found || e.find(c.expectInLog) != std::string::npos;
        EXPECT_TRUE(found) << "first error: " << files.errors.front();
        // Leaves room for such follow-up lines but fails if one fault sets off a long cascade.
        EXPECT_LE(files.errors.size(), 3u);
        // A failed load must leave no half-built objects in the scene.
        EXPECT_EQ(engine.scenes().mainScene().rootCount(), 0);
    }
}

TEST(Prefab, TransformNodesReadPositionEulerAndScale) {
    Engine engine;
    auto p = Prefab::FromText(R"({ "name": "Target", "transform": { "position": [1, 2, 3], "rotation": [0, 0, 450],
                                   "scale": [-1, 0.5, 1] },
                                   "children": [ { "name": "thing", "transform": { "scale": 2 } } ] })",
                              "Mesh/Target.json");
    ASSERT_NE(p, nullptr);
    const Transform& t = p->root().transform();
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    // The angle is kept as written: 450 is not wrapped to 90.
    EXPECT_EQ(t.localEulerAngles(), glm::vec3(0, 0, 450));
    EXPECT_EQ(t.localScale(), glm::vec3(-1, 0.5f, 1));
    EXPECT_EQ(p->root().rectTransform(), nullptr);
    const GameObject* thing = p->root().Find("thing");
    ASSERT_NE(thing, nullptr);
    // A single number for scale applies to all three axes, so 2 reads as (2, 2, 2).
    EXPECT_EQ(thing->transform().localScale(), glm::vec3(2));
    EXPECT_EQ(thing->rectTransform(), nullptr);  // takes its parent's kind
}

}  // namespace

namespace {

TEST(Prefab, NestedPrefabsTakeExtraComponentsAndChildren) {
    Engine engine;
    PrefabFiles files({{"UI/Badge", kBadge},
                       {"UI/Row", R"({ "name": "Row", "rect": { "size": [300, 50] },
                          "children": [ { "name": "Badge", "prefab": "UI/Badge", "tag": "gem",
                                          "components": [ { "type": "CoreTestWidget", "count": 7 } ],
                                          "children": [ { "name": "Glow" } ] } ] })"}});
    GameObject* row = Prefab::Instantiate("UI/Row");
    ASSERT_NE(row, nullptr);
    GameObject* badge = row->Find("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->tag(), "gem");
    // The prefab's own widget comes first and the one added by the outer file second. The added
    // one is a separate component and does not override the first, although both have the same
    // type.
    auto widgets = badge->GetComponents<CoreTestWidget>();
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_EQ(widgets[0]->label, "badge");
    EXPECT_EQ(widgets[1]->count, 7);
    ASSERT_EQ(badge->childCount(), 2);
    EXPECT_EQ(badge->GetChild(0)->name(), "Icon");
    EXPECT_EQ(badge->GetChild(1)->name(), "Glow");
    // Glow states neither rect nor transform, yet gets a RectTransform because its parent has one.
    EXPECT_NE(badge->GetChild(1)->rectTransform(), nullptr);
}

TEST(SceneManager, LoadsAPrefabSceneOnTopAndRefusesBadLoads) {
    Engine engine;
    PrefabFiles files({{"UI/Badge", kBadge},
                       {"Scenes/Level", R"({ "name": "LevelRoot", "children": [ { "name": "Pause", "prefab": "UI/Badge" },
                                             { "name": "carrier", "tag": "carrier3" } ] })"}});
    Scene* level = engine.scenes().LoadSceneAdditive("Level", "Scenes/Level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(engine.scenes().IsSceneLoaded("Level"));
    EXPECT_EQ(level->rootCount(), 1);
    // The nested node is found by its overriding name, Pause, not by Badge, the name in its own
    // file.
    GameObject* pause = GameObject::FindGlobal("Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->scene(), level);
    EXPECT_TRUE(pause->activeInHierarchy());
    EXPECT_EQ(GameObject::FindWithTag("carrier3"), level->Find("carrier"));

    EXPECT_EQ(engine.scenes().LoadSceneAdditive("Level", "Scenes/Level"), nullptr);  // already loaded
    EXPECT_EQ(engine.scenes().LoadSceneAdditive("Other", "Scenes/Missing"), nullptr);
    // A failed load must not leave its scene name registered.
    EXPECT_FALSE(engine.scenes().IsSceneLoaded("Other"));

    // New objects go to the active scene.
    engine.scenes().setActiveScene(*level);
    GameObject* spawned = GameObject::Create("spawned");
    EXPECT_EQ(spawned->scene(), level);
    engine.scenes().UnloadScene("Level");
    // Unloading the active scene falls back to the main scene at once, before the next tick.
    EXPECT_EQ(&engine.scenes().activeScene(), &engine.scenes().mainScene());
    // One frame runs before the lookup, so the test does not demand that the objects vanish during
    // UnloadScene itself.
    engine.tick(1.0f / 60);
    EXPECT_EQ(GameObject::FindGlobal("spawned"), nullptr);
    // It can load again after unloading.
    EXPECT_NE(engine.scenes().LoadSceneAdditive("Level", "Scenes/Level"), nullptr);
}

}  // namespace

namespace {

// Test component that exposes two methods by name, one taking a value and one taking none. The
// handlers capture this, so they are valid only while the component lives.
class BloodBar : public engine::Component {
    ZORV_COMPONENT(BloodBar)
    float blood = 0;
    int refreshed = 0;
    void methods(engine::MethodSink& m) override {
        // any_cast needs the exact type: an any holding a double or a string throws
        // std::bad_any_cast before blood is assigned.
        m.add("SetBlood", [this](const std::any& v) { blood = std::any_cast<float>(v); });
        m.add("Refresh", [this] { ++refreshed; });
    }
};

TEST(NamedMethods, SendMessageCallsWithOrWithoutAValue) {
    Engine engine;
    GameObject* target = GameObject::Create("Target0");
    auto* bar = target->AddComponent<BloodBar>();
    EXPECT_TRUE(target->SendMessage("SetBlood", 12.5f));
    EXPECT_EQ(bar->blood, 12.5f);
    EXPECT_TRUE(target->SendMessage("Refresh"));
    EXPECT_EQ(bar->refreshed, 1);
    EXPECT_FALSE(target->SendMessage("SetBlood", std::string("lots")));  // wrong type: logged, no throw
    // The failed cast left the earlier value in place.
    EXPECT_EQ(bar->blood, 12.5f);
    // A name that was never registered returns false, with a value or without one.
    EXPECT_FALSE(target->SendMessage("SetMaxBlood", 3.0f));
    EXPECT_FALSE(target->SendMessage("Missing"));
}

}  // namespace
