/*
 * Checks on which frame scheduled calls, coroutines and engine systems run. The tests build a
 * fresh Engine, queue work through Scheduler::main() or addSystem, then move time by hand with
 * tick(dt), so results are frame numbers that owe nothing to the wall clock. Callbacks write into
 * locals captured by reference, which must live until the last tick that can run them. The
 * expected counts hold only if a new Engine starts at frame 0 with a time scale of 1.
 */
#include "engine/time/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Runs frames until the scheduled thing reports, returning the frame number (1-based), or -1.
template <class F>
long firstFrameWhere(Engine& engine, F done, int maxFrames = 2000) {
    // The result comes from Time::frameCount(), not i, so frames ticked before this call are
    // counted too.
    for (int i = 0; i < maxFrames; ++i) {
        engine.tick(kStep);
        if (done()) return Time::frameCount();
    }
    return -1;
}

struct DelayCase {
    float seconds;
    long frame;  // at a fixed 60 Hz step
};

TEST(Scheduler, DelayedCallsRunOnTheExactFrameTheirTimeIsReached) {
    // A delay is rounded up to whole steps: 0.02 s is 1.2 steps and lands on frame 2, 0.245 * 3 is
    // 44.1 steps and lands on frame 45. Even a zero delay waits for the first tick.
    const std::vector<DelayCase> cases = {{0, 1}, {kStep, 1}, {0.5f, 30}, {1, 60}, {10.0f / 60, 10}, {1.0f / 3, 20},
                                          {2.5f, 150}, {0.245f * 3, 45}, {0.001f, 1}, {0.02f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Engine engine;
        bool ran = false;
        Scheduler::main().delay(c.seconds, [&] { ran = true; });
        EXPECT_EQ(firstFrameWhere(engine, [&] { return ran; }), c.frame);
    }
}

TEST(Scheduler, RepeatingCallsKeepTheirRhythmAndCatchUpAfterLongFrames) {
    Engine engine;
    std::vector<long> frames;
    // The last argument is the delay before the first call, the first one the interval after it:
    // 0.5 s gives frame 30, then 60 more each time. The next, 210, lies past the 200 ticks.
    Scheduler::main().repeat(1.0f, [&] { frames.push_back(Time::frameCount()); }, 0.5f);
    for (int i = 0; i < 200; ++i) engine.tick(kStep);
    EXPECT_EQ(frames, (std::vector<long>{30, 90, 150}));

    int fired = 0;
    // With -1 as the first delay the first call waits a whole interval, so 0.35 s owes those due
    // at 0.1, 0.2 and 0.3. The final 5 caps the total: 1.35 s would otherwise hold thirteen.
    TaskHandle h = Scheduler::main().repeat(0.1f, [&] { ++fired; }, -1, {}, TimeMode::Scaled, 5);
    engine.tick(0.35f);  // one long frame owes three calls
    EXPECT_EQ(fired, 3);
    engine.tick(1.0f);  // the rest of the five, then it ends
    EXPECT_EQ(fired, 5);
    EXPECT_FALSE(Scheduler::main().isPending(h));
}

TEST(Scheduler, TimeScaleStopsScaledTasksButNotUnscaledOnes) {
    Engine engine;
    bool scaled = false, unscaled = false;
    Scheduler::main().delay(0.5f, [&] { scaled = true; });
    Scheduler::main().delay(0.5f, [&] { unscaled = true; }, {}, TimeMode::Unscaled);
    Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i) engine.tick(kStep);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kStep);
    Time::setTimeScale(2);
    // The 60 frozen frames added nothing to the scaled delay, and at scale 2 its 0.5 s takes 0.25
    // s of real time, 15 frames.
    EXPECT_EQ(firstFrameWhere(engine, [&] { return scaled; }), 60 + 15);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 75.0 / 60, 1e-5);
}

