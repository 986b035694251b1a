/*
 * Lets the player start the income speed-up, free the first time and for a video afterwards. One
 * flag in the player's record decides both which panel refresh() shows and which path a tap takes.
 * Both paths end in startAndClose(), which only sends the speed-up message with its ratio and
 * closes the page.
 */
#include "main/rewards/SpeedUpPage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "frame/text/GameText.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "services/RewardVideo.h"
#include "player/PlayerDataModel.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(SpeedUpPage)

void SpeedUpPage::visitRefs(engine::RefVisitor& v) {
    v.ref("mPanelFree", mPanelFree);
    v.ref("mPanelVideo", mPanelVideo);
    v.ref("mImgFree", mImgFree);
    v.ref("mImgFreeEn", mImgFreeEn);
    v.ref("mBtnSpeed", mBtnSpeed);
}

void SpeedUpPage::Init() {
    // The guard also protects the layout below: a second run would widen the button again, from
    // 260 to 338 for one that began at 200.
    if (inited_) return;
    inited_ = true;
    mUIType = UIType::Pop;
    if (!mBtnSpeed) mBtnSpeed = findChild("btnSpeed");
    if (GameText::_Instance().isEn()) {
        // English captions run longer.
        if (auto* r = mBtnSpeed ? mBtnSpeed->rectTransform() : nullptr) {
            glm::vec2 size = r->sizeDelta();
            // Only the width grows: 200 becomes 260, and the height stays as it was.
            size.x *= kEnglishWiden;
            r->setSizeDelta(size);
        }
        UIHelper::UI_EnImageReplace(mImgFree, mImgFreeEn);
    } else {
        UIHelper::UI_EnImageReplace(mImgFreeEn, mImgFree);
    }
    AddClick("btnSpeed", [this](engine::GameObject*) { onClickSpeed(); });
    AddClick("Close", [](engine::GameObject*) { UIManager::_Instance().CloseUI(kPageName); });
    refresh();
}

void SpeedUpPage::refreshOpenPage() { refresh(); }

void SpeedUpPage::refresh() {
    const bool free = !PlayerDataModel::_Instance().IsGuideSpeedUp();
    if (mPanelFree) mPanelFree->SetActive(free);
    if (mPanelVideo) mPanelVideo->SetActive(!free);
}

void SpeedUpPage::onClickSpeed() {
    PlayerDataModel& player = PlayerDataModel::_Instance();
    if (!player.IsGuideSpeedUp()) {
        // The flag is set before the start, so the free use is spent at once and the next tap
        // takes the video path.
        player.setGuideSpeedUp();
        startAndClose();
        return;
    }
    RewardVideo::watch(kWatchPoint, [self = ObjRef<SpeedUpPage>(this)] {
        // The reference is empty if the page was destroyed during the video; no speed-up starts
        // then.
        if (self) self->startAndClose();
    });
}

void SpeedUpPage::startAndClose() {
    SendMsg(msg::SpeedUp, std::string("speedUp"), kRatio);
    UIManager::_Instance().CloseUI(kPageName);
}
