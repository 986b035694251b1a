#include "frame/sound/VibrationManager.h"

#include "engine/audio/Haptics.h"
#include "frame/host/GameHost.h"

void VibrationManager::Vibrate(bool isLong) {
    if (!GameHost::get().vibrationOn()) return;  // the player's vibration setting
    // The haptics layer swallows device failures.
    engine::Haptics::vibrate(isLong ? kLongMs : kShortMs);
}
