// The shooting range during combo fire: the target rolling on its rail, the grip held
// and pulled, a shot every few frames, holes on the paper, ring pops and ten badges in
// flight. Full frames (update and software drawing at 720 x 1280), with the median and
// p90 of the single frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchGame.h"
#include "config/TableManager.h"
#include "config/WeaponModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "range/RangeAimUI.h"
#include "range/RangeModel.h"
#include "range/RangeTargetUI.h"
#include "range/ShootRangePage.h"

namespace {

constexpr int kComboGun = 21;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct BusyRange : BenchGame {
    ShootRangePage* page = nullptr;
    glm::vec2 grip{0, 0};
    int tick = 0;

    BusyRange() : BenchGame("range") {
        if (!started) return;
        app->frame();
        PlayerDataModel& p = PlayerDataModel::_Instance();
        p.UnlockNewFood(12);
        frames(30);
        claimRewardPages();
        p.setDoubleSeat(kComboGun);
        p.setGuideComboGun();
        p.setGuidePointGun();
        page = dynamic_cast<ShootRangePage*>(UIManager::_Instance().OpenUI("ShootRangePage"));
        if (!page) return;
        app->setHeadlessDrawInterval(1);
        frames(150);  // the target has rolled in
        engine::GameObject* slider = page->findChild("ShootSlider");
        engine::UI::layout();
        glm::vec3 c[4];
        slider->rectTransform()->GetWorldCorners(c);
        grip = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        engine::EventSystem* events = engine::EventSystem::current();
        events->pointerDown(grip);
        app->frame();
        for (int i = 1; i <= 8; ++i) {
            events->pointerMove(grip - glm::vec2(0, 5.0f * float(i)));
            app->frame();
        }
        for (int i = 0; i < 120; ++i) step();
        // ZORV_BENCH_SHOT=file.png: the measured screen, to look at.
        if (const char* shot = std::getenv("ZORV_BENCH_SHOT")) app->renderer().savePng(shot);
    }

    // One frame of combo fire: the round never ends and the clip never runs dry, and the
    // sight is held over the rolling target (the bullseye or a few rings out) so that
    // every shot lands and pops.
    void step() {
        RangeModel& m = RangeModel::_Instance();
        m.time = 50;
        m.bulletClip = std::max(m.bulletClip, 5);
        RangeAimUI* aim = page->mAimPanel;
        engine::GameObject* center = page->findChild("Center");
        const float rings = float((tick / 6) % 4) * 1.5f;
        const glm::vec2 world = UIHelper::LocalToWorld(
            center->parent(), glm::vec2(center->transform().localPosition()) + glm::vec2(0, rings * page->mTargetPanel->interval));
        const glm::vec2 local = UIHelper::WorldToLocal(aim->gameObject().parent(), world);
        engine::DOKill(&aim->gameObject().transform());
        aim->gameObject().transform().setLocalPosition(local.x, local.y, 0);
        ++tick;
        app->frame();
    }
};

BusyRange& busy() {
    static BusyRange b;
    return b;
}

void BM_RangeComboFireFullFrame(benchmark::State& state) {
    BusyRange& b = busy();
    if (!b.page) {
        state.SkipWithError("the range did not open");
        return;
    }
    std::vector<double> frames;
    frames.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.step();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frame_median_ms"] = percentile(frames, 0.5);
    state.counters["frame_p90_ms"] = percentile(frames, 0.9);
    state.counters["ten_hits"] = RangeModel::_Instance().tenHit;
    state.counters["ring_hits"] = RangeModel::_Instance().hitCount;
}
BENCHMARK(BM_RangeComboFireFullFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
