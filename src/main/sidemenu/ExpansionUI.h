#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

class KeyAndValue;
namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// The side menu: a panel parked just past the right edge of the screen with a tab
// ("btn_slider") that slides it in and out. While it is out a mask covers the screen;
// its buttons open the settings and sign-in pages, and red dots mark an open sign-in.
class ExpansionUI : public engine::Component {
    ZORV_COMPONENT(ExpansionUI)
public:
    static constexpr float kSlideSeconds = 0.5f;

    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Slides the panel out when it is in, and back when it is out.
    void SliderMove();
    void touchSlideMask() { SliderMove(); }
    void setSignStatus();

    bool isShow = false;
    glm::vec2 mSlidePos{0.0f};
    float mSlideWidth = 145.0f;

    engine::RectTransform* mPanel = nullptr;
    engine::GameObject* mSlider = nullptr;
    engine::GameObject* mAlert = nullptr;
    engine::GameObject* mAlertSign = nullptr;
    engine::GameObject* mSlideMask = nullptr;
    engine::Text* mUI_labelOption = nullptr;
    engine::Text* mUI_labelSign = nullptr;

private:
    void onSignStatus(const KeyAndValue* kv);
    void onSetting();
    void onSign();
    void click(const char* name, void (ExpansionUI::*fn)());
};
