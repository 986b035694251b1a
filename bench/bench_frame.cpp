// The frame's hot paths: message delivery, the money text, and money labels that skip
// recomputing an unchanged amount.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/math/BigInteger.h"
#include "frame/messages/MessageCenter.h"
#include "frame/widgets/MoneyText.h"
#include "frame/core/ZorvUtils.h"

using engine::BigInteger;

namespace {

struct Counter {
    long n = 0;
    void onMsg(const KeyAndValue* kv) { n += kv ? 1 : 2; }
};

// One SendMsg reaching 10 member-function handlers; items = handler calls.
void BM_SendMsgTo10Handlers(benchmark::State& state) {
    MessageCenter mc;
    std::vector<Counter> counters(10);
    for (auto& c : counters) mc.AddListener("DollarChange", {&c, &Counter::onMsg});
    KeyAndValue kv("money", BigInteger(12345));
    for (auto _ : state) mc.SendMsg("DollarChange", kv);
    benchmark::DoNotOptimize(counters[9].n);
    state.SetItemsProcessed(state.iterations() * 10);
    state.counters["ns_per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SendMsgTo10Handlers);

BigInteger digits(size_t n) {
    std::string s(n, '0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = char('1' + (i * 7) % 9);
    return BigInteger(s);
}

void BM_PriceString(benchmark::State& state) {
    BigInteger v = digits(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ZorvUtils::getPriceString(v));
}
BENCHMARK(BM_PriceString)->Arg(3)->Arg(12)->Arg(40)->Arg(600);

// A label fed the same amount every frame: no text work after the first.
void BM_MoneyLabelUnchangedAmount(benchmark::State& state) {
    BigInteger v = digits(static_cast<size_t>(state.range(0)));
    MoneyText label;
    for (auto _ : state) benchmark::DoNotOptimize(label.set(v));
    state.counters["recomputations"] = static_cast<double>(label.recomputations());
}
BENCHMARK(BM_MoneyLabelUnchangedAmount)->Arg(12)->Arg(600);

// The same label fed a changing amount: the text is recomputed every time.
void BM_MoneyLabelChangingAmount(benchmark::State& state) {
    BigInteger v = digits(static_cast<size_t>(state.range(0)));
    MoneyText label;
    BigInteger one(1);
    for (auto _ : state) {
        v += one;
        benchmark::DoNotOptimize(label.set(v));
    }
    state.counters["recomputations"] = static_cast<double>(label.recomputations());
}
BENCHMARK(BM_MoneyLabelChangingAmount)->Arg(12)->Arg(600);

}  // namespace

BENCHMARK_MAIN();
