#pragma once
#include <any>
#include <optional>
#include <string>
#include <utility>

// The payload of a message: an optional key (informative only) and a value of
// any kind (int, float, bool, glm vectors, BigInteger, enum, weapon record,
// GameObject*), or no value at all.
class KeyAndValue {
public:
    KeyAndValue() = default;
    // A value alone; the key stays null.
    explicit KeyAndValue(std::any v) : value(std::move(v)) {}
    KeyAndValue(std::optional<std::string> k, std::any v) : key(std::move(k)), value(std::move(v)) {}

    // Null when the value is absent or of another kind.
    template <class T>
    const T* get() const {
        return std::any_cast<T>(&value);
    }
    // The value as T, or fallback when absent or of another kind.
    template <class T>
    T getOr(T fallback) const {
        const T* p = get<T>();
        return p ? *p : fallback;
    }
    bool hasValue() const { return value.has_value(); }

    std::optional<std::string> key;
    std::any value;
};
