/*
 * Runs the reload from the request to the full clip. A refill message starts a bar that grows for
 * the weapon's reload time, or a plain timer when there is no bar object; both end in
 * finishReload, which fills the clip and sends nl_refill_done. nl_removeRefillState breaks the
 * reload off and sends the same message, so a listener waiting for the end of a reload hears of it
 * either way. Init has to run first, as it registers the handlers.
 */
#include "level/NewShootLevelReloadingUI.h"
#include "level/NewLevelMessages.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIHelper.h"
#include "level/CameraEmotion.h"
#include "level/NewLevelModel.h"
#include "config/WeaponModel.h"

ZORV_REGISTER_COMPONENT(NewShootLevelReloadingUI)

void NewShootLevelReloadingUI::readFields(const engine::FieldReader& r) {
    UIBase::readFields(r);
    r.get("ADD_MASK", ADD_MASK);
}

void NewShootLevelReloadingUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mReloading", mReloading);
    v.ref("mReloadingPrg", mReloadingPrg);
    v.ref("bulletClip", bulletClip);
    v.ref("mMask", mMask);
    v.ref("mUI_labelReloading", mUI_labelReloading);
    v.ref("mFilling", mFilling);
}

void NewShootLevelReloadingUI::Init() {
    if (bulletClip && bulletClip->gameObject().rectTransform())
        mInitBullentPos = bulletClip->gameObject().rectTransform()->anchoredPosition();
    if (mReloading) mReloading->SetActive(false);
    if (mMask) mMask->gameObject().SetActive(false);
    mUseWeapon = NewLevelModel::_Instance().UseWeapon();
    AddListener(NewLevelMessages::nl_clip, MsgHandler(this, &NewShootLevelReloadingUI::onClip));
    AddListener(NewLevelMessages::nl_refill, MsgHandler(this, &NewShootLevelReloadingUI::onRefill));
    AddListener(NewLevelMessages::nl_removeRefillState, MsgHandler(this, &NewShootLevelReloadingUI::onRemoveRefillState));
    mListening = true;
}

void NewShootLevelReloadingUI::OnDestroy() {
    // Guards against a destroy without Init and against a second removal.
    if (!mListening) return;
    RemoveListener(NewLevelMessages::nl_clip, MsgHandler(this, &NewShootLevelReloadingUI::onClip));
    RemoveListener(NewLevelMessages::nl_refill, MsgHandler(this, &NewShootLevelReloadingUI::onRefill));
    RemoveListener(NewLevelMessages::nl_removeRefillState, MsgHandler(this, &NewShootLevelReloadingUI::onRemoveRefillState));
    mListening = false;
}

void NewShootLevelReloadingUI::onClip(const KeyAndValue* kv) {
    if (!kv || !bulletClip) return;
    if (const std::string* s = kv->get<std::string>()) bulletClip->setText(*s);
}

void NewShootLevelReloadingUI::onRefill(const KeyAndValue*) {
    mUseWeapon = NewLevelModel::_Instance().UseWeapon();
    if (!mUseWeapon) return;
    // Slow mode refuses the reload; the level driver makes the same test before it blocks firing,
    // so the two must stay in step.
    if (mCameraEmotion && mCameraEmotion->isSlowMode()) return;
    // A second request while the bar runs would throw away the time already spent.
    if (mIsReloading) return;
    mIsReloading = true;
    if (ADD_MASK && mMask) {
        engine::DOKill(mMask);
        mMask->gameObject().SetActive(true);
        mMask->setColor(engine::Color{0, 0, 0, 0});
        engine::DOFade(*mMask, kMaskAlpha, 0.35f).SetEase(engine::Ease::OutSine);
    }
    if (mReloading) mReloading->SetActive(true);
    if (mReloadingPrg) {
        engine::Transform& bar = mReloadingPrg->transform();
        engine::DOKill(&bar);
        // The bar starts at zero width and grows linearly, so its length is the share of the
        // reload time that has passed: with 2 seconds, half a bar after 1.
        bar.setLocalScale({0.0f, 1.0f, 1.0f});
        mBar = engine::DOScaleX(bar, 1.0f, mUseWeapon->reloadTime).SetEase(engine::Ease::Linear).OnComplete([this] { finishReload(); });
    } else {
        mBar = {};
        delay(mUseWeapon->reloadTime, [this] { finishReload(); });
    }
    MediaManager::PlaySound(RES_SOUND_TYPE::MERGE);
}

void NewShootLevelReloadingUI::finishReload() {
    // A finish that arrives after a cancel is ignored, because onRemoveRefillState clears the
    // flag.
    if (!mIsReloading) return;
    mIsReloading = false;
    if (mReloading) mReloading->SetActive(false);
    NewLevelModel& model = NewLevelModel::_Instance();
    const int n = mUseWeapon ? mUseWeapon->bulletCount : 10;
    // The maximum is set together with the clip, so both hold the same number; without a weapon
    // that is 10.
    model.bulletMax = n;
    model.setBulletClip(n);
    if (mMask) {
        engine::DOKill(mMask);
        engine::Image* mask = mMask;
        engine::DOFade(*mMask, 0.0f, 0.2f).SetEase(engine::Ease::OutSine).OnComplete([mask] { mask->gameObject().SetActive(false); });
    }
    SendMsg(NewLevelMessages::nl_refill_done);
}

// Cancels whichever timer is running, the bar's tween or the delayed task. The clip is not filled,
// yet nl_refill_done is sent, because the level driver keeps the gun blocked until it comes.
void NewShootLevelReloadingUI::onRemoveRefillState(const KeyAndValue*) {
    if (mMask) {
        engine::DOKill(mMask);
        mMask->gameObject().SetActive(false);
    }
    if (mReloadingPrg) engine::DOKill(&mReloadingPrg->transform());
    mBar = {};
    stopAllTasks();
    if (mReloading) mReloading->SetActive(false);
    mIsReloading = false;
    SendMsg(NewLevelMessages::nl_refill_done);
}
