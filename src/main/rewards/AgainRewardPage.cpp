/*
 * Pays out a set number of gems after a video. setAward stores the amount and the watch point,
 * which onClickOk then uses for the video and the grant, so it has to be called before the player
 * can press the button.
 */
#include "main/rewards/AgainRewardPage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "services/RewardVideo.h"
#include "main/rewards/RewardHelper.h"

ZORV_REGISTER_COMPONENT(AgainRewardPage)

void AgainRewardPage::visitRefs(engine::RefVisitor& v) { v.ref("mLabelAward", mLabelAward); }

void AgainRewardPage::Init() {
    if (inited_) return;
    inited_ = true;
    AddClick("btnOk", [this](engine::GameObject*) { onClickOk(); });
    AddClick("btnClose", [this](engine::GameObject*) { onClickClose(); });
}

void AgainRewardPage::setAward(int32_t gemNum, const std::string& param) {
    mAwardNum = gemNum;
    mParam = param;
    if (mLabelAward) mLabelAward->setText(std::string("+").append(std::to_string(gemNum)));
}

void AgainRewardPage::onClickOk() {
    // The award and watch point as they were when the video was asked for.
    RewardVideo::watch(mParam, [self = ObjRef<AgainRewardPage>(this), award = mAwardNum] {
        // An award of zero or less, such as the initial 0 before setAward, grants nothing and
        // shows no item page, yet the page still closes.
        if (award > 0) {
            PlayerDataModel::_Instance().UpdateGem(award, kGemReason);
            RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, engine::BigInteger(award));
        }
        // The grant above does not need the page; self is tested because it may be gone when the
        // video ends.
        if (self) UIManager::_Instance().CloseUI("AgainRewardPage");
    });
}

void AgainRewardPage::onClickClose() { UIManager::_Instance().CloseUI("AgainRewardPage"); }
