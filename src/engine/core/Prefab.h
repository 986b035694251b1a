#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// An object tree described in JSON under assets/ ("UI/Badge" -> assets/UI/Badge.json):
//   { "name", "active", "tag",
//     "rect": { "anchor": "top-right" | "center" | "stretch" | ..., "anchorMin", "anchorMax",
//               "pivot", "pos", "size", "offsetMin", "offsetMax", "rotation", "scale" }
//     or "transform": { "position", "rotation" (Euler degrees), "scale" },
//     "components": [ { "type": "Image", <fields read by the component>,
//                       "refs": { "mPanel": "Panel/Free", "cells": ["A", "B"] } } ],
//     "children": [ ... ],
//     "prefab": "UI/parts/VideoButton"   // nested: overrides name/active/tag/rect/transform,
//   }                                     // may add components and children
// Anchor names set both anchors and the pivot to one point: center, top, bottom,
// left, right, top-left, top-right, bottom-left, bottom-right; or stretch:
// stretch (whole parent), stretch-top/-middle/-bottom (full width),
// stretch-left/-center/-right (full height). Keys apply in the order anchor,
// anchorMin, anchorMax, pivot, size, pos, offsetMin, offsetMax, z, rotation, scale.
// Without "rect" or "transform" a node takes its parent's kind. Reference
// paths are relative to the component's object ("" is the object itself, a
// leading "/" starts at the prefab root) and resolved once the tree is built.
//
// A file is parsed and built once into a detached template, then copied per
// instance. Any fault (unreadable file, malformed JSON, unknown key or
// component type, bad field, missing nested prefab, bad reference, a nesting
// cycle) logs one line naming the file and the JSON path, and yields null.
class Prefab {
public:
    // Cached by file. Null on failure.
    static std::shared_ptr<const Prefab> Load(const std::string& path);
    // Load + instantiate under parent (null: the active scene). Awake has run on return.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    // Not cached; label names it in errors.
    static std::shared_ptr<const Prefab> FromText(std::string_view text, const std::string& label);
    static std::shared_ptr<const Prefab> FromJson(const nlohmann::json& json, const std::string& label);
    static void ClearCache();
    // Objects held by the cached templates (leak checks over long runs).
    static long cachedObjectCount();

    GameObject* Instantiate(GameObject* parent = nullptr) const;
    std::unique_ptr<GameObject> InstantiateDetached() const;
    const GameObject& root() const { return *root_; }
    const std::string& label() const { return label_; }

    explicit Prefab(std::unique_ptr<GameObject> root, std::string label);
    ~Prefab();

private:
    std::unique_ptr<GameObject> root_;
    std::string label_;
};

}  // namespace engine
