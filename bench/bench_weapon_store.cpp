// The weapon store's list flung through all 70 rows: full frames (update and software
// drawing at 720 x 1280) while it moves, and the row widgets made after the first screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "frame/core/ResourceManager.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/pages/UIManager.h"
#include "main/store/UScrollRect_weapon.h"
#include "main/store/WeaponStoreUI.h"
#include "player/PlayerDataModel.h"

namespace {

// One booted game with the store open on a player who has seen half the guns.
struct OpenStore : BenchGame {
    UScrollRect_weapon* list = nullptr;
    glm::vec2 centre{360, 640};
    int rowsAfterFirstScreen = -1;
    int madeAtOpen = 0;

    OpenStore() : BenchGame("store") {
        if (!started) return;
        app->setHeadlessDrawInterval(1);
        app->frame();
        PlayerDataModel::_Instance().UpdateMoney(engine::BigInteger("1000000000000"));
        PlayerDataModel::_Instance().UnlockNewFood(35);
        frames(10);
        claimRewardPages();  // gun 35 was revealed
        auto* store = dynamic_cast<WeaponStoreUI*>(UIManager::_Instance().OpenUI(WeaponStoreUI::kPageName));
        if (!store) return;
        for (int i = 0; i < 90; ++i) app->frame();  // popped in, jump-to-row done
        if (UIManager::_Instance().openCount() != 1)
            std::fprintf(stderr, "bench_weapon_store: %d pages open, not just the store\n", UIManager::_Instance().openCount());
        // ZORV_BENCH_SHOT=file.png: the open store, to look at.
        if (const char* shot = std::getenv("ZORV_BENCH_SHOT")) app->renderer().savePng(shot);
        list = store->scrollList();
        if (!list || !list->scroll()) return;
        glm::vec3 w[4];
        list->gameObject().rectTransform()->GetWorldCorners(w);
        centre = (glm::vec2(w[0]) + glm::vec2(w[2])) * 0.5f;
        // Top to bottom and back in small steps: every row is shown at least once.
        const int made = madeAtOpen = list->rowsCreated();
        const float end = std::max(0.0f, list->lineHeight() * 70.0f - list->viewHeight());
        for (float y = 0; y <= end; y += 37.0f) {
            list->setScrollOffset(y);
            app->frame();
        }
        for (float y = end; y >= 0; y -= 53.0f) {
            list->setScrollOffset(y);
            app->frame();
        }
        rowsAfterFirstScreen = list->rowsCreated() - made;
    }
    // A quick upward or downward swipe over the list, released while moving.
    void fling(float direction) {
        engine::EventSystem& ev = app->eventSystem();
        glm::vec2 p = centre - glm::vec2(0, direction * 150.0f);
        ev.pointerDown(p);
        app->frame();
        for (int i = 0; i < 4; ++i) {
            p.y += direction * 70.0f;
            ev.pointerMove(p);
            app->frame();
        }
        ev.pointerUp(p);
    }
};

OpenStore& store() {
    static OpenStore s;
    return s;
}

void BM_StoreFlingFullFrame(benchmark::State& state) {
    OpenStore& s = store();
    if (!s.list) {
        state.SkipWithError("the store did not open");
        return;
    }
    if (s.rowsAfterFirstScreen != 0) {
        state.SkipWithError("row widgets were made after the first screen");
        return;
    }
    engine::ScrollRect* scroll = s.list->scroll();
    const float end = std::max(0.0f, scroll->contentHeight() - scroll->viewHeight());
    float direction = 1;  // content up: towards the later rows
    std::vector<double> ms;
    ms.reserve(1 << 16);
    int topRow = 0, bottomRow = 0, passes = 0;
    for (auto _ : state) {
        const float y = s.list->scrollOffset();
        if (std::fabs(scroll->velocity().y) < 300.0f) {
            if (y >= end - 2) direction = -1, ++passes;
            else if (y <= 2) direction = 1, ++passes;
            state.PauseTiming();
            s.fling(direction);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        s.app->frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        topRow = std::min(topRow, s.list->startIndex());
        bottomRow = std::max(bottomRow, s.list->lastIndex());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    state.counters["rows_made_after_first_screen"] = s.list->rowsCreated() - s.madeAtOpen;
    state.counters["row_widgets"] = s.list->rowsCreated();
    state.counters["last_row_reached"] = bottomRow;
    state.counters["ends_reached"] = passes;
    std::printf("store fling: median %.3f ms, p90 %.3f ms per full frame over %zu frames; rows %d..%d shown, %d row widgets\n",
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)], ms.size(), topRow, bottomRow,
                s.list->rowsCreated());
}
BENCHMARK(BM_StoreFlingFullFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same fling with updates alone, to tell the list's work from the drawing.
void BM_StoreFlingUpdateOnly(benchmark::State& state) {
    OpenStore& s = store();
    if (!s.list) {
        state.SkipWithError("the store did not open");
        return;
    }
    engine::ScrollRect* scroll = s.list->scroll();
    const float end = std::max(0.0f, scroll->contentHeight() - scroll->viewHeight());
    float direction = 1;
    for (auto _ : state) {
        const float y = s.list->scrollOffset();
        if (std::fabs(scroll->velocity().y) < 300.0f) {
            if (y >= end - 2) direction = -1;
            else if (y <= 2) direction = 1;
            state.PauseTiming();
            s.fling(direction);
            state.ResumeTiming();
        }
        s.game->fixedUpdate(1.0f / 60.0f);
    }
}
BENCHMARK(BM_StoreFlingUpdateOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Opening the store for the first time (argument 0) or again (1), a few seconds after the main screen loaded: the
// slowest of the frames from the tap until it has popped in (median and p90 over fresh
// games). A prepared store costs a plain frame here.
void BM_StoreFirstOpenWorstFrame(benchmark::State& state) {
    std::vector<double> worst;
    for (auto _ : state) {
        double slowest = 0;
        // Each game as a fresh process would start it: no page or picture read yet.
        engine::Prefab::ClearCache();
        ResourceManager::_Instance().clearCache();
        {
            BenchGame g("store-open");
            if (!g.started) {
                state.SkipWithError("the game did not start");
                return;
            }
            g.app->setHeadlessDrawInterval(1);
            g.frames(240);  // four seconds of the main screen
            if (state.range(0) == 1) {  // opened and closed once before
                UIManager::_Instance().OpenUI(WeaponStoreUI::kPageName);
                g.frames(60);
                UIManager::_Instance().CloseUI(WeaponStoreUI::kPageName);
                g.frames(240);
            }
            for (int i = 0; i < 20; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                if (i == 0) UIManager::_Instance().OpenUI(WeaponStoreUI::kPageName);
                g.app->frame();
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                slowest = std::max(slowest, ms);
            }
        }
        worst.push_back(slowest);
        state.SetIterationTime(slowest / 1000.0);
    }
    std::sort(worst.begin(), worst.end());
    state.counters["median_ms"] = worst[worst.size() / 2];
    state.counters["p90_ms"] = worst[std::min(worst.size() - 1, worst.size() * 9 / 10)];
}
BENCHMARK(BM_StoreFirstOpenWorstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// A plain frame of the main screen, for comparison in the same run.
void BM_MainScreenPlainFrame(benchmark::State& state) {
    BenchGame g("main-plain");
    g.app->setHeadlessDrawInterval(1);
    g.frames(240);
    for (auto _ : state) g.app->frame();
}
BENCHMARK(BM_MainScreenPlainFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
