/*
 * Shows the score against the target after a bonus round and leads on to the big gem. Init looks
 * up the page's nodes once and ends by calling refreshOpenPage, which reads RangeModel afresh on
 * each call and animates the record picture if there is a new high. The start button sends its two
 * messages and closes the page.
 */
#include "range/RangeShowBonusPage.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/sound/MediaManager.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "frame/messages/RangeMessages.h"

ZORV_REGISTER_COMPONENT(RangeShowBonusPage)

namespace {
std::string scoreLine(const char* titleKey, int value) {
    return GameText::getText(titleKey) + ":<color=#EDE517>" + std::to_string(value) + "</color>" +
           GameText::getText("ShootGemTargetReachPage_score");
}
}  // namespace

void RangeShowBonusPage::Init() {
    if (inited_) return;
    inited_ = true;
    engine::GameObject* normal = findChild("imgNewRecord");
    // The En picture is preferred and the normal one is the fallback. With neither, the pointer
    // stays null and the record steps are skipped.
    mImgNewRecord = findChild("imgNewRecordEn");
    if (normal && mImgNewRecord) UIHelper::UI_EnImageReplace(normal, mImgNewRecord);
    if (!mImgNewRecord) mImgNewRecord = normal;
    // Taken before any slide has moved the picture; read mid-slide, it would shift the resting
    // place.
    if (mImgNewRecord) mNewRecordPos = glm::vec2(mImgNewRecord->transform().localPosition());
    mLabelScore = findChild("labelScore");
    mLabelTarget = findChild("labelTarget");
    for (const char* l : {"labelTitle", "labelStart", "labelTip"})
        if (engine::GameObject* o = findChild(l)) UIHelper::LabelTextReplace(o->GetComponent<engine::Text>());
    AddClick("btn_start", [this](engine::GameObject*) { onClickStart(); });
    refreshOpenPage();
}

void RangeShowBonusPage::refreshOpenPage() {
    RangeModel& m = RangeModel::_Instance();
    MediaManager::PlaySound(RES_SOUND_TYPE::REACH_GEM_LEVEL);
    if (mImgNewRecord) mImgNewRecord->SetActive(m.newHight);
    RangeFx::setText(mLabelScore, scoreLine("ShootGemTargetReachPage_thisScore", m.score));
    RangeFx::setText(mLabelTarget, scoreLine("ShootGemTargetReachPage_targetScore", m.targetScore));
    if (m.newHight && mImgNewRecord) {
        engine::CanvasGroup* g = RangeFx::group(mImgNewRecord);
        // Ends a fade left from an earlier opening, which would otherwise fight the reset to alpha
        // 0.
        engine::DOKill(g);
        g->setAlpha(0);
        engine::GameObject* img = mImgNewRecord;
        const glm::vec2 rest = mNewRecordPos;
        // The callback holds copies, not the page. The slide starts 100 units right of rest and
        // ends 1.15 s after opening (0.5 + 0.65).
        engine::Scheduler::main().delay(
            0.5f,
            [img, g, rest] {
                engine::DOFade(*g, 1, 0.65f);
                engine::Transform& t = img->transform();
                t.setLocalPosition(rest.x + 100, rest.y, 0);
                engine::DOLocalMoveX(t, rest.x, 0.65f);
            },
            mImgNewRecord);
    }
    m.mIsShowGemTarget = true;
}

void RangeShowBonusPage::onClickStart() {
    SendMsg(msg::UI_range_removeMask);
    SendMsg(msg::UI_showTargetBigGem);
    UIManager::_Instance().CloseUIWithoutMask(kName);
}
