/*
 * Turns JSON prefab documents into detached object trees that serve as templates for later copies.
 * A builder walks the nodes recursively: each node is created, or cloned from a nested prefab,
 * then gets its fields, components and children. References between objects wait in a list until
 * the whole tree stands and are then resolved by path. The first error is logged with its place in
 * the document and makes the whole build return null. Prefabs loaded from files are cached, and a
 * stack of files in progress catches nesting cycles.
 */
#include "engine/core/Prefab.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Keyed by resolved file path. Holds successful builds only, so a broken file is read again on the
// next Load.
std::unordered_map<std::string, std::shared_ptr<const Prefab>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Prefab>> c;
    return c;
}

// Files being built, innermost last: a file that reaches itself is a cycle.
std::vector<std::string>& loading() {
    static std::vector<std::string> v;
    return v;
}

struct AnchorPreset {
    const char* name;
    glm::vec2 min, max, pivot;
};
// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Where min
// and max differ the rect spans that axis: stretch-top has x from 0 to 1 at y 1, with the pivot in
// the middle of the top edge.
constexpr AnchorPreset kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    {"stretch-top", {0, 1}, {1, 1}, {0.5f, 1}},
    {"stretch-bottom", {0, 0}, {1, 0}, {0.5f, 0}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"stretch-left", {0, 0}, {0, 1}, {0, 0.5f}},
    {"stretch-right", {1, 0}, {1, 1}, {1, 0.5f}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
};

class Builder {
public:
    explicit Builder(std::string file) { ctx_.file = std::move(file); }

    std::unique_ptr<GameObject> build(const json& doc) {
        auto root = node(doc, "", GameObject::Kind::Plain);
        if (!root || ctx_.failed) return nullptr;
        root_ = root.get();
        // References wait until here because a path may lead to a sibling or child built after the
        // component that names it. root_ is set first for paths that start with a slash.
        for (auto& p : pending_) {
            resolve(p);
            if (ctx_.failed) return nullptr;
        }
        return root;
    }

private:
    // component stays valid while the tree grows, as only the owning unique_ptrs move, not the
    // objects. refs points into the JSON document, which must therefore outlive the build.
    struct PendingRefs {
        Component* component;
        const json* refs;
        std::string path;
    };

    // Logs the first failure only; errors that follow while the recursion unwinds stay silent.
    // Returns false so that callers can pass the result straight on. An empty path means the
    // document root and prints as a slash.
    bool fail(const std::string& path, const std::string& msg) {
        if (!ctx_.failed) Log::error("prefab " + ctx_.file + " " + (path.empty() ? "/" : path) + ": " + msg);
        ctx_.failed = true;
        return false;
    }

    bool vecField(const json& j, const std::string& path, int minN, int maxN, float* out) {
        if (FieldReader::toVec(j, minN, maxN, out)) return true;
        return fail(path, "expected an array of " + std::to_string(minN) +
                              (maxN != minN ? " to " + std::to_string(maxN) : std::string()) + " numbers");
    }

