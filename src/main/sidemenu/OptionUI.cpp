/*
 * Drives one on/off switch whose object name selects a setting in the player's record. A tap only
 * writes the opposite value; the picture changes when the setting's message arrives, so a change
 * made elsewhere moves the knob as well. onSettingChanged() animates the knob that is visible, and
 * showValue() then puts everything into its final state. The message name chosen in Awake() is the
 * key that value(), toggle() and the listener all use.
 */
#include "main/sidemenu/OptionUI.h"

#include <any>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/SettingMessages.h"
#include "frame/core/UGUIEventSystem.h"
#include "player/PlayerDataModel.h"

ZORV_REGISTER_COMPONENT(OptionUI)

namespace {
// Object name -> the message its setting sends.
const char* messageFor(const std::string& name) {
    if (name == "VoiceButton") return msg::voice;
    if (name == "VibrationButton") return msg::vibration;
    if (name == "TouchButton") return msg::optimiTouch;
    if (name == "ShakeButton") return msg::isShake;
    // An unlisted name matches no setting: the switch adds no listener, reads as off and ignores
    // taps.
    return "";
}
}  // namespace

void OptionUI::Awake() {
    engine::GameObject& self = gameObject();
    message_ = messageFor(self.name());
    OnBg = self.Find("OnBg");
    OffBg = self.Find("OffBg");
    OffText = self.Find("OffText");
    OnSlider = self.Find("OnSlider");
    OffSlider = self.Find("OffSlider");
    // The resting places are recorded before any slide, because showValue() returns the knobs to
    // them after each animation.
    if (OnSlider) onStart_ = OnSlider->transform().localPosition();
    if (OffSlider) offStart_ = OffSlider->transform().localPosition();
    showValue(value());
    UGUIEventSystem::Get(&self)->onClickHandler.push_back([this](engine::GameObject*) { toggle(); });
    if (!message_.empty()) {
        MessageCenter::_Instance().AddListener(message_, MsgHandler(this, &OptionUI::onSettingChanged));
        listening_ = true;
    }
}

void OptionUI::OnDestroy() {
    // The flag limits removal to switches that did register, and clearing it makes a second call
    // harmless.
    if (listening_) MessageCenter::_Instance().RemoveListener(message_, MsgHandler(this, &OptionUI::onSettingChanged));
    listening_ = false;
}

bool OptionUI::value() const {
    const PlayerDataModel& r = PlayerDataModel::_Instance();
    if (message_ == msg::voice) return r.IsVoiceOPen();
    if (message_ == msg::vibration) return r.IsVibrationOpen();
    if (message_ == msg::optimiTouch) return r.IsOptimizeTouch();
    if (message_ == msg::isShake) return r.IsEnableShake();
    return false;
}

void OptionUI::toggle() {
    PlayerDataModel& r = PlayerDataModel::_Instance();
    // Read from the record, not from the picture, so a tap during a slide still inverts the real
    // setting.
    const bool next = !value();
    if (message_ == msg::voice) r.setIsVoiceOPen(next);
    else if (message_ == msg::vibration) r.setIsVibrationOpen(next);
    else if (message_ == msg::optimiTouch) r.setIsOptimizeTouch(next);
    else if (message_ == msg::isShake) r.setIsEnableShake(next);
}

void OptionUI::showValue(bool on) {
    if (OnBg) OnBg->SetActive(on);
    if (OffBg) OffBg->SetActive(true);
    // The off side names its state too; under the on side it would only show through.
    if (OffText) OffText->SetActive(!on);
    if (OnSlider) {
        // A slide still running would go on moving the knob after it was put back, so it is
        // stopped before the position is restored.
        engine::DOKill(&OnSlider->transform());
        OnSlider->transform().setLocalPosition(onStart_);
        OnSlider->SetActive(on);
    }
    if (OffSlider) {
        engine::DOKill(&OffSlider->transform());
        OffSlider->transform().setLocalPosition(offStart_);
        OffSlider->SetActive(!on);
    }
}

void OptionUI::onSettingChanged(const KeyAndValue* kv) {
    bool on = value();
    if (kv) {
        // The pointer form of any_cast gives null for another type instead of throwing; the value
        // read from the record then stands.
        if (const bool* b = std::any_cast<bool>(&kv->value)) on = *b;
    }
    // The visible knob slides across, then the other one takes its place.
    engine::GameObject* knob = on ? OffSlider : OnSlider;
    // The knob of the old state is hidden when the switch already shows the new value or the page
    // itself is inactive. There is nothing to slide then, so the final state is set directly.
    if (!knob || !knob->activeInHierarchy()) {
        showValue(on);
        return;
    }
    engine::DOKill(&knob->transform());
    // Turning on moves the off knob right to x = 44.5; turning off moves the on knob left to
    // -44.6. When the slide ends, showValue() hides that knob, resets its position and shows the
    // other.
    engine::DOLocalMoveX(knob->transform(), on ? 44.5f : -44.6f, 0.2f).OnComplete([this, on] { showValue(on); });
}
