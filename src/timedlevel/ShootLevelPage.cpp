/*
 * Runs a timed shooting round from entry panel to result. Starting swaps the panels, fills the
 * clip and puts LevelModel into SHOOTING; game_level_start then lays out the targets, starts a
 * one-second clock and sends the target group across the belt, pass after pass, with broken
 * targets dropped in between. LevelModel holds the round's state, and the message handlers set up
 * in Init answer it by starting, pausing or stopping clock and belt together. The first time the
 * clock runs out the model goes to REVIVE, the second time to OVER. Energy countdown and dimming
 * masks run beside the round with their own tasks and tweens.
 */
#include "timedlevel/ShootLevelPage.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <map>
#include <string>

#include "config/GameConfigMnger.h"
#include "config/WeaponModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITweens.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/ZorvUtils.h"
#include "frame/host/GameHost.h"
#include "frame/messages/BoardMessages.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/ModeMessages.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/TimedLevelMessages.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMnger.h"
#include "main/modes/Cell_shootLevelRuler.h"
#include "main/store/sub_gunProperty.h"
#include "player/PlayerDataModel.h"
#include "services/AdStatistics.h"
#include "services/platformAdHelper.h"
#include "timedlevel/LevelModel.h"
#include "timedlevel/TargetUI.h"

ZORV_REGISTER_COMPONENT(ShootLevelPage)

using engine::GameObject;

