/*
 * Opens the sound device if there is a usable one, builds the players, and loads clips by name
 * into a cache. The mixerOpen_ flag decides between real and silent running: players check it
 * before they touch a channel, and clip loads samples only when it is set. Once attached to an
 * engine, each frame's update moves the players' clocks.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "engine/audio/AudioFile.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/StderrCapture.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem* AudioSystem::current() { return g_current; }

AudioSystem::AudioSystem(AudioOptions options) : options_(std::move(options)) {
    if (g_current) Log::warn("audio: a second audio system replaces the first as current");
    g_current = this;
    // Folder and players are set up before the device is probed, because each early return below
    // leaves a working silent system.
    if (options_.folder.empty()) options_.folder = Paths::asset("Audios");
    if (options_.players < 1) options_.players = 1;
    for (int i = 0; i < options_.players; ++i) players_.push_back(std::unique_ptr<AudioSource>(new AudioSource(this, i)));

    // Probing the drivers makes the sound libraries print to standard error on machines
    // without a sound card; that belongs in the log file, not on the player's console.
    StderrCapture quiet;
    auto logNoise = [&quiet] {
        const std::string noise = quiet.finish();
        if (!noise.empty()) Log::debug("audio: the sound drivers said: " + noise);
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logNoise();
        Log::info(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    // Recorded even if the driver is turned down below, so the destructor still shuts the
    // subsystem.
    sdlAudio_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string name = driver ? driver : "";
    if (name.empty() || ((name == "dummy" || name == "disk") && !options_.mixerOnDummyDriver)) {
        logNoise();
        Log::info("audio: driver '" + name + "' has no real device, playing silently");
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logNoise();
        Log::info(std::string("audio: cannot open the mixer (") + Mix_GetError() + "), playing silently");
        return;
    }
    logNoise();
    mixerOpen_ = true;
    // One channel per player, since a player's index is also its channel number.
    Mix_AllocateChannels(options_.players);
    Log::debug("audio: mixer open on '" + name + "' with " + std::to_string(options_.players) + " players");
}

AudioSystem::~AudioSystem() {
    // The engine's callback captures this, so it has to go; the comparison avoids using an engine
    // that is no longer current.
    if (engine_ && Engine::current() == engine_) engine_->removeSystem(systemId_);
    if (g_current == this) g_current = nullptr;
    // Stopping halts mixer channels, so it comes before Mix_CloseAudio.
    for (auto& p : players_) p->stop();
    clips_.clear();
    if (mixerOpen_) Mix_CloseAudio();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> AudioSystem::clip(const std::string& name) {
    // A stored null is a hit too, so a file added after a failed lookup is not noticed.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> loaded;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string path = options_.folder + "/" + name + ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto length = AudioFile::length(path);
        Mix_Chunk* chunk = nullptr;
        if (mixerOpen_) {
            chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) {
                Log::warn("audio: cannot decode " + path + ": " + Mix_GetError());
                continue;
            }
            if (!length) {
                int freq = 0, channels = 0;
                Uint16 format = 0;
                Mix_QuerySpec(&freq, &format, &channels);
                double frameBytes = double(SDL_AUDIO_BITSIZE(format) / 8) * channels;
                // The chunk is already in the mixer's output format, hence the query above. For
                // example, 176400 bytes at 4 bytes a frame and 44100 Hz last 1 second.
                if (freq > 0 && frameBytes > 0) length = chunk->alen / frameBytes / freq;
            }
        }
        if (!length) {
            Log::warn("audio: cannot read " + path);
            // No clip owns the chunk yet, so it is freed by hand.
            if (chunk) Mix_FreeChunk(chunk);
            continue;
        }
        loaded = std::make_shared<AudioClip>(name, *length, chunk);
        break;
    }
    if (!loaded) Log::debug("audio: no clip named " + name);
    clips_[name] = loaded;
    return loaded;
}

void AudioSystem::update(double dt) {
    if (dt <= 0) return;
    for (auto& p : players_) p->advance(dt);
}

void AudioSystem::attachTo(Engine& engine) {
    // Drops the earlier registration, or update would run twice a frame after attaching again.
    if (engine_ && Engine::current() == engine_) engine_->removeSystem(systemId_);
    engine_ = &engine;
    systemId_ = engine.addSystem(Engine::Phase::PreUpdate, [this](float) { update(Time::unscaledDeltaTime()); });
}

bool AudioSystem::channelSounding(int index) const {
    if (!mixerOpen_) return false;
    // Mix_Playing also counts paused channels, so the second test is needed.
    return Mix_Playing(index) != 0 && Mix_Paused(index) == 0;
}

}  // namespace engine
