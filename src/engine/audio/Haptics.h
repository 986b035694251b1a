#pragma once
#include <memory>

namespace engine {

// Something that can shake the device. A phone build installs its own.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Returns false when the device cannot vibrate or refused.
    virtual bool vibrate(int milliseconds) = 0;
};

// Rumble through SDL's haptic devices (game pads, some phones); nothing when there is none.
class SdlHaptics : public HapticsBackend {
public:
    ~SdlHaptics() override;
    bool vibrate(int milliseconds) override;

private:
    bool tried_ = false;
    bool sdlHaptic_ = false;
    void* device_ = nullptr;  // SDL_Haptic
};

// One short vibration; where the device has none, or fails, nothing happens.
class Haptics {
public:
    static void vibrate(int milliseconds);
    // Replaces the backend (null restores SDL's); returns the previous one.
    static std::unique_ptr<HapticsBackend> setBackend(std::unique_ptr<HapticsBackend> backend);
};

}  // namespace engine
