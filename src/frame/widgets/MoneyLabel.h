#pragma once
#include "engine/core/Component.h"
#include "engine/math/BigInteger.h"
#include "frame/widgets/MoneyText.h"

namespace engine {
class Text;
}

// A money label: shows an amount in the short money form on the Text of its object,
// touching the text only when the shown string changes.
class MoneyLabel : public engine::Component {
    ZORV_COMPONENT(MoneyLabel)
public:
    MoneyLabel() = default;
    MoneyLabel(const MoneyLabel& o) : Component(o) {}

    void setAmount(const engine::BigInteger& amount);
    const MoneyText& money() const { return money_; }
    // How often the label's text was set.
    long textUpdates() const { return textUpdates_; }

private:
    engine::Text* text();
    engine::Text* text_ = nullptr;
    MoneyText money_;
    long textUpdates_ = 0;
};
