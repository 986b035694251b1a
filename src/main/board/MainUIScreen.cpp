// The main screen's own behaviour: balances, the buy button, the shooting-mode
// entries, the supply box and plane, the offline hand-off and the tutorial hooks.
#include <filesystem>
#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/sound/VibrationManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "main/board/BagUI.h"
#include "main/board/MainUI.h"
#include "main/rewards/SupplyBoxOpenPage.h"
#include "player/PlayerDataModel.h"
#include "services/platformAdHelper.h"
#include "frame/messages/BoardMessages.h"
#include "frame/messages/TutorialMessages.h"

using engine::BigInteger;
using engine::Ease;
using engine::GameObject;

namespace {
std::string format1(const std::string& key, const std::string& arg) { return GameText::formatKey(key, {arg}); }
// Null comes back for a null root, a missing child or a child without a Text, so callers test the
// result before they write to it.
engine::Text* textAt(GameObject* root, const char* name) {
    GameObject* o = root ? root->Find(name) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}
// Reads (0, 0) for a missing object or one without a RectTransform, and setAnchored skips such an
// object, so optional widgets can be moved without a test at each call.
glm::vec2 anchored(GameObject* o) { return o && o->rectTransform() ? o->rectTransform()->anchoredPosition() : glm::vec2(0); }
void setAnchored(GameObject* o, glm::vec2 p) {
    if (o && o->rectTransform()) o->rectTransform()->setAnchoredPosition(p);
}
}  // namespace

// Widgets missing from this list, such as mBuyButton and mBtnLevelText, are looked up by child
// name in initMainScreenWidgets instead.
void MainUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mLabelBuyLevel", mLabelBuyLevel);
    v.ref("mLabelBuyMoney", mLabelBuyMoney);
    v.ref("mBtnShootLevel", mBtnShootLevel);
    v.ref("mBtnShootRange", mBtnShootRange);
    v.ref("mImageRangeLock", mImageRangeLock);
    v.ref("mImg_shootLevelEn", mImg_shootLevelEn);
    v.ref("mImg_shootLevelCn", mImg_shootLevelCn);
    v.ref("mImg_shootRangeEn", mImg_shootRangeEn);
    v.ref("mImg_shootRangeCn", mImg_shootRangeCn);
    v.ref("mImg_doubleEn", mImg_doubleEn);
    v.ref("mImg_doubleCn", mImg_doubleCn);
    v.ref("mSupplyBoxBtn", mSupplyBoxBtn);
    v.ref("mLabelSupplyNum", mLabelSupplyNum);
    v.ref("mSupplyBoxLight1", mSupplyBoxLight1);
    v.ref("mSupplyBoxLight2", mSupplyBoxLight2);
    v.ref("mSupplyBoxLight3", mSupplyBoxLight3);
    v.ref("mSupplyWarn", mSupplyWarn);
    v.ref("mSupplyBoxTip", mSupplyBoxTip);
    v.ref("mLabelSupplyBoxText", mLabelSupplyBoxText);
    v.ref("mPanelTop", mPanelTop);
    v.ref("mPanelTopState", mPanelTopState);
    v.ref("mBagUI", mBagUI);
    v.ref("m_offlinePopHelper", m_offlinePopHelper);
}

// The handlers are registered by string, and the two differ in the case of their first letter. The
// strings keep that difference, so a rename has to cover both places.
void MainUI::methods(engine::MethodSink& m) {
    m.add("onClickShootRange", [this] { onClickShootRange(); });
    m.add("OnClickShootLevel", [this] { OnClickShootLevel(); });
}

// Timers owned by this screen and the tween callbacks capture `this`, so they are stopped before
// the object goes. The supply data also gives up the label pointer that initSupplybox lent it.
void MainUI::OnDestroy() {
    engine::Scheduler::main().cancelAll(this);
    mSequenceSupplyHint.Kill();
    mSequenceSupplyLight.Kill();
    mSequenceRangeUnlock.Kill();
    m_supplyboxData._labelNum = nullptr;
}

