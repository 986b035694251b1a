/*
 * Passes amounts to a MoneyText and writes to the Text component, looked up on first need, only
 * when that reports a new string.
 */
#include "frame/widgets/MoneyLabel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

ZORV_REGISTER_COMPONENT(MoneyLabel)

engine::Text* MoneyLabel::text() {
    if (!text_) text_ = gameObject().GetComponent<engine::Text>();
    return text_;
}

void MoneyLabel::setAmount(const engine::BigInteger& amount) {
    if (!money_.set(amount)) return;
    if (engine::Text* t = text()) {
        t->setText(money_.text());
        ++textUpdates_;
    }
}
