/*
 * Answers ray casts by searching a tree of boxes around the registered colliders. Adding or
 * removing a collider only marks the shared world as changed; the next cast calls sync, which
 * refreshes the colliders and rebuilds the tree if membership or any transform has changed. The
 * cast then walks the tree with an explicit stack, shrinking its reach with each closer hit. All
 * state sits in one static World with no locking.
 */
#include "engine/scene3d/Physics.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Collider.h"

namespace engine {

namespace {

// A bounding-volume tree over the colliders' world boxes, rebuilt when anything moved.
struct Node {
    glm::vec3 lo, hi;
    int left = -1, right = -1;  // children; -1 for a leaf
    int first = 0, count = 0;   // leaf range in `order`
};

// build reorders `order` and leaves store index ranges into it, so `order` and `nodes` are only
// valid together. The colliders are not owned. membershipChanged starts true to force the first
// build.
struct World {
    std::vector<Collider*> colliders;
    std::vector<Collider*> order;
    std::vector<Node> nodes;
    bool membershipChanged = true;
    uint64_t stamp = ~uint64_t(0);
};

World& world() {
    static World w;
    return w;
}

constexpr int kLeafSize = 2;

// Builds the subtree over order[first, first + count) and returns its index. The first call on an
// empty node list creates node 0, which Raycast takes as the root.
int build(World& w, int first, int count) {
    Node node;
    // An inside-out box: the first collider's bounds replace both corners.
    node.lo = glm::vec3(std::numeric_limits<float>::infinity());
    node.hi = -node.lo;
    for (int i = first; i < first + count; ++i) {
        node.lo = glm::min(node.lo, w.order[size_t(i)]->boundsMin());
        node.hi = glm::max(node.hi, w.order[size_t(i)]->boundsMax());
    }
    // Nodes are addressed by index because the recursive calls below grow the vector and would
    // leave a reference dangling.
    int index = int(w.nodes.size());
    w.nodes.push_back(node);
    if (count <= kLeafSize) {
        w.nodes[size_t(index)].first = first;
        w.nodes[size_t(index)].count = count;
        return index;
    }
    // Surface-area split: of every cut along each axis (sorted by centre), take the one whose
    // two halves a random ray is least likely to have to enter.
    auto area = [](const glm::vec3& lo, const glm::vec3& hi) {
        // Half the surface area; the factor of two is dropped because costs are only compared with
        // each other.
        glm::vec3 e = glm::max(hi - lo, glm::vec3(0.0f));
        return e.x * e.y + e.y * e.z + e.z * e.x;
    };
    auto byCentre = [](int axis) {
        return [axis](const Collider* x, const Collider* y) {
            return x->boundsMin()[axis] + x->boundsMax()[axis] < y->boundsMin()[axis] + y->boundsMax()[axis];
        };
    };
    const float inf = std::numeric_limits<float>::infinity();
    auto begin = w.order.begin() + first;
    // The middle cut stands if no cost is below infinity, so both halves always get at least one
    // collider.
    int bestAxis = 0, bestCut = count / 2;
    float bestCost = inf;
    std::vector<float> rightArea(size_t(count) + 1);
    for (int axis = 0; axis < 3; ++axis) {
        std::sort(begin, begin + count, byCentre(axis));
        glm::vec3 lo(inf), hi(-inf);
        // Sweeping from the right, rightArea[i] becomes the area around items i to the end. The
        // left sweep below can then price every cut in one pass.
        for (int i = count - 1; i >= 1; --i) {
            lo = glm::min(lo, w.order[size_t(first + i)]->boundsMin());
            hi = glm::max(hi, w.order[size_t(first + i)]->boundsMax());
            rightArea[size_t(i)] = area(lo, hi);
        }
        lo = glm::vec3(inf);
        hi = glm::vec3(-inf);
        for (int cut = 1; cut < count; ++cut) {
            lo = glm::min(lo, w.order[size_t(first + cut - 1)]->boundsMin());
            hi = glm::max(hi, w.order[size_t(first + cut - 1)]->boundsMax());
            // Area times count on each side. For four colliders, areas 2 and 6 with a cut after
            // one cost 2 + 18 = 20; areas 3 and 3 with a cut after two cost 12 and win.
            float cost = area(lo, hi) * float(cut) + rightArea[size_t(cut)] * float(count - cut);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    // The range is still sorted along z from the last pass, while bestCut counts along bestAxis.
    // Equal centres may land differently this time, but each child measures its box from the
    // colliders it really gets.
    std::sort(begin, begin + count, byCentre(bestAxis));
    int left = build(w, first, bestCut);
    int right = build(w, first + bestCut, count - bestCut);
    w.nodes[size_t(index)].left = left;
    w.nodes[size_t(index)].right = right;
    return index;
}

void sync(World& w) {
    uint64_t stamp = Transform::changeStamp();
    // The stamp is shared by all transforms, so any change to it triggers a full refresh and
    // rebuild, even if no collider moved.
    if (!w.membershipChanged && stamp == w.stamp) return;
    for (Collider* c : w.colliders) c->refresh();
    w.order = w.colliders;
    w.nodes.clear();
    if (!w.order.empty()) build(w, 0, int(w.order.size()));
    w.membershipChanged = false;
    // Refreshing reads matrices but moves nothing; take the stamp afterwards.
    w.stamp = Transform::changeStamp();
}

// Entry distance of the ray into a box, or a value above `limit` when it misses.
inline float enterBox(const glm::vec3& o, const glm::vec3& inv, const glm::vec3& lo, const glm::vec3& hi,
                      float limit) {
    // Distances to the two planes of each axis, in units of the ray's direction. The ray is inside
    // the box between the last entry and the first exit. An origin inside gives 0, and a box
    // starting at 2 is a miss when limit is 1.
    glm::vec3 t0 = (lo - o) * inv, t1 = (hi - o) * inv;
    glm::vec3 tmin = glm::min(t0, t1), tmax = glm::max(t0, t1);
    float enter = std::max(std::max(tmin.x, tmin.y), std::max(tmin.z, 0.0f));
    float exit = std::min(std::min(tmax.x, tmax.y), std::min(tmax.z, limit));
    return enter <= exit ? enter : std::numeric_limits<float>::infinity();
}

}  // namespace

// Needs a hit filled by a successful cast; gameObject is null in a fresh one.
Transform& RaycastHit::transform() const { return gameObject->transform(); }

void Physics::add(Collider* c) {
    World& w = world();
    // Adding a collider twice keeps a single entry. The rebuild waits for the next sync, so a
    // batch of changes costs only one.
    if (std::find(w.colliders.begin(), w.colliders.end(), c) == w.colliders.end()) w.colliders.push_back(c);
    w.membershipChanged = true;
}

void Physics::remove(Collider* c) {
    World& w = world();
    std::erase(w.colliders, c);
    w.membershipChanged = true;
}

int Physics::colliderCount() { return int(world().colliders.size()); }

void Physics::SyncTransforms() {
    World& w = world();
    // Forces sync past its stamp test.
    w.membershipChanged = true;
    sync(w);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    World& w = world();
    sync(w);
    // Written as a negation so that a NaN distance is refused too.
    if (w.nodes.empty() || !(maxDistance > 0)) return false;
    glm::vec3 d = ray.direction;
    // Only the box tests use the adjusted direction; colliders get the original ray. A zero
    // component could otherwise multiply zero by infinity and give NaN.
    for (int i = 0; i < 3; ++i)
        if (std::abs(d[i]) < 1e-20f) d[i] = 1e-20f;  // keeps the slab maths finite
    glm::vec3 inv = 1.0f / d;
    float best = maxDistance;
    Collider* bestCollider = nullptr;
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = w.nodes[size_t(stack[--top])];
        // Tested again on popping, because best may have shrunk since the node was pushed.
        if (enterBox(ray.origin, inv, n.lo, n.hi, best) > best) continue;
        if (n.left < 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                Collider* c = w.order[size_t(i)];
                auto t = c->intersect(ray);
                // The comparison lets a hit at exactly maxDistance count. Disabled or inactive
                // colliders must not shrink best, or they would hide what lies behind them.
                if (t && *t <= best && c->isActiveAndEnabled()) {
                    best = *t;
                    bestCollider = c;
                }
            }
            continue;
        }
        // Visit the nearer child first so the farther one is pruned more often.
        const Node& l = w.nodes[size_t(n.left)];
        const Node& r = w.nodes[size_t(n.right)];
        float tl = enterBox(ray.origin, inv, l.lo, l.hi, best);
        float tr = enterBox(ray.origin, inv, r.lo, r.hi, best);
        // The stack is last in, first out, so the nearer child is pushed second.
        if (tl <= tr) {
            if (tr <= best) stack[top++] = n.right;
            if (tl <= best) stack[top++] = n.left;
        } else {
            if (tl <= best) stack[top++] = n.left;
            if (tr <= best) stack[top++] = n.right;
        }
    }
    // A miss leaves the caller's hit untouched.
    if (!bestCollider) return false;
    hit.collider = bestCollider;
    hit.gameObject = &bestCollider->gameObject();
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = bestCollider->normalAt(hit.point);
    return true;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    RaycastHit hit;
    if (!Raycast(ray, hit, maxDistance)) return std::nullopt;
    return hit;
}

}  // namespace engine
