/*
 * Caches the short form of an amount at two levels, by input and by resulting string.
 */
#include "frame/widgets/MoneyText.h"

#include "frame/core/ZorvUtils.h"

bool MoneyText::set(const engine::BigInteger& amount, bool ceilMode) {
    // Without valid_, a first amount equal to the default one would be skipped.
    if (valid_ && ceilMode == ceilMode_ && amount == amount_) return false;
    amount_ = amount;
    ceilMode_ = ceilMode;
    valid_ = true;
    ++recomputations_;
    std::string t = ZorvUtils::getPriceString(amount, ceilMode);
    // Different amounts can shorten to the same string, which is no change.
    if (t == text_) return false;
    text_ = std::move(t);
    return true;
}
