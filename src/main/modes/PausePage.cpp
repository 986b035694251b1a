/*
 * Closes the pause page and passes the player's choice on as a message. Init measures the panel
 * and wires the buttons once, and refreshOpenPage fits the panel to the range's bonus state, in
 * which mGroup2 is hidden.
 */
#include "main/modes/PausePage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "frame/pages/UIManager.h"
#include "frame/host/GameHost.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(PausePage)

namespace {
engine::RectTransform* rectOf(engine::GameObject* o) { return o ? o->rectTransform() : nullptr; }
}  // namespace

void PausePage::visitRefs(engine::RefVisitor& v) {
    v.ref("mPanel", mPanel);
    v.ref("mGroup2", mGroup2);
}

void PausePage::Init() {
    if (inited_) return;
    inited_ = true;
    // Must be read before refreshOpenPage changes the size, since later heights are worked out
    // from it.
    if (auto* r = rectOf(mPanel)) mPanelHeight = r->sizeDelta().y;
    AddClick("btnContinue", [this](engine::GameObject*) { onClickContinue(); });
    AddClick("btnRestart", [this](engine::GameObject*) { onClickRestart(); });
    AddClick("btnExit", [this](engine::GameObject*) { onClickExit(); });
    refreshOpenPage();
}

void PausePage::refreshOpenPage() {
    const bool bonus = GameHost::get().rangeBonus();  // the range in its gem-bonus state
    auto* panel = rectOf(mPanel);
    auto* group = rectOf(mGroup2);
    if (mGroup2) mGroup2->SetActive(!bonus);
    if (panel) {
        glm::vec2 size = panel->sizeDelta();
        // A 600 high panel with a 150 high group becomes 450 in the bonus state and 600 again
        // after it; starting from the stored height keeps repeated refreshes from shrinking it
        // further.
        size.y = bonus && group ? mPanelHeight - group->sizeDelta().y : mPanelHeight;
        panel->setSizeDelta(size);
    }
}

void PausePage::closeAndSend(const char* message) {
    UIManager::_Instance().CloseUIWithoutMask("PausePage");
    SendMsg(msg::UI_removeMask);
    SendMsg(message);
}

void PausePage::onClickContinue() { closeAndSend(msg::UI_pause_continue); }
void PausePage::onClickRestart() { closeAndSend(msg::UI_pause_restart); }
void PausePage::onClickExit() { closeAndSend(msg::UI_pause_exit); }
