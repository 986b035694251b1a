// 64,000 running float tweens stepped by one frame, against the same count of
// tweeny tweens stepped by the same time. Prints the medians and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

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

// Making and killing 64,000 tweens (a burst of effects).
void BM_Ours_Create(benchmark::State& state) {
    engine::TweenManager m;
    std::vector<float> values(kCount, 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetEase(engine::Ease::OutSine);
        }
        m.KillAll();
    }
}

// A screen's worth of objects in the frame driver: every object moves and scales
// on a yoyo loop, every fourth runs a looping sequence with a callback.
void BM_Ours_Scene(benchmark::State& state) {
    engine::Engine engine;
    const int objects = static_cast<int>(state.range(0));
    int calls = 0;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* go = engine::GameObject::Create(std::to_string(i));
        engine::Transform& t = go->transform();
        engine::DOLocalMove(t, {10.0f + static_cast<float>(i % 13), 5, 0}, 0.7f).SetLoops(-1, engine::LoopType::Yoyo);
        engine::DOScale(t, 1.2f, 0.4f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
        if (i % 4 == 0) {
            engine::Sequence::Create()
                .Append(engine::DOLocalRotate(t, {0, 0, 22}, 0.1f))
                .Append(engine::DOLocalRotate(t, {0, 0, -22}, 0.2f))
                .Append(engine::DOLocalRotate(t, {0, 0, 0}, 0.1f))
                .AppendCallback([&calls] { ++calls; })
                .AppendInterval(0.5f)
                .SetLoops(-1);
        }
    }
    for (auto _ : state) engine.tick(kStep);
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Current().ActiveCount());
    benchmark::DoNotOptimize(calls);
}

BENCHMARK(BM_Ours_Create)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Ours_Scene)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);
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
