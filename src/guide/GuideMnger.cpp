/*
 * Runs the tutorial as one numbered step and turns a change made through setStep into messages for
 * the overlay. startGuide picks the entry step, finishStep goes on to the next number and
 * refreshGuideParam repeats the current one, while forceFinishAllGuide writes mStep directly.
 * showPageGuide sends the same kinds of message for a single control and leaves the step alone.
 * The layer orders taken in setCanvasInit must be known before a page pointer changes one, because
 * hideGuideUI puts them back.
 */
#include "guide/GuideMnger.h"

#include <algorithm>
#include <any>
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/TutorialMessages.h"
#include "frame/text/GameText.h"
#include "player/PlayerDataModel.h"
#include "services/AdStatistics.h"
#include "services/ZorvStatistics.h"

namespace {

constexpr const char* kFinishedEvent = "完成引导-";     // "guide finished-" and the step's name
constexpr const char* kAllFinishedEvent = "完成全部引导";  // "all guides finished"

void send(const char* type) { MessageCenter::_Instance().SendMsg(type); }

// The value travels in a std::any under its exact type, so a listener has to cast to that same
// type: false goes as bool, 0 as int and not float.
template <class T>
void send(const char* type, T value) {
    MessageCenter::_Instance().SendMsg(type, KeyAndValue(std::nullopt, std::any(std::move(value))));
}

void customEvent(const std::string& name) { AdStatistics::StatCustomEvent(name, nullptr); }

bool beginnerStep(GUIDE_STEP s) { return int(s) >= 1 && int(s) <= 7; }

}  // namespace

GuideMnger::GuideMnger()
    : GuideText{
          {GUIDE_STEP::NEW_SHOOT, "txt_tutorialPage_new_shoot"},
          {GUIDE_STEP::NEW_BUY1, "txt_tutorialPage_new_buy1"},
          {GUIDE_STEP::NEW_MERGE, "txt_tutorialPage_new_merge"},
          {GUIDE_STEP::NEW_UNLOCK, "guide_tap_to_close"},
          {GUIDE_STEP::NEW_SHOW, "txt_tutorialPage_new_show"},
          {GUIDE_STEP::NEW_SHOOT2, "txt_tutorialPage_new_shoot2"},
          {GUIDE_STEP::NEW_BUY2, "txt_tutorialPage_new_buy2"},
          {GUIDE_STEP::NEW_SHOOT_FIRE, "ShootingRangePage_guide_fire"},
          {GUIDE_STEP::NEW_SHOOT_REWARD, "ShootingResultPage_guide"},
          {GUIDE_STEP::NEW_SHOOT2_FIRE, "ShootingRangePage_guide_fire"},
          {GUIDE_STEP::NEW_SHOOT2_REWARD, "ShootingResultPage_guide"},
      },
      GuideHideTip{GUIDE_STEP::NEW_SHOOT,        GUIDE_STEP::NEW_SHOOT2,        GUIDE_STEP::NEW_BUY1,
                   GUIDE_STEP::NEW_BUY2,         GUIDE_STEP::NEW_SHOOT2_FIRE,   GUIDE_STEP::NEW_SHOOT2_REWARD,
                   GUIDE_STEP::NEW_SHOOT_REWARD} {}

// These strings end up in the names of reported events, so changing one changes what the
// statistics count under. The switch has no default, which lets a compiler warn when a new step
// lacks its case.
const char* GuideMnger::stepName(GUIDE_STEP s) {
    switch (s) {
        case GUIDE_STEP::NEW_INIT: return "NEW_INIT";
        case GUIDE_STEP::NEW_SHOOT: return "NEW_SHOOT";
        case GUIDE_STEP::NEW_BUY1: return "NEW_BUY1";
        case GUIDE_STEP::NEW_MERGE: return "NEW_MERGE";
        case GUIDE_STEP::NEW_UNLOCK: return "NEW_UNLOCK";
        case GUIDE_STEP::NEW_SHOW: return "NEW_SHOW";
        case GUIDE_STEP::NEW_SHOOT2: return "NEW_SHOOT2";
        case GUIDE_STEP::NEW_BUY2: return "NEW_BUY2";
        case GUIDE_STEP::NEW_DONE: return "NEW_DONE";
        case GUIDE_STEP::NEW_SHOOT_FIRE: return "NEW_SHOOT_FIRE";
        case GUIDE_STEP::NEW_SHOOT_REWARD: return "NEW_SHOOT_REWARD";
        case GUIDE_STEP::NEW_DONE2: return "NEW_DONE2";
        case GUIDE_STEP::NEW_SHOOT2_FIRE: return "NEW_SHOOT2_FIRE";
        case GUIDE_STEP::NEW_SHOOT2_REWARD: return "NEW_SHOOT2_REWARD";
    }
    return "";
}