TEST(Scheduler, CallsDueTogetherRunInDueOrderAndNewWorkWaitsAFrame) {
    Engine engine;
    std::vector<std::string> order;
    Scheduler& s = Scheduler::main();
    s.delay(0.3f, [&] { order.push_back("late"); });
    s.delay(0.1f, [&] {
        order.push_back("early");
        // Work queued from a running callback is left for the next tick even when its delay is 0,
        // so a callback that keeps queuing itself cannot hold one frame for ever.
        s.delay(0, [&] { order.push_back("added"); });
    });
    s.delay(0.2f, [&] { order.push_back("middle"); });
    engine.tick(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late"}));
    engine.tick(kStep);
    EXPECT_EQ(order.back(), "added");
}

TEST(Scheduler, CancelByHandleByOwnerAndFromInside) {
    Engine engine;
    Scheduler& s = Scheduler::main();
    GameObject* page = GameObject::Create("page");
    GameObject* other = GameObject::Create("other");
    int a = 0, b = 0, c = 0, self = 0, otherCount = 0;
    TaskHandle ha = s.delay(0.1f, [&] { ++a; });
    s.repeat(0.1f, [&] { ++b; }, -1, page);
    s.delay(0.1f, [&] { ++c; }, page);
    s.repeat(0.1f, [&] { ++otherCount; }, -1, other);
    TaskHandle hs;
    hs = s.repeat(0.05f, [&] {
        ++self;
        s.cancel(hs);  // stops itself
    });
    EXPECT_TRUE(s.cancel(ha));
    EXPECT_FALSE(s.cancel(ha));
    EXPECT_EQ(s.cancelAll(page), 2);
    for (int i = 0; i < 60; ++i) engine.tick(kStep);
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(otherCount, 10);
    EXPECT_FALSE(s.isPending(hs));
}

TEST(Scheduler, TasksOfADestroyedOwnerEndSilently) {
    Engine engine;
    Scheduler& s = Scheduler::main();
    GameObject* toast = GameObject::Create("toast");
    int ticks = 0;
    TaskHandle h = s.repeat(0.1f, [&] {
        ++ticks;
        if (ticks == 2) GameObject::Destroy(toast);  // from inside its own call
    }, -1, toast);
    for (int i = 0; i < 120; ++i) engine.tick(kStep);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(s.isPending(h));
    EXPECT_EQ(s.pendingCount(), 0);

    // A component can own tasks too.
    GameObject* seat = GameObject::Create("seat");
    struct Earner : Component {
        ZORV_COMPONENT(Earner)
    };
    Earner* earner = seat->AddComponent<Earner>();
    bool ran = false;
    s.delay(0.1f, [&] { ran = true; }, earner);
    // Destroys just the component and leaves seat in place, so the task has to be tied to the
    // component itself, not to its object.
    GameObject::Destroy(earner);
    for (int i = 0; i < 20; ++i) engine.tick(kStep);
    EXPECT_FALSE(ran);
}

// With seconds = 3 it marks at the start, after 1 s and 2 s, and once more after the loop. marks
// stays a reference across the waits, so the vector has to outlive the coroutine.
Coroutine countdown(std::vector<long>& marks, int seconds) {
    for (int left = seconds; left > 0; --left) {
        marks.push_back(Time::frameCount());
        co_await WaitSeconds{1};
    }
    marks.push_back(Time::frameCount());
}

TEST(Scheduler, CoroutinesWaitGameSecondsFramesAndConditions) {
    Engine engine;
    Scheduler& s = Scheduler::main();
    std::vector<long> marks;
    TaskHandle h = s.start(countdown(marks, 3));
    EXPECT_EQ(marks, (std::vector<long>{0}));  // ran at once up to its first wait
    for (int i = 0; i < 200; ++i) engine.tick(kStep);
    EXPECT_EQ(marks, (std::vector<long>{0, 60, 120, 180}));
    EXPECT_FALSE(s.isPending(h));

    // A lambda coroutine keeps its captures alive for as long as it runs.
    bool open = false;
    std::vector<std::string> steps;
    s.start([&steps, &open, tag = std::string("burst")]() -> Coroutine {
        for (int shot = 0; shot < 2; ++shot) {
            steps.push_back(tag + std::to_string(shot) + "@" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
        co_await WaitUntil{[&] { return open; }};
        steps.push_back(tag + "-open@" + std::to_string(Time::frameCount()));
    });
    // start() already ran the first step at frame 200. Tick 201 gives the second shot, 202 leaves
    // the loop and finds open false, 203 finds it false again, and 204 is the first to see it
    // true.
    engine.tick(kStep);
    engine.tick(kStep);
    engine.tick(kStep);
    open = true;
    engine.tick(kStep);
    EXPECT_EQ(steps, (std::vector<std::string>{"burst0@200", "burst1@201", "burst-open@204"}));
}

TEST(Scheduler, CoroutinesStopByHandleByOwnerAndWhenTheOwnerDies) {
    Engine engine;
    Scheduler& s = Scheduler::main();
    GameObject* level = GameObject::Create("level");
    int a = 0, b = 0, c = 0;
    auto loop = [](int& n) -> std::function<Coroutine()> {
        // Capturing the reference parameter by reference binds to the caller's counter itself, so
        // the closure stays valid after loop returns.
        return [&n]() -> Coroutine {
            while (true) {
                ++n;
                co_await WaitSeconds{0.5f};
            }
        };
    };
    TaskHandle ha = s.start(loop(a));
    s.start(loop(b), level);
    TaskHandle hc;
    hc = s.start([&]() -> Coroutine {
        while (true) {
            // start() runs the first pass before it returns, when hc is still empty; the cancel on
            // pass three comes two ticks later, when hc is set.
            if (++c == 3) s.cancel(hc);  // stops itself while running
            co_await NextFrame{};
        }
    });
    engine.tick(0.5f);
    s.cancel(ha);
    GameObject::Destroy(level);
    for (int i = 0; i < 10; ++i) engine.tick(0.5f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(Engine, SystemsRunInPhaseOrderAndMayRemoveThemselves) {
    Engine engine;
    std::vector<std::string> order;
    int late = engine.addSystem(Engine::Phase::LateUpdate, [&](float) { order.push_back("late"); });
    engine.addSystem(Engine::Phase::Update, [&](float dt) { order.push_back("update " + std::to_string(dt > 0)); });
    int self = 0;
    // Registered last but run first: the phase decides the order, with the scheduler's due calls
    // between PreUpdate and Update. self is captured by reference because the id is known only
    // after addSystem returns.
    self = engine.addSystem(Engine::Phase::PreUpdate, [&](float) {
        order.push_back("pre");
        engine.removeSystem(self);
    });
    Scheduler::main().delay(0, [&] { order.push_back("scheduler"); });
    engine.tick(kStep);
    engine.removeSystem(late);
    engine.tick(kStep);
    EXPECT_EQ(order, (std::vector<std::string>{"pre", "scheduler", "update 1", "late", "update 1"}));
}

TEST(Engine, TimeAdvancesPerTick) {
    Engine engine;
    EXPECT_EQ(Time::frameCount(), 0);
    Time::setTargetFrameRate(60);
    for (int i = 0; i < 30; ++i) engine.tick(kStep);
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_NEAR(Time::smoothDeltaTime(), kStep, 1e-6);
    engine.tick(kStep * 4);
    EXPECT_GT(Time::smoothDeltaTime(), kStep);
    EXPECT_LT(Time::smoothDeltaTime(), kStep * 4);
    engine.tick(-1);  // a clock going backwards counts as no time
    EXPECT_EQ(Time::deltaTime(), 0);
    Time::setTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

}  // namespace

namespace {

TEST(Scheduler, DelayedDestroyAndComponentOwnedTasks) {
    engine::Engine engine;
    using engine::GameObject;
    GameObject* toast = GameObject::Create("toast");
    std::weak_ptr<void> alive = toast->weakHandle();
    // 1.33 s is 79.8 steps, so the object goes on frame 80. The weak handle shows this without
    // touching the raw pointer.
    GameObject::Destroy(toast, 1.33f);
    for (int i = 0; i < 79; ++i) engine.tick(kStep);
    EXPECT_FALSE(alive.expired());  // 79 frames = 1.3167 s
    engine.tick(kStep);
    EXPECT_TRUE(alive.expired());

    // Destroyed early: the delayed destroy never touches it.
    GameObject* hole = GameObject::Create("hole");
    GameObject::Destroy(hole, 5);
    GameObject::Destroy(hole);
    engine.tick(kStep);
    for (int i = 0; i < 400; ++i) engine.tick(kStep);

    struct Seat : engine::Component {
        ZORV_COMPONENT(Seat)
        int earned = 0;
        void Start() override {
            repeat(0.5f, [this] { ++earned; });
        }
    };
    GameObject* seatObj = GameObject::Create("seat");
    Seat* seat = seatObj->AddComponent<Seat>();
    for (int i = 0; i < 60; ++i) engine.tick(kStep);
    EXPECT_EQ(seat->earned, 2);
    seat->stopAllTasks();
    for (int i = 0; i < 60; ++i) engine.tick(kStep);
    EXPECT_EQ(seat->earned, 2);
    // The callback holds a raw pointer to seat, so its task must go with the object; the final
    // count of 0 confirms that.
    seat->repeat(0.5f, [seat] { ++seat->earned; });
    GameObject::Destroy(seatObj);
    for (int i = 0; i < 60; ++i) engine.tick(kStep);
    EXPECT_EQ(engine::Scheduler::main().pendingCount(), 0);
}

TEST(Engine, ATickFromInsideAFrameIsRefused) {
    engine::Engine engine;
    int nested = 0;
    engine.addSystem(engine::Engine::Phase::Update, [&](float) {
        // The guard allows one nested tick; had it been accepted, this system would have run
        // again, leaving nested at 2 and the frame count at 2.
        if (nested++ == 0) engine.tick(kStep);
    });
    engine.tick(kStep);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

}  // namespace
