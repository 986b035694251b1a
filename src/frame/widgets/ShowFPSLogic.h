#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

// A frames-per-second read-out ("FPS: 60") in a 100 x 100 box at the top, three
// quarters of the way across the screen, measured over 0.1 s of real time.
class ShowFPSLogic : public engine::Component {
    ZORV_COMPONENT(ShowFPSLogic)
public:
    ShowFPSLogic() = default;
    ShowFPSLogic(const ShowFPSLogic& o) : Component(o) {}

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    float fps() const { return m_FPS; }

    double m_LastUpdateShowTime = 0;  // real seconds
    float m_UpdateShowDeltaTime = 0.1f;
    int m_FrameUpdate = 0;
    float m_FPS = 0;

private:
    engine::Text* label_ = nullptr;
};