namespace {
engine::Text* textOf(GameObject* o) { return o ? o->GetComponent<engine::Text>() : nullptr; }
// A label that was not found is skipped, so callers need no null check of their own.
void setText(engine::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
// Gives an empty string when there is no message or its payload is not a std::string, which blanks
// the label it is written to.
std::string payloadText(const KeyAndValue* kv) {
    if (!kv) return {};
    if (const std::string* s = kv->get<std::string>()) return *s;
    return {};
}
// Adds the CanvasGroup on first use and finds the same one afterwards. The object itself must not
// be null.
engine::CanvasGroup* groupOf(GameObject* o) {
    auto* g = o->GetComponent<engine::CanvasGroup>();
    return g ? g : o->AddComponent<engine::CanvasGroup>();
}
}  // namespace

// The click handlers are reachable under these strings, so renaming a C++ method is harmless but
// changing a string breaks whoever calls it by name.
void ShootLevelPage::methods(engine::MethodSink& m) {
    m.add("onClickStart", [this] { onClickStart(); });
    m.add("onClickReturn", [this] { onClickReturn(); });
    m.add("onClickPause", [this] { onClickPause(); });
    m.add("onClickAddEnergy", [this] { onClickAddEnergy(); });
}

void ShootLevelPage::Init() {
    // A second run would register the handlers below again, and one message would then be handled
    // twice: a single addMask would count as two.
    if (inited_) return;
    inited_ = true;
    // A child that is not found leaves its pointer null, and the methods below test for that
    // before use.
    mEntryPanel = findChild("EntryPanel");
    mConveyor = findChild("Conveyor");
    mGamePanel = findChild("GamePanel");
    if (GameObject* g = findChild("TargetsGroup")) mTargetsGroup = g->rectTransform();
    // The order matters to turnGears: the first two entries turn one way, the last two the other.
    const char* gears[] = {"Gear1", "Gear2", "Gear1_1", "Gear2_2"};
    for (size_t i = 0; i < mGears.size(); ++i) mGears[i] = mConveyor ? mConveyor->Find(gears[i]) : nullptr;
    mLabelTimer = textOf(findChild("labelTimer"));
    mLabelTarget = textOf(findChild("labelTarget"));
    mLabelLevel = textOf(findChild("labelLevel"));
    mLabelEnergy = textOf(findChild("labelEnergy"));
    mLabelEnergyTimer = textOf(findChild("labelEnergyTimer"));
    mLabelGunName = textOf(findChild("labelGunName"));
    mBtnAddEnergy = findChild("btnAddEnergy");
    // The fire control has a "Weapon" of its own.
    mWeaponView = mEntryPanel ? mEntryPanel->Find("Panel/WeaponBg/Weapon") : nullptr;
    mShootLight = findChild("ShootLight");
    if (GameObject* m = findChild("Mask")) mMask = m->GetComponent<engine::Image>();
    if (GameObject* m = findChild("Mask2")) mMask2 = m->GetComponent<engine::Image>();
    for (size_t i = 0; i < mRuler.size(); ++i)
        if (GameObject* c = findChild("ruler" + std::to_string(i))) mRuler[i] = c->GetComponent<Cell_shootLevelRuler>();
    for (size_t i = 0; i < mProperties.size(); ++i)
        if (GameObject* c = findChild("Property" + std::to_string(i))) mProperties[i] = c->GetComponent<sub_gunProperty>();
    // Masks and muzzle light start hidden; addMask, addMask2 and flashShot switch them on when
    // needed.
    if (mMask) mMask->gameObject().SetActive(false);
    if (mMask2) mMask2->gameObject().SetActive(false);
    if (mShootLight) mShootLight->SetActive(false);

    On(msg::game_level_start, [this](const KeyAndValue* kv) { onLevelStart(kv); });
    On(msg::game_level_revive_start, [this](const KeyAndValue* kv) { onReviveStart(kv); });
    On(msg::game_level_over, [this](const KeyAndValue* kv) { onLevelOver(kv); });
    // The clock has already stopped and the belt is paused by tick when a revive follows from time
    // running out, so this handler just opens the page and dims what lies behind.
    On(msg::game_level_try_revive, [this](const KeyAndValue*) {
        UIManager::_Instance().OpenUIWithoutMask("LevelRevivePage", &gameObject());
        SendMsg(msg::UI_level_addMask);
    });
    On(msg::game_level_do_revive, [](const KeyAndValue*) { LevelModel::_Instance().setGameState(LEVEL_STATE::REVIVE_SHOOTING); });
    On(msg::game_level_abort_revive, [](const KeyAndValue*) { LevelModel::_Instance().setGameState(LEVEL_STATE::OVER); });
    On(msg::game_level_restart, [this](const KeyAndValue*) { restartAttempt(); });
    On(msg::game_level_entry, [this](const KeyAndValue*) { getReady(); });
    On(msg::comboGunGuideComplete, [this](const KeyAndValue*) {
        if (gameObject().activeInHierarchy()) getReady();
    });
    // The pause page serves other modes too, so its messages count here only while this level is
    // in SHOOTING.
    On(msg::UI_pause_restart, [this](const KeyAndValue*) {
        if (LevelModel::_Instance().gameState == LEVEL_STATE::SHOOTING) restartAttempt();
    });
    // Undoes onClickPause: a new one-second task takes over from the remaining time in the model,
    // and the belt goes on from where it stood.
    On(msg::UI_pause_continue, [this](const KeyAndValue*) {
        if (LevelModel::_Instance().gameState != LEVEL_STATE::SHOOTING) return;
        startTimer();
        resumeConveyor();
    });
    // Clock and belt stop before getReady hides the conveyor and resets the model, so neither goes
    // on working on a round that was left.
    On(msg::UI_pause_exit, [this](const KeyAndValue*) {
        if (LevelModel::_Instance().gameState != LEVEL_STATE::SHOOTING) return;
        stopTimer();
        stopConveyor();
        getReady();
    });
    // Closing the result leaves the level altogether, so the energy countdown ends here as well.
    On(msg::UI_level_removeResult, [this](const KeyAndValue*) {
        UIManager::_Instance().CloseUI(kName);
        LevelModel::_Instance().setGameState(LEVEL_STATE::INIT);
        stopEnergyCountdown();
    });
    // Shots fired in another state, such as REVIVE_SHOOTING, give no flash on this page.
    On(msg::shoot_fire, [this](const KeyAndValue*) {
        if (LevelModel::_Instance().gameState == LEVEL_STATE::SHOOTING) flashShot();
    });
    On(msg::UI_level_addMask, [this](const KeyAndValue* kv) { addMask(kv); });
    On(msg::UI_level_removeMask, [this](const KeyAndValue* kv) { removeMask(kv); });
    // The pause page lifts the dimming of whichever mode opened it.
    On(msg::UI_removeMask, [this](const KeyAndValue*) {
        if (gameObject().activeInHierarchy()) removeMask(nullptr);
    });
    On(msg::UI_level_addMask2, [this](const KeyAndValue* kv) { addMask2(kv); });
    On(msg::UI_level_removeMask2, [this](const KeyAndValue* kv) { removeMask2(kv); });
    // A payload that is not an int leaves the label as it was.
    On(msg::level_timer, [this](const KeyAndValue* kv) {
        if (kv && kv->get<int>()) setText(mLabelTimer, UIHelper::getTimeFormatString(*kv->get<int>(), false));
    });
    On(msg::level_energy_recover_timer, [this](const KeyAndValue* kv) {
        if (kv && kv->get<int>()) setText(mLabelEnergyTimer, UIHelper::getTimeFormatString(*kv->get<int>(), false));
    });
    On(msg::level_targetScoreSet, [this](const KeyAndValue* kv) { setText(mLabelTarget, payloadText(kv)); });
    On(msg::energyChanged, [this](const KeyAndValue*) { onEnergyChanged(); });
    On(msg::level_titleSet, [this](const KeyAndValue* kv) { showTitle(kv); });
}

void ShootLevelPage::Start() { getReady(); }

// Both repeating tasks and the belt tween call back into this object, so they are ended before it
// goes away.
void ShootLevelPage::OnDestroy() {
    stopTimer();
    stopEnergyCountdown();
    belt_.Kill();
}

void ShootLevelPage::refreshOpenPage() {
    refreshPanels();
    getReady();
}

// The range's sight and fire control take the gun on the double seat at every opening.
void ShootLevelPage::refreshPanels() {
    for (const char* name : {"AimPanel", "Bottom"})
        if (GameObject* o = findChild(name)) o->SendMessage("refreshOpenPage");
}

// Brings the page back to its entry state. It is reached from opening, from leaving a paused round
// and from game_level_entry, so it clears the revive flag and refills the panel from the current
// gun and the player's level.
void ShootLevelPage::getReady() {
    mIsRevived = false;
    WeaponModel* gun = LevelModel::UseWeapon();
    if (mEntryPanel) mEntryPanel->SetActive(true);
    if (mConveyor) mConveyor->SetActive(false);
    if (mGamePanel) mGamePanel->SetActive(false);
    // Without a gun the picture, name and property bars keep what they last showed.
    if (gun) {
        if (mWeaponView) {
            // The old picture goes first, or repeated calls would stack pictures in the frame.
            mWeaponView->DestroyChildren();
            GameObject* pic = GameObject::CreateUI("gun", mWeaponView);
            auto* img = pic->AddComponent<engine::Image>();
            img->setSprite(gun->BigPath());
            img->setRaycastTarget(false);
            img->SetNativeSize();
            // The big picture fits the frame whatever the gun's size.
            const glm::vec2 size = img->nativeSize();
            // The smaller ratio keeps the whole picture inside 460 by 200: a 920 by 200 picture
            // gets min(0.5, 1) = 0.5 and becomes 460 by 100. Enlarging stops at 1.5, so 100 by 50
            // becomes 150 by 75 rather than 400 by 200. A picture without a size takes 1 and
            // avoids the division by zero.
            const float fit = size.x > 0 && size.y > 0 ? std::min(460.0f / size.x, 200.0f / size.y) : 1.0f;
            if (engine::RectTransform* rt = pic->rectTransform()) rt->setSizeDelta(size * std::min(fit, 1.5f));
        }
        setText(mLabelGunName, gun->weaponName);
        const auto& max = GameConfigMnger::gunNewPropertyMax;
        if (mProperties[0]) {
            mProperties[0]->setPropertyValue(gun->power);
            mProperties[0]->setProgress(float(gun->id) / float(max[0]), true);
        }
        if (mProperties[1]) {
            mProperties[1]->setPropertyValue(gun->bulletCount);
            // The casts keep the division in floating point: 8 bullets against a maximum of 40
            // fill 0.2 of the bar.
            mProperties[1]->setProgress(float(gun->bulletCount) / float(max[1]), true);
        }
        if (mProperties[2]) {
            mProperties[2]->setPropertyValue(gun->recoil);
            mProperties[2]->setProgress(gun->recoil / float(max[2]), true);
        }
    }
    if (mTargetsGroup) {
        // Panels have just been switched on and off, so the layout is brought up to date before
        // the corners are read.
        engine::UI::layout();
        glm::vec3 corners[4];
        mTargetsGroup->GetWorldCorners(corners);
        // The sight is sent the mean height of two corners of the target group; corners at 100 and
        // 300 give 200.
        SendMsg(msg::UI_aim_refreshPosY, std::string("pos"), std::any((corners[0].y + corners[1].y) * 0.5f));
    }
    LevelModel& m = LevelModel::_Instance();
    // The level is chosen before restart, so that the reset applies to the player's current level.
    m.setLevel(PlayerDataModel::_Instance().TimedLevel());
    m.restart();
    showEnergy();
}

void ShootLevelPage::onClickStart() {
    PlayerDataModel& player = PlayerDataModel::_Instance();
    LevelModel& m = LevelModel::_Instance();
    // A second tap during a round would otherwise refill the clip and spend another energy.
    if (m.gameState == LEVEL_STATE::SHOOTING) return;
    if (player.Energy() <= 0) {
        GameHost::get().toast("shootLevelPage_no_energy");
        return;
    }
    if (mEntryPanel) mEntryPanel->SetActive(false);
    // The conveyor is shown before the state changes, because runConveyor measures its width once
    // the round begins.
    if (mConveyor) mConveyor->SetActive(true);
    if (mGamePanel) mGamePanel->SetActive(true);
    const WeaponModel* gun = LevelModel::UseWeapon();
    // The clip is filled before SHOOTING is set, so whatever reacts to the new state finds the
    // bullets in place. Without a gun the clip is empty.
    m.bulletMax = gun ? gun->bulletCount : 0;
    m.setBulletClip(m.bulletMax);
    m.setGameState(LEVEL_STATE::SHOOTING);
    // One energy is paid per start, with zero as the floor. restartAttempt does not come through
    // here and costs nothing.
    player.setEnergy(std::max(0, player.Energy() - 1));
    LevelModel::reportAttemptStart();
}

void ShootLevelPage::onClickReturn() {
    stopConveyor();
    stopTimer();
    UIManager::_Instance().CloseUI(kName);
    LevelModel::_Instance().setGameState(LEVEL_STATE::INIT);
    stopEnergyCountdown();
    AdStatistics::StatCustomEvent_interstitialAd(kLeaveInterstitial);
    platformAdHelper::showIntersitialAd({});
    platformAdHelper::reportShowLeaderboard();
}

void ShootLevelPage::onClickPause() {
    // Outside SHOOTING there is no running round to hold, and the continue message would be
    // ignored in that state as well.
    if (LevelModel::_Instance().gameState != LEVEL_STATE::SHOOTING) return;
    UIManager::_Instance().OpenUIWithoutMask("PausePage", &gameObject());
    SendMsg(msg::UI_level_addMask);
    stopTimer();
    // Paused rather than stopped, so that the tween keeps its position for resumeConveyor.
    pauseConveyor();
}

void ShootLevelPage::onClickAddEnergy() {
    UIManager::_Instance().OpenUIWithoutMask("EnergyGetPage", &gameObject());
    SendMsg(msg::UI_level_addMask);
}

// Tries the same level again from a reset model with a fresh revive. Clock and belt are not
// touched here; onLevelStart sets them going.
void ShootLevelPage::restartAttempt() {
    LevelModel& m = LevelModel::_Instance();
    m.restart();
    mIsRevived = false;
    m.setGameState(LEVEL_STATE::SHOOTING);
}

// ---------------------------------------------------------------- the round

void ShootLevelPage::onLevelStart(const KeyAndValue*) {
    LevelModel::_Instance().restart();
    // A level without targets is over as soon as it starts.
    if (LevelModel::_Instance().gameState != LEVEL_STATE::SHOOTING) return;
    // The targets must be laid out before the belt runs, since runConveyor takes both its starting
    // point and its duration from the group's width.
    startTimer();
    layoutTargets();
    runConveyor();
}

// The round goes on where it broke off: new time on the clock, the same targets, and the belt from
// its paused position. The model is not restarted, so the progress stays.
void ShootLevelPage::onReviveStart(const KeyAndValue*) {
    LevelModel::_Instance().setTime(GameConfigMnger::changeReliveSecond);
    startTimer();
    resumeConveyor();
}

void ShootLevelPage::onLevelOver(const KeyAndValue*) {
    mIsRevived = false;
    stopTimer();
    stopConveyor();
    // Success is read now and sets the wait: a full second after a win, a tenth after a loss.
    const bool success = LevelModel::_Instance().isSuccess();
    engine::Scheduler::main().delay(
        success ? 1.0f : 0.1f,
        [this] {
            // The round may have been restarted or left during the wait, and the result page must
            // not open over that.
            if (LevelModel::_Instance().gameState != LEVEL_STATE::OVER) return;
            UIManager::_Instance().OpenUIWithoutMask("LevelResultPage", &gameObject());
            SendMsg(msg::UI_level_addMask);
        },
        this);
}

void ShootLevelPage::startTimer() {
    // During this guide step no clock is started, so the player has no time limit.
    if (GuideMnger::_Instance().Step() == GUIDE_STEP::NEW_SHOOT) return;
    // Drops an earlier task first; two of them running would take two seconds off per second.
    stopTimer();
    timer_ = engine::Scheduler::main().repeat(1.0f, [this] { tick(); }, -1, this);
}

void ShootLevelPage::stopTimer() {
    engine::Scheduler::main().cancel(timer_);
    timer_ = {};
}

// Takes one second off. With 1 left, setTime(0) lets the code run on to stop the clock, hold the
// belt and end the attempt; with 2 left it returns after setting 1.
void ShootLevelPage::tick() {
    LevelModel& m = LevelModel::_Instance();
    if (m.time <= 0) return;
    m.setTime(m.time - 1);
    if (m.time > 0) return;
    stopTimer();
    pauseConveyor();
    if (!mIsRevived) {
        // Set when the revive is offered, not when it is accepted, so the next run-out goes to
        // OVER. getReady, restartAttempt and onLevelOver clear it.
        mIsRevived = true;
        m.setGameState(LEVEL_STATE::REVIVE);
    } else {
        m.setGameState(LEVEL_STATE::OVER);
    }
}

// ---------------------------------------------------------------- the conveyor

void ShootLevelPage::layoutTargets() {
    if (!mTargetsGroup) return;
    // The targets get to clean up through clearPage while they still exist; mTargets is emptied
    // before their objects are destroyed so that it holds no stale pointers.
    for (TargetUI* t : mTargets) t->clearPage();
    mTargets.clear();
    mTargetsGroup->gameObject().DestroyChildren();
    LevelModel& m = LevelModel::_Instance();
    // The shuffled list is stored back before the loop hands out addresses of its elements.
    // Replacing or resizing it later would leave such addresses dangling.
    m.m_levelTargets = ZorvUtils::shuffleList(m.m_levelTargets);
    for (LevelTargetData& data : m.m_levelTargets) {
        GameObject* o = ResourceManager::_Instance().LoadGameObjet("UI/" + data.TargetName(), &mTargetsGroup->gameObject());
        if (!o) continue;
        TargetUI* t = o->GetComponent<TargetUI>();
        // A prefab without a TargetUI could be neither hit nor counted as broken by this page, so
        // it is removed again.
        if (!t) {
            GameObject::Destroy(o);
            continue;
        }
        t->setTargetInfo(&data);
        mTargets.push_back(t);
    }
    spaceTargets();
}

// Places the targets from left to right and sets the group's width to the end of the last one,
// with no gap behind it. Widths 100 and 80 with a gap of 50 give x 0 and 150 and a group width of
// 230.
void ShootLevelPage::spaceTargets() {
    float x = 0;
    for (size_t i = 0; i < mTargets.size(); ++i) {
        TargetUI* t = mTargets[i];
        if (engine::RectTransform* rt = t->gameObject().rectTransform()) rt->setAnchoredPosition(x, rt->anchoredPosition().y);
        x += t->shootAreaWidth;
        if (i + 1 == mTargets.size()) break;
        if (GameConfigMnger::shootLevelOffsetRandom == 1) {
            const float shadow = t->ShadowWidth;
            // The gap is at least the target's shadow width as long as that is below twice the
            // average. With average 100 and shadow 40, a random value of 0.5 gives 40 + floor(0.5
            // * 160) = 120.
            x += shadow + std::floor(ZorvUtils::Random() * (2.0f * float(GameConfigMnger::shootLevelAverageOffset) - shadow));
        } else {
            x += float(GameConfigMnger::shootLevelAverageOffset);
        }
    }
    mTargetsGroup->setSizeDelta(x, mTargetsGroup->sizeDelta().y);
}

float ShootLevelPage::conveyorPassSeconds() const {
    const engine::RectTransform* belt = mConveyor ? mConveyor->rectTransform() : nullptr;
    const float w = belt ? belt->rect().width : 0.0f;
    if (w <= 0 || !mTargetsGroup) return 0;
    // The configured speed is the seconds taken to cross one belt width. The group travels its own
    // width further, from fully outside on one side to the other: belt 600, group 300 and speed 4
    // give 900 * 4 / 600 = 6 seconds, so wide groups move no faster than narrow ones.
    return (w + mTargetsGroup->sizeDelta().x) * float(GameConfigMnger::shootLevelConveyorSpeed) / w;
}

bool ShootLevelPage::conveyorRunning() const { return belt_.IsPlaying(); }

void ShootLevelPage::runConveyor() {
    if (!mTargetsGroup || !mConveyor) return;
    // Ends the previous pass, so that two tweens never pull at the same group.
    belt_.Kill();
    // The belt may have been made visible a moment ago, and its width is read right below.
    engine::UI::layout();
    const float w = mConveyor->rectTransform() ? mConveyor->rectTransform()->rect().width : 0.0f;
    const float groupW = mTargetsGroup->sizeDelta().x;
    mTargetsGroup->setAnchoredPosition(-groupW, mTargetsGroup->anchoredPosition().y);
    belt_ = engine::DOAnchorPosX(*mTargetsGroup, w, conveyorPassSeconds())
                .SetEase(engine::Ease::Linear)
                .SetOwner(gameObject().lifetime())
                .OnUpdate([this] { turnGears(); })
                .OnComplete([this] { onPassDone(); });
}

void ShootLevelPage::turnGears() {
    if (!mTargetsGroup) return;
    // Distance since the pass began: the group starts at minus its width, so the sum starts at 0.
    const int travelled = int(std::floor(mTargetsGroup->anchoredPosition().x + mTargetsGroup->sizeDelta().x));
    // Adding the period before the second modulo keeps the result positive, as % keeps the sign in
    // C++: -5 becomes 605. A distance of 915 leaves 305, half a turn, so the first two gears stand
    // at -180 degrees and the others at 180.
    const float b = float(((travelled % kGearPeriod) + kGearPeriod) % kGearPeriod) / float(kGearPeriod);
    for (size_t i = 0; i < mGears.size(); ++i)
        if (mGears[i]) mGears[i]->transform().setLocalEulerAngles(0, 0, (i < 2 ? -360.0f : 360.0f) * b);
}

// Broken targets are removed between passes rather than when hit, so the remaining ones do not
// jump while in view. The gaps are then closed and a shorter group starts the next pass.
void ShootLevelPage::onPassDone() {
    std::vector<TargetUI*> kept;
    for (TargetUI* t : mTargets) {
        if (!t->broken()) {
            kept.push_back(t);
            continue;
        }
        t->clearPage();
        GameObject::Destroy(&t->gameObject());
    }
    mTargets = std::move(kept);
    spaceTargets();
    // A round that ended meanwhile gets no further pass.
    if (LevelModel::_Instance().gameState == LEVEL_STATE::SHOOTING) runConveyor();
}

void ShootLevelPage::stopConveyor() { belt_.Kill(); }

void ShootLevelPage::pauseConveyor() { belt_.Pause(); }

void ShootLevelPage::resumeConveyor() {
    // A paused tween goes on from its position. After stopConveyor there is none left, and a new
    // pass begins.
    if (belt_.IsActive()) belt_.Play();
    else runConveyor();
}

// ---------------------------------------------------------------- header, energy, masks

void ShootLevelPage::showTitle(const KeyAndValue* kv) {
    setText(mLabelLevel, payloadText(kv));
    const int level = LevelModel::_Instance().mLevel;
    const auto& gems = GameConfigMnger::shootLevelGemReward;
    // Level n has its reward at index n - 1; levels beyond the table count as having no gem.
    auto gemAt = [&gems](int n) { return n >= 1 && n <= int(gems.size()) && gems[size_t(n - 1)] > 0; };
    // Past, current and next level. Level 5 shows 4, 5 and 6; level 1 hides the first cell, and
    // the highest level hides the last.
    const int shown[3] = {level - 1, level, level + 1};
    for (size_t i = 0; i < mRuler.size(); ++i) {
        Cell_shootLevelRuler* c = mRuler[i];
        if (!c) continue;
        const int n = shown[i];
        const bool visible = n >= 1 && n <= GameConfigMnger::maxChallengeLevel;
        c->gameObject().SetActive(visible);
        if (!visible) continue;
        c->setLevel(n);
        // The past level shows no gem even if it had one.
        if (c->mPanelGem) c->mPanelGem->SetActive(i > 0 && gemAt(n));
        if (c->mDcrtfinished) c->mDcrtfinished->SetActive(i == 0);
        if (c->mDcrtNow) c->mDcrtNow->SetActive(i == 1);
        if (c->mDcrtNotReach) c->mDcrtNotReach->SetActive(i == 2);
    }
}

// Only the count and the button: asking the record for its recovery time may itself
// change the energy, which would come back here.
void ShootLevelPage::onEnergyChanged() {
    const int energy = PlayerDataModel::_Instance().Energy();
    setText(mLabelEnergy, std::to_string(energy) + "/" + std::to_string(GameConfigMnger::energyMax));
    const bool below = energy < GameConfigMnger::energyMax;
    if (mBtnAddEnergy) mBtnAddEnergy->SetActive(below);
    if (below) return;
    stopEnergyCountdown();
    if (mLabelEnergyTimer) mLabelEnergyTimer->gameObject().SetActive(false);
}

void ShootLevelPage::showEnergy() {
    PlayerDataModel& player = PlayerDataModel::_Instance();
    // Asked before the label is written, since the call can change the energy; the count and the
    // check for full then use the new value.
    const int left = player.energyRecoverLeft();
    onEnergyChanged();
    if (player.Energy() >= GameConfigMnger::energyMax) return;
    if (left > 0) startEnergyCountdown(left);
    else if (mLabelEnergyTimer) mLabelEnergyTimer->gameObject().SetActive(false);
}

// Shows the seconds through level_energy_recover_timer, which this page's own handler writes to
// the label. Starting with 3 sends 3 at once, then 2 and 1; at 0 nothing is sent, and showEnergy
// asks the record again and starts the next countdown if energy is still below the maximum.
void ShootLevelPage::startEnergyCountdown(int seconds) {
    stopEnergyCountdown();
    mEnergyLeft = seconds;
    if (mLabelEnergyTimer) mLabelEnergyTimer->gameObject().SetActive(true);
    SendMsg(msg::level_energy_recover_timer, std::string(""), std::any(mEnergyLeft));
    energyTimer_ = engine::Scheduler::main().repeat(
        1.0f,
        [this] {
            --mEnergyLeft;
            if (mEnergyLeft > 0) {
                SendMsg(msg::level_energy_recover_timer, std::string(""), std::any(mEnergyLeft));
                return;
            }
            stopEnergyCountdown();
            showEnergy();
        },
        -1, this);
}

void ShootLevelPage::stopEnergyCountdown() {
    engine::Scheduler::main().cancel(energyTimer_);
    energyTimer_ = {};
}

void ShootLevelPage::addMask(const KeyAndValue* kv) {
    // Counts the pages that asked for dimming. With two requests, the first removeMask leaves the
    // mask standing and the second fades it out.
    ++mMaskInvokeCount;
    if (!mMask) return;
    // A fade-out still running would otherwise switch the mask off when it completes.
    engine::DOKill(mMask);
    mMask->gameObject().SetActive(true);
    mMask->setColor(engine::Color{0, 0, 0, 0});
    // A float payload sets the final darkness; without one it is 0.9.
    const float* to = kv ? kv->get<float>() : nullptr;
    if (to) engine::DOFade(*mMask, *to, 0.35f).SetEase(engine::Ease::InSine);
    else engine::DOFade(*mMask, 0.9f, 0.35f).SetEase(engine::Ease::OutSine);
}

void ShootLevelPage::removeMask(const KeyAndValue* kv) {
    --mMaskInvokeCount;
    if (mMaskInvokeCount > 0 || !mMask) return;
    // Also brings a surplus removal from -1 back to 0, so that the next addMask counts from 1
    // again.
    mMaskInvokeCount = 0;
    engine::DOKill(mMask);
    engine::Image* mask = mMask;
    const bool withValue = kv && kv->hasValue();
    engine::DOFade(*mMask, 0, 0.2f)
        .SetEase(withValue ? engine::Ease::OutSine : engine::Ease::InSine)
        .OnComplete([mask] { mask->gameObject().SetActive(false); });
}

// Unlike the first mask this one is not counted: a single removeMask2 hides it however often it
// was added.
void ShootLevelPage::addMask2(const KeyAndValue* kv) {
    if (!mMask2) return;
    engine::DOKill(mMask2);
    mMask2->gameObject().SetActive(true);
    mMask2->setColor(engine::Color{0, 0, 0, 0});
    const float* to = kv ? kv->get<float>() : nullptr;
    if (to) engine::DOFade(*mMask2, *to, 0.35f).SetEase(engine::Ease::InSine);
    else engine::DOFade(*mMask2, 0.9f, 0.35f).SetEase(engine::Ease::OutSine);
}

void ShootLevelPage::removeMask2(const KeyAndValue* kv) {
    if (!mMask2) return;
    engine::DOKill(mMask2);
    engine::Image* mask = mMask2;
    const bool withValue = kv && kv->hasValue();
    engine::DOFade(*mMask2, 0, 0.2f)
        .SetEase(withValue ? engine::Ease::OutSine : engine::Ease::InSine)
        .OnComplete([mask] { mask->gameObject().SetActive(false); });
}

void ShootLevelPage::flashShot() {
    if (!mShootLight) return;
    mShootLight->SetActive(true);
    engine::CanvasGroup* g = groupOf(mShootLight);
    // A quick second shot restarts the flash at full brightness instead of fading along with the
    // first.
    engine::DOKill(g);
    g->setAlpha(1);
    engine::DOFade(*g, 0, 0.35f).SetEase(engine::Ease::OutSine);
}

void ShootLevelPage::closePage() { UIManager::_Instance().CloseUI(kName); }