void MainUI::initMainScreenWidgets() {
    step("mainWidgets");
    GameObject& self = gameObject();
    UIHelper::LabelTextReplace(mLabelSupplyBoxText);
    // These lookups have to come before refreshShootLevelNum, which returns without writing
    // anything while mBtnLevelText is null.
    mBtnLevelText = textAt(mBtnShootLevel, "levelNum");
    mBtnRangeText = textAt(mBtnShootRange, "unlockText");
    mUI_TxtRangeEn = textAt(mBtnShootRange, "Range_TextEn");
    mPanelRangeUnlockTip = mBtnShootRange ? mBtnShootRange->Find("panellockTip") : nullptr;
    refreshShootLevelNum();
    if (mBtnRangeText)
        mBtnRangeText->setText(format1("main_range_unlock", std::to_string(GameConfigMnger::shootRangeLockLevel)));
    // The game is in English: the English captions are the ones in use.
    UIHelper::UI_EnImageReplace(mImg_shootLevelCn, mImg_shootLevelEn);
    UIHelper::UI_EnImageReplace(mImg_shootRangeCn, mImg_shootRangeEn);
    // refreshRangeLock shows and hides the caption through mImg_shootRange, so until this
    // assignment has run it has no caption to switch.
    mImg_shootLevel = mImg_shootLevelEn;
    mImg_shootRange = mImg_shootRangeEn;
    UIHelper::UI_EnImageReplace(mImg_doubleCn, mImg_doubleEn);
    if (mUI_TxtRangeEn) {
        mUI_TxtRangeEn->gameObject().SetActive(true);
        mUI_TxtRangeEn->setText(GameText::getText("main_range"));
    }
    if (mBtnRangeText) mBtnRangeText->setFontSize(20);

    Dollar_Text = textAt(&self, "Dollar_Text");
    Diamon_Text = textAt(&self, "Diamond_Text");
    incomeSpeed = textAt(&self, "IncomeSpeed");
    mBuyButton = self.Find("Buy_Button");
    // Both top bars move 40 units down to clear the notch. The shift is relative to where they
    // stand, so a second run would lower them by 80.
    if (engine::UI::isNotchScreen()) {
        for (GameObject* bar : {mPanelTop, mPanelTopState}) setAnchored(bar, anchored(bar) - glm::vec2(0, 40));
    }

    // The guide is hidden only on its two buy steps; a tap at any other time just sends the
    // message.
    AddClick("Buy_Button", [](GameObject*) {
        MessageCenter::_Instance().SendMsg(msg::buyBtnClick);
        GuideMnger& g = GuideMnger::_Instance();
        if (g.Step() == GUIDE_STEP::NEW_BUY1 || g.Step() == GUIDE_STEP::NEW_BUY2) g.hideGuideUI();
    });
    AddClick("SupplyImage", [this](GameObject*) { _onTouchOpenSupplyBox(); });
    // One handler per message, in this order.
    On(msg::DollarChange, [this](const KeyAndValue* kv) {
        // Money and income speed travel as BigInteger, diamonds as int. A message without a
        // payload leaves the old text in place.
        if (const BigInteger* v = kv ? kv->get<BigInteger>() : nullptr)
            if (Dollar_Text) Dollar_Text->setText(ZorvUtils::getPriceString(*v));
    });
    On(msg::DiamondChange, [this](const KeyAndValue* kv) {
        if (const int* g = kv ? kv->get<int>() : nullptr)
            if (Diamon_Text) Diamon_Text->setText(std::to_string(*g));
    });
    On(msg::IncomeSpeedChange, [this](const KeyAndValue* kv) {
        if (const BigInteger* v = kv ? kv->get<BigInteger>() : nullptr)
            if (incomeSpeed) incomeSpeed->setText(format1("txt_startPage_moneyspeed", ZorvUtils::getPriceString(*v)));
    });
    On(msg::Gain, [](const KeyAndValue*) {});  // listened to, nothing to do yet
    // The payload is ignored: level and price are read from the player data, so a sender has to
    // update those fields before it sends this message.
    On(msg::UI_buyButtonChange, [this](const KeyAndValue*) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        if (mLabelBuyLevel) mLabelBuyLevel->setText("LV." + std::to_string(pd.ui_currentLevel));
        if (mLabelBuyMoney) mLabelBuyMoney->setText(ZorvUtils::getPriceString(pd.ui_currentLevelMoney));
    });
    // Once the board is ready, the bag is filled from the player data and the balances are sent
    // out as messages, so the handlers above write the labels and no second path is needed.
    // MoneyChange with zero serves as a read: its result is the balance that is sent on.
    On(msg::UI_main_deskReady, [this](const KeyAndValue*) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        if (mBagUI) mBagUI->syncFromPlayerData();
        MessageCenter::_Instance().SendMsg(msg::Force_restartEarnMoney);
        const BigInteger money = pd.MoneyChange(BigInteger(0));
        MessageCenter::_Instance().SendMsg(msg::DollarChange, KeyAndValue(std::string("dollar"), money));
        pd.DiamondChange(0, "");
        MessageCenter::_Instance().SendMsg(msg::DiamondChange, KeyAndValue(std::string("diamond"), pd.GetGem()));
        pd.refreshMoneySpeed();  // the stored rate may predate the guns now on the board
        MessageCenter::_Instance().SendMsg(msg::IncomeSpeedChange, KeyAndValue(std::string("IncomeSpeedChange"), pd.MoneySpeed()));
    });
    On(msg::UI_shootLevelChanged, [this](const KeyAndValue*) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        GuideMnger& guide = GuideMnger::_Instance();
        refreshShootLevelNum();
        // From this challenge level on, a running guide is ended as a whole rather than step by
        // step.
        if (pd.ChallengeLevel() >= GameConfigMnger::shootLevel_newbieDenyLevel && guide.isInGuide()) {
            guide.hideGuideUI();
            guide.forceFinishAllGuide();
        }
    });
    On(msg::game_unlockNewGun, [this](const KeyAndValue*) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        GuideMnger& guide = GuideMnger::_Instance();
        refreshRangeLock();
        UIManager::_Instance().OpenUI("UnlockNewGunPage");
        // The guide is asked again after the forced finish, so a single unlock can both end the
        // tutorial and set up the pointer. With a best gun of 3 and a challenge level of 2, both
        // blocks run.
        if (pd.getMaxUnlock() > 2 && guide.isInGuide()) {
            guide.hideGuideUI();
            guide.forceFinishAllGuide();
        }
        if (!guide.isInGuide() && pd.getMaxUnlock() <= 5 && pd.ChallengeLevel() < 5) {
            engine::Scheduler::main().delay(4.0f, [this] { pointBackToTheLevel(); }, this);
        }
    });
    On(msg::UI_checkSupplyBoxOpen, [this](const KeyAndValue*) {
        // An unopened box is put away and returns after the quick interval. An opened one stays,
        // so the player can go on taking guns from it.
        if (!m_supplyboxData.isOpen) {
            hideSupplyBox();
            startAskSupplyBox(true);
        }
    });
    // The long wait applies when the box is empty. If an opened box still held guns,
    // startAskSupplyBox would return without starting a countdown.
    On(msg::UI_supplyBoxOpenAll, [this](const KeyAndValue*) {
        hideSupplyBox();
        startAskSupplyBox(false);
    });
    On(msg::UI_onOpenSupplyBox, [this](const KeyAndValue*) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        pd.updateSupplyTimes();
        // From here on, a tap on the box hands out a gun instead of opening the page;
        // _onTouchOpenSupplyBox branches on this flag.
        m_supplyboxData.isOpen = true;
        if (mSupplyBoxTip) {
            mSupplyBoxTip->SetActive(true);
            mSupplyBoxTip->transform().setLocalScale({0.01f, 0.01f, 1});
            engine::DOScale(mSupplyBoxTip->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
        }
    });
    On(msg::UI_tutorial_trigger, [this](const KeyAndValue* kv) {
        PlayerDataModel& pd = PlayerDataModel::_Instance();
        const auto step = kv ? kv->get<GUIDE_STEP>() : nullptr;
        if (!step) return;
        GameObject* target = nullptr;
        if (*step == GUIDE_STEP::NEW_SHOOT || *step == GUIDE_STEP::NEW_SHOOT2) {
            // OnClickShootLevel turns the player away while DoubleSeat() is 0, so the seat is
            // asked to be filled before the guide points at that button.
            if (pd.DoubleSeat() == 0) MessageCenter::_Instance().SendMsg(msg::UI_auto_set_doubleGun);
            target = mBtnShootLevel;
        } else if (*step == GUIDE_STEP::NEW_BUY1 || *step == GUIDE_STEP::NEW_BUY2) {
            target = mBuyButton;
        } else {
            // Other steps have no target on this screen, so nothing is shown for them.
            return;
        }
        MessageCenter::_Instance().SendMsg(msg::UI_tutorial_show, KeyAndValue(std::string("show"), target));
    });
    On(msg::GUIDE_UI_Ready, [](const KeyAndValue*) {
        GuideMnger& guide = GuideMnger::_Instance();
        guide.startGuide();
    });
    On(msg::GUIDE_UI_helpTriggerNext, [this](const KeyAndValue* kv) {
        GuideMnger& guide = GuideMnger::_Instance();
        const auto step = kv ? kv->get<GUIDE_STEP>() : nullptr;
        if (step && (guide.isInGuide() || guide.isInPointGunGuide())) {
            // The step is copied out because the delayed call runs 0.2 s later, when the sender's
            // payload may no longer exist.
            const GUIDE_STEP s = *step;
            engine::Scheduler::main().delay(0.2f, [s] {
                // A track ended meanwhile (finished at once, or by force) points at nothing.
                const GuideMnger& g = GuideMnger::_Instance();
                if (!g.isInGuide() && !g.isInPointGunGuide()) return;
                MessageCenter::_Instance().SendMsg(msg::UI_tutorial_trigger, KeyAndValue(std::string(), s));
            }, this);
        }
    });
    On(msg::UI_getItemPageClosed, [](const KeyAndValue*) {
        GuideMnger& guide = GuideMnger::_Instance();
        if (guide.Step() == GUIDE_STEP::NEW_SHOOT || guide.Step() == GUIDE_STEP::NEW_SHOOT2) {
            guide.finishStep(GUIDE_STEP::NEW_SHOOT2);
            guide.finishStep(GUIDE_STEP::NEW_SHOOT);
        }
    });
    On(msg::AD_rewardAdLoaded, [this](const KeyAndValue*) {
        // A video that loads during the wait begun in checkOffline opens the page early. The flag
        // is cleared when the page opens, so later loads do nothing here.
        if (m_canPopOffline) __showOfflineRewardPage();
    });
}

