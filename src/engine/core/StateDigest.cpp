/*
 * Condenses the save, the loaded scenes, the random streams and the time state into four separate
 * 32-bit hashes, so two runs can be compared and a mismatch traced to its area. Each part is
 * hashed in 64 bits and then folded. The order in which values are fed matters, so changing it or
 * adding a field changes the digest.
 */
#include "engine/core/StateDigest.h"

#include <cstring>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct Hash {
    uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 0x100000001b3ull;
        }
    }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        // Adding the length separates neighbouring strings: "ab" then "c" hashes differently from
        // "a" then "bc".
        u64(s.size());
    }
    void u64(uint64_t v) { bytes(&v, sizeof v); }
    // Floats by their bits: a replay either reproduces them exactly or has drifted.
    void f(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
    // Mixes the upper half into the lower, so all 64 bits influence the result.
    uint32_t folded() const { return uint32_t(h ^ (h >> 32)); }
};

// Hashes one object and then its subtree, depth-first. The component and child counts mark where
// each list ends, so a child and a sibling do not look alike. For rects only anchored position and
// size delta are read; a change of anchors or pivot alone goes unnoticed.
void object(Hash& h, const GameObject& o) {
    h.text(o.name());
    h.u64(o.activeSelf() ? 1 : 0);
    h.u64(o.components().size());
    for (const auto& c : o.components()) h.u64(c->enabled() ? 1 : 0);
    if (const RectTransform* rt = o.rectTransform()) {
        const glm::vec2 a = rt->anchoredPosition(), s = rt->sizeDelta();
        h.f(a.x), h.f(a.y), h.f(s.x), h.f(s.y);
    } else {
        const glm::vec3 p = o.transform().localPosition();
        h.f(p.x), h.f(p.y), h.f(p.z);
    }
    const glm::quat q = o.transform().localRotation();
    h.f(q.x), h.f(q.y), h.f(q.z), h.f(q.w);
    const glm::vec3 sc = o.transform().localScale();
    h.f(sc.x), h.f(sc.y), h.f(sc.z);
    h.u64(o.children().size());
    for (const auto& child : o.children()) object(h, *child);
}
}  // namespace

uint32_t StateDigest::ofSave(const KeyValueStore& store) {
    Hash h;
    for (const std::string& key : store.keys()) {
        h.text(key);
        // Separates an integer entry from a text entry whose string form is the same.
        h.u64(store.isInteger(key) ? 1 : 0);
        h.text(store.getString(key));
    }
    return h.folded();
}

StateDigest StateDigest::of(const KeyValueStore& store) {
    StateDigest d;
    d.save = ofSave(store);
    Hash scene;
    // Without an engine nothing is fed in, so the scene part is the folded starting value.
    if (Engine* e = Engine::current())
        for (Scene* s : e->scenes().loadedScenes()) {
            scene.text(s->name());
            for (const auto& root : s->roots()) object(scene, *root);
        }
    d.scene = scene.folded();
    Hash random;
    random.u64(Random::streamsDigest());
    d.random = random.folded();
    Hash time;
    time.u64(uint64_t(Clock::current().now()));
    time.u64(uint64_t(int64_t(Clock::current().utcOffset())));
    time.u64(uint64_t(Time::frameCount()));
    const double t = Time::time();
    time.bytes(&t, sizeof t);
    time.f(Time::timeScale());
    d.time = time.folded();
    return d;
}

// Returns an empty string when all four parts match, otherwise a list such as "the save, the
// scene".
std::string StateDigest::differences(const StateDigest& other) const {
    std::string out;
    auto add = [&out](bool differs, const char* name) {
        if (!differs) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(save != other.save, "the save");
    add(scene != other.scene, "the scene");
    add(random != other.random, "the random streams");
    add(time != other.time, "the clock and game time");
    return out;
}

std::string StateDigest::hex(int part) const {
    // Any part other than 0, 1 or 2 selects time.
    const uint32_t v = part == 0 ? save : part == 1 ? scene : part == 2 ? random : time;
    // Eight digits plus the terminator.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// Reads what hex() writes: exactly eight digits, lowercase only. For example, "0000001f" gives 1 *
// 16 + 15 = 31. On failure out is left untouched.
bool StateDigest::parseHex(const std::string& text, uint32_t& out) {
    if (text.size() != 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + uint32_t(d);
    }
    out = v;
    return true;
}

}  // namespace engine
