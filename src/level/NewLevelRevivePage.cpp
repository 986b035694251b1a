/*
 * Runs the page that offers the player a revive in return for a video. Init wires the
 * language-dependent pictures and the buttons once, and each later opening only refreshes the
 * offer to match the game state. Giving up closes the page and sends the abort message; accepting
 * starts a video whose callback may arrive much later, so it is checked against the opening it was
 * started from before revive changes the model and resumes play. mOpen makes the buttons inert
 * once the page is closed.
 */
#include "level/NewLevelRevivePage.h"

#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/ModeMessages.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/text/GameText.h"
#include "level/NL_Text.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"
#include "services/RewardVideo.h"
#include "services/ZorvStatistics.h"
#include "services/platformAdHelper.h"

ZORV_REGISTER_COMPONENT(NewLevelRevivePage)

using engine::GameObject;

namespace {
void nudgeX(GameObject* o, float dx) {
    if (auto* rt = o ? o->rectTransform() : nullptr) rt->setAnchoredPosition(rt->anchoredPosition().x + dx, rt->anchoredPosition().y);
}
}  // namespace

void NewLevelRevivePage::Init() {
    // A second pass would move the arrows apart again and register the click handlers twice.
    if (mInited) return;
    mInited = true;
    GameObject* tip = findChild("labelTip");
    mTipLabel = tip ? tip->GetComponent<engine::Text>() : nullptr;
    GameObject* title = findChild("imgTitle");
    GameObject* titleEn = findChild("imgTitleEn");
    GameObject* add = findChild("imgAddTime");
    GameObject* addEn = findChild("imgAddTimeEn");
    if (GameText::_Instance().isEn()) {
        UIHelper::UI_EnImageReplace(title, titleEn);
        UIHelper::UI_EnImageReplace(add, addEn);
        mTitlePic = titleEn ? titleEn : title;
        mAddTimePic = addEn ? addEn : add;
        // The English offer is wider: the arrows stand further apart.
        GameObject* a1 = findChild("arrow1");
        GameObject* a2 = findChild("arrow2");
        nudgeX(a1, -60);
        nudgeX(a2, 60);
        // The parent grows by 120, the sum of the two 60 shifts, and keeps its height.
        if (GameObject* p = a1 ? a1->parent() : nullptr)
            if (auto* rt = p->rectTransform()) rt->setSizeDelta(rt->sizeDelta().x + 120, rt->sizeDelta().y);
    } else {
        UIHelper::UI_EnImageReplace(titleEn, title);
        UIHelper::UI_EnImageReplace(addEn, add);
        mTitlePic = title;
        mAddTimePic = add;
    }
    fillOffer();
    AddClick("btnClose", [this](GameObject*) { onClickGiveUp(); });
    // A layout may offer a plain close as well.
    if (findChild("Close")) AddClick("Close", [this](GameObject*) { onClickGiveUp(); });
    AddClick("btn_start", [this](GameObject*) { onClickRevive(); });
    mOpen = true;
}

void NewLevelRevivePage::refreshOpenPage() {
    // Each reopening gets a new number, so a callback still holding the old one no longer matches,
    // even though mOpen is true again.
    ++mOpening;
    mOpen = true;
    fillOffer();
}

void NewLevelRevivePage::fillOffer() {
    // In a state other than the two revive states, the label and pictures keep what they last
    // showed.
    const NL_LEVEL_STATE s = NewLevelModel::_Instance().GameState();
    if (s == NL_LEVEL_STATE::REVIVE) {
        if (mTipLabel)
            mTipLabel->setText("+" + std::to_string(GameConfigMnger::changeReliveSecond) + " " +
                               GameText::getText("ShootingLevelRelivePage_second"));
        if (mTitlePic) mTitlePic->SetActive(false);
        if (mAddTimePic) mAddTimePic->SetActive(true);
    } else if (s == NL_LEVEL_STATE::X_REVIVE) {
        if (mTipLabel) mTipLabel->setText(nlFormat("RevivePage_x_tip", {}));
        if (mTitlePic) mTitlePic->SetActive(true);
        if (mAddTimePic) mAddTimePic->SetActive(false);
    }
}

void NewLevelRevivePage::closePage() {
    mOpen = false;
    UIManager& ui = UIManager::_Instance();
    ui.UnblindUIImmedialy(kName);
    ui.CloseUIWithoutMask(kName);
    SendMsg(msg::UI_removeMask);
}

void NewLevelRevivePage::onClickGiveUp() {
    if (!mOpen) return;
    closePage();
    SendMsg(NewLevelMessages::nl_game_level_abort_revive);
}

void NewLevelRevivePage::onClickRevive() {
    if (!mOpen) return;
    const int opening = mOpening;
    // The weak handle is tested first, because reading mOpen or mOpening through a destroyed page
    // would be invalid.
    RewardVideo::watch(kWatchPoint, [this, self = weakHandle(), opening] {
        // A video that ends after the offer was closed revives nothing.
        if (self.expired() || !mOpen || opening != mOpening) return;
        revive();
    });
}

void NewLevelRevivePage::revive() {
    NewLevelModel& model = NewLevelModel::_Instance();
    // The state is read once up front, because setGameState overwrites it below and only a run
    // that stopped on REVIVE gets its time set.
    const NL_LEVEL_STATE s = model.GameState();
    if (s != NL_LEVEL_STATE::REVIVE && s != NL_LEVEL_STATE::X_REVIVE) return;
    platformAdHelper::PKX_ReportRelive();
    closePage();
    if (s == NL_LEVEL_STATE::REVIVE) model.setTime(GameConfigMnger::changeReliveSecond);
    model.setGameState(NL_LEVEL_STATE::REVIVE_SHOOTING);
    MessageCenter::_Instance().SendMsg(NewLevelMessages::nl_onShowTip);
    MessageCenter::_Instance().SendMsg(NewLevelMessages::nl_resumeAll);
    model.xTargetOver = false;
    // In levels divisible by 3 the fifth round is logged as 6: level 6, round 5 gives 6, while
    // level 7, round 5 stays 5.
    const int round = (model.mLevel % 3 == 0 && model.roundIdx == 5) ? 6 : model.roundIdx;
    ZorvStatistics::logEvent("revival", {{"Level", model.mLevel}, {"round", round}});
}
