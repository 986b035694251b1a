/*
 * Turns two broadcast messages into currency bursts. Awake subscribes one handler per currency;
 * each ignores the message payload and tests its collector pointer only when the message arrives,
 * so an unassigned collector simply makes that message do nothing.
 */
#include "main/board/CurrencyEffectsOverlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefVisitor.h"
#include "frame/messages/MessageCenter.h"
#include "main/board/UICurrencyCollect.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(CurrencyEffectsOverlay)

void CurrencyEffectsOverlay::visitRefs(engine::RefVisitor& v) {
    v.ref("dollarCollect", dollarCollect);
    v.ref("gemCollect", gemCollect);
}

void CurrencyEffectsOverlay::Awake() {
    MessageCenter::_Instance().AddListener(msg::UI_show_dollarAction, MsgHandler::slot(this, "dollar", [this](const KeyAndValue*) {
        if (dollarCollect) dollarCollect->ShowGetDollarAction();
    }));
    MessageCenter::_Instance().AddListener(msg::UI_show_gemAction, MsgHandler::slot(this, "gem", [this](const KeyAndValue*) {
        if (gemCollect) gemCollect->ShowGetGemAction();
    }));
}
