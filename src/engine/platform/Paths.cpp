/*
 * Works out the asset and data folders, letting a value given to a setter win over the defaults.
 * assetsDir() searches again on each call, while dataDir() stores SDL's answer in the override, so
 * later calls reuse it.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string& assetsOverride() {
    static std::string dir;
    return dir;
}
std::string& dataOverride() {
    static std::string dir;
    return dir;
}
}  // namespace

std::string Paths::assetsDir() {
    if (!assetsOverride().empty()) return assetsOverride();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ZORV_ASSETS"); env && *env) return env;
    // SDL's base path ends with a separator, so names are appended to it directly, and the string
    // is the caller's to free.
    char* base = SDL_GetBasePath();
    const std::string bin = base ? base : "";
    SDL_free(base);
    // A build folder keeps the content beside the program; an installed game in ../share.
    std::error_code ec;
    const std::string installed = bin + "../share/zorvgun/assets";
    if (!bin.empty() && !std::filesystem::is_directory(bin + "assets", ec) && std::filesystem::is_directory(installed, ec))
        return std::filesystem::weakly_canonical(installed, ec).string();
    return bin + "assets";
}

void Paths::setAssetsDir(std::string dir) { assetsOverride() = std::move(dir); }

std::string Paths::dataDir() {
    std::string dir = dataOverride();
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Zorv", "GunMerge");
        dir = pref ? pref : "./data";
        SDL_free(pref);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        dataOverride() = dir;
    }
    // With an error_code a failed creation does not throw; the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void Paths::setDataDir(std::string dir) { dataOverride() = std::move(dir); }

std::string Paths::asset(const std::string& relative) { return assetsDir() + "/" + relative; }

}  // namespace engine
