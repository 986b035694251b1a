#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

class KeyAndValue;
namespace engine {
class GameObject;
}

// The shooting range's hit feedback: a ten-hit badge, a ring score or a miss pops up
// under this object, floats up, fades and is destroyed.
class BadgeUI : public engine::Component {
    ZORV_COMPONENT(BadgeUI)
public:
    static constexpr const char* kBadgePrefab = "UI/Badge";
    static constexpr const char* kRingPrefab = "UI/Ring";
    static constexpr const char* kMissPrefab = "UI/Miss";


    void Awake() override;
    void OnDestroy() override;

    void onTenHit(const KeyAndValue* kv);
    void onRing(const KeyAndValue* kv);
    void onMiss(const KeyAndValue* kv);

    // Text builder of the ring pop-up.
    std::string ringString;

private:
    engine::GameObject* make(const char* prefab);
    void floatAway(engine::GameObject* pop);
};
