#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

class KeyAndValue;

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

// The last-seconds countdown: a big number that drops in over the play area for
// each of the final five seconds, then swells and fades away. Shared by the range,
// the shooting level and the timed level, each announcing its own message.
class TimingUI : public engine::Component {
    ZORV_COMPONENT(TimingUI)
public:
    static constexpr float kDropHeight = 70.0f;
    static constexpr float kDropTime = 0.4f;
    static constexpr float kHoldTime = 0.4f;
    static constexpr float kVanishTime = 0.6f;

    void Awake() override;
    void OnDestroy() override;

    // Shows one second of the countdown.
    void showSecond(int seconds);

    void onTiming(const KeyAndValue* kv);

    engine::Text* mLabel = nullptr;

private:
    void stopAnimations();

    engine::RectTransform* mRect = nullptr;
    float mRestY = 0;
    bool mListening = false;
    engine::Sequence mSequence;
};
