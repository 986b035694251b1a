/*
 * Runs the guide overlay: a dark layer, a hole that shrinks onto a spot and a text panel. Init
 * records the panel's layout and hides everything. showMask and showText both start with
 * openOverlay, which stops earlier tweens, activates the object and starts the opening ones; they
 * then place the hole and panel. hideMask stops the tweens and hides the overlay until the next
 * show.
 */
#include "level/NL_GuideMaskUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HollowMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

ZORV_REGISTER_COMPONENT(NL_GuideMaskUI)

void NL_GuideMaskUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mPanelDesc", mPanelDesc);
    v.ref("mMask", mMask);
    v.ref("mLableDesc", mLableDesc);
    v.ref("mFinger", mFinger);
    v.ref("mAlpha", mAlpha);
    v.ref("mMaskTarget", mMaskTarget);
}

void NL_GuideMaskUI::Init() {
    if (mPanelDesc) {
        // Recorded before anything moves the panel; showText takes its depth from here.
        mDescPos = mPanelDesc->transform().localPosition();
        if (auto* r = mPanelDesc->rectTransform()) mDescSize = r->sizeDelta();
        mPanelDesc->SetActive(false);
    }
    // The hole follows the spotlight object; the layer never takes a touch.
    if (mMask) {
        mMask->setTarget(mMaskTarget);
        mMask->setRaycastTarget(false);
    }
    gameObject().SetActive(false);
}

void NL_GuideMaskUI::OnDestroy() { stopFades(); }

bool NL_GuideMaskUI::showing() const { return gameObject().activeSelf(); }

void NL_GuideMaskUI::stopFades() {
    mMaskSequence.Kill();
    mAlphaSequence.Kill();
    // The hole and panel scale tweens have no stored handle, so they are found by their target
    // instead.
    if (mMaskTarget) engine::DOKill(mMaskTarget);
    if (mPanelDesc) engine::DOKill(&mPanelDesc->transform());
}

void NL_GuideMaskUI::openOverlay() {
    // Earlier tweens must stop first, or they would keep writing the same alpha and scale as the
    // new ones.
    stopFades();
    gameObject().SetActive(true);
    if (mMask) mMaskSequence = engine::DOFade(*mMask, kMaskAlpha, 0.1f).SetOwner(lifetime());
    if (mAlpha) {
        mAlpha->setAlpha(0);
        mAlphaSequence = engine::DOFade(*mAlpha, 1.0f, kInSeconds).SetEase(engine::Ease::OutSine).SetOwner(lifetime());
    }
    if (mMaskTarget) {
        mMaskTarget->setLocalScale(kHoleStartScale);
        // SetTarget names the same pointer that stopFades passes to DOKill; without that match the
        // tween could outlive a hide.
        engine::DOScale(*mMaskTarget, 1.0f, kInSeconds).SetEase(engine::Ease::OutSine).SetTarget(mMaskTarget).SetOwner(lifetime());
    }
}

void NL_GuideMaskUI::showMask(float x, float y) {
    openOverlay();
    if (mFinger) mFinger->SetActive(false);
    if (mPanelDesc) mPanelDesc->SetActive(false);
    if (mMaskTarget) {
        const glm::vec3 at = mMaskTarget->position();
        // Only x and y move; the hole keeps its own depth.
        mMaskTarget->setPosition({x, y, at.z});
    }
}

void NL_GuideMaskUI::showMaskLocal(engine::Camera*, float x, float y) {
    // Root canvases are laid out in screen pixels: a screen point is a point of the
    // hole's parent space once brought through it.
    if (!mMaskTarget || !mMaskTarget->parent()) {
        showMask(x, y);
        return;
    }
    engine::Transform& parent = *mMaskTarget->parent();
    const glm::vec3 local = parent.InverseTransformPoint({x, y, 0});
    const glm::vec3 world = parent.TransformPoint(local);
    showMask(world.x, world.y);
}

void NL_GuideMaskUI::showText(const std::string& text, engine::RectTransform* point) {
    openOverlay();
    if (mFinger) mFinger->SetActive(false);
    if (mPanelDesc) {
        // With the guide text switched off, the panel stays hidden but the hole still opens on the
        // point.
        mPanelDesc->SetActive(m_guideTextVisible);
        engine::Transform& panel = mPanelDesc->transform();
        // Without a point, the panel stays where it last stood, and the hole keeps its place and
        // size.
        if (point && panel.parent()) {
            glm::vec3 at = panel.parent()->InverseTransformPoint(point->position());
            // The panel sits 100 units below the point, measured in its parent's space.
            at.y -= 100;
            at.z = mDescPos.z;
            panel.setLocalPosition(at);
        }
        panel.setLocalScale(0.01f);
        // OutBack overshoots full size a little before settling, so the panel pops in from almost
        // nothing.
        engine::DOScale(panel, 1.0f, kInSeconds).SetEase(engine::Ease::OutBack).SetTarget(&panel).SetOwner(lifetime());
    }
    if (mLableDesc) mLableDesc->setText(text);
    if (mMaskTarget && point) {
        mMaskTarget->setSizeDelta(point->rect().width, point->rect().height);
        mMaskTarget->setPosition(point->position());
    }
    // Once the overlay is in, the dark layer fades away and leaves the panel.
    if (mMask)
        mMaskSequence = engine::TweenManager::Current()
                            .NewSequence()
                            .Append(engine::DOFade(*mMask, kMaskAlpha, 0.1f))
                            .AppendInterval(kInSeconds - 0.1f)
                            .Append(engine::DOFade(*mMask, 0.0f, 1.0f))
                            .SetOwner(lifetime());
}

void NL_GuideMaskUI::hideMask() {
    // The group alpha and hole scale stay where this catches them; openOverlay sets both again.
    stopFades();
    gameObject().SetActive(false);
    if (mPanelDesc) mPanelDesc->SetActive(false);
}
