/*
 * Sends vibration requests to one shared backend, which is an SDL rumble device unless another was
 * installed. Both the backend and the SDL device are set up on the first request that needs them,
 * so a game that never vibrates never starts SDL's haptic subsystem here.
 */
#include "engine/audio/Haptics.h"

#include <SDL.h>

#include <exception>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::unique_ptr<HapticsBackend>& current() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}
}  // namespace

SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
    if (sdlHaptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlHaptics::vibrate(int milliseconds) {
    // The search runs once; a failure is remembered, and a pad plugged in later is not found.
    if (!tried_) {
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
        sdlHaptic_ = true;
        for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (!h) continue;
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                device_ = h;
            } else {
                SDL_HapticClose(h);
            }
        }
        if (!device_) Log::debug("haptics: no device that can rumble");
    }
    if (!device_) return false;
    // Strength runs from 0 to 1. Haptics::vibrate has dropped negative times, which this cast
    // would turn into huge ones.
    return SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), 0.8f, Uint32(milliseconds)) == 0;
}

void Haptics::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    auto& backend = current();
    if (!backend) backend = std::make_unique<SdlHaptics>();
    try {
        backend->vibrate(milliseconds);
    } catch (const std::exception&) {
        // a vibration is never worth interrupting the game for
    }
}

std::unique_ptr<HapticsBackend> Haptics::setBackend(std::unique_ptr<HapticsBackend> backend) {
    auto previous = std::move(current());
    // After a null, the next vibrate creates a fresh SdlHaptics.
    current() = std::move(backend);
    return previous;
}

}  // namespace engine
