/*
 * Turns tutorial messages into an overlay with a hole over one control, a finger and a text. Init
 * subscribes to the messages; some only store settings, which later steps read, so they should
 * arrive before the show message. showOver places the hole and starts its closing, and onOpened
 * then adds the text, the frame and the finger's loop. A newer show or a hide ends a running
 * opening through cancelOpening.
 */
#include "guide/GuideMaskUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/TutorialMessages.h"
#include "frame/pages/UILayer.h"
#include "guide/GuideMnger.h"
#include "guide/HollowOutMask.h"

ZORV_REGISTER_COMPONENT(GuideMaskUI)

using engine::Ease;
using engine::GameObject;

namespace {

constexpr float kMaskAlpha = 0.5f;
constexpr float kHoleStartScale = 10.0f;
constexpr float kBubblePad = 28.0f;     // text to bubble edge, each side
constexpr float kBubbleMaxText = 520.0f;  // a longer text wraps
constexpr float kPanelMargin = 24.0f;   // the panel keeps this far inside the screen
constexpr float kFrameGap = 6.0f;       // between the hole's edge and its frame

// Zero counts as positive, so a scale built from this sign never collapses to nothing.
float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// The centre and size of a rect on the screen (UI world space is screen pixels).
void worldBox(const engine::RectTransform& rt, glm::vec2& centre, glm::vec2& size) {
    glm::vec3 w[4];
    rt.GetWorldCorners(w);
    // The smallest and largest corner values give the box whatever the pivot or rotation. Corners
    // from (100, 200) to (300, 260) give the centre (200, 230) and the size (200, 60).
    glm::vec2 lo(w[0]), hi(w[0]);
    for (const glm::vec3& c : w) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    centre = (lo + hi) * 0.5f;
    size = hi - lo;
}

}  // namespace

void GuideMaskUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mPanelDesc", mPanelDesc);
    v.ref("mMask", mMask);
    v.ref("mLableDesc", mLableDesc);
    v.ref("mFinger", mFinger);
    v.ref("mAlpha", mAlpha);
    v.ref("mMaskTarget", mMaskTarget);
    v.ref("mBubble", mBubble);
    v.ref("mBubbleText", mBubbleText);
    v.ref("mCanvasPop", mCanvasPop);
    v.ref("mCanvasPopTop", mCanvasPopTop);
    v.ref("mHoleFrame", mHoleFrame);
}

// The overlay is the object that carries mAlpha; without that reference isShown is false and
// showOver does nothing.
GameObject* GuideMaskUI::overlay() const { return mAlpha ? &mAlpha->gameObject() : nullptr; }

engine::CanvasGroup* GuideMaskUI::fingerGroup() const {
    return mFinger ? mFinger->GetComponent<engine::CanvasGroup>() : nullptr;
}

bool GuideMaskUI::isShown() const {
    GameObject* o = overlay();
    return o && o->activeSelf();
}

