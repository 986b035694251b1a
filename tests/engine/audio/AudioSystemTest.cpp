/*
 * Tests clip loading and playback timing with no sound hardware, mostly on small sound files
 * written into a temporary folder. On SDL's dummy driver AudioSystem runs silent, or opens the
 * mixer when the options ask for it, and players must end their clips at the same moment either
 * way. A clip is looked up by name in the options' folder, then set on a numbered player before
 * play(). Playback time moves only through update(seconds), or through the ticks of an engine the
 * system is attached to.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "support/SoundFiles.h"

namespace {

using engine::AudioFile;
using engine::AudioOptions;
using engine::AudioSystem;

class AudioSystemTest : public ::testing::Test {
protected:
    // Has to run before an AudioSystem exists, because SDL reads the driver variable when audio is
    // opened. The process id in the folder name keeps parallel runs apart.
    void SetUp() override {
        // no sound card needed: the dummy driver counts as no device
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = std::filesystem::temp_directory_path() / ("zorv-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    AudioOptions options(int players = 4, bool mixer = false) const {
        AudioOptions o;
        o.players = players;
        o.folder = dir_.string();
        o.mixerOnDummyDriver = mixer;
        return o;
    }
    std::filesystem::path dir_;
};

TEST_F(AudioSystemTest, ReadsClipLengthsFromWavAndOggWithoutADevice) {
    using testsupport::writeTestOgg;
    using testsupport::writeTestWav;
    ASSERT_TRUE(writeTestWav(file("mono16.wav"), 0.3, 44100, 1, 16));
    ASSERT_TRUE(writeTestWav(file("stereo16.wav"), 0.25, 22050, 2, 16));
    ASSERT_TRUE(writeTestWav(file("mono8.wav"), 1.0, 11025, 1, 8));
    ASSERT_TRUE(writeTestOgg(file("a.ogg"), 0.75, 44100));
    ASSERT_TRUE(writeTestOgg(file("b.ogg"), 1.2, 22050));
    struct Case {
        const char* name;
        double seconds;
    };
    // The 1 ms slack covers rounding to whole samples: 0.25 s at 22050 Hz is 5512.5 of them.
    for (const Case& c : {Case{"mono16.wav", 0.3}, Case{"stereo16.wav", 0.25}, Case{"mono8.wav", 1.0},
                          Case{"a.ogg", 0.75}, Case{"b.ogg", 1.2}}) {
        auto len = AudioFile::length(file(c.name));
        ASSERT_TRUE(len.has_value()) << c.name;
        EXPECT_NEAR(*len, c.seconds, 0.001) << c.name;
    }
    // Both files start with the right four letters, so the reader must look past them. The
    // temporary stream closes at the end of the statement, so the text is written out before it is
    // read.
    std::ofstream(file("junk.ogg")) << "OggS but not really";
    std::ofstream(file("junk.wav")) << "RIFF nonsense";
    EXPECT_FALSE(AudioFile::length(file("junk.ogg")).has_value());
    EXPECT_FALSE(AudioFile::length(file("junk.wav")).has_value());
    EXPECT_FALSE(AudioFile::length(file("absent.wav")).has_value());
}

TEST_F(AudioSystemTest, LoadsEachClipOnceAndRemembersMissingOnes) {
    ASSERT_TRUE(testsupport::writeTestWav(file("shot.wav"), 0.2, 44100, 1, 16));
    ASSERT_TRUE(testsupport::writeTestOgg(file("theme.ogg"), 0.5, 44100));
    AudioSystem audio(options());
    EXPECT_TRUE(audio.silent());
    auto shot = audio.clip("shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(audio.clip("shot"), shot);
    EXPECT_NEAR(shot->length(), 0.2, 0.001);
    auto theme = audio.clip("theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_NEAR(theme->length(), 0.5, 0.001);
    EXPECT_EQ(audio.clip("late"), nullptr);
    // The file exists now, yet the earlier miss stands: a sound must be in the folder before its
    // first lookup.
    ASSERT_TRUE(testsupport::writeTestWav(file("late.wav"), 0.2, 44100, 1, 16));
    EXPECT_EQ(audio.clip("late"), nullptr) << "a missing clip is remembered as missing";
}

TEST_F(AudioSystemTest, SilentPlayersFollowTheClipLengthOnGameTime) {
    ASSERT_TRUE(testsupport::writeTestWav(file("pop.wav"), 0.5, 44100, 1, 16));
    AudioSystem audio(options(3));
    ASSERT_TRUE(audio.silent());
    ASSERT_EQ(audio.playerCount(), 3);
    auto& once = audio.player(0);
    auto& looping = audio.player(1);
    auto& paused = audio.player(2);
    for (auto* p : {&once, &looping, &paused}) p->setClip(audio.clip("pop"));
    looping.setLoop(true);
    for (auto* p : {&once, &looping, &paused}) p->play();
    audio.update(0.2);
    paused.pause();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FALSE(paused.isPlaying());
    EXPECT_TRUE(paused.isPaused());
    audio.update(0.25);  // 0.45 s in
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.45, 1e-9);
    // The looping player wraps here, 0.55 - 0.5 = 0.05, while the paused one still stands at 0.2.
    audio.update(0.1);  // 0.55 s: past the end
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 0.05, 1e-9);
    EXPECT_NEAR(paused.time(), 0.2, 1e-9) << "time stands still while paused";
    paused.unpause();
    // It resumes from 0.2: 0.49 s is still inside the clip, and 0.02 more takes it past 0.5.
    audio.update(0.29);
    EXPECT_TRUE(paused.isPlaying());
    audio.update(0.02);
    EXPECT_FALSE(paused.isPlaying());
    audio.update(10.0);
    EXPECT_TRUE(looping.isPlaying()) << "a looping clip plays until stopped";
    looping.stop();
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_EQ(looping.time(), 0.0);

    // Volume is clamped to 0..1 rather than refused.
    once.setVolume(3.0f);
    EXPECT_EQ(once.volume(), 1.0f);
    once.setVolume(-1.0f);
    EXPECT_EQ(once.volume(), 0.0f);
    once.setMute(true);
    EXPECT_TRUE(once.mute());

    // The same player as once, with its clip taken away.
    auto& empty = audio.player(0);
    empty.setClip(nullptr);
    empty.play();
    EXPECT_FALSE(empty.isPlaying()) << "no clip, nothing plays";
}

TEST_F(AudioSystemTest, TheMixerPlaysPausesAndStopsChannelsWithTheSameTiming) {
    ASSERT_TRUE(testsupport::writeTestWav(file("pop.wav"), 0.5, 22050, 2, 16));
    ASSERT_TRUE(testsupport::writeTestOgg(file("hum.ogg"), 0.4, 44100));
    AudioSystem audio(options(2, true));
    ASSERT_FALSE(audio.silent()) << "the mixer should open on SDL's dummy driver";
    auto pop = audio.clip("pop");
    auto hum = audio.clip("hum");
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(pop->chunk(), nullptr);
    ASSERT_NE(hum->chunk(), nullptr);
    EXPECT_NEAR(pop->length(), 0.5, 0.001);
    EXPECT_NEAR(hum->length(), 0.4, 0.001);

    auto& a = audio.player(0);
    auto& b = audio.player(1);
    a.setClip(pop);
    b.setClip(hum);
    b.setLoop(true);
    a.play();
    b.play();
    EXPECT_TRUE(audio.channelSounding(0));
    EXPECT_TRUE(audio.channelSounding(1));
    a.pause();
    EXPECT_FALSE(audio.channelSounding(0));
    a.unpause();
    EXPECT_TRUE(audio.channelSounding(0));
    // Almost no real time has passed, so the sound itself is far from finished: the player's own
    // count, 0.6 against 0.5, is what stops the channel. The looping one is past its 0.4 too and
    // goes on.
    audio.update(0.6);  // the game's clock says the clip is over
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(audio.channelSounding(0));
    EXPECT_TRUE(b.isPlaying());
    EXPECT_TRUE(audio.channelSounding(1));
    b.stop();
    EXPECT_FALSE(audio.channelSounding(1));
}

TEST_F(AudioSystemTest, AttachedToTheEngineClipsEndOnRealTimeWhateverTheTimeScale) {
    ASSERT_TRUE(testsupport::writeTestWav(file("pop.wav"), 0.5, 44100, 1, 16));
    engine::Engine engine;
    {
        // Declared after the engine in an inner scope, so it is destroyed first and must take
        // itself out of the engine's frame; otherwise the last tick would call into a dead object.
        AudioSystem audio(options(1));
        EXPECT_EQ(AudioSystem::current(), &audio);
        audio.attachTo(engine);
        engine::Time::setTimeScale(4.0f);  // a sped-up game does not speed up a sound device
        auto& p = audio.player(0);
        p.setClip(audio.clip("pop"));
        p.play();
        // 29 ticks are 0.483 s and 31 are 0.517 s, either side of the 0.5 s clip. On scaled time
        // the sound would have ended by the eighth tick.
        for (int i = 0; i < 29; ++i) engine.tick(1.0f / 60);
        EXPECT_TRUE(p.isPlaying());
        for (int i = 0; i < 2; ++i) engine.tick(1.0f / 60);
        EXPECT_FALSE(p.isPlaying());
    }
    EXPECT_EQ(AudioSystem::current(), nullptr);
    engine.tick(1.0f / 60);  // the detached system is gone from the frame
}

TEST_F(AudioSystemTest, TheBuiltSoundEffectsLoadWithTheirLengths) {
    AudioOptions o = options(1);
    o.folder = std::string(ZORV_ASSET_DIR) + "/Audios";
    AudioSystem audio(o);
    // The set must stay numbered 0 to 55 without a gap; the check on 56 fails when one is added
    // and this loop is not extended.
    for (int n = 0; n < 56; ++n) {
        auto clip = audio.clip("zorv_gun_sound_" + std::to_string(n));
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_GT(clip->length(), 0.05) << n;
        EXPECT_LT(clip->length(), 2.0) << n;
    }
    EXPECT_EQ(audio.clip("zorv_gun_sound_56"), nullptr);
}

}  // namespace
