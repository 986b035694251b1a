/*
 * Drives the main screen's feature bar: the store, speed-up, gift and recycle buttons with their
 * badges, bubbles and labels. Awake finds the child nodes and subscribes to messages; Start sets
 * the resting look and begins the periodic free-gun roll. A speed-up message writes the ratio into
 * the player record, runs a one-second countdown and announces the new income. A successful roll
 * stores a gun level in m_adsFreeIndex, which is handed to the store page when it opens and
 * cleared once the gun is taken. Node lookups may fail, so the UI pointers are tested before use.
 */
#include "main/board/FeaturesUI.h"

#include <cstdio>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "main/store/WeaponStoreUI.h"
#include "player/PlayerDataModel.h"
#include "services/platformAdHelper.h"
#include "frame/messages/BoardMessages.h"
#include "frame/pages/UIHelper.h"
#include "guide/GuideMnger.h"

ZORV_REGISTER_COMPONENT(FeaturesUI)

namespace {
// Gives null both when the path is missing and when the node has no Text, so callers need only one
// check.
engine::Text* textAt(engine::GameObject& root, const char* path) {
    engine::GameObject* o = root.Find(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}
std::string fill(std::string t, const std::string& v) { return GameText::format(std::move(t), {v}); }
}  // namespace

void FeaturesUI::Awake() {
    engine::GameObject& root = gameObject();
    mUI_labelSpeedUpBtn = textAt(root, "Accelerate/Label");
    m_imgFreeGunEn = root.Find("WeaponStore/FreeBadge");
    mPanelRecycleBubble = root.Find("Recycle/RecycleBubble");
    mImgDailyAlertBg = root.Find("GiftPackage/DailyAlert");
    labelDailyGiftNum = textAt(root, "GiftPackage/DailyAlert/Num");
    imgRecycle = root.Find("Recycle/imgRecycle");
    labelRecyle = textAt(root, "Recycle/imgRecycle/labelRecyle");
    if (engine::GameObject* fx = root.Find("Accelerate/SpeedFx")) m_particle = fx->GetComponent<engine::ParticleSystem>();
    if (engine::GameObject* lb = root.Find("Leaderboard")) lb->SetActive(false);
    click("WeaponStore", &FeaturesUI::onStore);
    click("Accelerate", &FeaturesUI::onAccelerate);
    click("GiftPackage", &FeaturesUI::onGift);
    click("Recycle", &FeaturesUI::onRecycle);
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::SpeedUp, MsgHandler(this, &FeaturesUI::onSpeedUp));
    mc.AddListener(msg::UI_dailyNumberChange, MsgHandler(this, &FeaturesUI::onDailyNumberChange));
    mc.AddListener(msg::UI_show_recycleTip, MsgHandler(this, &FeaturesUI::onShowRecycleTip));
    mc.AddListener(msg::UI_hide_recycleTip, MsgHandler(this, &FeaturesUI::onHideRecycleTip));
    mc.AddListener(msg::UI_Store_getFreeAdWeapon, MsgHandler(this, &FeaturesUI::onFreeGunTaken));
    mc.AddListener(msg::SellGunMoneyAction, MsgHandler(this, &FeaturesUI::onSellGunMoney));
    showSpeedUpButtonText();
}

// Wires a direct child's button to a member function. A missing node or Button component is
// skipped silently, leaving that entry without a click action.
void FeaturesUI::click(const char* name, void (FeaturesUI::*fn)()) {
    engine::GameObject* o = gameObject().Find(name);
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (b) b->addListener([this, fn] { (this->*fn)(); });
}

void FeaturesUI::Start() {
    // The ratio labels sit beside the double seat, outside the bar's grid.
    if (engine::GameObject* screen = gameObject().parent()) {
        // Looked up only when still empty, so a label that was already assigned is kept.
        if (!mLabelSpeedRatio) mLabelSpeedRatio = textAt(*screen, "RatioPanel/SpeedRatio");
        if (!mLabelIncomeRatio) mLabelIncomeRatio = textAt(*screen, "RatioPanel/IncomeRatio");
    }
    if (mLabelSpeedRatio) mLabelSpeedRatio->setText(ratioText("SpeedUpPage_title", 100));
    if (mLabelIncomeRatio) mLabelIncomeRatio->setText(ratioText("earnings", 100));
    if (m_imgFreeGunEn) m_imgFreeGunEn->SetActive(false);
    showSpeedEffect(false);
    if (mPanelRecycleBubble) mPanelRecycleBubble->SetActive(false);
    // The handler ignores its argument and reads the count from the player record, so null is fine
    // for this first refresh.
    onDailyNumberChange(nullptr);
    startAdGunSetter();
    platformAdHelper::reportShowLeaderboard();
}

