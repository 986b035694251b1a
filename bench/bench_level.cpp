// The real shooting level: the game booted headless at 720 x 1280, a seeded challenge level
// entered from the board, and its frames, its loading and its pellet rays measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Physics.h"
#include "engine/ui/Image.h"
#include "level/NewLevelModel.h"
#include "level/NewRoundPopulation.h"
#include "level/NewShootLevelUI.h"
#include "level/NewTargetCpt.h"
#include "player/PlayerDataModel.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

engine::GameObject* find(const char* name) { return engine::SceneManager::get().Find(name); }

// Boots the game, puts a gun on the double seat and enters the level at `level`; true once
// its first round is being played.
bool enterLevel(BenchGame& g, int level, int gun) {
    if (!g.started) return false;
    g.claimRewardPages();
    PlayerDataModel::_Instance().setChallengeLevel(level);
    PlayerDataModel::_Instance().setDoubleSeat(gun);
    if (!engine::SceneManager::get().LoadSceneAdditive("Level", "Mesh/Prefab/Level")) return false;
    for (int i = 0; i < 600; ++i) {
        g.frames(1);
        const NewLevelModel& m = NewLevelModel::_Instance();
        if (!m.isPause && m.GameState() == NL_LEVEL_STATE::SHOOTING) return true;
    }
    return false;
}

int liveTargets() {
    int n = 0;
    if (engine::Scene* level = engine::SceneManager::get().GetScene("Level"))
        for (const auto& root : level->roots())
            for (auto* t : root->GetComponentsInChildren<NewTargetCpt>(true)) n += !t->isDestoryed();
    return n;
}

// Frames of the round being played, finger down and firing, the display up and one dark
// mask over it; one full-screen copy of the canvas is timed in the same run.
void measureFrames(benchmark::State& state, BenchGame& g) {
    if (auto* mask = find("ReloadMask")) {
        mask->SetActive(true);
        if (auto* img = mask->GetComponent<engine::Image>()) img->setAlpha(0.8f);
    }
    NewLevelModel::_Instance().inTouch = true;
    const int targets = liveTargets();
    std::vector<double> frames;
    frames.reserve(2048);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g.app->frame();
        frames.push_back(ms(Clock::now() - t0));
        // Keep the round going: a cleared round would measure the camera walking.
        if (NewLevelModel::_Instance().isRoundOver()) NewLevelModel::_Instance().score = 0;
    }
    NewLevelModel::_Instance().inTouch = false;
    const size_t n = size_t(720) * 1280;
    std::vector<uint32_t> from(n, 0xff2c3a5cu), to(n);
    std::vector<double> copies;
    for (int i = 0; i < 200; ++i) {
        from[size_t(i)] = uint32_t(i);
        const auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), n * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(ms(Clock::now() - t0));
    }
    const double median = percentile(frames, 0.5), copy = percentile(copies, 0.5);
    state.counters["frame_median_ms"] = median;
    state.counters["frame_p90_ms"] = percentile(frames, 0.9);
    state.counters["copy_median_ms"] = copy;
    state.counters["frame_to_copy"] = copy > 0 ? median / copy : 0;
    state.counters["targets"] = targets;
}

// The full frame of the busiest normal round this build plays (level 30: three floors of
// targets).
void BM_RealLevelFrame(benchmark::State& state) {
    BenchGame g("level-frame");
    if (!enterLevel(g, int(state.range(0)), 12)) {
        state.SkipWithError("the level did not start");
        return;
    }
    measureFrames(state, g);
}
BENCHMARK(BM_RealLevelFrame)->ArgName("level")->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3);

// The boss round on each boss layout, every target of the round out at once where the
// layout allows it; the convoy (ten lifters under an escort wire of obstacles) is the
// busiest. The level walks to its fifth round until the layout asked for is drawn.
void BM_BossLevelFrame(benchmark::State& state) {
    static const char* const kLayouts[] = {"b_guard", "b_turret", "b_bunker", "b_convoy"};
    const std::string layout = kLayouts[state.range(1) - 11];
    BenchGame g("boss-frame");
    if (!enterLevel(g, int(state.range(0)), 12)) {
        state.SkipWithError("the level did not start");
        return;
    }
    auto* driver = find("NewShootLevelUI")->GetComponent<NewShootLevelUI>();
    NewLevelModel& m = NewLevelModel::_Instance();
    bool ready = false;
    for (int attempt = 0; attempt < 30 && !ready; ++attempt) {
        driver->population().clearAllTarget();
        driver->changeToRound(5);
        for (int i = 0; i < 600 && !ready; ++i) {
            g.frames(1);
            ready = m.isBossRound() && !m.isPause && m.GameState() == NL_LEVEL_STATE::SHOOTING;
        }
        ready = ready && m.roundPrefabName == layout;
    }
    if (!ready) {
        state.SkipWithError("the boss round did not start on its layout");
        return;
    }
    g.frames(120);  // carriers out and their targets popped in
    state.SetLabel(layout);
    measureFrames(state, g);
}
BENCHMARK(BM_BossLevelFrame)->ArgNames({"level", "layout"})->Args({57, 11})->Args({60, 12})->Args({150, 13})->Args({150, 14})
    ->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3);

// Loading the level scene and filling round 1 (layout, decorations, targets) as the entry does.
void BM_LevelLoadAndRoundOne(benchmark::State& state) {
    BenchGame g("level-load");
    if (!g.started) {
        state.SkipWithError("no game");
        return;
    }
    g.claimRewardPages();
    PlayerDataModel::_Instance().setChallengeLevel(int(state.range(0)));
    PlayerDataModel::_Instance().setDoubleSeat(12);
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::SceneManager::get().LoadSceneAdditive("Level", "Mesh/Prefab/Level");
        g.frames(1);  // the driver starts: round 1's layout and decorations
        auto* driver = find("NewShootLevelUI")->GetComponent<NewShootLevelUI>();
        driver->startRound(1);  // what the camera's arrival triggers: the round's targets
        times.push_back(ms(Clock::now() - t0));
        state.PauseTiming();
        engine::SceneManager::get().UnloadScene("Level");
        g.frames(2);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["max_ms"] = percentile(times, 1.0);
}
BENCHMARK(BM_LevelLoadAndRoundOne)->ArgName("level")->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// Twelve pellet rays through the crosshair's spread in the real round, as one shotgun trigger.
void BM_TwelvePelletRays(benchmark::State& state) {
    BenchGame g("level-rays");
    if (!enterLevel(g, 30, 12)) {
        state.SkipWithError("the level did not start");
        return;
    }
    // Two seconds more: targets pop in from nothing and carriers enter, so at the first
    // shooting frame a ray may still find an empty stand.
    g.frames(120);
    auto* cam = find("LevelCamera")->GetComponent<engine::Camera>();
    // Through the first live target, as a player would aim.
    glm::vec2 aim(360, 680);
    if (engine::Scene* level = engine::SceneManager::get().GetScene("Level"))
        for (const auto& root : level->roots())
            for (auto* t : root->GetComponentsInChildren<NewTargetCpt>())
                if (!t->isDestoryed()) {
                    aim = glm::vec2(cam->WorldToScreenPoint(t->transform().position() + glm::vec3(0, 0.4f, 0)));
                    goto aimed;
                }
aimed:
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 2.3999632f, r = float(i) * 6.0f;
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(cam->ScreenPointToRay(aim + glm::vec2(std::cos(a), std::sin(a)) * r), hit, 100)) ++hits;
        }
        benchmark::ClobberMemory();
    }
    state.counters["hits_per_trigger"] = double(hits) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_TwelvePelletRays)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
