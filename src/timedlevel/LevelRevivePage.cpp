/*
 * Offers to continue a timed attempt in return for a video. Either button closes the page and
 * sends one message, to revive or to give up; the level itself is changed by whoever listens.
 * mOpen and mOpening tie a video's late callback to the opening it was started from.
 */
#include "timedlevel/LevelRevivePage.h"

#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/messages/ModeMessages.h"
#include "frame/messages/TimedLevelMessages.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/text/GameText.h"
#include "services/RewardVideo.h"
#include "services/platformAdHelper.h"

ZORV_REGISTER_COMPONENT(LevelRevivePage)

using engine::GameObject;

void LevelRevivePage::Init() {
    if (inited_) return;
    inited_ = true;
    GameObject* title = findChild("imgTitle");
    GameObject* titleEn = findChild("imgTitleEn");
    if (GameText::_Instance().isEn()) UIHelper::UI_EnImageReplace(title, titleEn);
    else UIHelper::UI_EnImageReplace(titleEn, title);
    // With 15 revive seconds the label reads "+15" followed by the localised word for seconds.
    if (GameObject* tip = findChild("labelTip"))
        if (auto* t = tip->GetComponent<engine::Text>())
            t->setText(GameText::format("+{0} {1}", {std::to_string(GameConfigMnger::changeReliveSecond),
                                                     GameText::getText("ShootingLevelRelivePage_second")}));
    AddClick("btnClose", [this](GameObject*) { onClickGiveUp(); });
    AddClick("Close", [this](GameObject*) { onClickGiveUp(); });
    AddClick("btn_start", [this](GameObject*) { onClickRevive(); });
    mOpen = true;
}

void LevelRevivePage::refreshOpenPage() {
    // Tells openings apart: a video started in opening 0 finds 1 here if the page was closed and
    // offered again, and is ignored although mOpen is true.
    ++mOpening;
    mOpen = true;
}

void LevelRevivePage::closePage() {
    mOpen = false;
    UIManager::_Instance().CloseUIWithoutMask(kName);
    SendMsg(msg::UI_level_removeMask);
}

void LevelRevivePage::onClickGiveUp() {
    // A second tap after closing must not send the message again.
    if (!mOpen) return;
    closePage();
    SendMsg(msg::game_level_abort_revive);
}

void LevelRevivePage::onClickRevive() {
    if (!mOpen) return;
    const int opening = mOpening;
    RewardVideo::watch(kWatchPoint, [this, self = weakHandle(), opening] {
        // A video that ends after the offer was closed revives nothing.
        if (self.expired() || !mOpen || opening != mOpening) return;
        platformAdHelper::PKX_ReportRelive();
        // Clears mOpen before the message goes out, so a repeated callback stops at the check
        // above.
        closePage();
        SendMsg(msg::game_level_do_revive);
    });
}
