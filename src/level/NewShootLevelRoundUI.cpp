/*
 * Announces a round with a text that slides in from the left, crosses the screen and leaves on the
 * right while the banner fades. showRoundAction sets up the whole look on each call, plays one
 * sequence and ends by hiding the banner's own object. Awake leaves that object inactive, so
 * showRoundAction has to activate it before it animates.
 */
#include "level/NewShootLevelRoundUI.h"

#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "level/NL_Text.h"
#include "level/NewLevelModel.h"

ZORV_REGISTER_COMPONENT(NewShootLevelRoundUI)

void NewShootLevelRoundUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mGroup", mGroup);
    v.ref("mMask", mMask);
    v.ref("mNormalPanel", mNormalPanel);
    v.ref("mBossPanel", mBossPanel);
    v.ref("mMoveText", mMoveText);
    v.ref("mLabelRound", mLabelRound);
    v.ref("mBossText", mBossText);
    v.ref("mBossTextEn", mBossTextEn);
    v.ref("mShootTip", mShootTip);
}

void NewShootLevelRoundUI::Awake() { gameObject().SetActive(false); }

void NewShootLevelRoundUI::showRoundAction(int n) {
    NewLevelModel& model = NewLevelModel::_Instance();
    // Only round 5 of a boss level uses the boss panel; a fifth round of another level gets the
    // numbered one.
    const bool boss = n == 5 && model.isBossLevel();
    if (mBossPanel) mBossPanel->SetActive(boss);
    if (mNormalPanel) mNormalPanel->SetActive(!boss);
    if (boss) {
        const bool en = GameText::_Instance().isEn();
        if (mBossText) mBossText->SetActive(!en);
        if (mBossTextEn) mBossTextEn->SetActive(en);
    } else if (mLabelRound) {
        mLabelRound->setText(nlFormat("New_shoot_round", {std::to_string(n)}));
    }
    // An earlier banner's sequence is killed first, or two of them would move the same text.
    if (mSequence) mSequence.Kill();
    gameObject().SetActive(true);
    if (mGroup) mGroup->setAlpha(1.0f);
    if (mShootTip) mShootTip->SetActive(false);
    if (mMask) {
        engine::DOKill(mMask);
        mMask->gameObject().SetActive(true);
        engine::Color c = mMask->color();
        c.a = 0;
        mMask->setColor(c);
        engine::DOFade(*mMask, 0.7f, 0.5f);
    }
    auto* rt = gameObject().rectTransform();
    const float width = rt ? rt->rect().width : 720.0f;
    mSequence = engine::Sequence::Create();
    mSequence.SetOwner(lifetime());
    engine::RectTransform* moving = mMoveText ? mMoveText->rectTransform() : nullptr;
    if (moving) {
        moving->setAnchoredPosition(-width, moving->anchoredPosition().y);
        // The entry takes 1.2 seconds and the exit 1.5; the fades below are joined to the exit, so
        // they begin after the mask's half-second rise has ended.
        mSequence.Append(engine::DOAnchorPosX(*moving, 0.0f, 1.2f).SetEase(engine::Ease::OutSine));
        mSequence.Append(engine::DOAnchorPosX(*moving, width, 1.5f).SetEase(engine::Ease::InSine));
    } else {
        // Without a moving text the wait lasts as long as the two moves, 1.2 plus 1.5.
        mSequence.AppendInterval(2.7f);
    }
    if (mGroup) mSequence.Join(engine::DOFade(*mGroup, 0.0f, 1.5f));
    if (mMask) mSequence.Join(engine::DOFade(*mMask, 0.0f, 1.5f));
    engine::GameObject* self = &gameObject();
    engine::GameObject* tip = mShootTip;
    engine::Image* mask = mMask;
    mSequence.AppendCallback([self, tip, mask] {
        if (mask) mask->gameObject().SetActive(false);
        self->SetActive(false);
        if (tip && NewLevelModel::_Instance().Level() <= NewShootDefines::TOUCH_TIP_LEVEL_LIMIT) tip->SetActive(true);
    });
}
