/*
 * Runs the sound manager against an AudioSystem with generated clips, ticking the engine to let
 * them end, and then checks button sounds and vibration. The tests call the static MediaManager
 * functions and read the result from two sides: the manager's idle and playing counts, and the
 * players of the audio system. Settings come from a TestHost through callbacks, so a test flips a
 * bool to change them. Clip lengths matter, because a player returns to the idle pool when its
 * clip is over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/sound/MediaManager.h"
#include "frame/widgets/SoundButtonTool.h"
#include "frame/sound/VibrationManager.h"
#include "support/SoundFiles.h"
#include "support/TestHost.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// An engine, an audio system over a folder of short clips and a manager with two players.
class MediaManagerTest : public ::testing::Test {
protected:
    // The dummy SDL driver needs no sound hardware and has to be chosen before the audio system is
    // made.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("zorv-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // click 0.2 s, coins 0.5 s, plane 1 s
        ASSERT_TRUE(testsupport::writeTestWav((dir_ / "zorv_gun_sound_0.wav").string(), 0.2, 22050, 1, 16));
        ASSERT_TRUE(testsupport::writeTestWav((dir_ / "zorv_gun_sound_3.wav").string(), 0.5, 22050, 1, 16));
        ASSERT_TRUE(testsupport::writeTestWav((dir_ / "zorv_gun_sound_25.wav").string(), 1.0, 22050, 1, 16));
        engine::AudioOptions o;
        // Four players here against two for the manager: a third sound is turned away by the
        // manager's own pool, not by a shortage in the audio system.
        o.players = 4;
        o.folder = dir_.string();
        audio_ = std::make_unique<engine::AudioSystem>(o);
        audio_->attachTo(engine_);
        auto* obj = engine::GameObject::Create("MediaManager");
        auto mm = std::make_unique<MediaManager>();
        // Set before the component is added, so the count is in place when it starts up.
        mm->playerCount = 2;
        manager_ = static_cast<MediaManager*>(obj->AddComponent(std::move(mm)));
        host_ = std::make_unique<testsupport::TestHost>();
        host_->sound = [this] { return soundOn_; };
    }
    // The order matters: the host goes first because its callback points into this fixture, the
    // scenes go while the audio system used by the manager still exists, and the clip folder goes
    // after the audio system that reads from it.
    void TearDown() override {
        host_.reset();
        engine_.scenes().unloadAll();
        audio_.reset();
        std::filesystem::remove_all(dir_);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine_.tick(kStep);
    }
    // Looks at players 0 and 1, the two that the manager holds.
    int playingPlayers() const {
        int n = 0;
        for (int i = 0; i < 2; ++i) n += audio_->player(i).isPlaying() ? 1 : 0;
        return n;
    }

    std::filesystem::path dir_;
    engine::Engine engine_;
    std::unique_ptr<engine::AudioSystem> audio_;
    MediaManager* manager_ = nullptr;
    bool soundOn_ = true;
    std::unique_ptr<testsupport::TestHost> host_;
};

// The setting is checked when a sound starts. The plane loop begun earlier plays on after the
// switch, and stopSound works whatever the setting says.
TEST_F(MediaManagerTest, SoundSettingOffPlaysNothingButStopStillStops) {
    MediaManager::PlaySound(RES_SOUND_TYPE::SUPPLY_PLANE, true);
    EXPECT_EQ(playingPlayers(), 1);
    soundOn_ = false;
    MediaManager::PlaySound(RES_SOUND_TYPE::CLICK);
    EXPECT_EQ(playingPlayers(), 1);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), 0);
    MediaManager::stopSound(RES_SOUND_TYPE::SUPPLY_PLANE);
    EXPECT_EQ(playingPlayers(), 0);
    EXPECT_EQ(manager_->idleCount(), 2);
}

// With both players busy a request is neither queued nor allowed to cut off a playing sound.
TEST_F(MediaManagerTest, FullPoolDropsTheSoundAndAPlayerComesBackWhenItsClipEnds) {
    MediaManager::PlaySound(RES_SOUND_TYPE::CLICK);
    MediaManager::PlaySound(RES_SOUND_TYPE::GET_GOLD);
    MediaManager::PlaySound(RES_SOUND_TYPE::SUPPLY_PLANE);  // dropped
    EXPECT_EQ(manager_->idleCount(), 0);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_25"), 0);
    run(0.3f);  // the click has ended, the coins have not
    EXPECT_EQ(manager_->idleCount(), 1);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), 0);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_3"), 1);
    MediaManager::PlaySound(RES_SOUND_TYPE::SUPPLY_PLANE);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_25"), 1);
}

TEST_F(MediaManagerTest, SameKindTwiceUsesTwoPlayersAndStopReturnsEachOnce) {
    MediaManager::PlaySound(RES_SOUND_TYPE::GET_GOLD);
    MediaManager::PlaySound(RES_SOUND_TYPE::GET_GOLD);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_3"), 2);
    MediaManager::stopSound(RES_SOUND_TYPE::GET_GOLD);
    EXPECT_EQ(playingPlayers(), 0);
    EXPECT_EQ(manager_->idleCount(), 2);
    run(1.0f);  // the cancelled end-of-clip returns must not add the players again
    EXPECT_EQ(manager_->idleCount(), 2);
    // both players still usable, each once
    MediaManager::PlaySound(RES_SOUND_TYPE::CLICK);
    MediaManager::PlaySound(RES_SOUND_TYPE::CLICK);
    // The third click finds no free player, so a count of 2 shows that neither player was put back
    // twice.
    MediaManager::PlaySound(RES_SOUND_TYPE::CLICK);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), 2);
}

TEST_F(MediaManagerTest, LoopingSoundKeepsItsPlayerUntilTheGameComesBack) {
    MediaManager::PlaySound(RES_SOUND_TYPE::CLICK, true);
    // 1 s is five times the length of the click, so without looping it would long be over.
    run(1.0f);
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), 1);
    EXPECT_EQ(playingPlayers(), 1);
    // Going away pauses the player but keeps it claimed: it no longer plays, yet the manager still
    // counts the click.
    MediaManager::gameDeactive();
    EXPECT_EQ(playingPlayers(), 0);
    EXPECT_TRUE(audio_->player(0).isPaused());
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), 1);
    // Coming back does not resume the loop. The player is unpaused, loses its loop flag and
    // returns to the pool, which makes both idle again.
    MediaManager::gameActive();
    EXPECT_FALSE(audio_->player(0).isPaused());
    EXPECT_FALSE(audio_->player(0).loop());
    EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), 0);
    EXPECT_EQ(manager_->idleCount(), 2);
}

// A request that cannot be played must not claim a player, or the pool would shrink with each one.
// The folder holds clips 0, 3 and 25 alone.
TEST_F(MediaManagerTest, KindsOutsideTheTableAndMissingClipsPlayNothing) {
    for (int kind : {-1, 56, 200, 7}) MediaManager::PlaySound(RES_SOUND_TYPE(kind));
    EXPECT_EQ(manager_->idleCount(), 2);
    EXPECT_EQ(playingPlayers(), 0);
}

TEST_F(MediaManagerTest, ButtonSoundToolClicksOnlyForNormalButtons) {
    struct Case {
        ButtonClickSound sound;
        int clicks;
    };
    for (Case c : {Case{ButtonClickSound::Normal, 1}, Case{ButtonClickSound::Close, 0}}) {
        // Ends the click of the round before; it would otherwise still be counted in the Close
        // case, which expects 0.
        MediaManager::stopAllSound();
        auto* obj = engine::GameObject::CreateUI("Btn");
        auto* button = obj->AddComponent<engine::Button>();
        auto tool = std::make_unique<SoundButtonTool>();
        tool->clickSound = c.sound;
        obj->AddComponent(std::move(tool));
        button->click();
        EXPECT_EQ(manager_->playingCount("zorv_gun_sound_0"), c.clicks);
        engine::GameObject::Destroy(obj);
    }
}

// Records each vibration length instead of driving a device. The vector belongs to the test
// because the backend is handed over to Haptics and is gone before the log is compared.
class HapticsLog : public engine::HapticsBackend {
public:
    explicit HapticsLog(std::vector<int>* log) : log_(log) {}
    bool vibrate(int ms) override {
        log_->push_back(ms);
        return true;
    }

private:
    std::vector<int>* log_;
};

// A long request lasts 400 ms and a short one 15 ms; the third call comes with the setting off and
// adds nothing.
TEST(VibrationManagerTest, LongAndShortUnderTheSetting) {
    std::vector<int> log;
    auto previous = engine::Haptics::setBackend(std::make_unique<HapticsLog>(&log));
    bool on = true;
    testsupport::TestHost host;
    host.vibration = [&] { return on; };
    VibrationManager::Vibrate(true);
    VibrationManager::Vibrate(false);
    on = false;
    VibrationManager::Vibrate(true);
    // The backend is process-wide and points at a local vector, so the former one is put back
    // before the test ends.
    engine::Haptics::setBackend(std::move(previous));
    EXPECT_EQ(log, (std::vector<int>{400, 15}));
}

}  // namespace