// The scheduled tasks were registered with this object as owner and their callbacks capture it, so
// they must not outlive it; the same goes for the looping badge shake and the recycle animation.
void FeaturesUI::OnDestroy() {
    engine::Scheduler::main().cancelAll(this);
    mSequenceFree.Kill();
    mSequenceRecycle.Kill();
}

void FeaturesUI::showSpeedUpButtonText() {
    if (mUI_labelSpeedUpBtn) mUI_labelSpeedUpBtn->setText(fill(GameText::getText("StartPage_speedup"), "5"));
}

std::string FeaturesUI::countdownText(int s) { return UIHelper::getTimeFormatString(s, false); }

// The percentage is the ratio times 100: a ratio of 5 arrives as 500 and ends the text with "
// x500%", while 100 is the normal rate.
std::string FeaturesUI::ratioText(const std::string& titleKey, int percent) {
    std::string t = GameText::getText(titleKey) + " x" + std::to_string(percent) + "%";
    return t;
}

void FeaturesUI::showSpeedEffect(bool on) {
    if (!m_particle) return;
    // The object is activated before Play, and on the way out stopped before it is hidden.
    if (on) {
        m_particle->gameObject().SetActive(true);
        m_particle->Play();
    } else {
        m_particle->Stop(true);
        m_particle->gameObject().SetActive(false);
    }
}

// The message's integer payload is the ratio; a message without one falls back to 5, the same
// factor the button text shows.
void FeaturesUI::onSpeedUp(const KeyAndValue* kv) { startSpeedUp(kv ? kv->getOr<int>(5) : 5); }

// Starting again while a boost is running replaces it: both older tasks are cancelled first, so
// the full period begins anew and an earlier reset cannot cut the new boost short.
void FeaturesUI::startSpeedUp(int ratio) {
    auto& player = PlayerDataModel::_Instance();
    auto& sched = engine::Scheduler::main();
    player.mSpeedUpRatio = ratio;
    sched.cancel(ratioReset_);
    ratioReset_ = sched.delay(static_cast<float>(GameConfigMnger::adsSpeedupPeriod),
                              [] { PlayerDataModel::_Instance().mSpeedUpRatio = 1; }, this);
    // One extra second, because SpeedUpTick is called at once and decrements first. With a period
    // of 30 this holds 31, the label starts at 30, and the thirtieth repeat reaches 0 and stops
    // the boost.
    mSpeedUpLeftS = GameConfigMnger::adsSpeedupPeriod + 1;
    sched.cancel(tick_);
    SpeedUpTick();
    tick_ = sched.repeat(1.0f, [this] { SpeedUpTick(); }, 1.0f, this);
    if (mLabelSpeedRatio) mLabelSpeedRatio->setText(ratioText("SpeedUpPage_title", ratio * 100));
    // Sent only after the ratio is stored, so listeners that read the player record see the
    // boosted value; MoneySpeed below is likewise read after the change.
    MessageCenter::_Instance().SendMsg(msg::Force_restartEarnMoney);
    KeyAndValue kv(std::string("IncomeSpeedChange"), player.MoneySpeed());
    MessageCenter::_Instance().SendMsg(msg::IncomeSpeedChange, kv);
    showSpeedEffect(true);
}

void FeaturesUI::SpeedUpTick() {
    --mSpeedUpLeftS;
    if (mSpeedUpLeftS <= 0) {
        stopSpeedUp();
        return;
    }
    if (mUI_labelSpeedUpBtn) mUI_labelSpeedUpBtn->setText(countdownText(mSpeedUpLeftS));
}

