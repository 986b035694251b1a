/*
 * Counts frames against a steady clock and shows the average rate on a label that Awake creates as
 * a child. Each Update adds a frame; once the interval has passed, the rate is computed and a new
 * window begins.
 */
#include "frame/widgets/ShowFPSLogic.h"

#include <chrono>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIHelper.h"

ZORV_REGISTER_COMPONENT(ShowFPSLogic)

namespace {
// Real seconds, whatever the game clock does.
double realNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void ShowFPSLogic::Awake() {
    // Starts the first window now; from zero it would span the clock's whole reading.
    m_LastUpdateShowTime = realNow();
    // Drawn by a label of its own, placed in screen terms on the object's canvas.
    engine::GameObject* obj = engine::GameObject::CreateUI("FPS", &gameObject());
    auto* rt = obj->rectTransform();
    auto [w, h] = UIHelper::screenSize();
    (void)h;
    const float x = static_cast<float>(w / 4 + w / 2);
    // Anchors and pivot are all the top left corner, so the position is measured from there.
    rt->setAnchors({0, 1}, {0, 1});
    rt->setPivot({0, 1});
    // Converts pixels to layout units: at a width of 1080, x is 810 and becomes 540.
    rt->setAnchoredPosition(x * 720.0f / static_cast<float>(w), 0);
    rt->setSizeDelta(100, 100);
    label_ = obj->AddComponent<engine::Text>();
    label_->setFontSize(24);
    label_->setAlignment(engine::HAlign::Left, engine::VAlign::Top);
    label_->setOutline(2, engine::Color::black());
    label_->setText("FPS: 0");
}

void ShowFPSLogic::Update(float) {
    ++m_FrameUpdate;
    const double now = realNow();
    if (now - m_LastUpdateShowTime >= m_UpdateShowDeltaTime) {
        // Divides by the time really elapsed, not the nominal interval: 7 frames in 0.112 s give
        // 62.5.
        m_FPS = static_cast<float>(m_FrameUpdate / (now - m_LastUpdateShowTime));
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
        if (label_) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "FPS: %.1f", static_cast<double>(m_FPS));
            label_->setText(buf);
        }
    }
}

void ShowFPSLogic::OnDestroy() { label_ = nullptr; }
