#include "frame/sound/VibrationManager.h"

#include "engine/audio/Haptics.h"

namespace {
std::function<bool()>& vibrationQuery() {
    static std::function<bool()> q;
    return q;
}
}  // namespace

void VibrationManager::setVibrationSettingQuery(std::function<bool()> query) { vibrationQuery() = std::move(query); }

void VibrationManager::Vibrate(bool isLong) {
    if (vibrationQuery() && !vibrationQuery()()) return;
    // The haptics layer swallows device failures.
    engine::Haptics::vibrate(isLong ? kLongMs : kShortMs);
}