void MainUI::pointBackToTheLevel() {
    // The unlock page and its reward pop-ups cover the entry: a finger over them would
    // point at nothing the player can see, so it waits until they have closed.
    UIManager& ui = UIManager::_Instance();
    for (const char* page : {"UnlockNewGunPage", "GetItemPage", "AgainRewardPage"})
        if (ui.isOpen(page)) {
            // Tries again every half second until none of the three pages is open. `this` owns the
            // task, so OnDestroy ends the chain.
            engine::Scheduler::main().delay(0.5f, [this] { pointBackToTheLevel(); }, this);
            return;
        }
    // Tested only after the wait, since a guide may have started meanwhile and the two would
    // compete for the finger.
    if (GuideMnger::_Instance().isInGuide()) return;
    GuideMnger::_Instance().showPageGuide(PAGE_GUIDE::ShootAgain, mBtnShootLevel);
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_mask_remove);
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_BlockTouch, KeyAndValue(std::string(), false));
}

// The number is cast straight to a guide step. The trigger handler acts on the shoot and buy steps
// and ignores the rest.
void MainUI::tiggerNextGuide(int s) {
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_trigger, KeyAndValue(std::string(), GUIDE_STEP(s)));
}

void MainUI::refreshShootLevelNum() {
    if (!mBtnLevelText) return;
    const int level = PlayerDataModel::_Instance().ChallengeLevel();
    // Levels below 10 use their own text: 9 takes main_level2, 10 takes main_level.
    mBtnLevelText->setText(format1(level < 10 ? "main_level2" : "main_level", std::to_string(level)));
}

