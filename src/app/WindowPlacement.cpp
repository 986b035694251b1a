/*
 * Works out a default window from the primary display first, then accepts the stored JSON only if
 * its size and place pass every check; otherwise that default is returned whole. Saving goes
 * through a temporary file that is renamed over the real one.
 */
#include "app/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace {
// The portrait shape the layouts are made for.
constexpr float kAspect = 9.0f / 16.0f;

// Only the top-left corner is tested for place, so a window may hang over the right or bottom
// edge. On a 1920-wide display at 0, x = 1879 passes and 1880 does not.
bool onSomeDisplay(int x, int y, int w, int h) {
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0) continue;
        // The title bar's corner must be on the display, and the window no larger than it.
        if (x >= r.x && y >= r.y && x < r.x + r.w - 40 && y < r.y + r.h - 40 && w <= r.w && h <= r.h) return true;
    }
    return false;
}
}  // namespace

WindowPlacement WindowPlacement::fitting(int usableW, int usableH) {
    WindowPlacement p;
    if (usableW <= 0 || usableH <= 0) {
        p.width = 450;
        p.height = 800;
        return p;
    }
    // Height leads and width follows, unless that is too wide. A 405 x 1035 area gives 931 high
    // and 524 wide; 524 exceeds 364, so the result is 364 x 647.
    p.height = std::max(200, int(usableH * 0.9f));
    p.width = int(float(p.height) * kAspect + 0.5f);
    if (p.width > int(usableW * 0.9f)) {
        p.width = std::max(120, int(usableW * 0.9f));
        p.height = int(float(p.width) / kAspect + 0.5f);
    }
    return p;
}

WindowPlacement WindowPlacement::load(const std::string& dataDir) {
    SDL_Rect usable{0, 0, 0, 0};
    // With no bounds the zeros make fitting choose its fixed 450 x 800.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    WindowPlacement fallback = fitting(usable.w, usable.h);
    std::ifstream in(file(dataDir));
    if (!in) return fallback;
    // Exceptions are off: broken JSON yields a discarded value, which fails the object test below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return fallback;
    auto number = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    WindowPlacement p;
    int x = 0, y = 0;
    if (!number("width", p.width) || !number("height", p.height) || p.width < 120 || p.height < 200) return fallback;
    // x and y count only as a pair; with either missing, position stays empty.
    if (number("x", x) && number("y", y)) {
        if (!onSomeDisplay(x, y, p.width, p.height)) return fallback;  // a display that is gone
        p.position = std::make_pair(x, y);
    } else if (usable.w > 0 && (p.width > usable.w || p.height > usable.h)) {
        return fallback;
    }
    if (auto it = j.find("maximised"); it != j.end() && it->is_boolean()) p.maximised = it->get<bool>();
    return p;
}

void WindowPlacement::save(const std::string& dataDir, const WindowPlacement& p) {
    nlohmann::json j = {{"width", p.width}, {"height", p.height}, {"maximised", p.maximised}};
    if (p.position) {
        j["x"] = p.position->first;
        j["y"] = p.position->second;
    }
    const std::string path = file(dataDir), temp = path + ".tmp";
    {
        // Writing to temp leaves the previous file intact if this fails. The inner scope closes
        // the stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        if (!(out << j.dump(2) << '\n')) {
            engine::Log::warn("window place not saved: " + path);
            return;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) engine::Log::warn("window place not saved: " + path);
}
