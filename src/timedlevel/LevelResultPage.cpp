/*
 * Settles a finished timed attempt and shows its outcome. Init and refreshOpenPage both lead to
 * openPage, which pays the rewards, moves the model and the player on after a win, and lays out
 * the panels and the level ruler. The buttons then close the page and return to the entry panel or
 * start another attempt, in one case only after an advert. mIsSuccess and mIsSeeAd carry the
 * outcome from openPage to those handlers; mIsSeeAd being false means an interstitial is still due
 * for gems left behind.
 */
#include "timedlevel/LevelResultPage.h"

#include <algorithm>
#include <any>
#include <map>
#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/ZorvUtils.h"
#include "frame/host/GameHost.h"
#include "frame/messages/ModeMessages.h"
#include "frame/messages/TimedLevelMessages.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "frame/text/GameText.h"
#include "main/modes/Cell_shootLevelRuler.h"
#include "main/rewards/RewardHelper.h"
#include "player/PlayerDataModel.h"
#include "services/AdStatistics.h"
#include "services/RewardVideo.h"
#include "services/platformAdHelper.h"
#include "timedlevel/LevelModel.h"

ZORV_REGISTER_COMPONENT(LevelResultPage)

using engine::GameObject;

namespace {
// These helpers accept null, so an element that findChild did not deliver is skipped instead of
// stopping the page.
engine::Text* textOf(GameObject* o) { return o ? o->GetComponent<engine::Text>() : nullptr; }
void setText(engine::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
void show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void setX(GameObject* o, float x) {
    if (auto* rt = o ? o->rectTransform() : nullptr) rt->setAnchoredPosition(x, rt->anchoredPosition().y);
}
void setWidth(GameObject* o, float w) {
    if (auto* rt = o ? o->rectTransform() : nullptr) rt->setSizeDelta(w, rt->sizeDelta().y);
}
// Levels count from 1 and the table from 0, so level n reads entry n - 1.
bool gemLevel(int n) {
    const auto& gems = GameConfigMnger::shootLevelGemReward;
    return n >= 1 && n <= int(gems.size()) && gems[size_t(n - 1)] > 0;
}
}  // namespace

int32_t LevelResultPage::gemAwardFor(int L) {
    const auto& gems = GameConfigMnger::shootLevelGemReward;
    if (L < 1 || L > int(gems.size())) return 0;
    const int32_t g = gems[size_t(L - 1)];
    // Only a positive entry is raised: with a minimum of 5, an entry of 3 becomes 5, while 0 stays
    // 0 and means that no gems are offered.
    return g > 0 && g < GameConfigMnger::levelGemRewardMinNum ? GameConfigMnger::levelGemRewardMinNum : g;
}

// Collects levels from a little before L up to the next gem level or the size limit, then keeps
// the last four. For L = 10 far from the end and no gem level near, it gathers 7 to 12, returns 9
// to 12 and sets counted to 3 (10, 11, 12). If 11 has gems it stops there and returns 8 to 11 with
// counted 2.
std::vector<int> LevelResultPage::rulerLevels(int L, int& counted) {
    const int max = GameConfigMnger::maxChallengeLevel;
    L = std::clamp(L, 1, max);
    int first = 1;
    size_t allowed = 4;
    // Near the end the window is fixed to the last four levels: with a maximum of 100, L = 99
    // starts at 97. A gem level at or after L can still cut the list short.
    if (max - L < 3) first = max - 3;
    else if (L >= 4) {
        first = L - 3;
        allowed = 6;
    }
    first = std::max(1, first);
    std::vector<int> list;
    counted = 0;
    for (int n = first; n <= max; ++n) {
        list.push_back(n);
        if (n >= L) ++counted;
        if (n >= L && gemLevel(n)) break;
        // The size limit applies only once L is in the list, so L is never left out.
        if (list.size() >= allowed && n >= L) break;
    }
    // At most two entries go, and from the front; three levels precede L here, so L and the levels
    // after it stay and counted remains right.
    if (allowed == 6 && list.size() > 4) list.erase(list.begin(), list.end() - 4);
    return list;
}

void LevelResultPage::Init() {
    // A second run would add every click handler again and pay the rewards once more through
    // openPage.
    if (inited_) return;
    inited_ = true;
    mBg = findChild("bg");
    mSuccessPanel = findChild("successPanel");
    mSuccessButtons = findChild("successButtons");
    mFailButtons = findChild("failButtons");
    mPassAward = findChild("passAward");
    mEnergyAward = findChild("energyAward");
    mBtnNext = findChild("btn_next");
    mBtnGetGem = findChild("btnGetGem");
    mRulerCells = findChild("rulerCells");
    mRulerBar = findChild("rulerBar");
    mRulerArrow = findChild("rulerArrow");
    mGemLine = findChild("gemLine");
    mLabelTitle = textOf(findChild("labelTitle"));
    mLabelLevel = textOf(findChild("labelLevel"));
    mLabelPass = textOf(findChild("labelPass"));
    mLabelHit = textOf(findChild("labelHit"));
    mLabelGem = textOf(findChild("labelGem"));
    mLabelTip = textOf(findChild("labelTip"));
    AddClick("Close", [this](GameObject*) { onClickClose(); });
    AddClick("btn_next", [this](GameObject*) { onClickNext(); });
    AddClick("btn_restart", [this](GameObject*) { onClickRestart(); });
    AddClick("btnGetGem", [this](GameObject*) { onGetGemClick(); });
    openPage();
}

void LevelResultPage::refreshOpenPage() { openPage(); }

// Every call pays out and, after a win, advances the level, so it must run once for each finished
// attempt.
void LevelResultPage::openPage() {
    LevelModel& model = LevelModel::_Instance();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    // A copy, because setLevel below moves the model to the next level while the rest of the page
    // still describes this one.
    const int L = model.mLevel;
    mLevel = L;
    mAwardGem = gemAwardFor(L);
    mIsGetGem = false;
    if (mBtnGetGem) {
        // Undoes what onGetGemClick did to the button during an earlier opening; it stays hidden
        // unless this level offers gems.
        if (auto* b = mBtnGetGem->GetComponent<engine::Button>()) b->setInteractable(true);
        mBtnGetGem->SetActive(false);
    }
    setText(mLabelPass, ZorvUtils::getPriceString(model.passReward));
    setText(mLabelHit, ZorvUtils::getPriceString(model.hitReward));
    setText(mLabelLevel, GameText::formatKey("ShootingLevelPage_level_title", {std::to_string(L)}));
    // Read before setLevel, which resets the score and the target score and so would lose the
    // result.
    mIsSuccess = model.isSuccess();
    // Held in a local until the function returns, so it spans the money, level and energy changes
    // on both the winning and the losing path.
    auto step = player.transaction();
    if (model.hitReward.sign() > 0) player.UpdateMoney(model.hitReward);
    // Levels 1 to 4 show no interstitial from this page, neither on opening nor for gems left
    // behind.
    const bool early = L < 5;
    if (mIsSuccess) {
        LevelModel::recordLevelEvent(kFinishEvent);
        platformAdHelper::PKX_levelComplete(L, 0);
        platformAdHelper::PKX_highestLevel(L);
        player.UpdateMoney(model.passReward);
        // Prepares the next level's targets already here, which is why onClickNext only has to
        // start the attempt.
        model.setLevel(L + 1);
        player.setTimedLevel(player.TimedLevel() + 1);
        player.setEnergy(player.Energy() + 1);
        setText(mLabelTitle, GameText::getText("ShootingLevelResultPage_title"));
        show(findChild("titleSuccess"), true);
        show(findChild("titleFail"), false);
        show(mSuccessButtons, true);
        show(mPassAward, true);
        show(mFailButtons, false);
        if (auto* rt = mBg ? mBg->rectTransform() : nullptr) rt->setSizeDelta(rt->sizeDelta().x, mSuccessHeight);
        show(mEnergyAward, true);
        showRuler(L);
        show(mSuccessPanel, true);
        // Without gems the advert is due at once, so it counts as seen and the next button sits in
        // the middle. With gems the button moves left to make room for the offer, and the advert
        // waits to see whether the player takes them.
        if (mAwardGem <= 0) {
            if (!early) platformAdHelper::showIntersitialAd({});
            mIsSeeAd = true;
            setNextX(0);
        } else {
            setText(mLabelGem, "x" + std::to_string(mAwardGem));
            setNextX(-126);
            show(mBtnGetGem, true);
            mIsSeeAd = early;
        }
        if (mEnergyAward) {
            engine::Transform& t = mEnergyAward->transform();
            // Reopening in the middle of a pulse would leave the old tween running and the icon at
            // a partial scale.
            engine::DOKill(&t);
            t.setLocalScale(1.0f);
            engine::Sequence::Create()
                .AppendInterval(0.5f)
                .Append(engine::DOScale(t, 1.5f, 0.35f).SetEase(engine::Ease::InSine))
                .Append(engine::DOScale(t, 1.0f, 0.35f).SetEase(engine::Ease::InSine))
                .SetTarget(&t)
                .SetOwner(mEnergyAward->weakHandle());
        }
        return;
    }
    if (!early) platformAdHelper::showIntersitialAd({});
    platformAdHelper::PKX_levelFail(L, 0);
    mIsSeeAd = true;
    show(mSuccessPanel, false);
    setText(mLabelTitle, GameText::getText("ShootingLevelResultPage_title_fail"));
    show(findChild("titleSuccess"), false);
    show(findChild("titleFail"), true);
    show(mFailButtons, true);
    show(mSuccessButtons, false);
    show(mPassAward, false);
    show(mEnergyAward, false);
    if (auto* rt = mBg ? mBg->rectTransform() : nullptr) rt->setSizeDelta(rt->sizeDelta().x, mFailHeight);
    showRuler(L);
    // Must follow showRuler, which writes its own text to this label.
    setText(mLabelTip, GameText::getText("ShootingLevelResultPage_tip2"));
}

void LevelResultPage::setNextX(float x) { setX(mBtnNext, x); }

// Centres the cells around x = 0, one step of 118 apart, then draws the bar up to the cell before
// L. With levels 9 to 12 and L = 10 the line starts at -177, the bar has width 0 and the arrow
// stands at cell 9; a win slides the arrow to -59, which is cell 10. After a loss both stay where
// they are.
void LevelResultPage::showRuler(int L) {
    int counted = 0;
    const std::vector<int> levels = rulerLevels(L, counted);
    if (levels.empty()) return;
    const int first = levels.front();
    const int n = int(levels.size());
    const float step = float(mLineOffset);
    const float lineStart = -step * float(n - 1) / 2.0f;
    Cell_shootLevelRuler* current = nullptr;
    if (mRulerCells) {
        for (int i = 0; i < n; ++i) {
            // Cells from an earlier opening are reused by position, and new ones are loaded only
            // when there are too few.
            GameObject* cellObj = i < int(mRulerCells->children().size()) ? mRulerCells->children()[size_t(i)].get() : nullptr;
            if (!cellObj) cellObj = ResourceManager::_Instance().LoadGameObjet("UI/cell_shootLevelRuler", mRulerCells);
            if (!cellObj) break;
            cellObj->SetActive(true);
            setX(cellObj, lineStart + step * float(i));
            auto* cell = cellObj->GetComponent<Cell_shootLevelRuler>();
            if (!cell) continue;
            const int level = levels[size_t(i)];
            cell->setLevel(level);
            // Level L itself counts as finished after a win and as not reached after a loss.
            if (cell->mDcrtfinished) cell->mDcrtfinished->SetActive(level < L || (level == L && mIsSuccess));
            if (cell->mDcrtNow) cell->mDcrtNow->SetActive(false);
            if (cell->mDcrtNotReach) cell->mDcrtNotReach->SetActive(level > L || (level == L && !mIsSuccess));
            if (level == L) current = cell;
        }
        // A shorter ruler than last time leaves spare cells, which are hidden and kept for reuse.
        for (size_t i = size_t(n); i < mRulerCells->children().size(); ++i) mRulerCells->children()[i]->SetActive(false);
    }
    setWidth(mGemLine, step * float(n - 1));
    setX(mGemLine, lineStart);
    setX(mRulerBar, lineStart);
    // When L is the first cell, as for level 1, the difference is -1 and is held at 0.
    const float bar = std::max(0.0f, step * float(L - first - 1));
    setWidth(mRulerBar, bar);
    setX(mRulerArrow, lineStart + bar);
    // Level 1 has no cell before it to slide from, so its arrow already stands in the right place.
    if (L != 1 && mIsSuccess) {
        if (auto* rt = mRulerBar ? mRulerBar->rectTransform() : nullptr)
            engine::DOSizeDelta(*rt, {bar + step, rt->sizeDelta().y}, 1.1f).SetEase(engine::Ease::OutSine);
        if (auto* rt = mRulerArrow ? mRulerArrow->rectTransform() : nullptr)
            engine::DOAnchorPosX(*rt, lineStart + bar + step, 1.1f).SetEase(engine::Ease::OutSine);
    }
    // Runs after the loop, which switches mDcrtNow off on each cell.
    if (current && !mIsSuccess) current->changeToNowLevel();
    // counted includes L itself, so one less is the number of levels still ahead on the ruler: 10,
    // 11, 12 give 2.
    if (counted - 1 > 0)
        setText(mLabelTip, GameText::formatKey("ShootingLevelResultPage_next_reward", {std::to_string(counted - 1)}));
    else
        setText(mLabelTip, GameText::getText("ShootingLevelResultPage_tip2"));
}

void LevelResultPage::closePage() {
    UIManager::_Instance().CloseUIWithoutMask(kName);
    SendMsg(msg::UI_level_removeMask);
}

void LevelResultPage::interstitialForUntakenGems() {
    AdStatistics::StatCustomEvent_interstitialAd(kGemsLeftInterstitial);
    platformAdHelper::showIntersitialAd({});
}

void LevelResultPage::onClickClose() {
    closePage();
    SendMsg(msg::game_level_entry);
    // True only after a win from level 5 on whose gem button was never pressed.
    if (mIsSuccess && !mIsSeeAd) interstitialForUntakenGems();
}

// Energy is checked here as on Restart: an attempt is never started on credit.
void LevelResultPage::startAttempt() {
    PlayerDataModel& player = PlayerDataModel::_Instance();
    if (player.Energy() <= 0) {
        GameHost::get().toast("EnergyGetPage_tip");
        SendMsg(msg::game_level_entry);
        return;
    }
    LevelModel& model = LevelModel::_Instance();
    // Energy is taken before the state change, so listeners to the start message already see the
    // lower amount.
    player.setEnergy(player.Energy() - 1);
    model.setGameState(LEVEL_STATE::SHOOTING);
    LevelModel::reportAttemptStart();
}

void LevelResultPage::onClickNext() {
    closePage();
    LevelModel& model = LevelModel::_Instance();
    // openPage has already moved the level on: with a maximum of 100, winning level 100 leaves 101
    // here and there is nothing more to start.
    if (model.mLevel > GameConfigMnger::maxChallengeLevel) {
        ToastMessage::showToastKey("ShootingLevelPage_finish_all", true);
        SendMsg(msg::game_level_entry);
        if (mIsSuccess && !mIsSeeAd) interstitialForUntakenGems();
        return;
    }
    if (!mIsSuccess || mIsSeeAd) {
        startAttempt();
        return;
    }
    AdStatistics::StatCustomEvent_interstitialAd(kGemsLeftInterstitial);
    // The attempt starts when the advert closes; with no advert to show it starts now.
    platformAdHelper* ads = platformAdHelper::instance;
    // Decides beforehand whether an advert can appear, because the attempt may hang on its closing
    // callback only if one is really shown.
    const bool willShow = ads && !platformAdHelper::isNewPlayer() && ads->provider() &&
                          ads->provider()->isReady(engine::AdFormat::Interstitial);
    if (!willShow) {
        platformAdHelper::showIntersitialAd({});
        startAttempt();
        return;
    }
    platformAdHelper::showIntersitialAd([self = weakHandle(), this] {
        // The page is already closed while the advert runs, so it may be gone by now; the handle
        // is tested before any member is used.
        if (!self.expired()) startAttempt();
    });
}

void LevelResultPage::onClickRestart() {
    PlayerDataModel& player = PlayerDataModel::_Instance();
    if (player.Energy() <= 0) {
        GameHost::get().toast("EnergyGetPage_tip");
        closePage();
        SendMsg(msg::game_level_entry);
        return;
    }
    LevelModel& model = LevelModel::_Instance();
    player.setEnergy(player.Energy() - 1);
    // Comes before the switch to SHOOTING: the score reset inside would end a level without
    // targets at once if the attempt already counted as running.
    model.restart();
    model.setGameState(LEVEL_STATE::SHOOTING);
    closePage();
    LevelModel::reportAttemptStart();
}

void LevelResultPage::onGetGemClick() {
    // Set on the press, not on the reward, so starting the video is enough to drop the later
    // interstitial, even if no gems are earned.
    mIsSeeAd = true;
    RewardVideo::watch(kGemWatchPoint, [this, self = weakHandle()] {
        if (self.expired()) return;
        if (mAwardGem > 0) {
            PlayerDataModel::_Instance().DiamondChange(mAwardGem, kGemWatchPoint);
            RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, engine::BigInteger(mAwardGem));
            // Cleared after paying, so a second callback for the same opening adds no more gems.
            mAwardGem = 0;
            mIsGetGem = true;
        }
        if (mBtnGetGem) {
            if (auto* b = mBtnGetGem->GetComponent<engine::Button>()) b->setInteractable(false);
            mBtnGetGem->SetActive(false);
        }
        setNextX(0);
    });
}