// Puts the ratio back before reading MoneySpeed, so the broadcast carries the normal income.
// Setting the seconds to 0 also lets onAccelerate open its page again.
void FeaturesUI::stopSpeedUp() {
    auto& player = PlayerDataModel::_Instance();
    player.mSpeedUpRatio = 1;
    mSpeedUpLeftS = 0;
    engine::Scheduler::main().cancel(tick_);
    showSpeedUpButtonText();
    KeyAndValue kv(std::string("IncomeSpeedChange"), player.MoneySpeed());
    MessageCenter::_Instance().SendMsg(msg::IncomeSpeedChange, kv);
    if (mLabelSpeedRatio) mLabelSpeedRatio->setText(ratioText("SpeedUpPage_title", 100));
    showSpeedEffect(false);
}

// The interval serves as the first delay too, so no offer is rolled right at start.
void FeaturesUI::startAdGunSetter() {
    const float every = static_cast<float>(GameConfigMnger::adsFreeCheckInterval);
    freeCheck_ = engine::Scheduler::main().repeat(every, [this] { checkShowFreeGun(); }, every, this);
}

void FeaturesUI::cancelAdGunSetter() { engine::Scheduler::main().cancel(freeCheck_); }

int FeaturesUI::_NEW_getFreeGun(int maxUnlock, int maxGoldGun, int nowTimes) {
    return _NEW_getFreeGun(maxUnlock, maxGoldGun, nowTimes, ZorvUtils::Random());
}

// Returns the gun level to offer, or -1 for none. Each row holds lowest unlock, highest unlock (-1
// for no upper limit), levels added, and a cap on times taken (-1 for no cap). A row {5, 10, 2, 3}
// with maxUnlock 7 and nowTimes 1 gives 9; at nowTimes 3 the cap is reached and the search moves
// on to later rows.
int FeaturesUI::_NEW_getFreeGun(int maxUnlock, int, int nowTimes, float draw) {
    const auto& rows = GameConfigMnger::adsFreeGunConfig;
    // Uses the first row as the floor for all offers, so the table must not be empty and its first
    // row must have the lowest starting unlock.
    if (maxUnlock < rows[0][0]) return -1;
    if (draw > GameConfigMnger::adsFreeGunRatio) return -1;
    for (const auto& r : rows) {
        if (r[0] > maxUnlock || (r[1] != -1 && r[1] < maxUnlock)) continue;
        if (r[3] == -1 || r[3] > nowTimes) return maxUnlock + r[2];
    }
    return -1;
}

void FeaturesUI::checkShowFreeGun() {
    auto& player = PlayerDataModel::_Instance();
    const int level = _NEW_getFreeGun(player.getMaxUnlock(), 0, player.getFreeGunTimes());
    // A failed roll leaves an earlier offer and its badge in place; only a new level replaces
    // them.
    if (level <= 0) return;
    m_adsFreeIndex = level;
    UI_shakeFreeImg();
    engine::Log::info("FreeGunSet:gun " + std::to_string(level) + ",time:" + std::to_string(player.getFreeGunTimes()));
}

void FeaturesUI::UI_shakeFreeImg() {
    mSequenceFree.Kill();
    if (!m_imgFreeGunEn) return;
    m_imgFreeGunEn->SetActive(true);
    engine::Transform& t = m_imgFreeGunEn->transform();
    // A killed shake can leave the badge tilted, so the new one starts from upright.
    t.setLocalEulerAngles({0, 0, 0});
    mSequenceFree = engine::Sequence::Create();
    // Five swings of 0.15 s take 0.75 s, and with the 1.5 s pause one loop lasts 2.25 s. Ending at
    // 0 lets the next loop begin without a jump.
    for (float a : {-30.0f, 30.0f, -30.0f, 30.0f, 0.0f})
        mSequenceFree.Append(engine::DOLocalRotate(t, {0, 0, a}, 0.15f).SetEase(engine::Ease::OutSine));
    mSequenceFree.AppendInterval(1.5f).SetLoops(-1).SetOwner(lifetime());
}

void FeaturesUI::UI_stopShakeFreeImg() {
    mSequenceFree.Kill();
    if (m_imgFreeGunEn) m_imgFreeGunEn->SetActive(false);
}

