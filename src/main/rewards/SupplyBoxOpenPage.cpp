/*
 * Shows how many guns a supply box holds and opens it after a video. The opener passes the number
 * through setGunNumber(); the page only displays it, and once the video is done it sends the open
 * message and closes itself, leaving the handing out to the listener.
 */
#include "main/rewards/SupplyBoxOpenPage.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/UIManager.h"
#include "services/RewardVideo.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(SupplyBoxOpenPage)

void SupplyBoxOpenPage::visitRefs(engine::RefVisitor& v) { v.ref("mLabelGunNum", mLabelGunNum); }

void SupplyBoxOpenPage::Init() {
    if (inited_) return;
    inited_ = true;
    mUIType = UIType::Pop;
    AddClick("btnOpen", [this](engine::GameObject*) { onClickOpen(); });
    AddClick("Close", [](engine::GameObject*) { UIManager::_Instance().CloseUI(kPageName); });
}

void SupplyBoxOpenPage::setGunNumber(int num) {
    // Stored before the label check, so gunNumber() is right even on a page without a label.
    mGunNum = num;
    if (!mLabelGunNum) return;
    mLabelGunNum->setText(GameText::formatKey("supplyBoxOpenPage_gunNum", {std::to_string(num)}));
}

void SupplyBoxOpenPage::onClickOpen() {
    RewardVideo::watch(kWatchPoint, [self = ObjRef<SupplyBoxOpenPage>(this)] {
        if (!self) return;
        self->SendMsg(msg::UI_onOpenSupplyBox);
        UIManager::_Instance().CloseUI(kPageName);
    });
}
