#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class KeyAndValue;
class LevelTargetData;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

// One target on the timed level's conveyor: its picture, the part a shot can hit, a
// health bar and a break. Every shot of the sight is announced to all targets; each
// one decides by itself whether it was hit.
class TargetUI : public engine::Component {
    ZORV_COMPONENT(TargetUI)
public:
    static constexpr float kBreakSeconds = 0.55f;

    void Awake() override;
    void OnDestroy() override;
    void visitRefs(engine::RefVisitor& v) override;

    // Takes the target's sizes and hit points and remembers it.
    void setTargetInfo(LevelTargetData* target);
    // Stops listening to shots (before the conveyor destroys it).
    void clearPage();
    // A shot at the world point p.
    void onHit(glm::vec2 p);
    // The break has played out: the target leaves the belt's picture.
    void onBreakComplete();
    // The health bar at value (hit points left over full).
    void updateBloodView(float value);

    bool broken() const { return mIsDestoryed; }
    LevelTargetData* targetData() const { return mTargetData; }

    engine::Image* mImage = nullptr;
    engine::Image* mPrgThumb = nullptr;
    engine::GameObject* mBloodView = nullptr;
    engine::GameObject* mShootArea = nullptr;
    float shootAreaWidth = 0;
    float ShadowWidth = 0;
    engine::GameObject* mDB_break = nullptr;
    float mBlood = 1;
    float mBloodMax = 1;
    bool mIsDestoryed = false;
    LevelTargetData* mTargetData = nullptr;

private:
    void onHitMessage(const KeyAndValue* kv);
    // Where one pellet lands, or nothing.
    bool lands(glm::vec2 world) const;
    void playBreak();

    bool listening_ = false;
    engine::Tween bar_;
};