void GuideMaskUI::Init() {
    if (GameObject* o = overlay()) o->SetActive(false);
    if (mBubble) mBubble->gameObject().SetActive(false);
    if (mPanelDesc) {
        mPanelDesc->SetActive(false);
        if (auto* rt = mPanelDesc->rectTransform()) {
            mDescPos = rt->anchoredPosition();
            mDescSize = rt->sizeDelta();
        }
    }
    // The two pop-up layers: from the layout, or the scene's layer roots.
    auto canvasOf = [](GameObject* o) { return o ? o->GetComponent<engine::Canvas>() : nullptr; };
    if (!mCanvasPop) mCanvasPop = canvasOf(UILayer::_Instance().PopUI());
    if (!mCanvasPopTop) mCanvasPopTop = canvasOf(UILayer::_Instance().PopTopUI());
    GuideMnger& guide = GuideMnger::_Instance();
    // Handed over only after the fallbacks above have had their chance to fill the canvases.
    guide.setCanvasInit(mCanvasPop, mCanvasPopTop);
    guide.setGuideFinger(mFinger);

    // A message without a control becomes null, which showOver ignores.
    On(msg::UI_tutorial_show, [this](const KeyAndValue* kv) { showOver(kv ? kv->getOr<GameObject*>(nullptr) : nullptr); });
    On(msg::UI_tutorial_hide, [this](const KeyAndValue*) { hide(); });
    // Here a missing object is passed on as a null target, unlike in the show message.
    On(msg::UI_tutorial_mask, [this](const KeyAndValue* kv) {
        GameObject* o = kv ? kv->getOr<GameObject*>(nullptr) : nullptr;
        if (mMask) mMask->SetTarget(o ? o->rectTransform() : nullptr);
    });
    On(msg::UI_tutorial_desc_direction, [this](const KeyAndValue* kv) {
        if (const auto* d = kv ? kv->get<ZORV_DIRECTION>() : nullptr) mDescDirection = *d;
    });
    On(msg::UI_tutorial_finger_visible, [this](const KeyAndValue* kv) {
        if (const bool* b = kv ? kv->get<bool>() : nullptr)
            if (mFinger) mFinger->SetActive(*b);
    });
    On(msg::UI_tutorial_finger_emotion, [this](const KeyAndValue* kv) {
        if (const auto* e = kv ? kv->get<FINGER_EMOTION>() : nullptr) mFingerEmotion = *e;
    });
    // Only x and y are kept; the finger's own z is used when it moves. For a tap, showOver
    // overwrites this point with the control's centre.
    On(msg::UI_tutorial_finger_touchPos1, [this](const KeyAndValue* kv) {
        if (const auto* p = kv ? kv->get<glm::vec3>() : nullptr) mFingerPos1 = glm::vec2(*p);
    });
    On(msg::UI_tutorial_finger_touchPos2, [this](const KeyAndValue* kv) {
        if (const auto* p = kv ? kv->get<glm::vec3>() : nullptr) mFingerPos2 = glm::vec2(*p);
    });
    On(msg::UI_tutorial_finger_angle, [this](const KeyAndValue* kv) {
        if (const int* a = kv ? kv->get<int>() : nullptr)
            if (mFinger) mFinger->transform().setLocalEulerAngles(0, 0, float(*a));
    });
    On(msg::UI_tutorial_finger_direction, [this](const KeyAndValue* kv) {
        const auto* s = kv ? kv->get<glm::vec2>() : nullptr;
        if (!s || !mFinger) return;
        // Read before the new scale is set, since the old sign is needed for the comparison below.
        const float before = mFinger->transform().localScale().x;
        mFinger->transform().setLocalScale({s->x, s->y, 1});
        // The tap loop's scale targets were built with the old sign, so a mirrored finger needs a
        // new loop. Going from 1 to -1 restarts it; going from 1 to 0.8 does not.
        if (signOf(before) != signOf(s->x)) {
            stopFingerAnim();
            if (isShown()) startFingerAnim();
        }
    });
    // Both labels get the text, because onOpened decides between panel and bubble only once the
    // hole has closed.
    On(msg::UI_tutorial_text, [this](const KeyAndValue* kv) {
        const auto* t = kv ? kv->get<std::string>() : nullptr;
        if (!t) return;
        if (mLableDesc) mLableDesc->setText(*t);
        if (mBubbleText) mBubbleText->setText(*t);
    });
    On(msg::UI_bubble_visible, [this](const KeyAndValue* kv) {
        if (const bool* b = kv ? kv->get<bool>() : nullptr) m_isBubble = *b;
    });
    On(msg::UI_bubble_direction, [this](const KeyAndValue* kv) {
        const auto* d = kv ? kv->get<ZORV_DIRECTION>() : nullptr;
        // The bubble is mirrored along x alone, so up and down have no meaning for it and are
        // ignored.
        if (!d || (*d != ZORV_DIRECTION::LEFT && *d != ZORV_DIRECTION::RIGHT)) return;
        // The bubble turns round; its text turns with it twice, so it stays readable.
        const float x = *d == ZORV_DIRECTION::LEFT ? -1.0f : 1.0f;
        if (mBubble) mBubble->setLocalScale({x, 1, 1});
        if (mBubbleText) mBubbleText->gameObject().transform().setLocalScale({x, 1, 1});
    });
    On(msg::UI_tutorial_text_visible, [this](const KeyAndValue* kv) {
        if (const bool* b = kv ? kv->get<bool>() : nullptr) m_guideTextVisible = *b;
    });
    On(msg::UI_tutorial_fade_mask, [this](const KeyAndValue*) {
        if (!mMask) return;
        // Two fades running at once would fight over the same alpha.
        mMaskFade.Kill();
        mMaskFade = engine::DOFade(*mMask, 0.0f, 0.5f).OnComplete([this] {
            if (mMask) mMask->gameObject().SetActive(false);
            if (mPanelDesc) mPanelDesc->SetActive(false);
        });
    });
    // Unlike the fade above, this one leaves the mask object and the panel active at its end.
    On(msg::UI_tutorial_fade_maskOnly, [this](const KeyAndValue*) {
        if (!mMask) return;
        mMaskFade.Kill();
        mMaskFade = engine::DOFade(*mMask, 0.0f, 0.5f);
    });
    On(msg::UI_tutorial_mask_remove, [this](const KeyAndValue*) {
        if (!mMask) return;
        mMaskFade.Kill();
        // Also ends tweens on the mask that mMaskFade does not hold, so none can raise the alpha
        // again after it is set to 0.
        engine::DOKill(mMask);
        mMask->setAlpha(0.0f);
    });
    On(msg::UI_tutorial_showOnly, [this](const KeyAndValue* kv) {
        if (const bool* b = kv ? kv->get<bool>() : nullptr)
            if (mMask) mMask->gameObject().SetActive(*b);
    });
    On(msg::UI_tutorial_BlockTouch, [this](const KeyAndValue* kv) {
        if (const bool* b = kv ? kv->get<bool>() : nullptr)
            if (mMask) mMask->setRaycastTarget(*b);
    });

    // The panel's pop doubles as the moment the overlay is ready for the tutorial.
    if (mPanelDesc)
        engine::DOScale(mPanelDesc->transform(), 1.0f, 0.3f).OnComplete([] {
            MessageCenter::_Instance().SendMsg(msg::GUIDE_UI_Ready);
        });
    else
        MessageCenter::_Instance().SendMsg(msg::GUIDE_UI_Ready);
}

