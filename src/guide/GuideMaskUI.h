#pragma once
#include <glm/vec2.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "frame/pages/UIBase.h"
#include "guide/GuideMnger.h"

class KeyAndValue;
class HollowOutMask;
namespace engine {
class GameObject;
class RectTransform;
class Text;
class CanvasGroup;
class Canvas;
}  // namespace engine

// The tutorial's overlay on the main scene: a dim mask with a hole over the control
// the player must use, a finger that taps or drags there, and the step's text in a
// panel beside the hole or in a speech bubble above it. It is driven by messages
// only. The money and gem bursts of the main screen have their own overlay, so
// this one leaves "UI_show_dollarAction" and "UI_show_gemAction" alone.
class GuideMaskUI : public UIBase {
    ZORV_COMPONENT(GuideMaskUI)
public:
    static constexpr float kOpenSeconds = 0.5f;

    void Init() override;
    void OnDestroy() override;
    void visitRefs(engine::RefVisitor& v) override;

    // Whether the overlay is up, and whether its hole is still closing in.
    bool isShown() const;
    bool isOpening() const { return m_isShowing; }

    engine::GameObject* mPanelDesc = nullptr;
    HollowOutMask* mMask = nullptr;
    engine::Text* mLableDesc = nullptr;
    engine::GameObject* mFinger = nullptr;
    engine::CanvasGroup* mAlpha = nullptr;
    engine::RectTransform* mMaskTarget = nullptr;
    engine::RectTransform* mBubble = nullptr;
    engine::Text* mBubbleText = nullptr;
    engine::Canvas* mCanvasPop = nullptr;
    engine::Canvas* mCanvasPopTop = nullptr;
    engine::Sequence mSequence, mSequence2;
    glm::vec2 mDescPos{0};
    ZORV_DIRECTION mDescDirection = ZORV_DIRECTION::UP;
    FINGER_EMOTION mFingerEmotion = FINGER_EMOTION::TOUCH;
    glm::vec2 mFingerPos1{0}, mFingerPos2{0};
    glm::vec2 mDescSize{0};
    bool m_isBubble = false;
    bool m_guideTextVisible = true;
    bool m_isShowing = false;
    // A bright frame round the hole once it has closed in, so the control stands out of the dim.
    engine::GameObject* mHoleFrame = nullptr;

private:
    void showOver(engine::GameObject* control);
    void onOpened();
    void hide();
    void startFingerAnim();
    void stopFingerAnim();
    void cancelOpening();
    void placePanel();
    void fitBubble();
    void showHoleFrame();
    engine::GameObject* overlay() const;
    engine::CanvasGroup* fingerGroup() const;

    // The opening: the overlay's fade, the hole closing in, the finger's way in.
    engine::Tween mOpenFade, mOpenHole, mFingerIn, mFingerFadeIn, mTextIn, mMaskFade, mFrameIn;
};
