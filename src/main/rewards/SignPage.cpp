/*
 * Runs the daily sign-in: it numbers the day cells, finds today's from the player's record and
 * pays that cell's gems, single or doubled after a video. Both buttons end in doSign(), which
 * pays, marks the day and switches the page to its signed state. It also leaves the base award in
 * mAgainAward, which the closing of the reward pop-up turns into one further offer. Cells are
 * collected once in Init(), while their days and awards are set again on each reopening.
 */
#include "main/rewards/SignPage.h"

#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Button.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "frame/pages/ITEMType.h"
#include "frame/pages/UIHelper.h"
#include "main/rewards/Cell_sign.h"
#include "player/PlayerDataModel.h"
#include "services/RewardVideo.h"
#include "services/ZorvStatistics.h"
#include "main/rewards/RewardHelper.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(SignPage)

void SignPage::visitRefs(engine::RefVisitor& v) {
    v.ref("mListGroup", mListGroup);
    v.ref("mCellSeven", mCellSeven);
    v.ref("mLabelGot", mLabelGot);
    v.ref("mBtnDouble", mBtnDouble);
    v.ref("mBtnNormal", mBtnNormal);
}

void SignPage::Init() {
    if (inited_) return;
    inited_ = true;
    collectCells();
    refreshCells();
    AddClick("btnNormal", [this](engine::GameObject*) { onClickNormal(); });
    AddClick("btnDouble", [this](engine::GameObject*) { onClickDouble(); });
    AddClick("Close", [this](engine::GameObject*) { onClickClose(); });
    AddListener(msg::UI_getItemPageClosed,
                MsgHandler::slot(this, "UI_getItemPageClosed", [this](const KeyAndValue*) { onGetItemPageClosed(); }));
}

// The cached page may come back on a later day: today's cell and the buttons follow the
// record, not what the page showed when it was last open.
void SignPage::refreshOpenPage() { refreshCells(); }

// The order of mCells decides the day numbers. The list's children come first and mCellSeven last,
// so after six list cells it sits at index 6 and becomes day 7. Children without a Cell_sign are
// skipped and take no day.
void SignPage::collectCells() {
    mCells.clear();
    if (mListGroup)
        for (int i = 0; i < mListGroup->childCount(); ++i)
            if (auto* c = mListGroup->GetChild(i)->GetComponent<Cell_sign>()) mCells.push_back(c);
    if (mCellSeven)
        if (auto* c = mCellSeven->GetComponent<Cell_sign>()) mCells.push_back(c);
}

void SignPage::refreshCells() {
    const int today = PlayerDataModel::_Instance().getSignNumber();
    // Reset first, so a sign number that matches no cell leaves null and doSign() pays nothing,
    // instead of paying the cell of an earlier day.
    mTodayCell = nullptr;
    const auto& config = GameConfigMnger::signinConfig;
    for (std::size_t i = 0; i < mCells.size(); ++i) {
        Cell_sign* cell = mCells[i];
        // Index 2 of a config row holds the gem award; a cell beyond the last row gets 0.
        cell->setAwardNum(i < config.size() ? config[i][2] : 0);
        cell->setDayIdx(static_cast<int>(i) + 1);
        if (cell->dayIdx() == today) mTodayCell = cell;
    }
    refreshStatus();
}

void SignPage::refreshStatus() {
    const bool signedToday = PlayerDataModel::_Instance().isTodaySign();
    for (engine::GameObject* b : {mBtnDouble, mBtnNormal}) {
        if (!b) continue;
        // The buttons are both disabled and hidden once today is signed; the got label takes the
        // opposite state.
        if (auto* button = b->GetComponent<engine::Button>()) button->setInteractable(!signedToday);
        b->SetActive(!signedToday);
    }
    if (mLabelGot) mLabelGot->SetActive(signedToday);
    if (mTodayCell) mTodayCell->setDayIdx(mTodayCell->dayIdx());
}

void SignPage::doSign(bool isDouble) {
    if (!mTodayCell) return;
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // A video that ends after today was signed by other means must not pay a second time.
    if (pd.isTodaySign()) return;
    const int base = mTodayCell->awardNum();
    // Keeps the undoubled award, set before the pop-up opens so that its closing finds it. With a
    // base of 20, the double button pays 40 and the later offer is 20.
    mAgainAward = base;
    const int paid = isDouble ? base * 2 : base;
    RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, engine::BigInteger(paid));
    // The gems and the day's mark are saved together: never paid twice, never lost.
    auto step = pd.transaction();
    pd.DiamondChange(paid, "签到奖励");  // the way the gems came: "sign-in reward"
    SendMsg(msg::DiamondChange, std::string("diamond"), pd.GetGem());
    pd.setSignToday();
    refreshStatus();
    ZorvStatistics::logEvent("checkin");
}

void SignPage::onClickNormal() { doSign(false); }

void SignPage::onClickDouble() {
    std::weak_ptr<void> alive = weakHandle();
    RewardVideo::watch(kWatchPoint, [this, alive] {
        // The page may be gone when the video ends, so the handle is tested before doSign() uses
        // any member.
        if (!alive.expired()) doSign(true);
    });
}

void SignPage::onClickClose() {
    // Leaving the page drops a pending offer, so a later pop-up closing does not bring it up.
    mAgainAward = 0;
    UIManager::_Instance().CloseUI("SignPage");
}

void SignPage::onGetItemPageClosed() {
    // The closing message does not say which reward was shown. A zero here means no sign-in award
    // is pending, so the closing is ignored.
    if (mAgainAward <= 0) return;
    const int award = mAgainAward;
    // Cleared before the offer opens, so each sign-in leads to one offer at most, even if further
    // pop-ups close afterwards.
    mAgainAward = 0;
    RewardHelper::showAgainAward(award, "signAgain");
}
