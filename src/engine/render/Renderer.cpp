#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

Renderer::~Renderer() { shutdown(); }

bool Renderer::init(const RendererOptions& options) {
    headless_ = options.headless;
    screenW_ = options.windowWidth;
    screenH_ = options.windowHeight;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::error(std::string("TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    if (headless_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            Log::error(std::string("offscreen surface failed: ") + SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.windowWidth, options.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::error(std::string("window failed: ") + SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) {
            canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kCanvasWidth,
                                        kCanvasHeight);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        }
    }
    if (!renderer_) {
        Log::error(std::string("renderer failed: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::shutdown() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    canvas_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
}

std::pair<int, int> Renderer::screenSize() const {
    if (window_ && renderer_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {w, h};
    }
    return {screenW_, screenH_};
}

void Renderer::letterboxRect(int& x, int& y, int& w, int& h) const {
    auto [sw, sh] = screenSize();
    float scale = std::min(sw / float(kCanvasWidth), sh / float(kCanvasHeight));
    w = int(kCanvasWidth * scale + 0.5f);
    h = int(kCanvasHeight * scale + 0.5f);
    x = (sw - w) / 2;
    y = (sh - h) / 2;
}

std::pair<float, float> Renderer::windowToCanvas(float x, float y) const {
    if (!window_) return {x, y};
    // Window coordinates may differ from drawable pixels on high-DPI screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto [sw, sh] = screenSize();
    if (ww > 0 && wh > 0) {
        x *= float(sw) / ww;
        y *= float(sh) / wh;
    }
    int lx, ly, lw, lh;
    letterboxRect(lx, ly, lw, lh);
    return {(x - lx) * kCanvasWidth / float(lw), (y - ly) * kCanvasHeight / float(lh)};
}

void Renderer::beginFrame(Color clear) {
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    SDL_SetRenderDrawColor(renderer_, clear.r8(), clear.g8(), clear.b8(), clear.a8());
    SDL_RenderClear(renderer_);
}

void Renderer::fillRect(float x, float y, float w, float h, Color color) {
    SDL_FRect r{x, y, w, h};
    SDL_SetRenderDrawColor(renderer_, color.r8(), color.g8(), color.b8(), color.a8());
    SDL_RenderFillRectF(renderer_, &r);
}

TTF_Font* Renderer::font(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(Paths::asset("Fonts/" + file).c_str(), size);
    if (!f) f = TTF_OpenFont(Paths::asset("Fonts/DejaVuSans.ttf").c_str(), size);
    if (!f) Log::error("font missing: " + file + " (" + TTF_GetError() + ")");
    fonts_[key] = f;
    return f;
}

void Renderer::drawText(const std::string& text, float x, float y, int size, Color color,
                        const std::string& fontFile) {
    TTF_Font* f = font(fontFile, size);
    if (!f || text.empty()) return;
    SDL_Color c{color.r8(), color.g8(), color.b8(), color.a8()};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), c);
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FRect dst{x, y, float(s->w), float(s->h)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
}

void Renderer::endFrame() {
    if (!window_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst;
    letterboxRect(dst.x, dst.y, dst.w, dst.h);
    SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

bool Renderer::savePng(const std::string& path) {
    bool ok = false;
    if (surface_) {
        ok = IMG_SavePNG(surface_, path.c_str()) == 0;
    } else if (renderer_ && canvas_) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, canvas_);
        if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
            ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_SetRenderTarget(renderer_, previous);
        if (s) SDL_FreeSurface(s);
    }
    if (!ok) Log::error("screenshot failed: " + path + " (" + SDL_GetError() + ")");
    return ok;
}

}  // namespace engine