// The comparison is strict, so with a limit of 9 a best gun of 8 is locked and 9 is open.
// onClickShootRange tests the same limit with >=, which keeps the lock picture and the tap in
// agreement; change both together.
void MainUI::refreshRangeLock() {
    step("rangeLock");
    const bool locked = PlayerDataModel::_Instance().getMaxUnlock() < GameConfigMnger::shootRangeLockLevel;
    if (mImageRangeLock) mImageRangeLock->SetActive(locked);
    if (mImg_shootRange) mImg_shootRange->SetActive(!locked);
    // "Unlocks at gun level 9" belongs to the lock: an open range does not keep saying it.
    if (mBtnRangeText) mBtnRangeText->gameObject().SetActive(locked);
    if (!mPanelRangeUnlockTip) return;
    if (locked) {
        // A refresh while the tip is already popping or pulsing leaves it alone; otherwise each
        // call would snap it to zero and start over.
        if (mSequenceRangeUnlock.IsActive()) return;
        mPanelRangeUnlockTip->SetActive(true);
        engine::Transform& t = mPanelRangeUnlockTip->transform();
        t.setLocalScale({0, 0, 1});
        // Pops in, then pulses for as long as the range stays locked.
        GameObject* tip = mPanelRangeUnlockTip;
        mSequenceRangeUnlock = engine::Sequence::Create();
        mSequenceRangeUnlock.Append(engine::DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutSine))
            .OnComplete([this, tip] {
                // The tip may have been hidden during the half-second pop, and then no pulse is
                // started.
                if (!tip->activeSelf()) return;
                engine::Transform& tt = tip->transform();
                // The pulse needs its own sequence because an endless loop on the first one would
                // repeat the pop as well. It goes into the same handle, so unlocking the range
                // kills whichever of the two is running.
                mSequenceRangeUnlock = engine::Sequence::Create();
                mSequenceRangeUnlock.Append(engine::DOScale(tt, 1.1f, 1.3f).SetEase(Ease::OutSine))
                    .Append(engine::DOScale(tt, 1.0f, 1.3f).SetEase(Ease::OutSine))
                    .SetLoops(-1)
                    .SetOwner(tip->weakHandle());
            })
            .SetOwner(mPanelRangeUnlockTip->weakHandle());
    } else {
        mSequenceRangeUnlock.Kill();
        mSequenceRangeUnlock = {};
        mPanelRangeUnlockTip->SetActive(false);
    }
}

