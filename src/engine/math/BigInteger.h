#pragma once
#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An exact signed integer of any size, used for all money.
//
// Errors the caller must see are exceptions, never a silent zero:
// - text that is not an optional sign followed by decimal digits: std::invalid_argument
//   (or nullopt from parse());
// - division or remainder by zero, and fromDouble of NaN or infinity: std::domain_error.
// Division truncates toward zero and the remainder takes the sign of the dividend, as for C++ ints.
class BigInteger {
public:
    BigInteger() = default;
    template <std::integral T>
    BigInteger(T v) {  // NOLINT(google-explicit-constructor): money literals read naturally
        if constexpr (std::is_signed_v<T>) setInt64(static_cast<int64_t>(v));
        else setUint64(static_cast<uint64_t>(v));
    }
    // Throws std::invalid_argument for anything parse() refuses.
    explicit BigInteger(std::string_view decimal);

    // "[+-]?[0-9]+", nothing else (no spaces, no exponent, no separators).
    static std::optional<BigInteger> parse(std::string_view decimal);
    // Truncates toward zero, so 2^k and other whole doubles convert exactly.
    static BigInteger fromDouble(double v);
    static BigInteger pow(const BigInteger& base, unsigned long exponent);
    // 10^exponent, the unit of money displays.
    static BigInteger powerOfTen(unsigned long exponent);

    std::string toString() const;
    // Appends the decimal text to out; no allocation when out has room.
    void appendTo(std::string& out) const;
    // Number of decimal digits of the absolute value (1 for zero).
    size_t digitCount() const;

    int sign() const { return mpz_sgn(v_.get_mpz_t()); }
    bool isZero() const { return sign() == 0; }
    BigInteger abs() const;

    // Checked conversions: nullopt when the value does not fit.
    std::optional<int64_t> toInt64() const;
    std::optional<int32_t> toInt32() const;
    // Saturating conversions: clamp to the type's range.
    int64_t clampToInt64() const;
    int32_t clampToInt32() const;
    // Nearest-below in magnitude (truncated); +-infinity beyond the double range.
    double toDouble() const;
    float toFloat() const;

    BigInteger operator-() const;
    BigInteger& operator+=(const BigInteger& o);
    BigInteger& operator-=(const BigInteger& o);
    BigInteger& operator*=(const BigInteger& o);
    BigInteger& operator/=(const BigInteger& o);
    BigInteger& operator%=(const BigInteger& o);
    // Multiplying by a machine integer skips building a temporary big value.
    template <std::signed_integral T>
    BigInteger& operator*=(T o) {
        mulInt64(static_cast<int64_t>(o));
        return *this;
    }

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    template <std::signed_integral T>
    friend BigInteger operator*(BigInteger a, T b) {
        return a *= b;
    }
    template <std::signed_integral T>
    friend BigInteger operator*(T a, BigInteger b) {
        return b *= a;
    }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return cmp(a.v_, b.v_) == 0; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = cmp(a.v_, b.v_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    const mpz_class& raw() const { return v_; }

private:
    void setInt64(int64_t v);
    void setUint64(uint64_t v);
    void mulInt64(int64_t v);

    mpz_class v_;
};

std::ostream& operator<<(std::ostream& os, const BigInteger& v);

}  // namespace engine
