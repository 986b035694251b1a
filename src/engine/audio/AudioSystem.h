#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

class Engine;

struct AudioOptions {
    // Players are made once; none is created or destroyed later.
    int players = 16;
    // Where clips live; empty means Paths::asset("Audios").
    std::string folder;
    // SDL's dummy and disk drivers are no real device: the silent backend is used
    // unless this is set (tests drive the mixer through the dummy driver).
    bool mixerOnDummyDriver = false;
};

// The sound device, a fixed pool of players and a cache of clips loaded from
// WAV or OGG files. Without a usable device everything keeps working silently
// with the same clip lengths and playing states. One exists at a time.
class AudioSystem {
public:
    // Null when none exists.
    static AudioSystem* current();

    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool silent() const { return !mixerOpen_; }

    // The clip "<folder>/<name>.wav" (or .ogg), loaded once; null when there is
    // none, and that too is remembered.
    std::shared_ptr<AudioClip> clip(const std::string& name);

    int playerCount() const { return int(players_.size()); }
    AudioSource& player(int index) { return *players_.at(std::size_t(index)); }

    // Advances every playing clip by real (unscaled) seconds; players whose clip ended stop.
    void update(double dt);
    // Calls update with the unscaled frame time at the start of each of the engine's frames.
    void attachTo(Engine& engine);

    // Whether the mixer itself is sounding a player's channel (false when silent).
    bool channelSounding(int index) const;

private:
    friend class AudioSource;
    AudioOptions options_;
    bool sdlAudio_ = false;
    bool mixerOpen_ = false;
    std::vector<std::unique_ptr<AudioSource>> players_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    Engine* engine_ = nullptr;
    int systemId_ = 0;
};

}  // namespace engine
