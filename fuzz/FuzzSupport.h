#pragma once
// Shared set-up for the fuzz targets: packaged assets found, console quiet, a fixed
// clock and seed so that a crashing input replays the same way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"

namespace fuzzsupport {

inline void quietStart() {
    engine::Log::silenceConsole();
    engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    engine::Clock::setCurrent(std::make_shared<engine::FakeClock>(1798027200));  // 2026-12-23 12:00 UTC
    engine::Random::setMasterSeed(1234);
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport
