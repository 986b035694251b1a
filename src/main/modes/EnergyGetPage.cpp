/*
 * Grants one energy once the video calls back, then closes the page and sends the message that
 * lifts the level's dimming. Init wires the buttons a single time.
 */
#include "main/modes/EnergyGetPage.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/core/ObjRef.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "services/RewardVideo.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(EnergyGetPage)

void EnergyGetPage::Init() {
    if (inited_) return;
    inited_ = true;
    AddClick("btnOk", [this](engine::GameObject*) { onClickOk(); });
    AddClick("Close", [this](engine::GameObject*) { onClickClose(); });
}

void EnergyGetPage::onClickOk() {
    // The energy is credited even if the page has gone by then; self guards just the closing.
    RewardVideo::watch(kWatchPoint, [self = ObjRef<EnergyGetPage>(this)] {
        PlayerDataModel& player = PlayerDataModel::_Instance();
        player.setEnergy(player.Energy() + 1);
        if (self) self->onClickClose();
    });
}

void EnergyGetPage::onClickClose() {
    UIManager::_Instance().CloseUIWithoutMask("EnergyGetPage");
    SendMsg(msg::UI_level_removeMask);
}