void GuideMaskUI::OnDestroy() {
    cancelOpening();
    stopFingerAnim();
    // cancelOpening does not cover this fade, and its end callback may use this, so it is killed
    // separately.
    mMaskFade.Kill();
}

// Stops the opening wherever it is. With mOpenHole killed, onOpened no longer comes to clear
// m_isShowing, so that is done here. mMaskFade is left out because it can also run outside an
// opening.
void GuideMaskUI::cancelOpening() {
    for (engine::Tween* t : {&mOpenFade, &mOpenHole, &mFingerIn, &mFingerFadeIn, &mTextIn, &mFrameIn}) t->Kill();
    m_isShowing = false;
    if (mHoleFrame) mHoleFrame->SetActive(false);
}

void GuideMaskUI::showOver(GameObject* control) {
    engine::RectTransform* c = control ? control->rectTransform() : nullptr;
    GameObject* root = overlay();
    // These checks come before anything is changed, so a request that cannot be shown leaves the
    // current one running.
    if (!c || !root || !mMask || !mMaskTarget) return;
    // A newer request replaces one still opening: the latest control is the one to point at.
    cancelOpening();

    root->SetActive(true);
    mMask->gameObject().SetActive(true);
    mMaskFade.Kill();
    engine::DOKill(mMask);
    // Brings the dimming back after an earlier fade or removal may have left the mask at 0.
    mMaskFade = engine::DOFade(*mMask, kMaskAlpha, 0.1f);
    if (mFinger) mFinger->SetActive(false);
    if (mBubble) mBubble->gameObject().SetActive(false);
    if (mPanelDesc) mPanelDesc->SetActive(false);

    // The hole takes the control's place and size on the screen, whatever its pivot or layer.
    engine::UI::layout();
    // Measured only after the layout has been updated, as the corners could otherwise be those of
    // an older arrangement.
    glm::vec2 centre, size;
    worldBox(*c, centre, size);
    const glm::vec3 parentScale = mMaskTarget->parent() ? mMaskTarget->parent()->lossyScale() : glm::vec3(1);
    // The size is in screen pixels but sizeDelta is scaled by the parents: 200 pixels under a
    // parent scale of 2 need 100. The absolute value copes with a mirrored parent, and the small
    // minimum prevents a division by zero.
    mMaskTarget->setSizeDelta(size / glm::max(glm::abs(glm::vec2(parentScale)), glm::vec2(1e-6f)));
    mMaskTarget->setPosition({centre, mMaskTarget->position().z});
    if (mAlpha) {
        mAlpha->setAlpha(0.0f);
        mOpenFade = engine::DOFade(*mAlpha, 1.0f, kOpenSeconds).SetEase(Ease::OutSine);
    }
    // The hole starts at ten times its size and shrinks onto the control. The end of this tween,
    // not of the fade, leads to onOpened.
    mMaskTarget->setLocalScale({kHoleStartScale, kHoleStartScale, 1});
    m_isShowing = true;
    mOpenHole = engine::DOScale(*mMaskTarget, glm::vec3(1, 1, 1), kOpenSeconds).SetEase(Ease::OutSine).OnComplete([this] {
        onOpened();
    });

    // The bubble sits at the middle of the control's top edge: a centre y of 230 and a height of
    // 60 give 260.
    if (mBubble) mBubble->setPosition({centre.x, centre.y + size.y * 0.5f, mBubble->position().z});

    // A tap always aims at the control just measured, while a drag keeps the two points sent by
    // message.
    if (mFingerEmotion == FINGER_EMOTION::TOUCH) {
        mFingerPos1 = centre;
        // The range's fire button is pressed off its centre, a little up and to the right.
        engine::Transform* fp = mFinger ? mFinger->transform().parent() : nullptr;
        if (GuideMnger::_Instance().Step() == GUIDE_STEP::NEW_SHOOT_FIRE && fp)
            mFingerPos1 += glm::vec2(fp->TransformPoint({40, 30, 0}) - fp->TransformPoint({0, 0, 0}));
    }
    // Must come before the finger's way in is started, since it kills those two tweens and puts
    // the alpha back to 1.
    stopFingerAnim();
    if (mFinger) {
        mFinger->SetActive(true);
        mFingerIn = engine::DOMove(mFinger->transform(), {mFingerPos1, mFinger->transform().position().z}, 0.3f)
                        .SetEase(Ease::OutSine);
        if (engine::CanvasGroup* g = fingerGroup()) {
            g->setAlpha(0.0f);
            mFingerFadeIn = engine::DOFade(*g, 1.0f, 0.3f);
        }
    }
}

