// The UI's frame: layout, component updates and software rendering at 720 x 1280
// of a 300-widget page with 40 labels; the text cache; start-up to the first
// headless frame of the executable.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

// Builds one synthetic page in a live engine and times whole frames of it, from the tick to the
// end of the software draw. Both page benchmarks construct their own BusyPage and run one untimed
// frame first, then compare the renderer's rasterisation counter before and after the loop. The
// start-up benchmark shares nothing with them: it launches a child process, waits for it and
// reports the elapsed time itself.
extern char** environ;

namespace {

using engine::Color;
using engine::GameObject;

// One point serves as both minimum and maximum anchor, so the child hangs on a point of its parent
// and size is its full size, not an addition to a stretched span.
GameObject* rectChild(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = GameObject::CreateUI(name, parent);
    auto* rt = o->rectTransform();
    rt->setAnchors(anchor, anchor);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return o;
}

engine::Image* image(GameObject* o, Color c, float radius = 0, float outline = 0) {
    auto* img = o->AddComponent<engine::Image>();
    img->setColor(c);
    img->setRadius(radius);
    if (outline > 0) img->setOutline(outline, Color::rgb8(20, 27, 46));
    return img;
}

// A busy page: background, top bar, 40 cells (panel, icon, badge, label) in a
// grid, 4 buttons, and small decorations: 300 graphics, 40 of them text.
struct BusyPage {
    engine::Engine engine;
    engine::Renderer renderer;
    GameObject* root = nullptr;
    // Counted by hand as widgets are added; the filling loop at the end of the constructor relies
    // on graphics being right.
    int graphics = 0, texts = 0;

    BusyPage() {
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        // Must come before SDL_Init, which picks the video driver; the dummy one needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        engine::RendererOptions o;
        o.headless = true;
        o.windowWidth = 720;
        o.windowHeight = 1280;
        renderer.init(o);
        root = GameObject::CreateUI("Canvas");
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        engine::UI::layout();

        GameObject* bg = rectChild("bg", root, {0.5f, 0.5f}, {0, 0}, {720, 1280});
        bg->AddComponent<engine::Image>()->setGradient(*Color::fromHex("#1b2338"), *Color::fromHex("#2c3a5c"));
        ++graphics;
        GameObject* bar = rectChild("bar", root, {0.5f, 1}, {0, -70}, {672, 100});
        image(bar, *Color::fromHex("#33456e"), 50, 4);
        ++graphics;

        GameObject* grid = rectChild("grid", root, {0.5f, 0.5f}, {0, 40}, {680, 1000});
        auto* g = grid->AddComponent<engine::GridLayoutGroup>();
        // Four columns take 4 * 150 + 3 * 16 = 648 of the grid's 680 units of width; the 40 cells
        // make ten rows.
        g->cellSize = {150, 110};
        g->spacing = {16, 12};
        g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        g->constraintCount = 4;
        g->childAlignment = engine::LayoutGroup::Alignment::UpperCenter;
        for (int i = 0; i < 40; ++i) {
            GameObject* cell = rectChild("cell", grid, {0.5f, 0.5f}, {0, 0}, {150, 110});
            image(cell, *Color::fromHex("#26334f"), 18);
            GameObject* icon = rectChild("icon", cell, {0.5f, 0.5f}, {0, 8}, {90, 60});
            // Remainders instead of random numbers draw the same page on every run and keep red
            // within 80 to 229 and green within 90 to 229: i = 5 gives 115, 215, 120.
            image(icon, Color::rgb8(80 + (i * 37) % 150, 90 + (i * 53) % 140, 120), 10);
            GameObject* badge = rectChild("badge", cell, {0, 1}, {20, -20}, {32, 32});
            image(badge, *Color::fromHex("#ffd23f"), 16);
            GameObject* label = rectChild("label", cell, {0.5f, 0}, {0, 16}, {140, 30});
            auto* t = label->AddComponent<engine::Text>();
            t->setFontSize(24);
            // The texts run from 137k to 5480k without a repeat, so no label can reuse another's
            // rasterised text.
            t->setText(std::to_string((i + 1) * 137) + "k");
            graphics += 4;
            ++texts;
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* b = rectChild("button", root, {0.5f, 0}, {-240.0f + 160 * i, 60}, {140, 90});
            image(b, *Color::fromHex("#45c45a"), 24, 4);
            b->AddComponent<engine::Button>();
            ++graphics;
        }
        // Starts at 2 + 40 * 4 + 4 = 166, so 134 dots are added. The first, k = 166, lands at x =
        // 20 + 3818 % 630 = 58 and y = 12 - 24 = -12.
        while (graphics < 300) {
            int k = graphics;
            GameObject* dot = rectChild("dot", bar, {0, 0.5f}, {float(20 + (k * 23) % 630), float((k % 5) * 12 - 24)},
                                        {10, 10});
            image(dot, Color::rgb8(200, 210, 240, 120), 5);
            ++graphics;
        }
    }
    // The body runs while both members are alive; afterwards they are destroyed in reverse order,
    // renderer before engine.
    ~BusyPage() { renderer.shutdown(); }

