/*
 * Carries a visit to the range from opening to exit. Init and Start serve the first opening and
 * refreshOpenPage a later one; both paths end in decideStart, which either opens the combo-gun
 * guide or calls startRound. When the guide completes, its message leads to startRound as well. A
 * range_over message then picks the bonus or the result page, and UI_range_removeResult closes
 * this page. Progress of the round is shared with the panels through RangeModel.
 */
#include "range/ShootRangePage.h"

#include <any>
#include <map>
#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "range/RangeAimUI.h"
#include "range/RangeBonusGem.h"
#include "range/RangeBottom.h"
#include "range/RangeHeader.h"
#include "range/RangeModel.h"
#include "range/RangeTargetUI.h"
#include "services/AdStatistics.h"
#include "services/ZorvStatistics.h"
#include "services/platformAdHelper.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(ShootRangePage)

namespace {
constexpr const char* kEnterEvent = "进入靶场";  // "entered the range"
constexpr const char* kLeaveInterstitial = "退出靶场";  // "left the range"

// Returns null when either the child or its component is missing, so callers must check the panel
// before using it.
template <class T>
T* panel(UIBase& page, const char* name) {
    engine::GameObject* o = page.findChild(name);
    return o ? o->GetComponent<T>() : nullptr;
}
void recordEnter() {
    // The gun number is sent as text with a leading dot: seat 12 becomes ".12".
    std::map<std::string, std::any> p{{"gun", "." + std::to_string(PlayerDataModel::_Instance().m_doubleSeat)}};
    AdStatistics::StatCustomEvent(kEnterEvent, &p);
}
}  // namespace

void ShootRangePage::Init() {
    // A second pass would add the listeners again and lower the header twice.
    if (inited_) return;
    inited_ = true;
    mBottom = panel<RangeBottom>(*this, "Bottom");
    mHeader = panel<RangeHeader>(*this, "Header");
    mTargetPanel = panel<RangeTargetUI>(*this, "TargetPanel");
    mAimPanel = panel<RangeAimUI>(*this, "AimPanel");
    mTargetBigGem = panel<RangeBonusGem>(*this, "TargetBigGem");
    for (const char* label : {"FireLabel", "PauseLabel", "ReloadLabel", "ReloadingLabel", "ShootTip", "BonusGemTip"})
        if (engine::GameObject* o = findChild(label)) UIHelper::LabelTextReplace(o->GetComponent<engine::Text>());
    for (const char* title : {"ScoreTitle", "TargetGemTitle", "GemAwardTitle", "Reach", "TenCombo", "GemScore"}) {
        engine::GameObject* normal = findChild(title);
        // Each title is paired with a child of the same name plus "En", such as ScoreTitle and
        // ScoreTitleEn; the swap is skipped unless both exist.
        engine::GameObject* en = findChild(std::string(title) + "En");
        if (normal && en) UIHelper::UI_EnImageReplace(normal, en);
    }
    if (UIHelper::isNotchScreen() && mHeader) {
        engine::Transform& t = mHeader->gameObject().transform();
        glm::vec3 p = t.localPosition();
        // Moves the header 40 units down to clear the notch, so a y of 600 becomes 560.
        t.setLocalPosition(p.x, p.y - 40, p.z);
    }
    AddListener(msg::comboGunGuideComplete, MsgHandler(this, &ShootRangePage::onGuideComplete));
    AddListener(msg::range_over, MsgHandler(this, &ShootRangePage::onRangeOver));
    AddListener(msg::UI_range_removeResult, MsgHandler(this, &ShootRangePage::onRemoveResult));
    recordEnter();
}

// The first frame after building: the round start decision.
void ShootRangePage::Start() { decideStart(); }

void ShootRangePage::refreshOpenPage() {
    recordEnter();
    if (mHeader) mHeader->refreshOpenPage();
    if (mBottom) mBottom->refreshOpenPage();
    if (mTargetPanel) mTargetPanel->refreshOpenPage();
    if (mAimPanel) mAimPanel->refreshOpenPage();
    decideStart();
}

