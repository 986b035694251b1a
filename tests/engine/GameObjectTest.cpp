/*
 * Pins down the order in which the engine calls component callbacks, and how objects are found,
 * moved, copied, pooled and destroyed. Recorders attached to objects write "name.Event" lines into
 * a log, and the tests compare that log after direct calls and after engine ticks. Activation and
 * deactivation act at once, Start and Update run inside a tick, and OnDestroy waits for the end of
 * the frame. An Engine must exist before objects are created in a scene, and the log must outlive
 * the objects that write to it.
 */
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include "LifecycleRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefab.h"

using namespace engine;
using coretest::LifecycleRecorder;
using Log = std::vector<std::string>;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Creates the object first and adds the recorder after, so on an active object Awake and OnEnable
// are already in the log when this returns. Returns a plain pointer; the scene owns the object.
GameObject* withRecorder(const std::string& name, GameObject* parent, Log& log) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<LifecycleRecorder>(&log);
    return o;
}

TEST(GameObjectLifecycle, AwakeAndEnableRunAtCreationStartBeforeFirstUpdate) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* a = withRecorder("a", nullptr, log);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    engine.tick(kStep);
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    log.clear();
    GameObject::Destroy(a);
    // Destroy disables the object and takes it out of the scene roots immediately. OnDestroy
    // follows only when the next tick ends.
    EXPECT_EQ(log, (Log{"a.OnDisable"}));
    EXPECT_EQ(engine.scenes().mainScene().rootCount(), 0);
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
}

TEST(GameObjectLifecycle, InactiveObjectsWakeOnFirstActivationOnly) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    withRecorder("p", parent, log);  // a child named like its parent, to keep the log short
    parent->AddComponent<LifecycleRecorder>(&log);
    GameObject* child = parent->GetChild(0);
    // Renaming works because the recorder has logged nothing so far and uses the name held at the
    // time of the event.
    child->setName("c");
    engine.tick(kStep);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // The parent comes first although its recorder was added after the child's: the order follows
    // the tree, not the time of adding.
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    log.clear();
    engine.tick(kStep);
    // Both Starts run before the first Update, so a component may rely on the other's Start having
    // happened.
    EXPECT_EQ(log, (Log{"p.Start", "c.Start", "p.Update", "c.Update"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    log.clear();
    engine.tick(kStep);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));  // no second Awake, no second Start
    log.clear();
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"p.Update", "c.Update"}));
}

TEST(GameObjectLifecycle, ADisabledComponentWakesButStartsOnlyOnceEnabled) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<LifecycleRecorder>(&log);
    // The object is active, so Awake and OnEnable ran inside AddComponent. Disabling now adds
    // OnDisable, and the tick below must not call Start.
    r->setEnabled(false);
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.OnDisable"}));
    log.clear();
    engine.tick(kStep);
    EXPECT_TRUE(log.empty());
    r->setEnabled(true);
    engine.tick(kStep);
    // The delayed Start comes in the first tick after enabling, ahead of that tick's Update.
    EXPECT_EQ(log, (Log{"o.OnEnable", "o.Start", "o.Update"}));
}

