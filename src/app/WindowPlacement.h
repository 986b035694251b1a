#pragma once
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;

// Where the game window opens: the size and place it had when the player last closed
// it (kept in window.json in the data folder), or a portrait window that fits the
// display, at most 90 % of its usable height.
struct WindowPlacement {
    int width = 0, height = 0;
    std::optional<std::pair<int, int>> position;
    bool maximised = false;

    // The default for a display whose usable area is usableW x usableH.
    static WindowPlacement fitting(int usableW, int usableH);
    // The stored placement when it still fits on a connected display, else the default
    // for the primary display. Needs SDL's video to be up.
    static WindowPlacement load(const std::string& dataDir);
    // Remembers the window's normal (not maximised, not fullscreen) size and place.
    static void save(const std::string& dataDir, const WindowPlacement& placement);
    static std::string file(const std::string& dataDir) { return dataDir + "/window.json"; }
};