    // A plain number scales all three axes: 2 gives (2, 2, 2). For an array, v starts at 1 so that
    // z has a neutral default when only two numbers are given.
    bool scaleField(const json& j, const std::string& path, glm::vec3& out) {
        if (j.is_number()) {
            out = glm::vec3(j.get<float>());
            return true;
        }
        float v[3] = {1, 1, 1};
        if (!vecField(j, path, 2, 3, v)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }

    bool rotationField(const json& j, const std::string& path, glm::vec3& out) {
        if (j.is_number()) {
            out = {0, 0, j.get<float>()};
            return true;
        }
        float v[3] = {0, 0, 0};
        if (!vecField(j, path, 3, 3, v)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }

    // Keys are all checked before a value is applied, so a misspelt one fails the build instead of
    // being ignored. Absent keys leave the current value alone, which lets a node that nests a
    // prefab override only part of its rect.
    bool applyRect(RectTransform& rt, const json& r, const std::string& path) {
        if (!r.is_object()) return fail(path, "expected an object");
        static const char* kKeys[] = {"anchor", "anchorMin", "anchorMax", "pivot", "size", "pos",
                                      "offsetMin", "offsetMax", "rotation", "scale", "z"};
        for (auto it = r.begin(); it != r.end(); ++it)
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
                return fail(path + "/" + it.key(), "unknown rect key");
        // The preset goes first so that the explicit keys below can refine it: "top" with pivot
        // [0, 1] keeps both anchors at (0.5, 1) and only moves the pivot from (0.5, 1) to (0, 1).
        if (auto it = r.find("anchor"); it != r.end()) {
            if (!it->is_string()) return fail(path + "/anchor", "expected an anchor name");
            const std::string a = it->get<std::string>();
            const AnchorPreset* preset = nullptr;
            for (auto& p : kAnchors)
                if (a == p.name) preset = &p;
            if (!preset) return fail(path + "/anchor", "unknown anchor '" + a + "'");
            rt.setAnchors(preset->min, preset->max);
            rt.setPivot(preset->pivot);
        }
        float v[3];
        auto vec2 = [&](const char* key, auto setter) {
            auto it = r.find(key);
            if (it == r.end()) return true;
            if (!vecField(*it, path + "/" + key, 2, 2, v)) return false;
            setter(glm::vec2(v[0], v[1]));
            return true;
        };
        // The order is fixed here, whatever the order in the document: anchors and pivot are in
        // place before size, position and offsets are set.
        if (!vec2("anchorMin", [&](glm::vec2 x) { rt.setAnchorMin(x); })) return false;
        if (!vec2("anchorMax", [&](glm::vec2 x) { rt.setAnchorMax(x); })) return false;
        if (!vec2("pivot", [&](glm::vec2 x) { rt.setPivot(x); })) return false;
        if (!vec2("size", [&](glm::vec2 x) { rt.setSizeDelta(x); })) return false;
        if (!vec2("pos", [&](glm::vec2 x) { rt.setAnchoredPosition(x); })) return false;
        if (!vec2("offsetMin", [&](glm::vec2 x) { rt.setOffsetMin(x); })) return false;
        if (!vec2("offsetMax", [&](glm::vec2 x) { rt.setOffsetMax(x); })) return false;
        if (auto it = r.find("z"); it != r.end()) {
            if (!it->is_number()) return fail(path + "/z", "expected a number");
            // Read after pos was applied; x and y are written back as they are and only z changes.
            glm::vec3 p = rt.localPosition();
            rt.setLocalPosition({p.x, p.y, it->get<float>()});
        }
        if (auto it = r.find("rotation"); it != r.end()) {
            glm::vec3 e;
            if (!rotationField(*it, path + "/rotation", e)) return false;
            rt.setLocalEulerAngles(e);
        }
        if (auto it = r.find("scale"); it != r.end()) {
            glm::vec3 s;
            if (!scaleField(*it, path + "/scale", s)) return false;
            rt.setLocalScale(s);
        }
        return true;
    }

    bool applyTransform(Transform& t, const json& r, const std::string& path) {
        if (!r.is_object()) return fail(path, "expected an object");
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
                return fail(path + "/" + it.key(), "unknown transform key");
        float v[3] = {0, 0, 0};
        if (auto it = r.find("position"); it != r.end()) {
            if (!vecField(*it, path + "/position", 2, 3, v)) return false;
            t.setLocalPosition({v[0], v[1], v[2]});
        }
        if (auto it = r.find("rotation"); it != r.end()) {
            glm::vec3 e;
            if (!rotationField(*it, path + "/rotation", e)) return false;
            t.setLocalEulerAngles(e);
        }
        if (auto it = r.find("scale"); it != r.end()) {
            glm::vec3 s;
            if (!scaleField(*it, path + "/scale", s)) return false;
            t.setLocalScale(s);
        }
        return true;
    }

    bool components(GameObject& obj, const json& list, const std::string& path) {
        if (!list.is_array()) return fail(path, "expected an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& cj = list[i];
            const std::string cpath = path + "/" + std::to_string(i);
            if (!cj.is_object()) return fail(cpath, "expected an object");
            auto t = cj.find("type");
            if (t == cj.end() || !t->is_string()) return fail(cpath, "a component needs a \"type\"");
            const std::string type = t->get<std::string>();
            std::unique_ptr<Component> c = ComponentRegistry::create(type);
            if (!c) return fail(cpath + "/type", "unknown component type '" + type + "'");
            // obj is still detached, so Awake does not run here and the fields below are read into
            // a component that has not woken.
            Component* raw = obj.AddComponent(std::move(c));
            FieldReader reader(cj, ctx_, cpath);
            raw->readFields(reader);
            if (ctx_.failed) return false;
            for (auto& k : reader.unreadKeys())
                Log::warn("prefab " + ctx_.file + " " + cpath + "/" + k + ": '" + type + "' does not read this field");
            if (auto r = cj.find("refs"); r != cj.end()) {
                if (!r->is_object()) return fail(cpath + "/refs", "expected an object of paths");
                pending_.push_back({raw, &*r, cpath + "/refs"});
            }
        }
        return true;
    }

    // Builds one node and its subtree, or returns null on failure. path is the place in the JSON,
    // such as /children/0, and serves messages only.
    std::unique_ptr<GameObject> node(const json& n, const std::string& path, GameObject::Kind parentKind) {
        if (!n.is_object()) return fail(path, "expected an object"), nullptr;
        static const char* kKeys[] = {"name", "active", "tag", "rect", "transform", "components", "children", "prefab"};
        for (auto it = n.begin(); it != n.end(); ++it)
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
                return fail(path + "/" + it.key(), "unknown key"), nullptr;
        if (n.contains("rect") && n.contains("transform"))
            return fail(path, "has both \"rect\" and \"transform\""), nullptr;

        std::unique_ptr<GameObject> obj;
        // The clone brings its own name, tag, components and children, and the keys below are
        // applied on top. It also keeps its own kind: parentKind is not considered, and only a
        // rect key turns a plain one into a rect.
        if (auto p = n.find("prefab"); p != n.end()) {
            if (!p->is_string()) return fail(path + "/prefab", "expected a prefab path"), nullptr;
            const std::string nested = p->get<std::string>();
            auto prefab = Prefab::Load(nested);
            if (!prefab) return fail(path + "/prefab", "nested prefab '" + nested + "' is missing or broken"), nullptr;
            obj = prefab->InstantiateDetached();
            if (n.contains("rect") && !obj->rectTransform()) obj->MakeRect();
        } else {
            // A node without rect or transform inherits its parent's kind. Under a rect root, a
            // bare child becomes Rect; a child with a transform key becomes Plain, and so do its
            // own bare children.
            GameObject::Kind kind = parentKind;
            if (n.contains("rect")) kind = GameObject::Kind::Rect;
            if (n.contains("transform")) kind = GameObject::Kind::Plain;
            obj = std::make_unique<GameObject>("GameObject", kind);
        }

        if (auto it = n.find("name"); it != n.end()) {
            if (!it->is_string()) return fail(path + "/name", "expected a string"), nullptr;
            obj->setName(it->get<std::string>());
        }
        if (auto it = n.find("tag"); it != n.end()) {
            if (!it->is_string()) return fail(path + "/tag", "expected a string"), nullptr;
            obj->setTag(it->get<std::string>());
        }
        if (auto it = n.find("active"); it != n.end()) {
            if (!it->is_boolean()) return fail(path + "/active", "expected true or false"), nullptr;
            obj->SetActive(it->get<bool>());
        }
        if (auto it = n.find("rect"); it != n.end())
            if (!applyRect(*obj->rectTransform(), *it, path + "/rect")) return nullptr;
        if (auto it = n.find("transform"); it != n.end()) {
            // Reached only when a nested prefab has a rect root, as a new object with a transform
            // key was made Plain above.
            if (obj->rectTransform()) return fail(path + "/transform", "the object has a rect; use \"rect\""), nullptr;
            if (!applyTransform(obj->transform(), *it, path + "/transform")) return nullptr;
        }
        if (auto it = n.find("components"); it != n.end())
            if (!components(*obj, *it, path + "/components")) return nullptr;
        if (auto it = n.find("children"); it != n.end()) {
            if (!it->is_array()) return fail(path + "/children", "expected an array"), nullptr;
            const GameObject::Kind kind = obj->rectTransform() ? GameObject::Kind::Rect : GameObject::Kind::Plain;
            for (size_t i = 0; i < it->size(); ++i) {
                auto child = node((*it)[i], path + "/children/" + std::to_string(i), kind);
                if (!child) return nullptr;
                // Attach appends, so these children follow those brought by a nested prefab, and
                // the index in an error path counts JSON children, not siblings. The parent is
                // detached, so nothing wakes.
                GameObject::Attach(std::move(child), obj.get());
            }
        }
        return obj;
    }

    // Answers a component's visitRefs by name from its refs object. Pointers pass through the map
    // methods unchanged, since nothing is being copied. used collects the names the component
    // asked for, so resolve() can spot entries it did not ask for.
    class Resolver : public RefVisitor {
    public:
        Resolver(Builder& b, const PendingRefs& p) : b_(b), p_(p) {}
        std::vector<std::string> used;

    protected:
        bool remapping() const override { return false; }
        GameObject* mapObject(GameObject* o) override { return o; }
        Component* mapComponent(Component* c) override { return c; }
        bool lookup(std::string_view name, GameObject*& out) override {
            auto it = p_.refs->find(name);
            if (it == p_.refs->end()) return false;
            used.emplace_back(name);
            if (!it->is_string()) return fail(name, "expected a path"), false;
            out = find(name, it->get<std::string>());
            return out != nullptr;
        }
        bool lookupList(std::string_view name, std::vector<GameObject*>& out) override {
            auto it = p_.refs->find(name);
            if (it == p_.refs->end()) return false;
            used.emplace_back(name);
            if (!it->is_array()) return fail(name, "expected an array of paths"), false;
            for (auto& e : *it) {
                if (!e.is_string()) return fail(name, "expected an array of paths"), false;
                GameObject* o = find(name, e.get<std::string>());
                if (!o) return false;
                out.push_back(o);
            }
            return true;
        }
        void fail(std::string_view name, std::string_view msg) override {
            b_.fail(p_.path + "/" + std::string(name), std::string(msg));
        }

    private:
        // Empty or "." means the component's own object and "/" the root. "/Panel/Close" loses its
        // slash and is searched as Panel/Close from the root, so the root's own name is not part
        // of the path. Other paths start at the component's object.
        GameObject* find(std::string_view name, const std::string& path) {
            GameObject* self = &p_.component->gameObject();
            GameObject* o = nullptr;
            if (path.empty() || path == ".")
                o = self;
            else if (path == "/")
                o = b_.root_;
            else if (path[0] == '/')
                o = b_.root_->Find(std::string_view(path).substr(1));
            else
                o = self->Find(path);
            if (!o) fail(name, "bad reference: no object at '" + path + "'");
            return o;
        }
        Builder& b_;
        const PendingRefs& p_;
    };

    void resolve(const PendingRefs& p) {
        Resolver r(*this, p);
        p.component->visitRefs(r);
        if (ctx_.failed) return;
        // Each name given must have been asked for during visitRefs; a misspelt one would
        // otherwise leave a reference unset without notice.
        for (auto it = p.refs->begin(); it != p.refs->end(); ++it)
            if (std::find(r.used.begin(), r.used.end(), it.key()) == r.used.end()) {
                fail(p.path + "/" + it.key(), "bad reference: '" + std::string(p.component->typeName()) +
                                                  "' has no reference of that name");
                return;
            }
    }

    FieldReader::Context ctx_;
    std::vector<PendingRefs> pending_;
    GameObject* root_ = nullptr;
};

std::shared_ptr<const Prefab> buildFrom(const json& doc, const std::string& label) {
    Builder b(label);
    auto root = b.build(doc);
    if (!root) return nullptr;
    return std::make_shared<Prefab>(std::move(root), label);
}

}  // namespace

Prefab::Prefab(std::unique_ptr<GameObject> root, std::string label) : root_(std::move(root)), label_(std::move(label)) {}
Prefab::~Prefab() = default;

std::shared_ptr<const Prefab> Prefab::Load(const std::string& path) {
    const std::string file = Paths::asset(path + ".json");
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    const std::string label = path + ".json";
    auto& stack = loading();
    // Example: a nests b and b nests a. The stack holds a and b when a is asked for again; this
    // returns null, the node in b fails, then the one in a, and neither is cached.
    if (std::find(stack.begin(), stack.end(), file) != stack.end()) {
        Log::error("prefab " + label + ": it contains itself (nesting cycle)");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("prefab " + label + ": cannot read " + file);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    json doc;
    try {
        doc = json::parse(ss.str());
    } catch (const json::exception& e) {
        Log::error("prefab " + label + ": malformed JSON: " + e.what());
        return nullptr;
    }
    // Pushed only after parsing succeeded, so the early returns above need no pop. Nested loads
    // push and pop in between, leaving this file on top again.
    stack.push_back(file);
    auto prefab = buildFrom(doc, label);
    stack.pop_back();
    if (prefab) c.emplace(file, prefab);
    return prefab;
}

// Not cached: each call builds a new prefab. Prefabs nested in the text still go through Load and
// its cache.
std::shared_ptr<const Prefab> Prefab::FromText(std::string_view text, const std::string& label) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        Log::error("prefab " + label + ": malformed JSON: " + e.what());
        return nullptr;
    }
    return buildFrom(doc, label);
}

