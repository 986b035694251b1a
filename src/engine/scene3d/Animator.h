#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene3d/AnimationClip.h"

namespace engine {

// Plays animation clips by state name on its object and the children the
// tracks name. Events call the method of that name on the animator's object
// (registered with Component::registerMethod or methods()). A clip that ends
// holds its last pose for as long as the animator is enabled.
class Animator : public Component {
    ZORV_COMPONENT(Animator)
public:
    void readFields(const FieldReader& r) override;
    Animator() = default;
    Animator(const Animator& other);

    float speed = 1;
    std::string defaultState;  // played when it first starts, when set

    void Start() override;
    void OnEnable() override;
    void Update(float dt) override;

    void addClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip(std::string_view state) const;
    bool HasState(std::string_view state) const { return clip(state) != nullptr; }

    // Starts the state from normalizedTime (0 = its beginning), even when it is the
    // current one. False (and a log line) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    void Stop();
    // Playing and not yet finished; with a name, only that state.
    bool IsPlaying(std::string_view state = {}) const;
    const std::string& currentState() const { return state_; }
    float time() const { return time_; }
    float normalizedTime() const;

    // Writes the current state's pose at its current time.
    void apply();

    // Called after a non-looping state reaches its end.
    std::function<void(const std::string& state)> onComplete;
    // Called for every event, before the named method.
    std::function<void(const AnimEvent& event)> onEvent;

    // Alpha tracks ask these in turn until one handles the object (UI widgets add theirs).
    using AlphaSetter = std::function<bool(GameObject& target, float alpha)>;
    static void addAlphaSetter(AlphaSetter setter);
    static bool setAlpha(GameObject& target, float alpha);

private:
    struct Binding {
        GameObject* target = nullptr;
        std::weak_ptr<void> alive;
    };
    void bind();
    void fireEvents(float from, float to, bool inclusiveFrom);
    void fire(const AnimEvent& e);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    const AnimationClip* current_ = nullptr;
    std::string state_;
    std::vector<Binding> bindings_;
    float time_ = 0;
    bool playing_ = false;
    bool finished_ = false;
    bool freshStart_ = false;  // events at the start time still due
    size_t eventCursor_ = 0;
    unsigned generation_ = 0;  // bumps on every Play, so events can see a restart
};

}  // namespace engine