// The empty seat is dealt with before the unlock level. The tap then only shows a toast and asks
// for the seat to be filled, and the player has to tap again to get in.
void MainUI::onClickShootRange() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.DoubleSeat() == 0) {
        ToastMessage::showToastKey("StartPage_doubleset_shoot_tip");
        MessageCenter::_Instance().SendMsg(msg::UI_auto_set_doubleGun);
        return;
    }
    if (pd.getMaxUnlock() >= GameConfigMnger::shootRangeLockLevel) {
        UIManager::_Instance().OpenUI("ShootRangePage");
    } else {
        ToastMessage::showToast(format1("StartPage_shoot_tip", std::to_string(GameConfigMnger::shootRangeLockLevel)));
    }
}

// Follows the order of onClickShootRange: seat first, then unlock level. The guide is hidden
// whatever enterShootLevel returns.
void MainUI::OnClickShootLevel() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.DoubleSeat() == 0) {
        ToastMessage::showToastKey("StartPage_doubleset_level_tip");
        MessageCenter::_Instance().SendMsg(msg::UI_auto_set_doubleGun);
        return;
    }
    if (pd.getMaxUnlock() >= GameConfigMnger::shootLevelLockLevel) {
        enterShootLevel();
        GuideMnger::_Instance().hideGuideUI();
    } else {
        ToastMessage::showToast(format1("StartPage_shootLevel_tip", std::to_string(GameConfigMnger::shootLevelLockLevel)));
    }
}

// True means the scene load was started and gave back a scene; a level already loaded, a missing
// prefab file and a failed load all give false.
bool MainUI::enterShootLevel() {
    engine::SceneManager& scenes = engine::SceneManager::get();
    if (scenes.IsSceneLoaded(kLevelScene)) return false;  // a second tap while the level comes up
    // With an error code the file test does not throw: a path that cannot be read counts as a
    // missing level.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(engine::Paths::asset(std::string(kLevelScenePrefab) + ".json"), ec)) {
        // A build without the shooting level: the entry stops here, said once.
        if (!levelMissingTold_) engine::Log::info("MainUI: this build has no shooting level yet");
        levelMissingTold_ = true;
        return false;
    }
    return scenes.LoadSceneAdditive(kLevelScene, kLevelScenePrefab) != nullptr;
}

// ---- supply box ----

void MainUI::initSupplybox() {
    if (mSupplyBoxBtn) {
        // The resting height has to be stored before the first drop, because showSupplyBoxBtn and
        // stopSupplyBoxActions both put the box back to it.
        m_supplybox_y = anchored(mSupplyBoxBtn).y;
        mSupplyBoxBtn->SetActive(false);
    }
    startAskSupplyBox(false);
    m_supplyboxData._labelNum = mLabelSupplyNum;
}

