/*
 * Keeps one player's state on a clock of its own and mirrors it to the mixer channel of the same
 * index when the mixer is open. advance moves the clock and wraps or ends the clip, so the state
 * does not depend on asking the mixer.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

bool AudioSource::hasChannel() const { return system_->mixerOpen_; }

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (playing_) stop();
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) { loop_ = loop; }

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyVolume();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::applyVolume() {
    if (hasChannel()) Mix_Volume(index_, mute_ ? 0 : int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSource::play() {
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    if (hasChannel() && clip_->chunk()) {
        // Set first so the channel does not begin at an earlier volume.
        applyVolume();
        Mix_PlayChannel(index_, clip_->chunk(), loop_ ? -1 : 0);
    }
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (hasChannel()) Mix_Pause(index_);
}

void AudioSource::unpause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (hasChannel()) Mix_Resume(index_);
}

void AudioSource::stop() {
    bool wasPlaying = playing_;
    playing_ = false;
    paused_ = false;
    position_ = 0;
    if (wasPlaying && hasChannel()) Mix_HaltChannel(index_);
}

void AudioSource::advance(double dt) {
    if (!playing_ || paused_ || !clip_) return;
    position_ += dt;
    double length = clip_->length();
    if (position_ < length) return;
    if (loop_ && length > 0) {
        // Keeps the overshoot: a looped 2 second clip at 2.2 goes on from 0.2. A zero length would
        // make fmod return NaN, so such a clip stops instead.
        position_ = std::fmod(position_, length);
    } else {
        stop();
    }
}

}  // namespace engine
