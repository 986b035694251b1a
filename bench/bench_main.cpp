// The busiest main screen: thirteen earning seats, a drag in progress, an open supply
// box and currency bursts in flight. Full frames (update and software drawing at
// 720 x 1280), updates alone, and the peak memory after five minutes of play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "app/ZorvGame.h"
#include "engine/core/GameObject.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "main/board/MainUI.h"
#include "config/TableManager.h"
#include "player/PlayerDataModel.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

long peakKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// One booted game in a fresh data folder, its board full and busy.
struct BusyMain : BenchGame {
    BusyMain() : BenchGame("main") {
        if (!started) return;
        app->frame();
        BagUI* bag = engine::GameObject::FindGlobal("BagUI")->GetComponent<BagUI>();
        PlayerDataModel::_Instance().UpdateMoney(engine::BigInteger("1000000000000"));
        for (int i = 0; i < 12; ++i) bag->gridGroup[std::size_t(i)]->SetWeapon(TableManager::GetWeaponV2(1 + (i * 5) % 40), true);
        bag->gridDoubleSeat->SetWeapon(TableManager::GetWeaponV2(33), false);
        bag->refreshPlayerSaveGun();
        PlayerDataModel::_Instance().UnlockNewFood(20);
        MainUI::instance()->showSupplyBoxBtn();
        frames(90);
        claimRewardPages();  // gun 20 was revealed
        if (UIManager::_Instance().openCount() != 0)
            std::fprintf(stderr, "bench_main: %d pages still open over the board\n", UIManager::_Instance().openCount());
        keepBusy(bag);
        // ZORV_BENCH_SHOT=file.png: the busy screen a few frames on, to look at.
        if (const char* shot = std::getenv("ZORV_BENCH_SHOT")) {
            for (int i = 0; i < 30; ++i) {
                keepBusy(bag);
                app->frame();
            }
            app->renderer().savePng(shot);
        }
    }
    // A drag held over the board, the double seat firing, money bursting.
    static void keepBusy(BagUI* bag) {
        if (!bag->DraggerWeapon) bag->DM_BeginTouch(5);
        bag->DM_touching({360, 640});
        if (bag->gridDoubleSeat->mFireActionCostTime == 0) bag->gridDoubleSeat->doFireAction();
        MessageCenter::_Instance().SendMsg("UI_show_dollarAction");
    }
};

BusyMain& busy() {
    static BusyMain b;
    return b;
}

void BM_MainScreenFullFrame(benchmark::State& state) {
    BusyMain& b = busy();
    BagUI* bag = engine::GameObject::FindGlobal("BagUI")->GetComponent<BagUI>();
    for (auto _ : state) {
        BusyMain::keepBusy(bag);
        b.app->frame();
    }
}
BENCHMARK(BM_MainScreenFullFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MainScreenUpdateOnly(benchmark::State& state) {
    BusyMain& b = busy();
    BagUI* bag = engine::GameObject::FindGlobal("BagUI")->GetComponent<BagUI>();
    for (auto _ : state) {
        BusyMain::keepBusy(bag);
        b.game->fixedUpdate(kStep);
    }
}
BENCHMARK(BM_MainScreenUpdateOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Five minutes of game time (every frame updated, one in four drawn), then the peak
// resident memory of the whole process.
void BM_MainScreenFiveMinutesPeakMemory(benchmark::State& state) {
    BusyMain& b = busy();
    BagUI* bag = engine::GameObject::FindGlobal("BagUI")->GetComponent<BagUI>();
    for (auto _ : state) {
        for (int i = 0; i < 5 * 60 * 60; ++i) {
            if (i % 60 == 0) BusyMain::keepBusy(bag);
            if (i % 4 == 0) b.app->frame();
            else b.game->fixedUpdate(kStep);
        }
    }
    state.counters["peak_MB"] = double(peakKb()) / 1024.0;
}
BENCHMARK(BM_MainScreenFiveMinutesPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