bool GuideMnger::hidesTip(GUIDE_STEP s) const {
    return std::find(GuideHideTip.begin(), GuideHideTip.end(), s) != GuideHideTip.end();
}

void GuideMnger::setStep(GUIDE_STEP s) {
    // A repeat of the same step keeps the flag, which is how refreshGuideParam suppresses the
    // trigger at the end; a real change clears it before the switch may set it again.
    if (s != mStep) mIsDelayShow = false;
    mStep = s;
    ZorvStatistics::userSet("guide", ZorvStatistics::Properties(int(s)));
    // Clears the previous pointer and undoes a layer order changed by showPageGuide. It has to
    // come before the set-up, or the hide message would follow the messages that prepare the new
    // step.
    hideGuideUI();

    ZORV_DIRECTION desc = ZORV_DIRECTION::UP;
    glm::vec2 fingerScale(1, 1);
    switch (int(s)) {
        case 1:
        case 6:
            fingerScale = {-1, 1};
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_visible, false);
            break;
        case 2:
        case 7:
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_visible, false);
            break;
        case 3:
        case 5:
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::MOVE);
            send(msg::UI_bubble_visible, false);
            break;
        case 4:
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_visible, true);
            send(msg::UI_bubble_direction, ZORV_DIRECTION::LEFT);
            // The unlock page points at its own button once its animation ends.
            mIsDelayShow = true;
            break;
        case 8:
            send(msg::UI_tutorial_hide);
            // startGuide looks at this mark first, so a player who gets here is not sent through
            // the beginner steps again.
            PlayerDataModel::_Instance().setIsNew(0);
            customEvent(kAllFinishedEvent);
            break;
        case 9:
        case 10:
        case 12:
        case 13:
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            // In English the range's texts are too long for the bubble: the panel shows them.
            send(msg::UI_bubble_visible, !GameText::_Instance().isEn());
            break;
        default:
            desc = ZORV_DIRECTION::LEFT;
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_visible, false);
            break;
    }

    if (s == GUIDE_STEP::NEW_DONE2) PlayerDataModel::_Instance().setGuidePointGun();

    // Steps 1 to 7, 9 and 10 get the full set-up. Others, such as 8 or 12, send just the messages
    // of their case above.
    if (beginnerStep(s) || s == GUIDE_STEP::NEW_SHOOT_FIRE || s == GUIDE_STEP::NEW_SHOOT_REWARD) {
        send(msg::UI_tutorial_finger_angle, 0);
        send(msg::UI_tutorial_desc_direction, desc);
        send(msg::UI_tutorial_finger_direction, fingerScale);
        // Hiding does not stop the text from being sent: step 1 sends false here and its text
        // below, step 3 sends true.
        send(msg::UI_tutorial_text_visible, !hidesTip(s));
        const auto text = GuideText.find(s);
        send(msg::UI_tutorial_text, text == GuideText.end() ? std::string() : GameText::getText(text->second));
    }

    // Sent last so that a listener showing the pointer finds the overlay already set up. Step 4
    // and a refresh skip it.
    if (!mIsDelayShow) send(msg::GUIDE_UI_helpTriggerNext, s);
}

void GuideMnger::finishStep(GUIDE_STEP step) {
    // A late or repeated call for a step already left behind does nothing, so a page may report
    // its action without checking first.
    if (step != mStep) return;
    // The next step is the next number, so the enum's values set the track's order: 2 gives 3, and
    // 7 gives 8, which ends the beginner steps. For step 7 the all-finished event therefore goes
    // out before the one for NEW_BUY2.
    setStep(GUIDE_STEP(int(step) + 1));
    customEvent(std::string(kFinishedEvent) + stepName(step));
    ZorvStatistics::logEvent("guide", ZorvStatistics::Properties{{"guidest", int(step)}});
}

void GuideMnger::startGuide() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (!pd.IsNew()) return;
    // An unlock of 0 or 1 starts at step 1. At 2, a DoubleSeat of 2 gives step 6 and other values
    // step 5. From 3 on the step stays as it was, NEW_DONE in a fresh object.
    const int best = pd.getMaxUnlock();
    if (best <= 1) setStep(GUIDE_STEP::NEW_SHOOT);
    else if (best == 2) setStep(pd.DoubleSeat() == 2 ? GUIDE_STEP::NEW_SHOOT2 : GUIDE_STEP::NEW_SHOW);
}

