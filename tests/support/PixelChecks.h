/*
 * Helpers for checking rendered pictures: a place to save them, a tolerant colour comparison and a
 * readable colour for failure messages.
 */
#pragma once
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Picture.h"

namespace testsupport {

// Where tests keep the pictures they render, for a person to look at.
inline std::string artifactPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ZORV_BINARY_DIR) / "test-artifacts";
    // Creates the folder on demand, so callers can write to the returned path at once.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

inline bool near(engine::Color a, engine::Color b, int tolerance = 6) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    // Each channel must pass alone and alpha is ignored: with tolerance 6, 200 matches 206 but not
    // 207.
    return d(a.r8(), b.r8()) <= tolerance && d(a.g8(), b.g8()) <= tolerance && d(a.b8(), b.b8()) <= tolerance;
}

inline std::string hex(engine::Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r8(), c.g8(), c.b8());
    return buf;
}

}  // namespace testsupport
