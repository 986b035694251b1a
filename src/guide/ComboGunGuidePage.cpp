/*
 * Runs a timed practice round and then offers a start button. Init finds the parts, listens for
 * the end of the practice and starts the timer; Start announces the practice. The end arrives as a
 * message, sent by the timer here if nothing ends the practice sooner, and leads to practiceOver.
 * The button's click then closes the page and reports the lesson complete.
 */
#include "guide/ComboGunGuidePage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(ComboGunGuidePage)

void ComboGunGuidePage::methods(engine::MethodSink& m) { m.add("onBtnStartClick", [this] { onBtnStartClick(); }); }

void ComboGunGuidePage::Init() {
    // A second call would add the listener again, so only the first one does the setup.
    if (inited_) return;
    inited_ = true;
    mBtnStart = findChild("btnStart");
    mMaskFinish = findChild("MaskFinish");
    for (const char* l : {"labelTip1", "labelTip2", "labelDemo", "labelStart"})
        if (engine::GameObject* o = findChild(l)) UIHelper::LabelTextReplace(o->GetComponent<engine::Text>());
    AddListener(msg::shoot_over_demo, MsgHandler(this, &ComboGunGuidePage::onShootOverDemo));
    refreshOpenPage();
}

// The first frame after building: fill the parent and set the practice sight going.
void ComboGunGuidePage::Start() {
    if (engine::RectTransform* rt = gameObject().rectTransform()) {
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }
    SendMsg(msg::shoot_start_demo);
}

void ComboGunGuidePage::refreshOpenPage() {
    if (mMaskFinish) mMaskFinish->SetActive(false);
    if (mBtnStart) mBtnStart->SetActive(false);
    mSequce.Kill();
    // The old timer goes first, so reopening the page gives a full 30 seconds and not an early end
    // from the previous run.
    engine::Scheduler::main().cancel(timer_);
    timer_ = engine::Scheduler::main().delay(kPracticeSeconds, [this] { SendMsg(msg::shoot_over_demo); }, this);
}

void ComboGunGuidePage::onShootOverDemo(const KeyAndValue*) { practiceOver(); }

void ComboGunGuidePage::practiceOver() {
    // The practice can end before the time is up; a timer left running would then announce the end
    // a second time.
    engine::Scheduler::main().cancel(timer_);
    timer_ = {};
    if (mMaskFinish) mMaskFinish->SetActive(true);
    // While the button is already pulsing, a repeated end message must not fade it in again.
    if (!mBtnStart || mSequce.IsActive()) return;
    mBtnStart->SetActive(true);
    engine::CanvasGroup* g = mBtnStart->GetComponent<engine::CanvasGroup>();
    if (!g) g = mBtnStart->AddComponent<engine::CanvasGroup>();
    g->setAlpha(0);
    engine::Transform& t = mBtnStart->transform();
    t.setLocalScale(1.0f);
    engine::DOFade(*g, 1, 0.5f).OnComplete([this, &t] {
        // The button may have been clicked and hidden during the half-second fade, in which case
        // no endless pulse is started.
        if (!mBtnStart || !mBtnStart->activeInHierarchy()) return;
        mSequce = engine::Sequence::Create()
                      .Append(engine::DOScale(t, 1.2f, 0.5f).SetEase(engine::Ease::InSine))
                      .Append(engine::DOScale(t, 1.0f, 0.5f).SetEase(engine::Ease::InSine))
                      .SetLoops(-1)
                      .SetOwner(mBtnStart->weakHandle());
    });
}

void ComboGunGuidePage::onBtnStartClick() {
    if (mBtnStart) mBtnStart->SetActive(false);
    UIManager::_Instance().CloseUIWithoutMask(kName);
    mSequce.Kill();
    // The lesson is stored before the message goes out, so listeners already find it marked.
    PlayerDataModel::_Instance().setGuideComboGun();
    SendMsg(msg::comboGunGuideComplete);
}