void GuideMnger::refreshGuideParam() {
    if (!beginnerStep(mStep)) return;
    // The flag is set first and survives because setStep gets the step already current; the
    // messages go out again and the trigger does not. isDelayShow stays true until the step
    // changes.
    mIsDelayShow = true;
    setStep(mStep);
}

void GuideMnger::forceFinishAllGuide() {
    // Logged before mStep is overwritten, since the second property names the step at which the
    // track was cut short.
    ZorvStatistics::logEvent("guide", ZorvStatistics::Properties{{"guidest", int(GUIDE_STEP::NEW_DONE)},
                                                                 {"force", stepName(mStep)}});
    mStep = GUIDE_STEP::NEW_DONE;
    customEvent(std::string(kFinishedEvent) + stepName(GUIDE_STEP::NEW_DONE));
}

void GuideMnger::hideGuideUI() {
    send(msg::UI_tutorial_hide);
    if (engine::Canvas* top = mPopTopCanvas.get()) top->setSortOrder(mPopTopCanvasOrder);
}

void GuideMnger::setCanvasInit(engine::Canvas* pop, engine::Canvas* popTop) {
    mPopCanvas.set(pop);
    mPopTopCanvas.set(popTop);
    // Call this while the layers still have their normal orders: a changed one read here would
    // become the order hideGuideUI restores. A null layer leaves the earlier value in place, 20 or
    // 30 at first.
    if (pop) mPopCanvasOrder = pop->sortOrder();
    if (popTop) mPopTopCanvasOrder = popTop->sortOrder();
}

void GuideMnger::setGuideFinger(engine::GameObject* finger) { mGuideFinger.set(finger); }

bool GuideMnger::isGuideFingerShow() const {
    const engine::GameObject* finger = mGuideFinger.get();
    return finger && finger->activeInHierarchy();
}

// Puts the overlay's layer over the pop-up pages, for a pointer at a control under one.
void GuideMnger::lowerPopTopCanvas() {
    // With the built-in orders the top layer goes from 30 to 20 - 1 = 19, one below the pop
    // layer's. It stays there until hideGuideUI runs.
    if (engine::Canvas* top = mPopTopCanvas.get()) top->setSortOrder(mPopCanvasOrder - 1);
}

void GuideMnger::showPageGuide(PAGE_GUIDE kind, engine::GameObject* target) {
    switch (kind) {
        case PAGE_GUIDE::Close:
            send(msg::UI_tutorial_finger_angle, 0);
            send(msg::UI_tutorial_finger_direction, glm::vec2(1, 1));
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_direction, ZORV_DIRECTION::LEFT);
            send(msg::UI_bubble_visible, true);
            send(msg::UI_tutorial_text, GameText::getText("guide_tap_to_close"));
            send(msg::UI_tutorial_show, target);
            send(msg::UI_tutorial_text_visible, false);
            break;
        case PAGE_GUIDE::Speedup:
        case PAGE_GUIDE::SupplyBox: {
            const bool speedUp = kind == PAGE_GUIDE::Speedup;
            send(msg::UI_hide_guide_buy_finger);
            lowerPopTopCanvas();
            send(msg::UI_tutorial_desc_direction, ZORV_DIRECTION::UP);
            send(msg::UI_tutorial_finger_angle, speedUp ? 35 : 0);
            send(msg::UI_tutorial_finger_direction, glm::vec2(1, 1));
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_visible, false);
            send(msg::UI_tutorial_text,
                 GameText::getText(speedUp ? "txt_tutorialPage_speedup" : "txt_tutorialPage_supplybox"));
            send(msg::UI_tutorial_text_visible, true);
            send(msg::UI_tutorial_show, target);
            break;
        }
        case PAGE_GUIDE::ShootAgain:
            send(msg::UI_hide_guide_buy_finger);
            lowerPopTopCanvas();
            send(msg::UI_tutorial_finger_angle, 0);
            send(msg::UI_tutorial_finger_direction, glm::vec2(-1, 1));
            send(msg::UI_tutorial_finger_emotion, FINGER_EMOTION::TOUCH);
            send(msg::UI_bubble_direction, ZORV_DIRECTION::LEFT);
            send(msg::UI_bubble_visible, false);
            // An empty text replaces whatever an earlier pointer left in the overlay.
            send(msg::UI_tutorial_text, std::string());
            send(msg::UI_tutorial_show, target);
            send(msg::UI_tutorial_text_visible, false);
            break;
    }
}