void GuideMaskUI::onOpened() {
    // Cleared first, so isOpening is already false while the text and the finger are set up.
    m_isShowing = false;
    if (m_isBubble) {
        if (mPanelDesc) mPanelDesc->SetActive(false);
        if (mBubble && m_guideTextVisible) {
            mBubble->gameObject().SetActive(true);
            // The text is measured before the bubble is shrunk for its pop.
            fitBubble();
            // The sign holds the side set by the direction message: a mirrored bubble grows from
            // -0.01 to -1, so it does not flip while opening.
            const float sx = signOf(mBubble->localScale().x);
            mBubble->setLocalScale({0.01f * sx, 0.01f, 1});
            mTextIn = engine::DOScale(*mBubble, glm::vec3(sx, 1, 1), 0.5f).SetEase(Ease::OutBack);
        }
    } else {
        if (mBubble) mBubble->gameObject().SetActive(false);
        if (mPanelDesc && m_guideTextVisible) {
            mPanelDesc->SetActive(true);
            if (auto* rt = mPanelDesc->rectTransform()) {
                const float textH = mLableDesc ? mLableDesc->preferredHeight() : 0.0f;
                // The width stays and the height follows the text with 20 to spare, so a text 80
                // high gives a panel of 100. placePanel reads this size, so it has to run
                // afterwards.
                mDescSize = {rt->sizeDelta().x, textH + 20.0f};
                rt->setSizeDelta(mDescSize);
            }
            // The panel starts tilted by 60 degrees and swings upright.
            mPanelDesc->transform().setLocalEulerAngles(0, 0, 60);
            mTextIn = engine::DOLocalRotate(mPanelDesc->transform(), {0, 0, 0}, 0.2f).SetEase(Ease::OutBack);
        }
    }
    showHoleFrame();
    startFingerAnim();
    placePanel();
}