TEST(GameObjectLifecycle, InstantiateCopiesTheTreeAndWakesItBeforeReturning) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject templ("row", GameObject::Kind::Rect);  // detached, never wakes
    templ.setTag("cell");
    templ.rectTransform()->setSizeDelta({200, 50});
    templ.AddComponent<LifecycleRecorder>(&log);
    auto label = std::make_unique<GameObject>("label");
    label->AddComponent<LifecycleRecorder>(&log);
    auto hidden = std::make_unique<GameObject>("hidden");
    hidden->AddComponent<LifecycleRecorder>(&log);
    hidden->SetActive(false);
    // Attach takes ownership, so label and hidden are empty afterwards and the children live as
    // long as the template.
    GameObject::Attach(std::move(label), &templ);
    GameObject::Attach(std::move(hidden), &templ);
    EXPECT_TRUE(log.empty());

    GameObject* list = GameObject::CreateUI("list");
    GameObject* copy = GameObject::Instantiate(templ, list);
    ASSERT_NE(copy, nullptr);
    // The copy wakes parent first and before Instantiate returns. The copied recorder writes to
    // the same log as the template's. The inactive child stays silent until it is activated below.
    EXPECT_EQ(log, (Log{"row.Awake", "row.OnEnable", "label.Awake", "label.OnEnable"}));
    EXPECT_EQ(copy->parent(), list);
    EXPECT_EQ(copy->tag(), "cell");
    EXPECT_EQ(copy->rectTransform()->sizeDelta(), glm::vec2(200, 50));
    EXPECT_EQ(copy->childCount(), 2);
    EXPECT_FALSE(copy->Find("hidden")->activeSelf());
    // The copy has a component of its own, so changing it leaves the template alone.
    EXPECT_NE(copy->GetComponent<LifecycleRecorder>(), templ.GetComponent<LifecycleRecorder>());
    log.clear();
    copy->Find("hidden")->SetActive(true);
    EXPECT_EQ(log, (Log{"hidden.Awake", "hidden.OnEnable"}));
}

TEST(GameObjectLifecycle, SceneUnloadDisablesAtOnceAndDestroysAtFrameEnd) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    Scene* level = engine.scenes().CreateScene("Level");
    ASSERT_NE(level, nullptr);
    // The scene takes ownership; the returned pointer is only for access.
    GameObject* root = level->AddRoot(std::make_unique<GameObject>("LevelRoot"));
    root->AddComponent<LifecycleRecorder>(&log);
    withRecorder("Pause", root, log);
    withRecorder("HUD", nullptr, log);  // in the main scene
    engine.tick(kStep);
    EXPECT_TRUE(engine.scenes().IsSceneLoaded("Level"));
    EXPECT_EQ(GameObject::FindGlobal("Pause"), root->Find("Pause"));
    log.clear();

    bool done = false;
    // The callback runs when the objects are really gone, at the end of the next tick, so done is
    // still false after this call.
    ASSERT_TRUE(engine.scenes().UnloadScene("Level", [&] { done = true; }));
    EXPECT_EQ(log, (Log{"LevelRoot.OnDisable", "Pause.OnDisable"}));
    EXPECT_FALSE(engine.scenes().IsSceneLoaded("Level"));
    // The unloaded objects still exist at this point but can no longer be found.
    EXPECT_EQ(GameObject::FindGlobal("Pause"), nullptr);
    EXPECT_FALSE(done);
    log.clear();
    engine.tick(kStep);
    // The remaining scene updates first; the unloaded objects are destroyed after that, parent
    // before child.
    EXPECT_EQ(log, (Log{"HUD.Update", "LevelRoot.OnDestroy", "Pause.OnDestroy"}));
    EXPECT_TRUE(done);
    // The main scene cannot be unloaded, and the refusal leaves its objects in place.
    EXPECT_FALSE(engine.scenes().UnloadScene("Main"));
    EXPECT_NE(GameObject::FindGlobal("HUD"), nullptr);
}

TEST(GameObjectLifecycle, EngineShutdownDestroysEverythingOnce) {
    Log log;
    {
        Engine engine;
        // The inner call creates root and the outer one puts a beneath it.
        withRecorder("a", withRecorder("root", nullptr, log), log);
        engine.scenes().CreateScene("Level")->AddRoot(std::make_unique<GameObject>("b"))->AddComponent<LifecycleRecorder>(&log);
        // Drops the start-up events, so the log holds only what the engine's destructor causes.
        log.clear();
    }
    // Every object is disabled before the first is destroyed, so an OnDisable can still reach
    // objects elsewhere. The added scene goes before the main one.
    EXPECT_EQ(log, (Log{"b.OnDisable", "root.OnDisable", "a.OnDisable", "b.OnDestroy", "root.OnDestroy", "a.OnDestroy"}));
}

