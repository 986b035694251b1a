#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"

namespace engine {
class Camera;
class CanvasGroup;
class HollowMask;
class RectTransform;
class Text;
}  // namespace engine

// The first level's spotlight: a dark layer with a clear hole that closes in on the
// target to shoot, and a description panel that can point at a place on the screen.
// It only shows the way; touches pass through to the level under it.
class NL_GuideMaskUI : public UIBase {
    ZORV_COMPONENT(NL_GuideMaskUI)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void Init() override;
    void OnDestroy() override;

    static constexpr float kMaskAlpha = 0.5f;
    static constexpr float kHoleStartScale = 10.0f;
    static constexpr float kInSeconds = 0.5f;

    engine::GameObject* mPanelDesc = nullptr;
    engine::HollowMask* mMask = nullptr;
    engine::Text* mLableDesc = nullptr;
    engine::GameObject* mFinger = nullptr;
    engine::CanvasGroup* mAlpha = nullptr;
    engine::RectTransform* mMaskTarget = nullptr;
    engine::Tween mMaskSequence, mAlphaSequence;
    glm::vec3 mDescPos{0.0f};
    glm::vec2 mDescSize{0.0f};
    bool m_guideTextVisible = true;

    // (x, y): a point of the interface's world space (screen pixels for the level canvas).
    void showMask(float x, float y);
    // (x, y): a screen point as the camera reports it.
    void showMaskLocal(engine::Camera* camera, float x, float y);
    // The panel with text under `point`, and the hole on `point`'s rect.
    void showText(const std::string& text, engine::RectTransform* point);
    void hideMask();
    bool showing() const;

private:
    void stopFades();
    void openOverlay();
};
