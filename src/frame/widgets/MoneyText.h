#pragma once
#include <string>

#include "engine/math/BigInteger.h"

// A money label's text kept in step with its amount: the short text is only
// recomputed when the amount (or the ceil mode) changes, since incomes tick the same
// labels many times a second.
class MoneyText {
public:
    // True when the text changed.
    bool set(const engine::BigInteger& amount, bool ceilMode = false);
    const std::string& text() const { return text_; }
    const engine::BigInteger& amount() const { return amount_; }
    long recomputations() const { return recomputations_; }

private:
    engine::BigInteger amount_;
    bool ceilMode_ = false;
    bool valid_ = false;
    std::string text_;
    long recomputations_ = 0;
};