// --- changes made from inside callbacks ---

TEST(GameObjectCallbacks, DestroyingSelfAndOthersDuringUpdateSkipsNoOneElse) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    std::vector<GameObject*> objs;
    for (const char* n : {"a", "b", "c", "d"}) objs.push_back(withRecorder(n, nullptr, log));
    engine.tick(kStep);
    log.clear();
    // b destroys itself and c while updating; a and d keep updating.
    objs[1]->GetComponent<LifecycleRecorder>()->hook = [&](LifecycleRecorder& r, const std::string& e) {
        // The hook sees each event of b, including the OnDisable caused by its own Destroy, so
        // anything but Update is ignored.
        if (e != "Update") return;
        GameObject::Destroy(&r.gameObject());
        GameObject::Destroy(objs[2]);
    };
    engine.tick(kStep);
    // c is destroyed before its turn and gets no Update, while d behind it still does. Both
    // OnDisable calls happen inside b's update; both OnDestroy calls wait for the frame's end.
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "b.OnDisable", "c.OnDisable", "d.Update", "b.OnDestroy", "c.OnDestroy"}));
    log.clear();
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"a.Update", "d.Update"}));
}

TEST(GameObjectCallbacks, ObjectsCreatedDuringUpdateWakeAtOnceAndUpdateNextFrame) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* spawner = withRecorder("spawner", nullptr, log);
    engine.tick(kStep);
    log.clear();
    spawner->GetComponent<LifecycleRecorder>()->hook = [&](LifecycleRecorder& r, const std::string& e) {
        if (e != "Update") return;
        r.hook = nullptr;
        withRecorder("spawned", nullptr, log);
    };
    engine.tick(kStep);
    // The new object wakes inside the spawner's Update but gets neither Start nor Update in that
    // frame.
    EXPECT_EQ(log, (Log{"spawner.Update", "spawned.Awake", "spawned.OnEnable"}));
    log.clear();
    engine.tick(kStep);
    // Start calls come before all updates of a frame, so spawned starts ahead of the older
    // spawner's Update.
    EXPECT_EQ(log, (Log{"spawned.Start", "spawner.Update", "spawned.Update"}));
}

TEST(GameObjectCallbacks, AwakeMayDestroyOrDeactivateItsOwnObject) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject templ("t");
    // The hook is copied along with the component, so it acts on the copy. The template is
    // detached and never wakes.
    templ.AddComponent<LifecycleRecorder>(&log)->hook = [](LifecycleRecorder& r, const std::string& e) {
        if (e == "Awake") GameObject::Destroy(&r.gameObject());
    };
    GameObject* copy = GameObject::Instantiate(templ);
    ASSERT_NE(copy, nullptr);  // valid until the end of the frame
    EXPECT_TRUE(copy->destroyed());
    // Once Awake has destroyed the object, OnEnable is skipped. Since it was never enabled, no
    // OnDisable follows either, only OnDestroy.
    EXPECT_EQ(log, (Log{"t.Awake"}));
    EXPECT_EQ(engine.scenes().mainScene().rootCount(), 0);
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"t.Awake", "t.OnDestroy"}));

    log.clear();
    GameObject templ2("u");
    templ2.AddComponent<LifecycleRecorder>(&log)->hook = [](LifecycleRecorder& r, const std::string& e) {
        if (e == "Awake") r.gameObject().SetActive(false);
    };
    GameObject* u = GameObject::Instantiate(templ2);
    EXPECT_FALSE(u->activeInHierarchy());
    // Awake ran, but the object was inactive before OnEnable was due, so neither that nor a later
    // Start happens.
    EXPECT_EQ(log, (Log{"u.Awake"}));
    engine.tick(kStep);
    EXPECT_EQ(log, (Log{"u.Awake"}));
}