// Starts the countdown to the next box, replacing one already running. The early returns come
// before any cancelling, so a call that is turned down leaves a running countdown or flight as it
// was.
void MainUI::startAskSupplyBox(bool quick) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.getMaxUnlock() < GameConfigMnger::supplyLevelLimit) return;
    // The cap is eight boxes for each entry of supplyBoxValueLimit. With five entries it is 40: a
    // count of 40 still gets a box, 41 does not.
    if (pd.getSupplyTimes() > 8 * int(GameConfigMnger::supplyBoxValueLimit.size())) {
        engine::Log::info("over supply times limi");
        return;
    }
    // Guns are still in the box. If it is open the player is busy emptying it and no new one is
    // due; if it was never opened it comes back after the short wait, whatever the caller asked
    // for.
    if (m_supplyboxData.num() > 0) {
        if (m_supplyboxData.isOpen) return;
        quick = true;
    }
    // One handle covers both stages, the countdown and then the warning from giveMeASupplyBox, so
    // cancelling it stops either and two boxes cannot be on their way at once.
    if (supplyTask_.valid()) engine::Scheduler::main().cancel(supplyTask_);
    // A plane called off during its warning takes its banner with it.
    if (mSupplyWarn) {
        if (auto* rt = mSupplyWarn->rectTransform()) engine::DOKill(rt);
        mSupplyWarn->SetActive(false);
    }
    mSequenceSupplyPlane.Kill();
    if (GameObject* plane = supplyPlane()) plane->SetActive(false);
    const float wait = float(quick ? GameConfigMnger::supplyBoxQuickShowInterval : GameConfigMnger::supplyBoxShowInterval);
    supplyTask_ = engine::Scheduler::main().delay(wait, [this] {
        // The handle is emptied before the call because giveMeASupplyBox stores its own task
        // there; clearing it afterwards would lose that task.
        supplyTask_ = {};
        giveMeASupplyBox();
    }, this);
}

void MainUI::giveMeASupplyBox() {
    MediaManager::PlaySound(RES_SOUND_TYPE::SUPPLY_WARN);
    if (mSupplyWarn) {
        mSupplyWarn->SetActive(true);
        // The banner starts from -360 each time, since the last showing left it at -284.
        setAnchored(mSupplyWarn, {-360, anchored(mSupplyWarn).y});
        if (auto* rt = mSupplyWarn->rectTransform()) engine::DOAnchorPosX(*rt, -284, 0.5f);
    }
    // This 2.5 s and the delay below have to stay equal: the plane is timed to be above the
    // landing place when the delayed call drops the box.
    flySupplyPlane(2.5f);
    supplyTask_ = engine::Scheduler::main().delay(2.5f, [this] {
        supplyTask_ = {};
        if (mSupplyWarn) mSupplyWarn->SetActive(false);
        MediaManager::PlaySound(RES_SOUND_TYPE::SUPPLY_PLANE);
        showSupplyBoxBtn();
    }, this);
}

GameObject* MainUI::supplyPlane() {
    // Looked up on first use and then kept. A failed lookup leaves the pointer null, so the next
    // call searches again.
    if (!mSupplyPlane) mSupplyPlane = gameObject().Find("SupplyPlane");
    return mSupplyPlane;
}

// The plane crosses the top of the screen at an even speed, left to right, and is right
// over the box's landing place at the moment the box drops.
void MainUI::flySupplyPlane(float dropInS) {
    GameObject* plane = supplyPlane();
    auto* rt = plane ? plane->rectTransform() : nullptr;
    if (!rt) return;
    // Half the plane's own width is added so that it starts and ends wholly past the edges. If
    // kHalfWidth were 360 and the plane 200 wide, it would fly from -460 to 460.
    const float from = -(kHalfWidth + rt->sizeDelta().x * 0.5f), to = -from;
    const float over = mSupplyBoxBtn ? anchored(mSupplyBoxBtn).x : 0.0f;
    // Counts back from the drop. With a start at -460, a box at 240 and a speed of 400, the plane
    // needs 1.75 s to get there, so for a drop at 2.5 s it enters at 0.75 s. If the trip takes
    // longer than dropInS, the plane enters at once and passes over after the drop.
    const float enterAt = std::max(0.0f, dropInS - (over - from) / kPlaneSpeed);
    mSequenceSupplyPlane.Kill();
    plane->SetActive(false);
    mSequenceSupplyPlane = engine::Sequence::Create();
    mSequenceSupplyPlane.AppendInterval(enterAt)
        .AppendCallback([plane, rt, from] {
            plane->SetActive(true);
            rt->setAnchoredPosition({from, rt->anchoredPosition().y});
        })
        .Append(engine::DOAnchorPosX(*rt, to, (to - from) / kPlaneSpeed).SetEase(Ease::Linear))
        .AppendCallback([plane] { plane->SetActive(false); })
        .SetOwner(plane->weakHandle());
}

