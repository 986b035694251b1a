// Round population of the shooting level: a normal round's layout loaded into its holder
// and filled with targets, as the driver does when a round starts; and the layout load alone
// for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "config/CNormalRoundConfig.h"
#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "frame/core/ResourceManager.h"
#include "level/NewLevelModel.h"
#include "level/NewRoundPopulation.h"
#include "level/NewTargetCpt.h"

namespace {

struct Stage {
    Stage() {
        engine::Log::silenceConsole();
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        engine::Random::setMasterSeed(7);
        NewShootDefines::initConfigs();
        holder = engine::GameObject::Create("round");
    }
    // One round start: the layout, the level's targets for round 1 and their placement.
    void round(int level, bool populate) {
        ConfigContext::get().m_challengeLevel = level;
        NewLevelModel& m = NewLevelModel::_Instance();
        m.roundIdx = 1;
        m.setLevel(level);
        const std::string name = NewShootDefines::getRoundCfg(level, 1)->getRandomPrefabName();
        ResourceManager::_Instance().LoadGameObjet("Mesh/Prefab/round/" + name, holder);
        if (populate) pop.refreshTargets(holder);
    }
    void clear() {
        pop.clearAllTarget();
        holder->DestroyChildren();
        eng.tick(1.0f / 60);
    }
    engine::Engine eng;
    engine::GameObject* holder = nullptr;
    NewRoundPopulation pop;
};

void BM_LayoutAndRound1Population(benchmark::State& state) {
    Stage s;
    const int level = int(state.range(0));
    int placed = 0;
    for (auto _ : state) {
        s.round(level, true);
        state.PauseTiming();
        placed = int(s.holder->GetComponentsInChildren<NewTargetCpt>(true).size());
        s.clear();
        state.ResumeTiming();
    }
    state.counters["targets"] = placed;
}
BENCHMARK(BM_LayoutAndRound1Population)->Arg(1)->Arg(5)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_LayoutLoadOnly(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        s.round(int(state.range(0)), false);
        state.PauseTiming();
        s.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutLoadOnly)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