TEST(GameObjectCallbacks, OnDestroyMayDestroyMoreAndOnDisableMayTouchTheTree) {
    Log log;
    Engine engine;
    GameObject* a = withRecorder("a", nullptr, log);
    GameObject* b = withRecorder("b", nullptr, log);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* c = withRecorder("c", a, log);
    // A weak handle lets the test see that b is gone without touching its memory.
    std::weak_ptr<void> bAlive = b->weakHandle();
    a->GetComponent<LifecycleRecorder>()->hook = [&](LifecycleRecorder&, const std::string& e) {
        if (e == "OnDestroy") GameObject::Destroy(b);
    };
    // c tries to leave while its parent is being destroyed: it goes down with it.
    c->GetComponent<LifecycleRecorder>()->hook = [&](LifecycleRecorder& r, const std::string& e) {
        if (e == "OnDisable") {
            // This move is refused because c's parent is already being destroyed. Creating a new
            // object under keeper still works, so keeper ends with one child, not two.
            r.gameObject().SetParent(keeper);
            GameObject::Create("made-in-OnDisable", keeper);
        }
    };
    log.clear();
    GameObject::Destroy(a);
    engine.tick(kStep);
    EXPECT_TRUE(bAlive.expired());
    ASSERT_EQ(keeper->childCount(), 1);
    EXPECT_EQ(keeper->GetChild(0)->name(), "made-in-OnDisable");
    // Destroy(a) disables a and c before the tick, and b still gets its frame. At the end of the
    // frame a's OnDestroy destroys b, which is disabled at once and destroyed in the same pass,
    // after c, instead of waiting for another tick.
    EXPECT_EQ(log, (Log{"a.OnDisable", "c.OnDisable", "b.Start", "b.Update", "a.OnDestroy", "b.OnDisable",
                        "c.OnDestroy", "b.OnDestroy"}));
    // Only keeper is left as a root.
    EXPECT_EQ(engine.scenes().mainScene().rootCount(), 1);
}