void ShootRangePage::decideStart() {
    WeaponModel* gun = RangeModel::UseWeapon();
    // A combo gun whose guide is not yet done holds the round back; onGuideComplete starts it
    // later.
    if (gun && gun->isComboGun && !PlayerDataModel::_Instance().IsGuideComboGun()) {
        UIManager::_Instance().OpenUIWithoutMask("ComboGunGuidePage", &gameObject());
        return;
    }
    startRound();
}

void ShootRangePage::onGuideComplete(const KeyAndValue*) { startRound(); }

void ShootRangePage::startRound() {
    WeaponModel* gun = RangeModel::UseWeapon();
    GuideMnger& guide = GuideMnger::_Instance();
    // No gun counts as an ordinary gun here. The step has to be set before the target reaches the
    // middle, because RangeTargetUI checks it there to hold still for the first shot.
    if (!(gun && gun->isComboGun) && !PlayerDataModel::_Instance().isGuidePointGun())
        guide.setStep(GUIDE_STEP::NEW_SHOOT_FIRE);
    RangeModel& m = RangeModel::_Instance();
    m.restart();
    ZorvStatistics::logEvent("shootstart", "stage", ZorvStatistics::Properties(m.targetScore));
    // The model is reset at once, but the state turns to SHOOTING only 0.1 seconds later. The two
    // opening guide steps are finished just before that, while NEW_SHOOT_FIRE is left running for
    // the target.
    engine::Scheduler::main().delay(
        0.1f,
        [] {
            GuideMnger& g = GuideMnger::_Instance();
            g.finishStep(GUIDE_STEP::NEW_SHOOT);
            g.finishStep(GUIDE_STEP::NEW_SHOOT2);
            RangeModel::_Instance().setGameState(SHOOT_STATE::SHOOTING);
        },
        this);
}

void ShootRangePage::onRangeOver(const KeyAndValue*) {
    RangeModel& m = RangeModel::_Instance();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    GuideMnger& guide = GuideMnger::_Instance();
    guide.hideGuideUI();
    // Kept in the model, so the outcome of the badge check outlives this handler.
    m.newHight = player.checkUpdateBadge(m.score);
    // The bonus needs a gem row; without one (a tutorial step is running) the gem could
    // never break, so the round goes straight to the result page.
    const bool bonus = m.isReachGemTargetScore() && !m.mIsShowGemTarget && player.GetNextGemLevelData().has_value();
    const char* next = "RangeResultPage";
    ZorvStatistics::Properties props{{"stage", m.targetScore}, {"type", bonus ? "suc" : "fail"}};
    // Only a round without a bonus ends the firing lesson and adds to the shoot count here; a
    // bonus round just logs its finish and goes to the bonus page.
    if (!bonus) {
        guide.finishStep(GUIDE_STEP::NEW_SHOOT_FIRE);
        ZorvStatistics::logEvent("shootfinish", props);
        player.updateShootTimes(1);
    } else {
        ZorvStatistics::logEvent("shootfinish", props);
        next = "RangeShowBonusPage";
    }
    UIManager::_Instance().OpenUIWithoutMask(next, &gameObject());
    SendMsg(msg::UI_range_addMask);
    // The two counters do not overlap, so their sum is the total. A ten-ring shot adds one, while
    // an outer-ring shot adds the gun's bullet count.
    engine::Log::info("\n   靶场击中次数为:" + std::to_string(m.hitCount + m.tenHit) + ",十环击中次数为:" +  // "range hits, then ten-ring hits"
                      std::to_string(m.tenHit));
}

void ShootRangePage::onRemoveResult(const KeyAndValue* kv) {
    // A message without a payload counts as not doubled.
    const bool doubled = kv && kv->getOr<bool>(false);
    UIManager::_Instance().CloseUI(kName);
    RangeModel::_Instance().setGameState(SHOOT_STATE::INIT);
    // The interstitial is skipped after a doubled reward and for players below the unlock limit;
    // reaching the limit exactly is enough to show it. The leaderboard report below runs in either
    // case.
    if (!doubled && PlayerDataModel::_Instance().getMaxUnlock() >= GameConfigMnger::shootRange_InterstitialAdGunLimit) {
        AdStatistics::StatCustomEvent_interstitialAd(kLeaveInterstitial);
        platformAdHelper::showIntersitialAd({});
    }
    platformAdHelper::reportShowLeaderboard();
}
