/*
 * Slides a side menu in and out and keeps its sign-in dots in step with the player's record. The
 * tab, the mask and the menu's own buttons all go through SliderMove(), which picks its direction
 * from isShow. Start() must have measured the parked position and width first, since both slide
 * targets derive from them. The dots are set in Awake() and again on each sign-status message.
 */
#include "main/sidemenu/ExpansionUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchRelay.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(ExpansionUI)

void ExpansionUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mPanel", mPanel);
    v.ref("mAlertSign", mAlertSign);
    v.ref("mUI_labelOption", mUI_labelOption);
    v.ref("mUI_labelSign", mUI_labelSign);
    v.ref("mSlider", mSlider);
    v.ref("mAlert", mAlert);
    v.ref("mSlideMask", mSlideMask);
}

void ExpansionUI::methods(engine::MethodSink& m) {
    // Makes these two handlers callable by name as well as through the listeners set up in
    // Awake().
    m.add("SliderMove", [this] { SliderMove(); });
    m.add("touchSlideMask", [this] { touchSlideMask(); });
}

void ExpansionUI::Awake() {
    engine::GameObject& root = gameObject();
    // References already filled in are kept; the lookup by name is only a fallback.
    if (!mSlider) mSlider = root.Find("Slider");
    if (!mAlert) mAlert = root.Find("Alert");
    if (!mSlideMask) mSlideMask = root.Find("slide_mask");
    isShow = false;
    UIHelper::LabelTextReplace(mUI_labelOption);
    UIHelper::LabelTextReplace(mUI_labelSign);
    click("btn_slider", &ExpansionUI::SliderMove);
    click("Setting", &ExpansionUI::onSetting);
    click("Sign", &ExpansionUI::onSign);
    // A tap anywhere on the mask puts the panel back; it has no press animation to show.
    if (auto* relay = mSlideMask ? mSlideMask->GetComponent<engine::TouchRelay>() : nullptr)
        relay->onClick = [this](const engine::PointerEventData&) { touchSlideMask(); };
    MessageCenter::_Instance().AddListener(msg::setSignStatus, MsgHandler(this, &ExpansionUI::onSignStatus));
    setSignStatus();
}

void ExpansionUI::click(const char* name, void (ExpansionUI::*fn)()) {
    engine::GameObject* o = gameObject().Find(name);
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    // Does nothing when the object or its Button is missing, so a layout may omit an entry.
    if (b) b->addListener([this, fn] { (this->*fn)(); });
}

void ExpansionUI::Start() {
    if (!mPanel) return;
    // Both targets are computed from this stored position rather than the current one, so repeated
    // slides do not drift.
    mSlidePos = mPanel->anchoredPosition();
    // A width of zero keeps the default of 145; taking it over would leave the panel parked when
    // asked to slide out.
    if (const float w = mPanel->rect().width; w > 0) mSlideWidth = w;
}

void ExpansionUI::OnDestroy() {
    if (mPanel) engine::DOKill(static_cast<engine::Transform*>(mPanel));
}

void ExpansionUI::SliderMove() {
    if (!mPanel) return;
    // Ends a running slide first, so that two tweens never pull the panel to different places.
    engine::DOKill(static_cast<engine::Transform*>(mPanel));
    const bool goingOut = !isShow;
    // Out means to the left: parked at x = 0 with a width of 145, the panel goes to -145 and later
    // back to 0.
    const float to = goingOut ? mSlidePos.x - mSlideWidth : mSlidePos.x;
    // The mask follows the direction at once, while isShow changes only when the slide completes.
    // Until then, another call heads for the same side again.
    if (mSlideMask) mSlideMask->SetActive(goingOut);
    engine::DOAnchorPosX(*mPanel, to, kSlideSeconds).SetOwner(lifetime()).OnComplete([this, goingOut] {
        if (mSlider) mSlider->transform().setLocalEulerAngles({0, 0, goingOut ? 0.0f : 180.0f});
        isShow = goingOut;
    });
}

void ExpansionUI::onSetting() {
    UIManager::_Instance().OpenUI("Setting");
    // Chosen from the open menu, this puts the panel back behind the page just opened.
    SliderMove();
}

void ExpansionUI::onSign() {
    UIManager::_Instance().OpenUI("SignPage");
    SliderMove();
}

void ExpansionUI::onSignStatus(const KeyAndValue*) { setSignStatus(); }

void ExpansionUI::setSignStatus() {
    // The dots show while today's sign-in is still to be done and vanish once it is recorded.
    const bool open = !PlayerDataModel::_Instance().isTodaySign();
    if (mAlertSign) mAlertSign->SetActive(open);
    if (mAlert) mAlert->SetActive(open);
}