TEST(GameObjectCallbacks, DestroyExpiresTheLifetimeAtOnceAndRemovesAComponent) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* o = withRecorder("o", nullptr, log);
    std::weak_ptr<void> handle = o->weakHandle();
    std::weak_ptr<void> compHandle = o->GetComponent<LifecycleRecorder>()->weakHandle();
    GameObject::Destroy(o->GetComponent<LifecycleRecorder>());
    // Destroying a component ends its own handle at once, while the object's handle stays valid.
    EXPECT_TRUE(compHandle.expired());
    EXPECT_FALSE(handle.expired());
    EXPECT_EQ(o->GetComponent<LifecycleRecorder>(), nullptr);
    GameObject::Destroy(o);
    GameObject::Destroy(o);  // twice is harmless
    EXPECT_TRUE(handle.expired());
    engine.tick(kStep);
    // There is no Start or Update because no tick ran while the recorder lived. Its OnDisable
    // comes from its own removal, and destroying the object adds no second one.
    EXPECT_EQ(log, (Log{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnDestroy"}));
}

// --- finding things ---

TEST(GameObjectFind, PathFirstThenDepthFirstInChildOrder) {
    Engine engine;
    // The tree is root with a (x (b)), b, c (x (y)) and the inactive off (y, z). Names repeat on
    // purpose, so that a wrong search order returns a different object.
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* aX = GameObject::Create("x", a);
    GameObject* aXb = GameObject::Create("b", aX);
    GameObject* b = GameObject::Create("b", root);
    GameObject* c = GameObject::Create("c", root);
    GameObject* cX = GameObject::Create("x", c);
    GameObject* cXy = GameObject::Create("y", cX);
    GameObject* off = GameObject::Create("off", root);
    off->SetActive(false);
    GameObject* offY = GameObject::Create("y", off);
    GameObject* offZ = GameObject::Create("z", off);

    struct Case {
        const char* query;
        GameObject* expect;
    };
    const std::vector<Case> cases = {
        {"b", b},          // a direct child beats a deeper one found earlier
        {"x", aX},         // first in depth-first child order
        {"x/b", aXb},      // path from a descendant
        {"c/x/y", cXy},    // full path
        {"x/y", cXy},      // the first x has no y; the search moves on
        {"y", cXy},        // depth-first: c's subtree comes before off's
        {"z", offZ},       // inactive children are found
        {"off/y", offY},   //
        {"nothing", nullptr},
        {"a/nothing", nullptr},
        {"", nullptr},
        {"root", nullptr},  // not itself
    };
    // A query is tried as a path from root first and then from descendants in depth-first order.
    // Thus "x/y" fails under a, whose x has no y, and succeeds under c.
    for (const auto& cs : cases) EXPECT_EQ(root->Find(cs.query), cs.expect) << cs.query;
    EXPECT_EQ(GameObject::FindGlobal("z"), nullptr);  // global finds skip inactive objects
    // The y under off is inactive, so only the one under c can be found.
    EXPECT_EQ(GameObject::FindGlobal("y"), cXy);
    EXPECT_EQ(GameObject::FindGlobal("root/c/x"), cX);
    EXPECT_EQ(aXb->path(), "root/a/x/b");
}

TEST(GameObjectFind, TagsAndComponentsOnSelfChildrenAndParents) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* car1 = GameObject::Create("car1", root);
    car1->setTag("carrier1");
    GameObject* car2 = GameObject::Create("car2", root);
    car2->setTag("carrier2");
    GameObject* inner = GameObject::Create("inner", car2);
    inner->setTag("carrier1");
    GameObject* hidden = GameObject::Create("hidden", car1);
    hidden->setTag("carrier1");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("carrier1"), car1);
    // inner is found below car2, while hidden has the tag but is inactive and therefore left out.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("carrier1"), (std::vector<GameObject*>{car1, inner}));
    // car2 itself has another tag, so the match is its child.
    EXPECT_EQ(car2->FindChildWithTag("carrier1"), inner);
    EXPECT_TRUE(car2->CompareTag("carrier2"));

    auto* deep = inner->AddComponent<LifecycleRecorder>(&log);
    auto* off = hidden->AddComponent<LifecycleRecorder>(&log);
    EXPECT_EQ(root->GetComponentInChildren<LifecycleRecorder>(), deep);  // skips the inactive one
    EXPECT_EQ(car1->GetComponentInChildren<LifecycleRecorder>(), nullptr);
    EXPECT_EQ(car1->GetComponentInChildren<LifecycleRecorder>(true), off);
    // Passing true includes inactive objects. hidden comes first because car1 stands before car2
    // in the tree.
    EXPECT_EQ(root->GetComponentsInChildren<LifecycleRecorder>(true), (std::vector<LifecycleRecorder*>{off, deep}));
    // The search upwards starts at the object itself and climbs only if nothing is there; car2
    // below has no recorder and so gets the one on root.
    EXPECT_EQ(inner->GetComponentInParent<LifecycleRecorder>(), deep);
    auto* top = root->AddComponent<LifecycleRecorder>(&log);
    EXPECT_EQ(hidden->GetComponentInParent<LifecycleRecorder>(), off);
    EXPECT_EQ(car2->GetComponentInParent<LifecycleRecorder>(), top);
    EXPECT_EQ(root->GetComponent<Transform>(), &root->transform());
    // An object made with Create has a plain transform; a rectangle needs CreateUI or Kind::Rect.
    EXPECT_EQ(root->GetComponent<RectTransform>(), nullptr);
}

// --- hierarchy ---

