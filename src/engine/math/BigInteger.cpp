/*
 * Wraps a GMP integer with decimal parsing, printing, checked conversions and arithmetic. Text and
 * doubles are checked before they reach GMP, and bad input is reported by exception or nullopt.
 * The compound operators work in place, and the header's binary operators copy an operand and call
 * them. The narrowing integer conversions build on toInt64, and the clamping ones fall back to the
 * sign when the checked ones give nothing.
 */
#include "engine/math/BigInteger.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace engine {

static_assert(sizeof(long) == 8, "GMP's si/ui calls take long; 64-bit longs are assumed");

namespace {
// Rejects empty text and a lone sign, so parse may read the first character and has at least one
// digit left for GMP.
bool validDecimal(std::string_view s) {
    size_t i = 0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) i = 1;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

void BigInteger::setInt64(int64_t v) { mpz_set_si(v_.get_mpz_t(), static_cast<long>(v)); }
void BigInteger::setUint64(uint64_t v) { mpz_set_ui(v_.get_mpz_t(), static_cast<unsigned long>(v)); }
void BigInteger::mulInt64(int64_t v) { mpz_mul_si(v_.get_mpz_t(), v_.get_mpz_t(), static_cast<long>(v)); }

BigInteger::BigInteger(std::string_view decimal) {
    auto parsed = parse(decimal);
    if (!parsed) throw std::invalid_argument("not a whole decimal number: \"" + std::string(decimal.substr(0, 64)) + "\"");
    v_.swap(parsed->v_);
}

std::optional<BigInteger> BigInteger::parse(std::string_view decimal) {
    if (!validDecimal(decimal)) return std::nullopt;
    bool negative = decimal[0] == '-';
    // mpz_set_str takes a minus but no plus, so either sign is cut and the minus is applied
    // afterwards: "-007" gives -7.
    if (decimal[0] == '+' || decimal[0] == '-') decimal.remove_prefix(1);
    std::string digits(decimal);  // GMP wants a terminated string
    BigInteger out;
    if (mpz_set_str(out.v_.get_mpz_t(), digits.c_str(), 10) != 0) return std::nullopt;
    if (negative) mpz_neg(out.v_.get_mpz_t(), out.v_.get_mpz_t());
    return out;
}

BigInteger BigInteger::fromDouble(double v) {
    if (!std::isfinite(v)) throw std::domain_error("BigInteger::fromDouble: not a finite number");
    BigInteger out;
    mpz_set_d(out.v_.get_mpz_t(), v);  // truncates toward zero
    return out;
}

BigInteger BigInteger::pow(const BigInteger& base, unsigned long exponent) {
    BigInteger out;
    mpz_pow_ui(out.v_.get_mpz_t(), base.v_.get_mpz_t(), exponent);
    return out;
}

BigInteger BigInteger::powerOfTen(unsigned long exponent) {
    BigInteger out;
    mpz_ui_pow_ui(out.v_.get_mpz_t(), 10, exponent);
    return out;
}

std::string BigInteger::toString() const {
    std::string out;
    appendTo(out);
    return out;
}

void BigInteger::appendTo(std::string& out) const {
    // sizeinbase may overstate by one; sign and terminator need two more.
    size_t room = mpz_sizeinbase(v_.get_mpz_t(), 10) + 2;
    size_t start = out.size();
    out.resize(start + room);
    mpz_get_str(out.data() + start, 10, v_.get_mpz_t());
    // Cuts the terminator and any spare byte by measuring up to the first zero: -123 keeps four
    // characters.
    out.resize(start + std::char_traits<char>::length(out.data() + start));
}

size_t BigInteger::digitCount() const {
    size_t n = mpz_sizeinbase(v_.get_mpz_t(), 10);
    if (n <= 1) return 1;
    // Exact answer: sizeinbase is either right or one too big.
    BigInteger a = abs();
    mpz_class tenPow;
    mpz_ui_pow_ui(tenPow.get_mpz_t(), 10, n - 1);
    // If the estimate for 999 is 4, it is compared with 10^3 and, being smaller, has 3 digits. The
    // absolute value is needed because a negative number would always compare smaller.
    return cmp(a.v_, tenPow) < 0 ? n - 1 : n;
}

BigInteger BigInteger::abs() const {
    BigInteger out;
    mpz_abs(out.v_.get_mpz_t(), v_.get_mpz_t());
    return out;
}

std::optional<int64_t> BigInteger::toInt64() const {
    // mpz_get_si would return only the low bits of a value that does not fit, so the range is
    // checked first.
    if (!mpz_fits_slong_p(v_.get_mpz_t())) return std::nullopt;
    return static_cast<int64_t>(mpz_get_si(v_.get_mpz_t()));
}

std::optional<int32_t> BigInteger::toInt32() const {
    auto v = toInt64();
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*v);
}

int64_t BigInteger::clampToInt64() const {
    if (auto v = toInt64()) return *v;
    // Reached only when the value is out of range, so the sign alone picks the end.
    return sign() < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int32_t BigInteger::clampToInt32() const {
    if (auto v = toInt32()) return *v;
    return sign() < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

double BigInteger::toDouble() const {
    // mpz_get_d is unspecified past the double range; report infinity explicitly.
    if (mpz_sizeinbase(v_.get_mpz_t(), 2) > 1024)
        return sign() < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // At most 1024 bits remain, and since GMP truncates rather than rounds up, the result stays
    // finite.
    return mpz_get_d(v_.get_mpz_t());
}

float BigInteger::toFloat() const { return static_cast<float>(toDouble()); }

BigInteger BigInteger::operator-() const {
    BigInteger out;
    mpz_neg(out.v_.get_mpz_t(), v_.get_mpz_t());
    return out;
}

BigInteger& BigInteger::operator+=(const BigInteger& o) {
    // GMP lets the result share storage with the operands, so a += a works.
    mpz_add(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& o) {
    mpz_sub(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& o) {
    mpz_mul(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    // Checked before the call, so a throw leaves the value unchanged and GMP never sees a zero
    // divisor.
    if (o.isZero()) throw std::domain_error("BigInteger: division by zero");
    mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    if (o.isZero()) throw std::domain_error("BigInteger: remainder by zero");
    // -7 % 2 gives -1, which matches -7 / 2 giving -3: -3 * 2 - 1 is -7.
    mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

std::ostream& operator<<(std::ostream& os, const BigInteger& v) { return os << v.toString(); }

}  // namespace engine
