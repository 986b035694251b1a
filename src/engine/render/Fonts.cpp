/*
 * Opens font files on demand and keeps them in one process-wide cache until closeAll(). Callers
 * borrow the pointers, so none may be used after that call.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <tuple>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {
std::map<std::tuple<std::string, int, int>, TTF_Font*>& cache() {
    // Keyed by the face as asked for, so "ui" and "" hold separate entries although both open the
    // same file.
    static std::map<std::tuple<std::string, int, int>, TTF_Font*> map;
    return map;
}
}  // namespace

std::string Fonts::fileFor(const std::string& face) {
    if (face == "display") return "LeagueSpartan-Black.otf";
    if (face == "ui" || face.empty()) return "Roboto-Medium.ttf";
    if (face == "ui-bold") return "Roboto-Bold.ttf";
    return face;
}

TTF_Font* Fonts::get(const std::string& face, int size, int outline) {
    if (size <= 0) size = 1;
    auto key = std::make_tuple(face, size, outline);
    auto& map = cache();
    if (auto it = map.find(key); it != map.end()) return it->second;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::error(std::string("TTF_Init failed: ") + TTF_GetError());
        return nullptr;
    }
    // The static initialiser registers the exit handler once, after the library has started.
    static const bool closeAtExit = (std::atexit(&Fonts::closeAll), true);
    (void)closeAtExit;
    TTF_Font* f = TTF_OpenFont(Paths::asset("Fonts/" + fileFor(face)).c_str(), size);
    if (!f) f = TTF_OpenFont(Paths::asset("Fonts/DejaVuSans.ttf").c_str(), size);
    if (!f) {
        Log::error("font missing: " + face + " (" + TTF_GetError() + ")");
        return nullptr;  // not cached: the assets folder may be set later
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    map[key] = f;
    return f;
}

void Fonts::closeAll() {
    // If the library has already shut down, the stale pointers are dropped without being touched.
    if (TTF_WasInit() != 0)
        for (auto& [key, f] : cache()) TTF_CloseFont(f);
    cache().clear();
}

}  // namespace engine