void MainUI::showSupplyBoxBtn() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // The contents are made anew for each drop from the player's progress, even if there is no
    // button to show them on.
    m_supplyboxData.reGenarate(pd.getMaxGoldBuyFood(), pd.getMaxUnlock(), pd.getSupplyTimes());
    if (!mSupplyBoxBtn) return;
    // Ends what the previous box left running, so that two falls or shakes do not pull at one
    // object. It also puts the box back at its resting height, which is why the 100-unit lift
    // comes after it.
    stopSupplyBoxActions();
    mSupplyBoxBtn->SetActive(true);
    for (GameObject* l : {mSupplyBoxLight1, mSupplyBoxLight2, mSupplyBoxLight3})
        if (l) l->SetActive(false);
    if (mSupplyBoxTip) mSupplyBoxTip->SetActive(false);
    setAnchored(mSupplyBoxBtn, {anchored(mSupplyBoxBtn).x, m_supplybox_y + 100});
    auto* rt = mSupplyBoxBtn->rectTransform();
    if (!rt) return;
    engine::DOAnchorPosY(*rt, m_supplybox_y, 0.55f).SetEase(Ease::OutBounce).OnComplete([this] {
        // Lights and shake wait until the box has landed. Started earlier, they would play while
        // it is still bouncing.
        for (GameObject* l : {mSupplyBoxLight1, mSupplyBoxLight2, mSupplyBoxLight3})
            if (l) l->SetActive(true);
        if (mSupplyBoxLight3)
            if (auto* img = mSupplyBoxLight3->GetComponent<engine::Image>()) {
                img->setAlpha(0);
                // One glow takes 3 s, half up and half down. It ends at the alpha of 0 it began
                // with, so the loop has no jump.
                mSequenceSupplyLight = engine::Sequence::Create();
                mSequenceSupplyLight.Append(engine::DOFade(*img, 1.0f, 1.5f).SetEase(Ease::OutSine))
                    .Append(engine::DOFade(*img, 0.0f, 1.5f).SetEase(Ease::OutSine))
                    .SetLoops(-1)
                    .SetOwner(mSupplyBoxLight3->weakHandle());
            }
        for (GameObject* l : {mSupplyBoxLight1, mSupplyBoxLight2}) {
            if (!l) continue;
            l->transform().setLocalScale({1, 0.01f, 1});
            engine::DOScaleY(l->transform(), 1.0f, 0.5f).SetEase(Ease::InSine);
        }
        engine::Transform& box = mSupplyBoxBtn->transform();
        mSequenceSupplyHint = engine::Sequence::Create();
        // Three seconds of rest, then five turns of 0.1 s, so the box shakes every 3.5 s. The last
        // angle is 0, which leaves it upright for the next rest.
        mSequenceSupplyHint.AppendInterval(3.0f);
        for (float angle : {20.0f, -20.0f, 15.0f, -10.0f, 0.0f})
            mSequenceSupplyHint.Append(engine::DOLocalRotate(box, {0, 0, angle}, 0.1f).SetEase(Ease::OutSine));
        mSequenceSupplyHint.SetLoops(-1).SetOwner(mSupplyBoxBtn->weakHandle());
        // The flag is read again here because the box can be tapped while it falls, and that tap
        // sets it; the finger would then point at something already learned.
        if (!PlayerDataModel::_Instance().IsGuideSupplybox())
            GuideMnger::_Instance().showPageGuide(PAGE_GUIDE::SupplyBox, mSupplyBoxBtn);
    });
    // The first box ever opens for free, and the tutorial points at it once it rests
    // where the player can tap it (a hole placed during the fall would miss it).
    if (!pd.IsGuideSupplybox()) m_supplyboxData.isOpen = true;
}