    // The step is fixed, so a slow machine simulates the same game time per frame as a fast one.
    void frame() {
        engine.tick(1.0f / 60.0f);
        renderer.beginFrame(Color::black());
        engine::UI::render(renderer);
        renderer.endFrame();
    }
};

void BM_UIFrame300Widgets40Labels(benchmark::State& state) {
    BusyPage page;
    page.frame();  // first frame rasterises the labels
    page.renderer.savePng(std::string(ZORV_ASSET_DIR) + "/../bench-ui-page.png");
    // Read after the first frame, so the labels' initial rasterisation is left out of the
    // difference.
    long before = page.renderer.textRasterisations();
    for (auto _ : state) page.frame();
    state.counters["graphics"] = page.graphics;
    state.counters["texts"] = page.texts;
    state.counters["drawn"] = engine::UI::lastDrawCount();
    // Unchanged labels must not be rasterised again: this stays 0.
    state.counters["text_rasterisations"] = double(page.renderer.textRasterisations() - before);
}
BENCHMARK(BM_UIFrame300Widgets40Labels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same page with one label changing every frame: one rasterisation a frame.
void BM_UIFrameOneLabelChanging(benchmark::State& state) {
    BusyPage page;
    page.frame();
    auto* label = page.root->GetComponentInChildren<engine::Text>();
    long before = page.renderer.textRasterisations();
    long n = 0;
    for (auto _ : state) {
        // The number grows each time, so no two frames of the loop give this label the same text.
        label->setText(std::to_string(++n) + "k");
        page.frame();
    }
    // The library chooses the iteration count, so only the quotient can be compared between runs.
    state.counters["text_rasterisations_per_frame"] =
        double(page.renderer.textRasterisations() - before) / double(state.iterations());
}
BENCHMARK(BM_UIFrameOneLabelChanging)->Unit(benchmark::kMillisecond);

// Process start to the first headless frame: the executable run with --frames 1.
void BM_StartToFirstHeadlessFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // Looks beside the asset folder. The macro must not end in a slash: "/x/assets" leads to
    // "/x/zorvgun", but "/x/assets/" would lead to "/x/assets/zorvgun".
    const std::string exe = (fs::path(ZORV_ASSET_DIR).parent_path() / "zorvgun").string();
    // The process id keeps simultaneous benchmark runs apart. Launches within one repetition share
    // the folder, so later ones find whatever the first left there.
    const std::string data = (fs::temp_directory_path() / ("zorv-bench-start-" + std::to_string(::getpid()))).string();
    if (!fs::exists(exe)) {
        state.SkipWithError(("missing " + exe).c_str());
        return;
    }
    for (auto _ : state) {
        const char* argv[] = {exe.c_str(), "--headless", "--frames", "1", "--data-dir", data.c_str(), nullptr};
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        // Returns an error number instead of setting errno, so anything but zero means no child to
        // wait for. The child inherits this process's environment.
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("spawn failed");
            return;
        }
        int status = 0;
        // Reaps the child and holds the clock until it has exited, so its shutdown is part of the
        // measured time.
        waitpid(pid, &status, 0);
        auto t1 = std::chrono::steady_clock::now();
        // WEXITSTATUS means something only after a normal exit, hence the order; a child killed by
        // a signal fails the first test.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        // Takes seconds whatever the display unit: 0.25 is shown as 250 ms. UseManualTime below
        // makes this the reported time.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    std::error_code ec;
    // With an error code this overload does not throw on a file system error, so a failed clean-up
    // cannot end the run.
    fs::remove_all(data, ec);
}
BENCHMARK(BM_StartToFirstHeadlessFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
