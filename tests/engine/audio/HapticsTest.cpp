/*
 * Checks that Haptics::vibrate hands positive durations to the installed backend and lets no
 * exception from it reach the caller, and that the SDL backend returns false without a rumble
 * device.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/audio/Haptics.h"

namespace {

using engine::Haptics;
using engine::HapticsBackend;

// The log is borrowed and must outlive the recorder. Writing to it before the throw lets the test
// count a failed call as well, the third entry.
class Recorder : public HapticsBackend {
public:
    explicit Recorder(std::vector<int>* log, bool fail) : log_(log), fail_(fail) {}
    bool vibrate(int ms) override {
        log_->push_back(ms);
        if (fail_) throw std::runtime_error("vibrator broke");
        return true;
    }

private:
    std::vector<int>* log_;
    bool fail_;
};

TEST(HapticsTest, ForwardsDurationsAndSwallowsFailures) {
    std::vector<int> log;
    auto previous = Haptics::setBackend(std::make_unique<Recorder>(&log, false));
    Haptics::vibrate(400);
    Haptics::vibrate(15);
    Haptics::vibrate(0);  // nothing to do
    Haptics::vibrate(-5);
    EXPECT_EQ(log, (std::vector<int>{400, 15}));

    Haptics::setBackend(std::make_unique<Recorder>(&log, true));
    EXPECT_NO_THROW(Haptics::vibrate(15));
    EXPECT_EQ(log.size(), 3u);
    Haptics::setBackend(std::move(previous));
}

TEST(HapticsTest, WithoutADeviceSdlRumbleIsANoOp) {
    // The probe closes the subsystem again, so SdlHaptics does not find it already open.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        int devices = SDL_NumHaptics();
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        if (devices > 0) GTEST_SKIP() << "this machine has a haptic device";
    }
    engine::SdlHaptics sdl;
    EXPECT_FALSE(sdl.vibrate(15));  // headless machines have no rumble device
    EXPECT_FALSE(sdl.vibrate(400));
    Haptics::setBackend(nullptr);
    EXPECT_NO_THROW(Haptics::vibrate(400));
}

}  // namespace