void FeaturesUI::onFreeGunTaken(const KeyAndValue*) {
    m_adsFreeIndex = -1;
    UI_stopShakeFreeImg();
}

void FeaturesUI::onStore() {
    auto* store = dynamic_cast<WeaponStoreUI*>(UIManager::_Instance().OpenUI(WeaponStoreUI::kPageName));
    // -1 means no offer is waiting. The level is passed on only if the opened page really is the
    // store.
    if (store && m_adsFreeIndex != -1) store->setFreeAdSet(m_adsFreeIndex);
}

void FeaturesUI::onAccelerate() {
    // A running boost blocks the page; mSpeedUpLeftS is above 0 exactly while the countdown lasts.
    if (mSpeedUpLeftS > 0) {
        ToastMessage::showToastKey("featuresUI_speeduping");
        return;
    }
    UIManager::_Instance().OpenUI("SpeedUpPage");
    GuideMnger::_Instance().hideGuideUI();  // the speed-up pointer has done its work
}

void FeaturesUI::onGift() { UIManager::_Instance().OpenUI("Gift"); }

void FeaturesUI::onRecycle() { ToastMessage::showToastKey("txt_startPage_recycle_food"); }

void FeaturesUI::onDailyNumberChange(const KeyAndValue*) {
    const int left = PlayerDataModel::_Instance().getDailyGiftAdsLeftCount();
    if (mImgDailyAlertBg) mImgDailyAlertBg->SetActive(left > 0);
    if (labelDailyGiftNum) labelDailyGiftNum->setText(std::to_string(left));
}

void FeaturesUI::onShowRecycleTip(const KeyAndValue*) {
    if (!mPanelRecycleBubble) return;
    mPanelRecycleBubble->SetActive(true);
    engine::Transform& t = mPanelRecycleBubble->transform();
    // Starts almost invisible, and OutBack makes the bubble grow slightly past full size before
    // settling.
    t.setLocalScale(0.01f);
    engine::DOScale(t, 1.0f, 0.55f).SetEase(engine::Ease::OutBack);
}

void FeaturesUI::onHideRecycleTip(const KeyAndValue*) {
    if (mPanelRecycleBubble) mPanelRecycleBubble->SetActive(false);
}

void FeaturesUI::onSellGunMoney(const KeyAndValue* kv) {
    const engine::BigInteger* money = kv ? kv->get<engine::BigInteger>() : nullptr;
    if (money) showRecycleGain(*money);
}

// Shows "+price", popping in over 0.2 s, then rising and fading for 0.8 s before hiding. A second
// sale during that time restarts it from the beginning.
void FeaturesUI::showRecycleGain(const engine::BigInteger& money) {
    if (!imgRecycle) return;
    mSequenceRecycle.Kill();
    engine::Transform& t = imgRecycle->transform();
    engine::DOKill(&t);
    imgRecycle->SetActive(true);
    if (labelRecyle) labelRecyle->setText(std::string("+").append(ZorvUtils::getPriceString(money)));
    auto* group = imgRecycle->GetComponent<engine::CanvasGroup>();
    if (group) {
        engine::DOKill(group);
        // The previous run may have ended or been cut off with the group faded, so full opacity is
        // restored.
        group->setAlpha(1.0f);
    }
    t.setLocalScale(0.1f);
    // Only y is animated: 40 to 50 during the pop, then up to 130. Resetting it here keeps
    // repeated sales from drifting upwards.
    glm::vec3 p = t.localPosition();
    t.setLocalPosition({p.x, 40.0f, p.z});
    mSequenceRecycle = engine::Sequence::Create();
    mSequenceRecycle.Append(engine::DOLocalMoveY(t, 50.0f, 0.2f).SetEase(engine::Ease::InSine))
        .Join(engine::DOScale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutQuad));
    if (group) mSequenceRecycle.Append(engine::DOFade(*group, 0.0f, 0.8f).SetEase(engine::Ease::InQuad));
    mSequenceRecycle.Join(engine::DOLocalMoveY(t, 130.0f, 0.8f).SetEase(engine::Ease::InQuad))
        .AppendCallback([this] { imgRecycle->SetActive(false); })
        .SetOwner(lifetime());
}
