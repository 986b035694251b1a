// Money text: converting a 600-digit integer to and from decimal, and what a cached text costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/math/BigInteger.h"

using engine::BigInteger;

namespace {

// Times decimal conversion, cached text and simple arithmetic on one fixed 600-digit number. Each
// benchmark builds the number before its loop, so only the operation itself is measured.
BigInteger value600() {
    std::string s(600, '0');
    // The digits repeat 186429753 and never include 0, so there is no leading zero to shorten the
    // number.
    for (size_t i = 0; i < s.size(); ++i) s[i] = char('1' + (i * 7) % 9);
    return BigInteger(s);
}

void BM_ToString600Digits(benchmark::State& state) {
    BigInteger v = value600();
    for (auto _ : state) benchmark::DoNotOptimize(v.toString());
}
BENCHMARK(BM_ToString600Digits);

void BM_AppendToReusedBuffer600Digits(benchmark::State& state) {
    BigInteger v = value600();
    std::string out;
    // 700 leaves room for all 600 digits, so the loop reuses one allocation.
    out.reserve(700);
    for (auto _ : state) {
        out.clear();
        v.appendTo(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AppendToReusedBuffer600Digits);

void BM_Parse600Digits(benchmark::State& state) {
    std::string text = value600().toString();
    for (auto _ : state) benchmark::DoNotOptimize(BigInteger::parse(text));
}
BENCHMARK(BM_Parse600Digits);

// A label's cache: the value it last showed and its text. A hit is one comparison.
struct CachedText {
    BigInteger shown;
    std::string text;
    const std::string& get(const BigInteger& v) {
        // The empty check covers the first call, when v may equal the default value of shown
        // although no text has been made yet.
        if (v != shown || text.empty()) {
            shown = v;
            text = v.toString();
        }
        return text;
    }
};

void BM_CachedTextHit600Digits(benchmark::State& state) {
    BigInteger v = value600();
    CachedText cache;
    cache.get(v);
    for (auto _ : state) benchmark::DoNotOptimize(cache.get(v).size());
}
BENCHMARK(BM_CachedTextHit600Digits);

void BM_AddAndMultiplyByInt600Digits(benchmark::State& state) {
    BigInteger v = value600();
    BigInteger income(123456789);
    for (auto _ : state) {
        // Starts from v again each time, so the number does not grow across iterations.
        BigInteger r = v + income;
        r *= 3;
        benchmark::DoNotOptimize(r.sign());
    }
}
BENCHMARK(BM_AddAndMultiplyByInt600Digits);

}  // namespace

BENCHMARK_MAIN();