void GuideMaskUI::showHoleFrame() {
    auto* rt = mHoleFrame ? mHoleFrame->rectTransform() : nullptr;
    if (!rt || !mMaskTarget) return;
    mHoleFrame->SetActive(true);
    // The gap counts on both sides: a hole of 200 by 60 gets a frame of 212 by 72.
    rt->setSizeDelta(mMaskTarget->sizeDelta() + glm::vec2(2 * kFrameGap));
    rt->setPosition(mMaskTarget->position());
    // Starts slightly too large and settles onto the hole.
    rt->setLocalScale({1.15f, 1.15f, 1});
    mFrameIn = engine::DOScale(*rt, glm::vec3(1, 1, 1), 0.25f).SetEase(Ease::OutBack);
}

void GuideMaskUI::fitBubble() {
    if (!mBubble || !mBubbleText) return;
    auto* trt = mBubbleText->gameObject().rectTransform();
    if (!trt) return;
    // The width is fixed first because the wrapped height depends on it. A text that wants 700 is
    // held to 520 and measured again at that width; with 28 of padding on each side the bubble
    // becomes 576 wide.
    const float w = std::min(mBubbleText->preferredWidth(), kBubbleMaxText);
    trt->setSizeDelta({w, trt->sizeDelta().y});
    const float h = mBubbleText->preferredHeight();
    trt->setSizeDelta({w, h});
    mBubble->setSizeDelta({w + 2 * kBubblePad, h + 2 * kBubblePad});
}

void GuideMaskUI::placePanel() {
    if (!mPanelDesc || !mMaskTarget) return;
    auto* rt = mPanelDesc->rectTransform();
    if (!rt) return;
    // The hole's local position is used directly for the panel, so both must lie in the same local
    // space.
    const glm::vec2 hole(mMaskTarget->localPosition());
    const glm::vec2 holeSize = mMaskTarget->sizeDelta();
    const glm::vec2 panel = rt->sizeDelta();
    glm::vec2 p = hole;
    // The factor 1.05 leaves a little air beside the panel. For UP, a hole at y 100 with height 60
    // and a panel 100 high gives 100 + 30 + 105 = 235. Above or below the hole, x is 0 and not the
    // hole's own.
    switch (mDescDirection) {
        case ZORV_DIRECTION::LEFT: p = {hole.x - 1.05f * panel.x, hole.y}; break;
        case ZORV_DIRECTION::RIGHT: p = {hole.x + 1.05f * panel.x, hole.y}; break;
        case ZORV_DIRECTION::DOWN: p = {0, hole.y - holeSize.y * 0.5f - 1.05f * panel.y}; break;
        case ZORV_DIRECTION::UP: p = {0, hole.y + holeSize.y * 0.5f + 1.05f * panel.y}; break;
    }
    // A control near an edge must not push its text off the screen.
    if (auto* parent = dynamic_cast<engine::RectTransform*>(mPanelDesc->transform().parent())) {
        const engine::RectTransform::Rect area = parent->rect();
        const glm::vec2 half = panel * 0.5f + glm::vec2(kPanelMargin);
        // Clamping needs a lower limit no greater than the upper one, so an axis too small for the
        // panel and its margins is left alone. In an area from -360 to 360, a panel 400 wide has a
        // half of 224 with its margin, so x stays within -136 and 136.
        if (area.width > 2 * half.x) p.x = std::clamp(p.x, area.x + half.x, area.x + area.width - half.x);
        if (area.height > 2 * half.y) p.y = std::clamp(p.y, area.y + half.y, area.y + area.height - half.y);
    }
    mPanelDesc->transform().setLocalPosition({p, mPanelDesc->transform().localPosition().z});
}

