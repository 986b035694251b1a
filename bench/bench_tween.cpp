// 64,000 running float tweens stepped by one frame, against the same count of
// tweeny tweens stepped by the same time. Prints the medians and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/core/Lifetime.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kCount = 64000;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kDuration = 10000.0f;  // long enough never to finish while measured

void ours(benchmark::State& state, int binding) {
    engine::TweenManager m;
    std::vector<float> values(kCount, 0.0f);
    std::vector<engine::Lifetime> owners(binding == 2 ? kCount : 0);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Spread the start times so the tweens sit at different points of the curve.
        const float end = 1.0f + static_cast<float>(i % 7);
        engine::Tween t = binding == 0 ? m.To(v, end, kDuration)
                                       : m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, kDuration);
        if (binding == 2) t.SetOwner(owners[static_cast<size_t>(i)]);
    }
    m.update(kStep);  // every tween has read its start value
    for (auto _ : state) {
        m.update(kStep);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(m.ActiveCount());
}

void BM_Ours_FloatPointer(benchmark::State& state) { ours(state, 0); }
void BM_Ours_Setter(benchmark::State& state) { ours(state, 1); }
void BM_Ours_SetterWithOwner(benchmark::State& state) { ours(state, 2); }

void BM_Tweeny(benchmark::State& state) {
    std::vector<float> values(kCount, 0.0f);
    using T = tweeny::tween<float>;
    std::vector<T> tweens;
    tweens.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // tweeny counts integer duration units: use milliseconds and step by progress.
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f + static_cast<float>(i % 7))
                             .during(static_cast<unsigned>(kDuration * 1000))
                             .via(tweeny::easing::quadraticOut));
    }
    const float progress = kStep / kDuration;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) values[static_cast<size_t>(i)] = tweens[static_cast<size_t>(i)].step(progress);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = kCount;
}

BENCHMARK(BM_Ours_FloatPointer)->Unit(benchmark::kMillisecond)->Repetitions(15)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Ours_Setter)->Unit(benchmark::kMillisecond)->Repetitions(15)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Ours_SetterWithOwner)->Unit(benchmark::kMillisecond)->Repetitions(15)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Tweeny)->Unit(benchmark::kMillisecond)->Repetitions(15)->DisplayAggregatesOnly(true);

// Remembers every median to print the comparison at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;  // in the display unit (ms)
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& md = reporter.medians;
    auto get = [&](const char* name) {
        auto it = md.find(name);
        return it == md.end() ? 0.0 : it->second;
    };
    const double tweeny = get("BM_Tweeny");
    std::printf("\n%d float tweens, one frame, median (ms):\n", kCount);
    for (const char* name : {"BM_Ours_FloatPointer", "BM_Ours_Setter", "BM_Ours_SetterWithOwner", "BM_Tweeny"}) {
        const double v = get(name);
        if (v <= 0) continue;
        std::printf("  %-26s %8.4f", name, v);
        if (tweeny > 0 && name != std::string("BM_Tweeny")) std::printf("   tweeny/ours = %.2f", tweeny / v);
        std::printf("\n");
    }
    std::printf("  goal: <= 0.6 ms per update\n");
    benchmark::Shutdown();
    return 0;
}
