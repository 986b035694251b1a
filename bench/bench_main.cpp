// The busiest main screen: thirteen earning seats, a drag in progress, an open supply
// box and currency bursts in flight. Full frames (update and software drawing at
// 720 x 1280), updates alone, and the peak memory after five minutes of play.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "app/ZorvGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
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

// The same busy frame (update and drawing) into the headless canvas and into a real
// window (DISPLAY needed: bench/window-cpu.sh starts a virtual one). The window costs the
// drawing plus handing the changed rows to the display.
void drawBusyFrame(benchmark::State& state, engine::Renderer& target) {
    BusyMain& b = busy();
    BagUI* bag = engine::GameObject::FindGlobal("BagUI")->GetComponent<BagUI>();
    for (auto _ : state) {
        BusyMain::keepBusy(bag);
        b.game->fixedUpdate(kStep);
        target.beginFrame(engine::Color::black());
        b.game->render(target);
        target.endFrame();
    }
}

void BM_MainScreenBusyFrameHeadless(benchmark::State& state) { drawBusyFrame(state, busy().app->renderer()); }
BENCHMARK(BM_MainScreenBusyFrameHeadless)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MainScreenBusyFrameWindowed(benchmark::State& state) {
    busy();
    static engine::Renderer window;
    static bool open = [] {
        if (!std::getenv("DISPLAY")) return false;
        // The headless game runs on the dummy video driver; a real window needs the real one.
        while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        engine::RendererOptions o;
        o.windowWidth = 450;
        o.windowHeight = 800;
        return window.init(o);
    }();
    if (!open) {
        state.SkipWithError("no display for a window");
        return;
    }
    drawBusyFrame(state, window);
}
BENCHMARK(BM_MainScreenBusyFrameWindowed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
