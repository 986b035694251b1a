// The player record's heavier reads: the buy-button choice (after every purchase), the
// total money spent (on every trip to the background) and a purchase (one stored change of
// the 70-count list), for a late-game record with every level unlocked and bought often.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "player/PlayerDataModel.h"

namespace fs = std::filesystem;

namespace {

struct LateGame {
    explicit LateGame(int buysPerLevel) {
        dir = fs::temp_directory_path() / ("zorv-bench-player-" + std::to_string(buysPerLevel));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Log::setConsoleLevel(engine::LogLevel::Error);
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        if (NewShootDefines::gunPriceConfig.empty()) NewShootDefines::initConfigs();
        TableManager::_Instance().Init();
        store = std::make_unique<engine::KeyValueStore>(dir.string());
        std::string counts = "[";
        for (int i = 0; i < 70; ++i) counts += (i ? "," : "") + std::to_string(buysPerLevel);
        store->setString("moneyBuyTimes", counts + "]");
        store->setInt("maxUnlock", 70);
        store->setString("moneyStr", "1" + std::string(40, '0'));
        record = std::make_unique<PlayerDataModel>(*store);
    }
    ~LateGame() {
        record.reset();
        store.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<PlayerDataModel> record;
};

void BM_RefreshCurrentBuyLevel(benchmark::State& state) {
    LateGame g(int(state.range(0)));
    for (auto _ : state) g.record->refreshCurrentBuyLevel();
}
BENCHMARK(BM_RefreshCurrentBuyLevel)->Arg(20)->Arg(200);

// The total money spent, as the trip to the background reports it: from the running total.
void BM_AllFortune(benchmark::State& state) {
    LateGame g(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(g.record->getAllFortune());
}
BENCHMARK(BM_AllFortune)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same total added up again from the purchase counts, for comparison in the same run.
void BM_AllFortuneAddedUp(benchmark::State& state) {
    LateGame g(int(state.range(0)));
    for (auto _ : state) {
        engine::BigInteger total(0);
        for (int level = 1; level <= 70; ++level) total += g.record->getPreferenceTotalCostPrice(level);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AllFortuneAddedUp)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The whole trip to the background: offline stamp and the profile sent to analytics.
void BM_GoingToBackground(benchmark::State& state) {
    LateGame g(int(state.range(0)));
    for (auto _ : state) g.record->onGoingToBackground();
}
BENCHMARK(BM_GoingToBackground)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_BuyOneGun(benchmark::State& state) {
    LateGame g(20);
    for (auto _ : state) g.record->AddBuyTimesPreference(35);
}
BENCHMARK(BM_BuyOneGun);

}  // namespace

BENCHMARK_MAIN();
