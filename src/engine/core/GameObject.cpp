/*
 * Keeps the tree of game objects and brings component lifecycles in line with it. Whatever changes
 * an object's place or active state ends in syncTree(), which recomputes the active flags from the
 * top down and lets syncComponent() call Awake, OnEnable or OnDisable as needed. Ownership runs
 * downward through unique_ptr: a scene owns its roots, a parent its children, an object its
 * components. Destroying takes the subtree out of the hierarchy at once but, with an engine
 * present, leaves OnDestroy and freeing to the engine's flush. Copies are built asleep, have their
 * references remapped, and wake when attached.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Splits "a/b/c" into views; empty segments (a leading or doubled '/') are dropped.
void splitPath(std::string_view path, std::vector<std::string_view>& out) {
    // The segments point into the caller's string, which must outlive them. "a//b/" gives "a" and
    // "b"; "/" gives nothing, which the callers treat as not found.
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

bool visible(const GameObject* o, bool activeOnly) { return !activeOnly || o->activeInHierarchy(); }

// Matches segs[i] among these objects and the rest below them. Siblings may share a name, so a
// dead end moves on to the next match: with two children called "a", "a/b" is found even if only
// the second has a "b". The index i must be within segs.
GameObject* followPath(const std::vector<std::unique_ptr<GameObject>>& list, const std::vector<std::string_view>& segs,
                       size_t i, bool activeOnly) {
    for (auto& c : list) {
        if (c->name() != segs[i] || !visible(c.get(), activeOnly)) continue;
        if (i + 1 == segs.size()) return c.get();
        if (auto* r = followPath(c->children(), segs, i + 1, activeOnly)) return r;
    }
    return nullptr;
}

// Tries the whole path from each object in the tree, parents before their children. With
// activeOnly, an inactive object is skipped along with its subtree, since nothing under it can be
// active in the hierarchy either.
GameObject* searchDepthFirst(const std::vector<std::unique_ptr<GameObject>>& list,
                             const std::vector<std::string_view>& segs, bool activeOnly) {
    for (auto& c : list) {
        if (activeOnly && !c->activeInHierarchy()) continue;
        if (c->name() == segs[0]) {
            if (segs.size() == 1) return c.get();
            if (auto* r = followPath(c->children(), segs, 1, activeOnly)) return r;
        }
        if (auto* r = searchDepthFirst(c->children(), segs, activeOnly)) return r;
    }
    return nullptr;
}

// Same order and same pruning as searchDepthFirst, so the first match in tree order wins.
GameObject* tagDepthFirst(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag, bool activeOnly) {
    for (auto& c : list) {
        if (activeOnly && !c->activeInHierarchy()) continue;
        if (c->tag() == tag) return c.get();
        if (auto* r = tagDepthFirst(c->children(), tag, activeOnly)) return r;
    }
    return nullptr;
}

// Lists parents before their children; syncTree() depends on this order because a child's active
// flag is computed from its parent's.
void collectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto& c : o->children()) collectTree(c.get(), out);
}

// Redirects the references held by cloned components. A pointer to something inside the original
// tree becomes a pointer to its copy, while one to anything outside is kept, so a clone still
// shares external targets with its original. The map is held by reference and must outlive the
// visitor.
class RemapVisitor : public RefVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<const void*, void*>& m) : map_(m) {}

protected:
    bool remapping() const override { return true; }
    GameObject* mapObject(GameObject* o) override {
        auto it = map_.find(o);
        return it == map_.end() ? o : static_cast<GameObject*>(it->second);
    }
    Component* mapComponent(Component* c) override {
        auto it = map_.find(c);
        return it == map_.end() ? c : static_cast<Component*>(it->second);
    }
    bool lookup(std::string_view, GameObject*&) override { return false; }
    bool lookupList(std::string_view, std::vector<GameObject*>&) override { return false; }
    void fail(std::string_view, std::string_view) override {}

private:
    const std::unordered_map<const void*, void*>& map_;
};

}  // namespace

GameObject::GameObject(std::string name, Kind kind) : name_(std::move(name)) {
    ++live_;
    if (kind == Kind::Rect)
        transform_ = std::make_unique<RectTransform>(*this);
    else
        transform_ = std::make_unique<Transform>(*this);
}

GameObject::~GameObject() {
    --live_;
    destroyed_ = true;
    lifetime_.expire();
    // Children go first, one by one, while this object is still whole.
    auto kids = std::move(children_);
    for (auto& k : kids) k.reset();
    destroyComponentsNow();
}

// Runs the remaining callbacks for components whose object is being freed: OnDisable if still
// running, OnDestroy if awoken and not yet told. The components are freed together at the end, so
// one can still reach a sibling from its callback. After a deferred destroy both callbacks have
// normally been delivered, and only the freeing is left.
void GameObject::destroyComponentsNow() {
    auto comps = std::move(components_);
    for (auto& c : comps) {
        c->destroyed_ = true;
        c->lifetime_.expire();
        if (c->running_) {
            c->running_ = false;
            if (auto* e = Engine::current()) e->unregisterRunning(c.get());
            c->OnDisable();
        }
        if (c->awoken_ && !c->destroyDelivered_) {
            c->destroyDelivered_ = true;
            c->OnDestroy();
        }
    }
    comps.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent, Kind kind) {
    return Attach(std::make_unique<GameObject>(std::move(name), kind), parent);
}

// Takes ownership in each case: when the attach is refused, the object is freed on return and the
// caller gets null. On success Awake and OnEnable may already have run by the time this returns.
GameObject* GameObject::Attach(std::unique_ptr<GameObject> obj, GameObject* parent) {
    if (!obj) return nullptr;
    GameObject* raw = obj.get();
    if (parent) {
        if (parent == raw || parent->IsChildOf(raw)) {
            Log::error("GameObject::Attach: '" + raw->name_ + "' cannot go under itself");
            return nullptr;
        }
        if (parent->destroyed_) {
            // It would be freed with the parent without ever being told.
            Log::error("GameObject::Attach: '" + parent->name_ + "' is destroyed; '" + raw->name_ + "' is dropped");
            return nullptr;
        }
        parent->insertChild(std::move(obj), parent->childCount());
    } else {
        Engine* e = Engine::current();
        if (!e) {
            Log::error("GameObject::Attach: no engine, so no scene for '" + raw->name_ + "'");
            return nullptr;
        }
        e->scenes().activeScene().insertRoot(std::move(obj), e->scenes().activeScene().rootCount());
    }
    // The inherited part of the transform changes with the parent, so this reset and invalidate()
    // come before syncTree() lets components look at it. Detach, SetParent and Destroy repeat the
    // same pair.
    raw->transform_->dirty_ = false;
    raw->transform_->invalidate();
    syncTree(raw);
    return raw;
}

// Only a root refers to its scene, hence the climb. The result is null for a detached tree.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// An object does not count as its own child, so the checks against cycles test for equality
// separately.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Only links the child in; callers must invalidate the transform and call syncTree() themselves.
// The index is clamped, so -5 puts it first and anything too large puts it last.
void GameObject::insertChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    index = std::clamp(index, 0, childCount());
    children_.insert(children_.begin() + index, std::move(child));
}

// Hands ownership to the caller, who must keep the result or the child is freed. Null means it was
// not a child of this object.
std::unique_ptr<GameObject> GameObject::takeChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<GameObject> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

// The caller becomes the owner. A former child now has no parent to be active under, so syncTree()
// sends OnDisable to its running components. Null comes back if the object was already detached.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->takeChild(this);
    else if (scene_)
        self = scene_->takeRoot(this);
    if (!self) return nullptr;
    transform_->dirty_ = false;
    transform_->invalidate();
    syncTree(this);
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (destroyed_) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::error("GameObject::SetParent: '" + name_ + "' cannot go under itself");
        return;
    }
    if (newParent && newParent->destroyed_) {
        Log::error("GameObject::SetParent: '" + newParent->name_ + "' is destroyed; '" + name_ + "' stays");
        return;
    }
    // A null newParent means becoming a root of the scene the object is already in. If it is a
    // root there already, nothing happens and its sibling position is kept.
    Scene* target = nullptr;
    if (!newParent) {
        target = scene();
        if (!target) {
            Engine* e = Engine::current();
            if (!e) return;
            target = &e->scenes().activeScene();
        }
        if (!parent_ && scene_ == target) return;
    } else if (newParent == parent_) {
        return;
    }
    glm::vec3 worldPos{0}, worldScale{1};
    glm::quat worldRot{1, 0, 0, 0};
    if (worldPositionStays) {
        // The world values must be read before the move, as they are worked out through the old
        // parent.
        worldPos = transform_->position();
        worldRot = transform_->rotation();
        worldScale = transform_->lossyScale();
    }
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->takeChild(this);
    else if (scene_)
        self = scene_->takeRoot(this);
    if (!self) {
        Log::error("GameObject::SetParent: '" + name_ + "' is detached; use Attach");
        return;
    }
    if (newParent)
        newParent->insertChild(std::move(self), newParent->childCount());
    else
        target->insertRoot(std::move(self), target->rootCount());
    transform_->dirty_ = false;
    transform_->invalidate();
    if (worldPositionStays) {
        Transform& t = *transform_;
        const Transform* p = t.parent();
        glm::quat localRot = p ? glm::inverse(p->rotation()) * worldRot : worldRot;
        // A quaternion and its negative describe the same rotation, so a dot product near 1 or -1
        // means nothing would change and the stored rotation is left alone.
        if (std::abs(std::abs(glm::dot(localRot, t.localRotation())) - 1.0f) > 1e-6f) t.setLocalRotation(localRot);
        if (p) {
            glm::vec3 ps = p->lossyScale();
            glm::vec3 s = t.localScale();
            // World scale 6 under a parent of scale 2 needs local scale 3. On an axis where the
            // parent's scale is almost zero the division has no useful answer, so the old local
            // scale stays.
            for (int i = 0; i < 3; ++i)
                if (std::abs(ps[i]) > 1e-12f) s[i] = worldScale[i] / ps[i];
            t.setLocalScale(s);
        } else {
            t.setLocalScale(worldScale);
        }
        t.setPosition(worldPos);
    }
    // Comes last so that callbacks triggered by the move see the final transform.
    syncTree(this);
}

// A detached object also gives 0, so the result alone does not prove that it is the first sibling.
int GameObject::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int from = GetSiblingIndex();
    // The target is the position after the move. In [A, B, C], moving A to 2 first leaves [B, C]
    // and then inserts at 2, giving [B, C, A].
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto self = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(self));
}

// The huge index is clamped to the last position by SetSiblingIndex().
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::DestroyChildren() {
    // Destroy() removes each child from children_, so the pointers are collected first rather than
    // walking the list while it shrinks.
    std::vector<GameObject*> kids;
    for (auto& c : children_) kids.push_back(c.get());
    for (auto* k : kids) Destroy(k);
}

// A path starting at a direct child wins over a match deeper down. Inactive objects are included,
// and this object itself is not a candidate.
GameObject* GameObject::Find(std::string_view nameOrPath) const {
    std::vector<std::string_view> segs;
    splitPath(nameOrPath, segs);
    if (segs.empty()) return nullptr;
    if (auto* r = followPath(children_, segs, 0, false)) return r;
    return searchDepthFirst(children_, segs, false);
}

GameObject* GameObject::FindChildWithTag(std::string_view tag) const { return tagDepthFirst(children_, tag, false); }

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// Same two steps as Find(), but starting from a list of roots and optionally limited to active
// objects.
GameObject* GameObject::FindIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view nameOrPath,
                               bool activeOnly) {
    std::vector<std::string_view> segs;
    splitPath(nameOrPath, segs);
    if (segs.empty()) return nullptr;
    if (auto* r = followPath(roots, segs, 0, activeOnly)) return r;
    return searchDepthFirst(roots, segs, activeOnly);
}

GameObject* GameObject::FindTagIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view tag,
                                  bool activeOnly) {
    return tagDepthFirst(roots, tag, activeOnly);
}

GameObject* GameObject::FindGlobal(std::string_view nameOrPath) {
    Engine* e = Engine::current();
    return e ? e->scenes().Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* e = Engine::current();
    return e ? e->scenes().FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    Engine* e = Engine::current();
    return e ? e->scenes().FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

// --- lifecycle ---

void GameObject::updateActiveFlag() {
    bool up;
    if (parent_)
        up = parent_->activeInHierarchy_;
    else
        up = scene_ && scene_->isLoaded() && Engine::current() != nullptr;
    activeInHierarchy_ = up && activeSelf_ && !destroyed_;
}

void GameObject::syncTree(GameObject* top) {
    // Raw pointers are safe here: objects are only freed at the end of a frame.
    std::vector<GameObject*> order;
    collectTree(top, order);
    // Each flag is recomputed just before its object is synced, not in a pass of its own, so a
    // change made by an earlier callback is taken into account. Objects attached by callbacks are
    // not in the list, but Attach() syncs them itself.
    for (GameObject* o : order) {
        o->updateActiveFlag();
        o->syncSelf();
    }
}

void GameObject::syncSelf() {
    if (components_.empty()) return;
    // Callbacks may add or remove components, which would invalidate iterators into components_,
    // so the loop walks a copy.
    std::vector<Component*> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (c->gameObject_ != this) continue;
        syncComponent(c);
    }
}

// Compares what the component should be doing with what it is doing and makes only the calls
// needed, so repeated calls do no harm. Flags and engine lists are updated before each callback,
// because a callback may come back here through SetActive or Destroy and must find the state
// settled.
void GameObject::syncComponent(Component* c) {
    Engine* e = Engine::current();
    // Awake runs once, when the object first becomes active, even if the component itself is
    // disabled.
    if (activeInHierarchy_ && !c->awoken_ && !c->destroyed_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Worked out after Awake, which may have disabled or destroyed the component or deactivated
    // its object; OnEnable is then skipped.
    bool run = activeInHierarchy_ && c->enabled_ && !c->destroyed_ && c->gameObject_ == this && e;
    if (run && !c->running_) {
        c->running_ = true;
        e->registerRunning(c);
        // The queued flag prevents a second entry when a component is switched off and on again
        // before its Start has run.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            e->queueStart(c);
        }
        c->OnEnable();
    } else if (!run && c->running_) {
        c->running_ = false;
        if (e) e->unregisterRunning(c);
        c->OnDisable();
    }
}

// Under an inactive parent this only stores the wish: the object stays inactive in the hierarchy
// until the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    syncTree(this);
}

// On an active object, Awake and OnEnable run before this returns. On a destroyed one the
// component is stored but not woken.
Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (!destroyed_) syncComponent(raw);
    return raw;
}

// Replaces the Transform object, so references obtained from transform() earlier are no longer
// valid afterwards. The anchored position starts as the x and y of the local position, and an
// object that already has a RectTransform is left unchanged.
RectTransform& GameObject::MakeRect() {
    if (auto* r = transform_->asRect()) return *r;
    auto rt = std::make_unique<RectTransform>(*this);
    rt->localPosition_ = transform_->localPosition_;
    rt->localRotation_ = transform_->localRotation_;
    rt->euler_ = transform_->euler_;
    rt->localScale_ = transform_->localScale_;
    rt->anchoredPosition_ = {transform_->localPosition_.x, transform_->localPosition_.y};
    transform_ = std::move(rt);
    transform_->dirty_ = false;
    transform_->invalidate();
    return *transform_->asRect();
}

// --- copies ---

std::unique_ptr<GameObject> GameObject::cloneTree(const GameObject& src, GameObject* parent,
                                                  std::vector<std::pair<const void*, void*>>& map) {
    // Builds the copy by setting fields directly, without syncing, so no callbacks run and the new
    // components stay asleep. Destroyed components and children are left out. Every original and
    // its copy are noted in the map, for Clone() to redirect references later.
    auto dst = std::make_unique<GameObject>(src.name_, src.transform_->isRect() ? Kind::Rect : Kind::Plain);
    dst->parent_ = parent;
    dst->tag_ = src.tag_;
    dst->activeSelf_ = src.activeSelf_;
    if (const RectTransform* r = src.transform_->asRect()) {
        dst->transform_->asRect()->copyLayoutFrom(*r);
    } else {
        Transform& t = *dst->transform_;
        t.localPosition_ = src.transform_->localPosition_;
        t.localRotation_ = src.transform_->localRotation_;
        t.euler_ = src.transform_->euler_;
        t.localScale_ = src.transform_->localScale_;
    }
    map.emplace_back(&src, dst.get());
    dst->components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->clone();
        cc->gameObject_ = dst.get();
        // Stored through a Component pointer on both sides, because RemapVisitor casts the void
        // pointer straight back to Component.
        map.emplace_back(static_cast<const void*>(c.get()), static_cast<void*>(cc.get()));
        dst->components_.push_back(std::move(cc));
    }
    dst->children_.reserve(src.children_.size());
    for (auto& ch : src.children_) {
        if (ch->destroyed_) continue;
        dst->children_.push_back(cloneTree(*ch, dst.get(), map));
    }
    return dst;
}

namespace {
void remapTree(GameObject& o, RefVisitor& v) {
    for (auto& c : o.components()) c->visitRefs(v);
    for (auto& ch : o.children()) remapTree(*ch, v);
}
}  // namespace

// Works in two passes, since a component may refer to an object that comes later in the tree and
// has no copy yet during the first. The result is detached and belongs to the caller.
std::unique_ptr<GameObject> GameObject::Clone(const GameObject& original) {
    std::vector<std::pair<const void*, void*>> pairs;
    auto copy = cloneTree(original, nullptr, pairs);
    std::unordered_map<const void*, void*> map(pairs.begin(), pairs.end());
    RemapVisitor v(map);
    remapTree(*copy, v);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    auto copy = Clone(original);
    glm::vec3 pos{0}, scale{1};
    glm::quat rot{1, 0, 0, 0};
    if (worldPositionStays) {
        // Without worldPositionStays the copied local values are used as they are, so the copy
        // takes its place relative to the new parent.
        pos = original.transform().position();
        rot = original.transform().rotation();
        scale = original.transform().lossyScale();
    }
    GameObject* raw = copy.get();
    // Place before waking so Awake sees the final transform.
    if (worldPositionStays) {
        const bool wasActive = raw->activeSelf_;
        // Attach() would wake an active copy at once. Holding it inactive postpones Awake until
        // SetActive() below restores the original's state; a copy of an inactive object stays
        // asleep.
        raw->activeSelf_ = false;
        if (!Attach(std::move(copy), parent)) return nullptr;
        Transform& t = raw->transform();
        const Transform* p = t.parent();
        t.setLocalRotation(p ? glm::inverse(p->rotation()) * rot : rot);
        if (p) {
            glm::vec3 ps = p->lossyScale();
            for (int i = 0; i < 3; ++i)
                if (std::abs(ps[i]) > 1e-12f) scale[i] /= ps[i];
        }
        t.setLocalScale(scale);
        t.setPosition(pos);
        raw->SetActive(wasActive);
        return raw;
    }
    return Attach(std::move(copy), parent);
}

// --- destruction ---

void GameObject::markDestroyed() {
    destroyed_ = true;
    lifetime_.expire();
    for (auto& c : components_) {
        c->destroyed_ = true;
        c->lifetime_.expire();
    }
    for (auto& ch : children_) ch->markDestroyed();
}

// Tells this object's components first and its children's after. Setting destroyDelivered_ keeps
// the destructor from calling OnDestroy a second time, and components that were never awoken are
// not told at all.
void GameObject::deliverDestroy() {
    std::vector<Component*> snapshot;
    for (auto& c : components_) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (c->awoken_ && !c->destroyDelivered_) {
            c->destroyDelivered_ = true;
            c->OnDestroy();
        }
    }
    std::vector<GameObject*> kids;
    for (auto& ch : children_) kids.push_back(ch.get());
    for (GameObject* k : kids) k->deliverDestroy();
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    std::unique_ptr<GameObject> self;
    // Leaving the parent or scene right away means that searches no longer find the object,
    // although its memory lives on until the flush.
    if (obj->parent_)
        self = obj->parent_->takeChild(obj);
    else if (obj->scene_)
        self = obj->scene_->takeRoot(obj);
    obj->markDestroyed();
    obj->transform_->dirty_ = false;
    obj->transform_->invalidate();
    Engine* e = Engine::current();
    // The destroyed flag makes the subtree inactive, so this sync can only switch components off.
    if (e) syncTree(obj);  // OnDisable now
    if (!self) return;     // a detached tree: its owner frees it
    if (e)
        e->deferDestroy(std::move(self));
    else
        self.reset();
}

// A zero or negative delay, or having no engine to schedule with, destroys the object immediately.
void GameObject::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyed_) return;
    Engine* e = Engine::current();
    if (delaySeconds <= 0 || !e) {
        Destroy(obj);
        return;
    }
    // Owned by the object itself: if it goes first, the pointer is never touched.
    e->scheduler().delay(delaySeconds, [obj] { Destroy(obj); }, obj);
}

void GameObject::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* go = c->gameObject_;
    // Set before the sync, which therefore sees a component that must not run and calls OnDisable
    // if it was running.
    c->destroyed_ = true;
    c->lifetime_.expire();
    if (!go) return;
    go->syncComponent(c);  // OnDisable now
    std::unique_ptr<Component> owned;
    // Looked up only now, because OnDisable may have changed the component list.
    for (auto it = go->components_.begin(); it != go->components_.end(); ++it) {
        if (it->get() == c) {
            owned = std::move(*it);
            go->components_.erase(it);
            break;
        }
    }
    if (!owned) return;
    if (Engine* e = Engine::current()) {
        e->deferDestroy(std::move(owned));
    } else if (owned->awoken_ && !owned->destroyDelivered_) {
        // With no engine, OnDestroy is delivered here and the component is freed when owned goes
        // out of scope.
        owned->destroyDelivered_ = true;
        owned->OnDestroy();
    }
}

// --- named methods ---

bool GameObject::SendMessage(std::string_view method) {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto fn = c->findMethod(method)) {
            fn();
            return true;
        }
    }
    return false;
}

bool GameObject::SendMessage(std::string_view method, const std::any& value) {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto fn = c->findMethodWithArg(method)) {
            try {
                fn(value);
            } catch (const std::bad_any_cast&) {
                // std::any does no conversions: reading a stored int as a float throws. A mismatch
                // ends the search, and later components are not tried.
                Log::error("'" + path() + "': " + std::string(method) + " was given a value of another type");
                return false;
            }
            return true;
        }
    }
    Log::error("no method '" + std::string(method) + "' taking a value on '" + path() + "'");
    return false;
}

// The nearest object wins: this one's components are asked first, then each parent's in turn, and
// the climb stops at the first one that has the method.
bool GameObject::InvokeMethodUpwards(std::string_view method) {
    for (GameObject* o = this; o; o = o->parent_) {
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            if (auto fn = c->findMethod(method)) {
                fn();
                return true;
            }
        }
    }
    Log::error("no method '" + std::string(method) + "' on '" + path() + "' or its parents");
    return false;
}

}  // namespace engine