// Besides ending the loops and the way in, this restores full alpha and a scale of 1, so the next
// animation does not start from a half-finished tap. The sign of x is kept, as it holds the
// finger's mirroring.
void GuideMaskUI::stopFingerAnim() {
    mSequence.Kill();
    mSequence2.Kill();
    mFingerIn.Kill();
    mFingerFadeIn.Kill();
    if (engine::CanvasGroup* g = fingerGroup()) g->setAlpha(1.0f);
    if (mFinger) {
        const float sx = signOf(mFinger->transform().localScale().x);
        mFinger->transform().setLocalScale({sx, 1, 1});
    }
}

void GuideMaskUI::startFingerAnim() {
    if (!mFinger) return;
    mFinger->SetActive(true);
    // Ends the way in as well, so a finger still travelling cannot pull against the loop.
    stopFingerAnim();
    engine::Transform& t = mFinger->transform();
    const float sx = signOf(t.localScale().x);
    const float z = t.position().z;
    if (mFingerEmotion == FINGER_EMOTION::MOVE) {
        // The finger is put at the first point before the drag is built; each round is a 0.8 s
        // move and a 1 s rest.
        t.setPosition({mFingerPos1, z});
        mSequence = engine::Sequence::Create();
        mSequence.Append(engine::DOMove(t, {mFingerPos2, z}, 0.8f).SetEase(Ease::InSine))
            .AppendInterval(1.0f)
            .SetLoops(-1)
            .SetOwner(mFinger->weakHandle());
        return;
    }
    // One tap lasts 0.3 + 0.3 + 0.5 = 1.1 s: wait, swell to 1.2, return. Multiplying x by sx keeps
    // a mirrored finger mirrored.
    mSequence = engine::Sequence::Create();
    mSequence.AppendInterval(0.3f)
        .Append(engine::DOScale(t, glm::vec3(1.2f * sx, 1.2f, 1), 0.3f))
        .Append(engine::DOScale(t, glm::vec3(sx, 1, 1), 0.5f))
        .SetLoops(-1)
        .SetOwner(mFinger->weakHandle());
    if (engine::CanvasGroup* g = fingerGroup()) {
        // The alpha runs in its own loop with the same three durations, which keeps it in step
        // with the scale.
        mSequence2 = engine::Sequence::Create();
        mSequence2.AppendInterval(0.3f)
            .Append(engine::DOFade(*g, 0.7f, 0.3f).SetEase(Ease::OutQuad))
            .Append(engine::DOFade(*g, 1.0f, 0.5f).SetEase(Ease::InSine))
            .SetLoops(-1)
            .SetOwner(mFinger->weakHandle());
    }
}

void GuideMaskUI::hide() {
    // Hiding also ends an opening still under way, so a later request starts afresh.
    cancelOpening();
    // The return comes after cancelOpening, so the opening is ended even if the overlay is already
    // inactive.
    if (!isShown()) return;
    if (GameObject* o = overlay()) o->SetActive(false);
    stopFingerAnim();
    // Undoes the mirroring so the next bubble faces its default side. Stored settings such as
    // m_isBubble and mDescDirection stay as they are for the next show.
    if (mBubble) mBubble->setLocalScale({1, 1, 1});
    if (mBubbleText) mBubbleText->gameObject().transform().setLocalScale({1, 1, 1});
    // Undoes a touch setting from UI_tutorial_BlockTouch, so the next show catches touches again.
    if (mMask) mMask->setRaycastTarget(true);
}