TEST(GameObjectHierarchy, SiblingOrderAndDetachingDropsTheCountAtOnce) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root);
    // Joins the children's names, so an order can be compared as one short string.
    auto names = [&] {
        std::string s;
        for (auto& c : root->children()) s += c->name();
        return s;
    };
    root->Find("a")->SetAsLastSibling();
    EXPECT_EQ(names(), "bcda");
    // The index counts places after the object has been taken out: "bcda" without a is "bcd", and
    // a at place 1 gives "bacd".
    root->Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(names(), "bacd");
    root->Find("d")->SetAsFirstSibling();
    EXPECT_EQ(names(), "dbac");
    EXPECT_EQ(root->Find("c")->GetSiblingIndex(), 3);
    // An index past the end is cut to the last place.
    root->Find("b")->SetSiblingIndex(99);
    EXPECT_EQ(names(), "dacb");
    GameObject::Destroy(root->Find("a"));
    // The child leaves the list at once, although its memory is freed only at the end of the
    // frame.
    EXPECT_EQ(names(), "dcb");
    root->DestroyChildren();
    EXPECT_EQ(root->childCount(), 0);
    // A root's sibling index is its place among the scene roots.
    GameObject* second = GameObject::Create("second");
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    second->SetAsFirstSibling();
    EXPECT_EQ(engine.scenes().mainScene().roots().front().get(), second);
}

TEST(GameObjectHierarchy, ReparentingUpdatesActivityAndRefusesCycles) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject* on = GameObject::Create("on");
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* item = withRecorder("item", on, log);
    log.clear();
    item->SetParent(off);
    // Moving an active object under an inactive parent disables it, just as deactivating it would.
    EXPECT_EQ(log, (Log{"item.OnDisable"}));
    item->SetParent(nullptr);  // back to the scene root
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    item->SetParent(on);
    // item is already a child of on, so this would close a loop. The call is ignored and both
    // parents stay as they were.
    on->SetParent(item);  // would be a cycle
    EXPECT_EQ(on->parent(), nullptr);
    EXPECT_EQ(item->parent(), on);
    // Nothing goes under an object on its way out.
    GameObject::Destroy(off);
    item->SetParent(off);
    EXPECT_EQ(item->parent(), on);
    // Create gives null under a dying parent, so code that may run during destruction must check
    // the result.
    EXPECT_EQ(GameObject::Create("late", off), nullptr);
}

TEST(ObjectPool, ReusesReleasedObjectsAndRunsEnableDisable) {
    Log log;  // outlives the engine, which records into it as it shuts down
    Engine engine;
    GameObject templ("casing");
    templ.SetActive(false);  // an in-scene template is often hidden
    templ.AddComponent<LifecycleRecorder>(&log);
    GameObject* area = GameObject::Create("area");
    ObjectPool pool(&templ, area);
    GameObject* a = pool.Get();
    ASSERT_NE(a, nullptr);
    // The template is inactive, yet Get returns an active object; callers need not switch it on.
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->parent(), area);
    EXPECT_EQ(log, (Log{"casing.Awake", "casing.OnEnable"}));
    pool.Release(a);
    // Release disables the object and takes it out of the area, but the pool keeps it for the next
    // Get.
    EXPECT_EQ(area->childCount(), 0);
    EXPECT_EQ(pool.idleCount(), 1);
    GameObject* b = pool.Get();
    EXPECT_EQ(b, a);
    EXPECT_EQ(pool.createdCount(), 1);
    // The reused object is only enabled again. Awake does not repeat, so state that must be fresh
    // for each use belongs in OnEnable.
    EXPECT_EQ(log, (Log{"casing.Awake", "casing.OnEnable", "casing.OnDisable", "casing.OnEnable"}));
    // The only object made so far is in use, so the pool has to create a second one.
    GameObject* c = pool.Get();
    EXPECT_NE(c, a);
    EXPECT_EQ(pool.createdCount(), 2);
    pool.Release(c);
    log.clear();
    pool.Clear();
    engine.tick(kStep);
    // Clear frees only idle objects, so b stays in use and goes through its first Start and Update
    // here. c was disabled on release, so only its OnDestroy is left.
    EXPECT_EQ(log, (Log{"casing.Start", "casing.Update", "casing.OnDestroy"}));  // b updates; c is freed
}

}  // namespace
