/*
 * Builds the shared helpers of the range's panels: component lookups that accept null objects, a
 * shake made of chained moves, and readers for message payloads. The lookups return null for a
 * null object, so setText can be called without a check.
 */
#include "range/RangeFx.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/core/ZorvUtils.h"

namespace RangeFx {

engine::CanvasGroup* group(engine::GameObject* obj) {
    if (!obj) return nullptr;
    auto* g = obj->GetComponent<engine::CanvasGroup>();
    return g ? g : obj->AddComponent<engine::CanvasGroup>();
}

engine::Text* text(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* t = obj->GetComponent<engine::Text>()) return t;
    return obj->GetComponentInChildren<engine::Text>(true);
}

void setText(engine::GameObject* obj, const std::string& s) {
    if (auto* t = text(obj)) t->setText(s);
}

// The caller passes rest, since a killed shake may leave the object displaced. Three offsets at
// 0.05 s plus the return make four moves, 0.2 s in all.
engine::Tween shake(engine::GameObject& obj, glm::vec2 rest, std::initializer_list<glm::vec2> offsets, float step,
                    bool linear, bool backToRest) {
    engine::Transform& t = obj.transform();
    engine::DOKill(&obj);
    const float z = t.localPosition().z;
    engine::Sequence s = engine::Sequence::Create();
    auto move = [&](glm::vec2 p) {
        engine::Tween m = engine::DOLocalMove(t, {p.x, p.y, z}, step);
        if (linear) m.SetEase(engine::Ease::Linear);
        s.Append(m);
    };
    for (glm::vec2 o : offsets) move(rest + o);
    if (backToRest) move(rest);
    // The target must be the same pointer that DOKill gets above, or the next shake could not find
    // this one.
    s.SetTarget(&obj).SetOwner(obj.weakHandle());
    return s;
}

std::string valueText(const KeyAndValue* kv) { return kv ? ZorvUtils::anyToText(kv->value) : std::string(); }

// The number types are tried one by one, because a payload answers only for the type it holds.
float valueFloat(const KeyAndValue* kv, float fallback) {
    if (!kv) return fallback;
    if (const float* f = kv->get<float>()) return *f;
    if (const double* d = kv->get<double>()) return float(*d);
    if (const int* i = kv->get<int>()) return float(*i);
    return fallback;
}

}  // namespace RangeFx