// One button with two uses: on an unopened box the tap opens the page that shows the number of
// guns, on an opened one it sends a single gun to a free seat. Either way the guide is hidden and
// the first-box lesson counts as done.
void MainUI::_onTouchOpenSupplyBox() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    GuideMnger::_Instance().hideGuideUI();
    if (!pd.IsGuideSupplybox()) pd.setGuideSupplybox();
    if (!m_supplyboxData.isOpen) {
        if (auto* page = dynamic_cast<SupplyBoxOpenPage*>(UIManager::_Instance().OpenUI(SupplyBoxOpenPage::kPageName)))
            page->setGunNumber(m_supplyboxData.num());
        return;
    }
    // While m_SupplyingGun is set the tap ends here, before a gun is taken out of the box.
    if (!mBagUI || mBagUI->m_SupplyingGun) return;
    if (mSupplyBoxTip && mSupplyBoxTip->activeSelf()) {
        GameObject* tip = mSupplyBoxTip;
        engine::DOScale(tip->transform(), 0.01f, 0.25f).SetEase(Ease::OutSine).OnComplete([tip] { tip->SetActive(false); });
    }
    // The seat is found before a gun is popped, so with no free seat the gun stays in the box for
    // a later tap.
    const int seat = mBagUI->CheckHaveWeaponIdle();
    if (seat < 0) return;
    glm::vec3 src = mSupplyBoxBtn ? mSupplyBoxBtn->transform().position() : glm::vec3(0);
    if (mSupplyBoxBtn && mSupplyBoxBtn->rectTransform()) {
        glm::vec3 c[4];
        mSupplyBoxBtn->rectTransform()->GetWorldCorners(c);
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the button
        // wherever its pivot is. Corners (100, 200) and (180, 260) give (140, 230).
        src = (c[0] + c[2]) * 0.5f;
    }
    const int gun = m_supplyboxData.popAGun();
    if (gun > 0) mBagUI->doSupplyBoxAction({src.x, src.y}, gun, seat);
}

// Only the button and its motion go; the guns stay in m_supplyboxData, where startAskSupplyBox
// looks to choose the wait.
void MainUI::hideSupplyBox() {
    if (mSupplyBoxBtn) mSupplyBoxBtn->SetActive(false);
    stopSupplyBoxActions();
}

void MainUI::stopSupplyBoxActions() {
    if (!mSupplyBoxBtn) return;
    // The fall runs on the RectTransform and the shake on the Transform, so both are stopped.
    // Position and angle are then set by hand, because a tween cut off midway leaves its last
    // value behind, such as a tilt of 15 degrees.
    engine::DOKill(&mSupplyBoxBtn->transform());
    if (auto* rt = mSupplyBoxBtn->rectTransform()) engine::DOKill(rt);
    setAnchored(mSupplyBoxBtn, {anchored(mSupplyBoxBtn).x, m_supplybox_y});
    mSupplyBoxBtn->transform().setLocalEulerAngles({0, 0, 0});
    if (mSupplyBoxLight3)
        if (auto* img = mSupplyBoxLight3->GetComponent<engine::Image>()) img->setAlpha(0);
    mSequenceSupplyHint.Kill();
    mSequenceSupplyLight.Kill();
    mSequenceSupplyHint = {};
    mSequenceSupplyLight = {};
}

// ---- offline income ----

void MainUI::checkOffline(bool checkDelay) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (!(pd.LastOfflineReward() > BigInteger(0))) return;
    // The credit comes before the tests for the page, so a new player, who gets no page, still
    // passes through it.
    pd.creditOfflineIncome();
    if (!pd.OfflineNeedPop() || pd.IsNew()) return;
    // With a video ready the page can offer its double reward at once.
    if (!checkDelay || platformAdHelper::isRewardVideoLoaded()) {
        __showOfflineRewardPage();
        return;
    }
    // The page now waits up to 2 s for a video. Either the AD_rewardAdLoaded handler or this timer
    // opens it, whichever comes first, and the flag keeps the other from opening it again.
    m_canPopOffline = true;
    if (offlineTask_.valid()) engine::Scheduler::main().cancel(offlineTask_);
    offlineTask_ = engine::Scheduler::main().delay(2.0f, [this] {
        offlineTask_ = {};
        if (m_canPopOffline) __showOfflineRewardPage();
    }, m_offlinePopHelper ? engine::TaskOwner(m_offlinePopHelper) : engine::TaskOwner(this));
}

// Every way to the page ends here. Clearing the flag and cancelling the timer together make sure
// that one offline reward opens one page.
void MainUI::__showOfflineRewardPage() {
    UIManager::_Instance().OpenUI("OfflineRewardPage");
    PlayerDataModel::_Instance().setOfflineNeedPop(false);
    m_canPopOffline = false;
    if (offlineTask_.valid()) engine::Scheduler::main().cancel(offlineTask_);
    offlineTask_ = {};
}
