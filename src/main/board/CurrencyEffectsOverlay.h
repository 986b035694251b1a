#pragma once
#include "engine/core/Component.h"

class UICurrencyCollect;

// The layer over the main screen that plays the money and gem bursts on
// "UI_show_dollarAction" and "UI_show_gemAction".
class CurrencyEffectsOverlay : public engine::Component {
    ZORV_COMPONENT(CurrencyEffectsOverlay)
public:
    CurrencyEffectsOverlay() = default;
    CurrencyEffectsOverlay(const CurrencyEffectsOverlay& o)
        : Component(o), dollarCollect(o.dollarCollect), gemCollect(o.gemCollect) {}
    void Awake() override;
    void visitRefs(engine::RefVisitor& v) override;
    UICurrencyCollect* dollarCollect = nullptr;
    UICurrencyCollect* gemCollect = nullptr;
};