std::shared_ptr<const Prefab> Prefab::FromJson(const json& doc, const std::string& label) {
    return buildFrom(doc, label);
}

// Drops the cache's references only; a prefab held through a shared_ptr elsewhere lives on, and
// the next Load of its file builds a new one.
void Prefab::ClearCache() { cache().clear(); }

// Counts template objects, not instances in scenes. A nested prefab counts in its own entry and
// again in each cached tree that cloned it: if a has 3 objects of its own and nests b with 2, a
// gives 5 and b gives 2, in all 7.
long Prefab::cachedObjectCount() {
    long n = 0;
    std::vector<const GameObject*> todo;
    for (const auto& [path, prefab] : cache())
        if (prefab) todo.push_back(&prefab->root());
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        ++n;
        for (const auto& c : o->children()) todo.push_back(c.get());
    }
    return n;
}

// p keeps the prefab alive during the copy, even if code woken by it clears the cache.
GameObject* Prefab::Instantiate(const std::string& path, GameObject* parent) {
    auto p = Load(path);
    return p ? p->Instantiate(parent) : nullptr;
}

GameObject* Prefab::Instantiate(GameObject* parent) const { return GameObject::Instantiate(*root_, parent); }

std::unique_ptr<GameObject> Prefab::InstantiateDetached() const { return GameObject::Clone(*root_); }

}  // namespace engine
