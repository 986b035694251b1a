#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

// One player of the fixed pool. Its playing state follows the clip's length
// on the time fed to AudioSystem::update, with or without a sound device.
class AudioSource {
public:
    void setClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setMute(bool mute);
    bool mute() const { return mute_; }
    // 0 to 1.
    void setVolume(float volume);
    float volume() const { return volume_; }

    // Starts the clip from its beginning (restarts a playing one).
    void play();
    void pause();
    void unpause();
    void stop();

    // True from play() until the clip ends or stop(); false while paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    double time() const { return position_; }
    int index() const { return index_; }

private:
    friend class AudioSystem;
    AudioSource(AudioSystem* system, int index) : system_(system), index_(index) {}
    void advance(double dt);
    void applyVolume();
    bool hasChannel() const;

    AudioSystem* system_;
    int index_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
};

}  // namespace engine
