/*
 * Records drawing as a list of steps and paints them in software when the frame ends. record()
 * hashes each step and notes the area it touches; endFrame() compares these with the previous
 * frame, then replays the steps over the changed parts of the canvas or skips the work when
 * nothing differs. The changed parts are then scaled into the window, with black bars around them.
 * A frame needs init() first, then beginFrame(), the drawing calls and endFrame(). Sprites and
 * rasterised text have ids that stand for their pixels in the hashes.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpritePainters.h"

namespace engine {

namespace {
// Set at the end of a successful init() and cleared by the same renderer's shutdown(), so it is
// null outside that span.
Renderer*& currentRenderer() {
    static Renderer* r = nullptr;
    return r;
}
int canvasHeightFor(int sw, int sh) {
    // Without a usable screen size the standard height is used, which also avoids a division by
    // zero.
    if (sw <= 0 || sh <= 0) return Renderer::kCanvasHeight;
    float aspect = std::clamp(float(sh) / float(sw), Renderer::kMinAspect, Renderer::kMaxAspect);
    return int(std::lround(Renderer::kCanvasWidth * aspect));
}
// The conversion to int cuts off a fraction that lround() in canvasHeightFor() may round up; the
// extra row makes room for it.
constexpr int kMaxCanvasHeight = int(Renderer::kCanvasWidth * Renderer::kMaxAspect + 1);
}  // namespace

Renderer::~Renderer() { shutdown(); }

Renderer* Renderer::current() { return currentRenderer(); }

// A failure returns with the objects made so far still held; shutdown(), which the destructor also
// calls, frees them.
bool Renderer::init(const RendererOptions& options) {
    headless_ = options.headless;
    screenW_ = options.windowWidth;
    screenH_ = options.windowHeight;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::error(std::string("TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    // Tall enough for the tallest screen shape, so a shape change keeps the renderer and its textures.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kMaxCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::error(std::string("offscreen surface failed: ") + SDL_GetError());
        return false;
    }
    // SDL draws into the same memory that raster_ writes to, so the two share the canvas and the
    // order of their flushes matters.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::error(std::string("renderer failed: ") + SDL_GetError());
        return false;
    }
    if (!headless_) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (options.maximised) flags |= SDL_WINDOW_MAXIMIZED;
        // The window's pixels straight to the display server (shared memory on X11), not through
        // a GL texture: only changed rows go up, and a software GL would cost more than our drawing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        int x = options.windowPosition ? options.windowPosition->first : int(SDL_WINDOWPOS_CENTERED);
        int y = options.windowPosition ? options.windowPosition->second : int(SDL_WINDOWPOS_CENTERED);
        window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.windowWidth, options.windowHeight, flags);
        if (!window_) {
            Log::error(std::string("window failed: ") + SDL_GetError());
            return false;
        }
        if (!options.iconPath.empty()) {
            Picture icon = Picture::loadPng(options.iconPath);
            if (SDL_Surface* s = icon.empty() ? nullptr : icon.toSurface()) {
                SDL_SetWindowIcon(window_, s);
                SDL_FreeSurface(s);
            }
        }
        SDL_Surface* ws = SDL_GetWindowSurface(window_);
        // presentToSurface() writes packed canvas words straight into the window, so it needs
        // four-byte pixels with these exact colour masks. With any other format, or with the
        // environment variable set, a window renderer and a texture are used.
        windowSurfaceMode_ = ws && ws->format->BytesPerPixel == 4 && ws->format->Rmask == 0x00ff0000u &&
                             ws->format->Gmask == 0x0000ff00u && ws->format->Bmask == 0x000000ffu &&
                             !SDL_getenv("ZORV_WINDOW_RENDERER");
        if (windowSurfaceMode_) {
            Log::info("window: drawing into the window's own pixels");
        } else {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            // The window side only copies one texture a frame: any renderer will do, with vsync if it has it.
            windowRenderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Second try in software, without asking for vsync, for machines where the first
            // renderer cannot be made.
            if (!windowRenderer_) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!windowRenderer_) {
                Log::error(std::string("window renderer failed: ") + SDL_GetError());
                return false;
            }
            SDL_RendererInfo info{};
            if (SDL_GetRendererInfo(windowRenderer_, &info) == 0) {
                vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
                Log::info(std::string("window renderer: ") + info.name + (vsync_ ? " with vsync" : " without vsync"));
            }
        }
    }
    // Zero differs from any real height, so the call below cannot return early: it sets the
    // viewport and marks canvas and window as out of date.
    canvasH_ = 0;
    updateCanvasSize();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    currentRenderer() = this;
    return true;
}

void Renderer::shutdown() {
    // Another renderer may have become the current one since; its entry must stay.
    if (currentRenderer() == this) currentRenderer() = nullptr;
    recorded_.clear();
    // The target points into the memory of surface_, so it is dropped before that surface is
    // freed.
    raster_.setTarget({});
    texts_.clear();
    // Textures go before the renderer that made them, since destroying an SDL renderer frees its
    // textures too. Entries may be null for sprites that were not found.
    for (auto& [key, s] : sprites_)
        if (s && s->texture) SDL_DestroyTexture(s->texture);
    sprites_.clear();
    if (windowTexture_) SDL_DestroyTexture(windowTexture_);
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    windowTexture_ = nullptr;
    windowRenderer_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
    canvasValid_ = false;
}

// The size in real pixels: from the window renderer if there is one, else from the window itself,
// and from the stored size when there is no window.
std::pair<int, int> Renderer::screenSize() const {
    if (window_ && windowRenderer_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(windowRenderer_, &w, &h);
        return {w, h};
    }
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        return {w, h};
    }
    return {screenW_, screenH_};
}

void Renderer::setScreenSize(int w, int h) {
    // These matter without a window; with one, screenSize() asks the window.
    screenW_ = w;
    screenH_ = h;
    if (renderer_) updateCanvasSize();
}

bool Renderer::fullscreen() const {
    // The desktop mode is made of more than one flag bit, one of them shared with plain
    // fullscreen, so the whole mask is compared.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Renderer::setFullscreen(bool on) {
    if (!window_ || on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn(std::string("fullscreen switch failed: ") + SDL_GetError());
    windowStale_ = true;
}

void Renderer::setFixedCanvasHeight(int h) {
    // Zero or less goes back to following the screen's shape. A fixed height stays within what the
    // surface can hold.
    fixedCanvasH_ = h > 0 ? std::clamp(h, kCanvasHeight, kMaxCanvasHeight - 1) : 0;
    if (renderer_) updateCanvasSize();
}

void Renderer::updateCanvasSize() {
    auto [sw, sh] = screenSize();
    int h = fixedCanvasH_ > 0 ? fixedCanvasH_ : canvasHeightFor(sw, sh);
    // beginFrame() comes here each frame; leaving early when the height is unchanged keeps the
    // previous canvas valid for comparison.
    if (h == canvasH_) return;
    canvasH_ = h;
    canvasW_ = kCanvasWidth;
    // The canvas is the top of the tall surface; reads and clips see only it.
    SDL_Rect vp{0, 0, canvasW_, canvasH_};
    SDL_RenderSetViewport(renderer_, &vp);
    // What the canvas holds was laid out for another height, so the next frame is drawn whole and
    // sent whole.
    canvasValid_ = false;
    windowStale_ = true;
}

void Renderer::letterboxRect(int& x, int& y, int& w, int& h) const {
    auto [sw, sh] = screenSize();
    // The smaller ratio lets the whole canvas fit. A 720 by 1280 canvas in a 1920 by 1080 window
    // gives scale 0.84375, so w = 608, h = 1080, x = (1920 - 608) / 2 = 656 and y = 0.
    float scale = std::min(sw / float(canvasW_), sh / float(canvasH_));
    w = int(canvasW_ * scale + 0.5f);
    h = int(canvasH_ * scale + 0.5f);
    x = (sw - w) / 2;
    y = (sh - h) / 2;
}

std::pair<float, float> Renderer::windowToCanvas(float x, float y) const {
    if (!window_) {
        // Headless: the simulated screen maps onto the canvas the same way.
        auto [sw, sh] = screenSize();
        if (sw <= 0 || sh <= 0) return {x, y};
        float scale = std::min(sw / float(canvasW_), sh / float(canvasH_));
        float ox = (sw - canvasW_ * scale) / 2, oy = (sh - canvasH_ * scale) / 2;
        return {(x - ox) / scale, (y - oy) / scale};
    }
    // Window coordinates may differ from drawable pixels on high-DPI screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto [sw, sh] = screenSize();
    // Brings the point into drawable pixels first: if the window is 800 units wide but 1600
    // pixels, x 100 becomes 200.
    if (ww > 0 && wh > 0) {
        x *= float(sw) / ww;
        y *= float(sh) / wh;
    }
    int lx, ly, lw, lh;
    letterboxRect(lx, ly, lw, lh);
    // Undoes the letterbox. The result is not clamped, so a point in the left bar gives a negative
    // x.
    return {(x - lx) * canvasW_ / float(lw), (y - ly) * canvasH_ / float(lh)};
}

namespace {
// FNV-1a over the bytes of each recorded step.
void mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}
template <class T>
void mixValue(uint64_t& h, const T& v) {
    // Hashes the raw bytes, so it suits plain numbers and enums, not types with padding, whose
    // filler bytes could differ between equal values.
    mix(h, &v, sizeof v);
}
void mixRect(uint64_t& h, const RectF& r) {
    const float f[4] = {r.x, r.y, r.w, r.h};
    mix(h, f, sizeof f);
}
void mixColor(uint64_t& h, Color c) {
    const float f[4] = {c.r, c.g, c.b, c.a};
    mix(h, f, sizeof f);
}
}  // namespace

// Adds a step to three places: the frame's digest, the footprint list and the list of steps to
// run. The hash covers the fields that the step's kind uses, so a field added to a kind must be
// mixed in here too, or a change to it would pass as a repeat.
void Renderer::record(Command&& c, uint64_t pictureId) {
    uint64_t h = 1469598103934665603ull;
    mixValue(h, c.kind);
    switch (c.kind) {
        case Command::Clear: mixColor(h, c.c0); break;
        case Command::Clip: mixRect(h, c.a); break;
        case Command::Fill: mixRect(h, c.a); mixColor(h, c.c0); break;
        case Command::Rounded: mixRect(h, c.a); mixValue(h, c.ra); mixColor(h, c.c0); break;
        case Command::Outlined:
            mixRect(h, c.a); mixRect(h, c.b); mixValue(h, c.ra); mixValue(h, c.rb);
            mixColor(h, c.c0); mixColor(h, c.c1);
            break;
        case Command::Gradient: mixRect(h, c.a); mixColor(h, c.c0); mixColor(h, c.c1); break;
        case Command::Blit:
            // The id stands for the picture's pixels, which are not hashed; changed pixels must
            // therefore come with a new id to be noticed.
            mixValue(h, pictureId); mixRect(h, c.a); mixColor(h, c.c0);
            mixValue(h, c.part.x0); mixValue(h, c.part.y0); mixValue(h, c.part.x1); mixValue(h, c.part.y1);
            break;
        case Command::Triangle:
            mixValue(h, pictureId);
            for (const SoftRaster::Vertex& v : c.v) {
                const float f[4] = {v.x, v.y, v.u, v.v};
                mix(h, f, sizeof f);
                mixValue(h, v.color);
            }
            break;
    }
    // Each hash is folded into the running digest, so the same steps in another order give another
    // digest.
    mixValue(digest_, h);
    // Clip and Clear are flagged because a change in either affects more than an area of its own.
    // boundsOf() has to run before c is moved away below.
    footprints_.push_back({h, boundsOf(c), c.kind == Command::Clip || c.kind == Command::Clear});
    recorded_.push_back(std::move(c));
}

SoftRaster::IRect Renderer::boundsOf(const Command& c) const {
    // Corners may come in either order. A box from x 10 to 15 is noted as 8 to 17.
    auto of = [](float x0, float y0, float x1, float y1) {
        // A pixel of margin for antialiased edges and rounding.
        return SoftRaster::IRect{int(std::floor(std::min(x0, x1))) - 2, int(std::floor(std::min(y0, y1))) - 2,
                                 int(std::ceil(std::max(x0, x1))) + 2, int(std::ceil(std::max(y0, y1))) + 2};
    };
    switch (c.kind) {
        case Command::Triangle: {
            float x0 = c.v[0].x, x1 = c.v[0].x, y0 = c.v[0].y, y1 = c.v[0].y;
            for (const SoftRaster::Vertex& v : c.v) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
            return of(x0, y0, x1, y1);
        }
        case Command::Clear:
        case Command::Clip: return {0, 0, canvasW_, canvasH_};
        // Covers the boxes and blits by their main rectangle. For an outlined box that is the
        // outer one, so the inner one has to lie within it.
        default: return of(c.a.x, c.a.y, c.a.x + c.a.w, c.a.y + c.a.h);
    }
}

// Finds the parts of the canvas that differ from the last frame by comparing footprints at equal
// positions in the two lists. Parts off the canvas are dropped, so the result can be empty.
std::vector<SoftRaster::IRect> Renderer::findDamage() const {
    using IRect = SoftRaster::IRect;
    const std::vector<IRect> all{IRect{0, 0, canvasW_, canvasH_}};
    // With a different number of steps the lists no longer pair up, so everything is redrawn, as
    // it is when the canvas cannot be trusted to hold the last frame.
    if (!canvasValid_ || lastCanvasH_ != canvasH_ || footprints_.size() != lastFootprints_.size()) return all;
    auto area = [](const IRect& r) { return (long long)(r.x1 - r.x0) * (r.y1 - r.y0); };
    auto unite = [](const IRect& a, const IRect& b) {
        return IRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    auto touches = [](const IRect& a, const IRect& b) {
        // Inclusive comparisons, so rectangles that merely share an edge are merged as well.
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    std::vector<IRect> rects;
    auto add = [&](IRect r) {
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, canvasW_), std::min(r.y1, canvasH_)};
        if (r.empty()) return;
        // Swallow every rectangle it touches, until none is left to swallow.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i)
                if (touches(rects[i], r)) {
                    r = unite(rects[i], r);
                    rects.erase(rects.begin() + long(i));
                    // The grown rectangle may now reach one that was passed over earlier, so the
                    // search starts again from the first.
                    merged = true;
                    break;
                }
        }
        rects.push_back(r);
        while (rects.size() > kMaxDamageRects) {
            // Too many: join the pair that grows the least.
            size_t bi = 0, bj = 1;
            long long best = -1;
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    // Growth is the area that would be redrawn needlessly. Two 10 by 10 squares
                    // side by side with a gap of 20 join into 40 by 10, which grows by 400 - 200 =
                    // 200.
                    long long grow = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                    if (best < 0 || grow < best) best = grow, bi = i, bj = j;
                }
            rects[bi] = unite(rects[bi], rects[bj]);
            rects.erase(rects.begin() + long(bj));
        }
    };
    for (size_t i = 0; i < footprints_.size(); ++i) {
        const Footprint &now = footprints_[i], &then = lastFootprints_[i];
        if (now.hash == then.hash) continue;
        if (now.clip || then.clip) return all;  // a moved clip changes what everything after it shows
        // Both places count: the new one has to be painted and the old one has to lose what was
        // there.
        add(now.bounds);
        add(then.bounds);
    }
    return rects;
}

void Renderer::execute(const Command& c) {
    const RectF damage{float(pass_.x0), float(pass_.y0), float(pass_.x1 - pass_.x0), float(pass_.y1 - pass_.y0)};
    // A pass over the whole canvas can use the steps as they are; a smaller one has to hold each
    // clip within its part.
    const bool whole = pass_.x0 <= 0 && pass_.y0 <= 0 && pass_.x1 >= canvasW_ && pass_.y1 >= canvasH_;
    switch (c.kind) {
        case Command::Clear:
            if (whole) raster_.clear(c.c0);
            else raster_.fillRect(damage, c.c0);  // opaque (checked when the damage is found)
            break;
        // Cutting the clip down to the damage is what keeps the following steps from painting
        // outside the part.
        case Command::Clip: raster_.setClip(whole ? c.a : c.a.intersect(damage)); break;
        case Command::Fill: raster_.fillRect(c.a, c.c0); break;
        case Command::Rounded: raster_.fillRoundedRect(c.a, c.ra, c.c0); break;
        case Command::Outlined: raster_.fillRoundedRectOutlined(c.a, c.ra, c.c0, c.b, c.rb, c.c1); break;
        case Command::Gradient: raster_.fillGradient(c.a, c.c0, c.c1); break;
        // A blit always has a picture, since drawSprite() and drawText() return before recording
        // one without pixels. A triangle may have none and is then plain colour.
        case Command::Blit: raster_.blit(*c.picture, c.part, c.a, c.c0); break;
        case Command::Triangle: raster_.triangle(c.v[0], c.v[1], c.v[2], c.picture.get()); break;
    }
}

// Paints the steps recorded so far at once, for code that needs the canvas in the middle of a
// frame. With no steps waiting it leaves the frame's state alone.
void Renderer::flushRecorded() {
    if (recorded_.empty()) {
        raster_.settle();
        return;
    }
    pass_ = {0, 0, canvasW_, canvasH_};
    for (const Command& c : recorded_) execute(c);
    recorded_.clear();
    raster_.settle();
    // Tells endFrame() that part of the frame is already on the canvas, which rules out both a
    // repeat and a partial redraw.
    flushedEarly_ = true;
}

void Renderer::beginFrame(Color clear) {
    // The size is settled first, since the target below and the first clip are built from it.
    updateCanvasSize();
    // The pitch is in bytes and the target counts pixels of four bytes. Set again each frame
    // because the canvas height may have changed.
    raster_.setTarget({static_cast<uint32_t*>(surface_->pixels), canvasW_, canvasH_, surface_->pitch / 4});
    recorded_.clear();
    footprints_.clear();
    digest_ = 1469598103934665603ull;
    flushedEarly_ = false;
    clips_.clear();
    // Records a clip of the whole canvas ahead of the clear, so that on replay each part is fenced
    // in before its first paint.
    applyClip();
    Command c;
    c.kind = Command::Clear;
    c.c0 = clear;
    record(std::move(c));
}

// Returns whether there was something new to show: without a window, whether the canvas was
// redrawn; with one, whether the window was updated.
bool Renderer::endFrame() {
    // A repeat needs an equal digest and also a canvas that still holds the last frame at the same
    // height.
    const bool repeat = !flushedEarly_ && canvasValid_ && digest_ == lastDigest_ && lastCanvasH_ == canvasH_;
    if (repeat) {
        ++framesRepeated_;  // the canvas already holds this picture
    } else {
        std::vector<SoftRaster::IRect> parts = flushedEarly_ ? std::vector<SoftRaster::IRect>{} : findDamage();
        for (const Command& c : recorded_)
            if (c.kind == Command::Clear && c.c0.a < 1) parts.clear();  // a see-through clear needs the whole canvas
        // After an early flush the list holds just the later steps, which go on top of what is
        // already painted, over the whole canvas. An empty list of parts likewise means the whole
        // canvas.
        if (parts.empty() || flushedEarly_) parts.assign(1, SoftRaster::IRect{0, 0, canvasW_, canvasH_});
        // Each changed part is drawn again by every step, clipped to it: steps elsewhere cost nothing.
        for (const SoftRaster::IRect& part : parts) {
            pass_ = part;
            for (const Command& c : recorded_) execute(c);
            raster_.settle();
            pixelsDrawn_ += (long long)(part.x1 - part.x0) * (part.y1 - part.y0);
            damage_.push_back(part);
        }
        ++framesDrawn_;
    }
    recorded_.clear();
    raster_.settle();
    SDL_RenderFlush(renderer_);
    lastDigest_ = digest_;
    lastCanvasH_ = canvasH_;
    // The swap keeps this frame's footprints for the next comparison and reuses the older list's
    // memory.
    std::swap(lastFootprints_, footprints_);
    footprints_.clear();
    // A frame drawn partly through SDL is never taken for a repeat.
    canvasValid_ = !flushedEarly_;
    // Footprints say nothing about drawing done directly through SDL, so the window gets the full
    // canvas.
    if (flushedEarly_) damageAll();
    ++frame_;
    evictTexts();
    if (!window_) {
        // Nothing collects the damage without a window, so the list would grow with each drawn
        // frame.
        damage_.clear();
        return !repeat;
    }
    // Called even for a repeat, because the window may be stale after a resize or a fullscreen
    // switch.
    return present();
}

// Hands the collected parts over and leaves the list empty, so each part is sent once. The row
// count adds up over parts, so a row in two parts counts twice.
std::vector<SoftRaster::IRect> Renderer::takeDamage() {
    if (windowStale_) damageAll();
    std::vector<SoftRaster::IRect> parts;
    parts.swap(damage_);
    for (const SoftRaster::IRect& r : parts) rowsUploaded_ += r.y1 - r.y0;
    return parts;
}

bool Renderer::present() {
    if (windowSurfaceMode_) return presentToSurface();
    // The texture has to match the canvas size. A new one has no content yet, hence the stale
    // flag, which makes takeDamage() return the whole canvas.
    if (!windowTexture_ || windowTextureH_ != canvasH_) {
        if (windowTexture_) SDL_DestroyTexture(windowTexture_);
        windowTexture_ = SDL_CreateTexture(windowRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           canvasW_, canvasH_);
        if (!windowTexture_) {
            Log::error(std::string("window texture failed: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(windowTexture_, SDL_BLENDMODE_NONE);  // the canvas is opaque
        windowTextureH_ = canvasH_;
        windowStale_ = true;
    }
    const std::vector<SoftRaster::IRect> parts = takeDamage();
    if (parts.empty()) return false;  // the window shows this picture already
    for (const SoftRaster::IRect& r : parts) {
        SDL_Rect part{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        // The source pointer starts at the part's top-left pixel, while the pitch stays that of
        // the full surface, since its rows lie that far apart.
        SDL_UpdateTexture(windowTexture_, &part,
                          static_cast<const uint32_t*>(surface_->pixels) + size_t(r.y0) * size_t(surface_->pitch / 4) +
                              size_t(r.x0),
                          surface_->pitch);
    }
    // Cleared after the upload, so a failure to make the texture leaves the flag set and the next
    // attempt sends everything.
    windowStale_ = false;
    SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
    // SDL does not promise to keep the back buffer after a present, so bars and picture are drawn
    // again in full although only parts were uploaded.
    SDL_RenderClear(windowRenderer_);
    SDL_Rect dst;
    letterboxRect(dst.x, dst.y, dst.w, dst.h);
    SDL_RenderCopy(windowRenderer_, windowTexture_, nullptr, &dst);
    SDL_RenderPresent(windowRenderer_);
    return true;
}

namespace {
// a and b mixed with weight f of b (0..256), all four channels at once.
inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t f) {
    // The masks leave eight empty bits above each channel, enough for 255 * 256 = 65280, so two
    // channels share one multiplication without running into each other. With f = 64, mixing 0 and
    // 255 gives 255 * 64 / 256 = 63.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    // These channels were moved down a byte before the multiplication, so their results already
    // lie in the right place and need no shift.
    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}
}  // namespace

// Scales the changed parts of the canvas into the window's own pixels, mixing the four nearest
// canvas pixels for each window pixel. Returns false when nothing was sent.
bool Renderer::presentToSurface() {
    SDL_Surface* ws = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!ws || !ws->pixels) return false;
    int lx, ly, lw, lh;
    letterboxRect(lx, ly, lw, lh);
    // The surface may lag the window's size by an event: draw into what it has.
    lw = std::min(lw, ws->w - std::max(lx, 0));
    lh = std::min(lh, ws->h - std::max(ly, 0));
    lx = std::max(lx, 0);
    ly = std::max(ly, 0);
    if (lw <= 0 || lh <= 0) return false;
    // The column tables hold, for each window column, two source columns and the weight between
    // them. They depend on the shown width, so they are rebuilt on a change, and the new surface
    // is repainted in full.
    if (ws->w != surfaceW_ || ws->h != surfaceH_ || int(colX0_.size()) != lw) {
        surfaceW_ = ws->w;
        surfaceH_ = ws->h;
        windowStale_ = true;
        colX0_.resize(size_t(lw));
        colX1_.resize(size_t(lw));
        colF_.resize(size_t(lw));
        const float sx = float(canvasW_) / float(lw);
        for (int x = 0; x < lw; ++x) {
            // Lines up pixel centres. A 720 canvas shown 360 wide has sx = 2, so column 0 reads at
            // 0.5 * 2 - 0.5 = 0.5: columns 0 and 1, each with weight 128 of 256.
            float fx = std::max(0.0f, (float(x) + 0.5f) * sx - 0.5f);
            int x0 = std::min(int(fx), canvasW_ - 1);
            colX0_[size_t(x)] = x0;
            // The last column is paired with itself, so the filter never reads past the canvas
            // edge.
            colX1_[size_t(x)] = std::min(x0 + 1, canvasW_ - 1);
            colF_[size_t(x)] = uint32_t(std::lround((fx - float(x0)) * 256.0f));
        }
    }
    // Copied because the member is reset before the two later places that need to know.
    const bool stale = windowStale_;
    const std::vector<SoftRaster::IRect> parts = takeDamage();
    if (parts.empty()) return false;  // the window shows this picture already
    windowStale_ = false;
    SDL_LockSurface(ws);
    // A full repaint starts from black, which makes the bars; partial updates do not reach them.
    if (stale) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
    const float sy = float(canvasH_) / float(lh), sx = float(canvasW_) / float(lw);
    const int stride = surface_->pitch / 4;
    const auto* src = static_cast<const uint32_t*>(surface_->pixels);
    std::vector<SDL_Rect> sent;
    for (const SoftRaster::IRect& r : parts) {
        // The window's rows and columns whose source lies in the part (a pixel of margin for the filter).
        const int d0 = std::clamp(int(std::floor(float(r.y0) / sy)) - 1, 0, lh);
        // Maps the part from canvas to window. At half size (sy = 2), canvas rows 100 to 120
        // become window rows 49 to 61: 50 to 60 plus the margin, kept within the shown height.
        const int d1 = std::clamp(int(std::ceil(float(r.y1) / sy)) + 1, 0, lh);
        const int c0 = std::clamp(int(std::floor(float(r.x0) / sx)) - 1, 0, lw);
        const int c1 = std::clamp(int(std::ceil(float(r.x1) / sx)) + 1, 0, lw);
        for (int y = d0; y < d1; ++y) {
            float fy = std::max(0.0f, (float(y) + 0.5f) * sy - 0.5f);
            const int y0 = std::min(int(fy), canvasH_ - 1), y1 = std::min(y0 + 1, canvasH_ - 1);
            // The row weight works like the column weights, but is computed once for each row.
            const uint32_t wy = uint32_t(std::lround((fy - float(y0)) * 256.0f));
            const uint32_t* r0 = src + size_t(y0) * size_t(stride);
            const uint32_t* r1 = src + size_t(y1) * size_t(stride);
            // Starts at the picture's left edge, so x below counts from there and not from the
            // window's edge.
            auto* out =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ws->pixels) + size_t(ly + y) * size_t(ws->pitch)) + lx;
            for (int x = c0; x < c1; ++x) {
                const int a = colX0_[size_t(x)], b = colX1_[size_t(x)];
                const uint32_t f = colF_[size_t(x)];
                // Mixes along x in both rows, then between the rows, and sets the top byte to full
                // whatever the canvas alpha was.
                out[x] = lerpPixel(lerpPixel(r0[a], r0[b], f), lerpPixel(r1[a], r1[b], f), wy) | 0xff000000u;
            }
        }
        sent.push_back(SDL_Rect{lx + c0, ly + d0, c1 - c0, d1 - d0});
    }
    SDL_UnlockSurface(ws);
    // A stale window sends its bars as well, so the whole surface goes up; otherwise just the
    // rectangles written above.
    if (stale) SDL_UpdateWindowSurface(window_);
    else SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size()));
    return true;
}

Picture Renderer::readWindowPixels() {
    // In this mode the window's surface still holds what was last sent, so it is copied as it is,
    // row by row because of the pitch.
    if (windowSurfaceMode_) {
        SDL_Surface* ws = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (!ws) return Picture();
        Picture p(ws->w, ws->h);
        for (int y = 0; y < ws->h; ++y)
            std::memcpy(p.pixels().data() + size_t(y) * size_t(ws->w),
                        static_cast<const uint8_t*>(ws->pixels) + size_t(y) * size_t(ws->pitch), size_t(ws->w) * 4);
        return p;
    }
    auto [w, h] = screenSize();
    Picture p(std::max(w, 0), std::max(h, 0));
    if (!windowRenderer_ || w <= 0 || h <= 0) return p;
    // Drawn again as present() draws it, then read before anything replaces it.
    SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(windowRenderer_);
    SDL_Rect dst;
    letterboxRect(dst.x, dst.y, dst.w, dst.h);
    if (windowTexture_) SDL_RenderCopy(windowRenderer_, windowTexture_, nullptr, &dst);
    SDL_RenderReadPixels(windowRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels().data(), w * 4);
    // This drawing was never presented, so the next present() is made to upload and draw
    // everything.
    windowStale_ = true;
    return p;
}

void Renderer::fillRect(float x, float y, float w, float h, Color color) {
    // An invisible box leaves no step. One that appears or vanishes therefore changes the number
    // of steps, which by itself makes findDamage() return the whole canvas.
    if (color.a <= 0 || w <= 0 || h <= 0) return;
    Command c;
    c.kind = Command::Fill;
    c.a = {x, y, w, h};
    c.c0 = color;
    record(std::move(c));
}

void Renderer::fillRoundedRect(const RectF& rect, float radius, Color color) {
    if (color.a <= 0 || rect.empty()) return;
    Command c;
    c.kind = Command::Rounded;
    c.a = rect;
    c.ra = radius;
    c.c0 = color;
    record(std::move(c));
}

void Renderer::fillRoundedRectOutlined(const RectF& outer, float outerRadius, Color outlineColor, const RectF& inner,
                                       float innerRadius, Color fill) {
    Command c;
    c.kind = Command::Outlined;
    c.a = outer;
    c.ra = outerRadius;
    // c0 belongs to the outer rectangle and c1 to the inner one; execute() passes them on in those
    // pairs.
    c.c0 = outlineColor;
    c.b = inner;
    c.rb = innerRadius;
    c.c1 = fill;
    record(std::move(c));
}

void Renderer::fillGradient(const RectF& r, Color top, Color bottom) {
    if (r.empty()) return;
    Command c;
    c.kind = Command::Gradient;
    c.a = r;
    c.c0 = top;
    c.c1 = bottom;
    record(std::move(c));
}

void Renderer::drawQuad(const glm::vec2 corners[4], Color tint, const Sprite* sprite, RectF uv) {
    if (tint.a <= 0) return;
    std::vector<Vertex2D> v(4);
    // Corners go round from the uv's top left to top right, bottom right and bottom left. The
    // corners passed in must follow the same order, or the picture is twisted.
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.right(), uv.y}, {uv.right(), uv.bottom()}, {uv.x, uv.bottom()}};
    for (int i = 0; i < 4; ++i) v[size_t(i)] = {corners[i], tint, uvs[i]};
    // The two triangles share the diagonal from corner 0 to corner 2.
    drawGeometry(v, {0, 1, 2, 0, 2, 3}, sprite);
}

void Renderer::drawSprite(const Sprite& sprite, RectF dst, Color tint, RectF uv) {
    if (!sprite.pixels || tint.a <= 0) return;
    Command c;
    c.kind = Command::Blit;
    // The uv rectangle holds fractions of the picture: on a sprite 64 wide, x 0.25 with width 0.5
    // gives pixels 16 to 48.
    c.part = {int(std::lround(uv.x * sprite.width)), int(std::lround(uv.y * sprite.height)),
              int(std::lround(uv.right() * sprite.width)), int(std::lround(uv.bottom() * sprite.height))};
    c.a = dst;
    c.c0 = tint;
    // The step shares ownership, so the pixels live until the step has run even if addSprite()
    // replaces the sprite meanwhile.
    c.picture = sprite.pixels;
    record(std::move(c), sprite.id);
}

void Renderer::drawGeometry(const std::vector<Vertex2D>& vertices, const std::vector<int>& indices,
                            const Sprite* sprite) {
    if (vertices.empty()) return;
    if (sprite && !sprite->pixels) return;  // every sprite of ours has its pixels
    auto corner = [&](size_t i) {
        const Vertex2D& v = vertices[i];
        const Color c = v.color;
        return SoftRaster::Vertex{v.pos.x, v.pos.y,
                                  uint32_t(c.a8()) << 24 | uint32_t(c.r8()) << 16 | uint32_t(c.g8()) << 8 | c.b8(),
                                  v.uv.x, v.uv.y};
    };
    const size_t n = indices.empty() ? vertices.size() : indices.size();
    // Without indices the vertices are taken three at a time. One or two left over at the end are
    // ignored: 7 entries give two triangles.
    for (size_t t = 0; t + 2 < n; t += 3) {
        size_t k[3];
        bool valid = true;
        for (size_t j = 0; j < 3; ++j) {
            long idx = indices.empty() ? long(t + j) : long(indices[t + j]);
            valid = valid && idx >= 0 && size_t(idx) < vertices.size();
            k[j] = size_t(idx);
        }
        // A triangle with an index out of range is left out; the others are still drawn.
        if (!valid) continue;
        Command c;
        c.kind = Command::Triangle;
        for (size_t j = 0; j < 3; ++j) c.v[j] = corner(k[j]);
        if (sprite) c.picture = sprite->pixels;
        record(std::move(c), sprite ? sprite->id : 0);
    }
}

// Lays out and rasterises a text once, then draws it as a blit from the cache until it is evicted.
// Position and alpha are applied to the blit, so moving or fading text does not rasterise it
// again.
void Renderer::drawText(const std::string& text, const TextStyle& style, RectF box, float alpha, float scale) {
    if (text.empty() || alpha <= 0 || style.color.a <= 0 || scale <= 0) return;
    // Plain text without outline or shadow is rendered white and tinted, so colour changes are free.
    const bool tintable = style.outline <= 0 && style.shadow == glm::vec2(0, 0) &&
                          (!style.rich || text.find("<color") == std::string::npos);
    // Wrapping happens before scaling: a box 300 wide at scale 0.5 wraps at 600, which fills 300
    // once shrunk.
    const float wrapWidth = style.wrap ? box.w / scale : 0;
    // Always opaque, since the style's alpha comes in later through the tint; a fade therefore
    // keeps the same key.
    Color base = tintable ? Color::white() : Color{style.color.r, style.color.g, style.color.b, 1};
    std::string key;
    key.reserve(text.size() + style.font.size() + 64);
    key += text;
    // A control character marks where the text ends, so that text and font name do not run
    // together into the key of another pair.
    key += '\x1f';
    key += style.font;
    char buf[160];
    // The key has to hold whatever changes the rasterised pixels. A style field that affects
    // layout or colour but is missing here would return an older picture.
    std::snprintf(buf, sizeof buf, "|%d|%d|%d|%d|%d|%.2f|%d|%08x|%.1f,%.1f|%08x|%08x|%.1f", style.size,
                  int(style.hAlign), int(style.vAlign), int(style.wrap), int(style.rich), style.lineSpacing,
                  style.outline,
                  unsigned(style.outlineColor.r8() << 24 | style.outlineColor.g8() << 16 |
                           style.outlineColor.b8() << 8 | style.outlineColor.a8()),
                  style.shadow.x, style.shadow.y,
                  unsigned(style.shadowColor.r8() << 24 | style.shadowColor.g8() << 16 | style.shadowColor.b8() << 8 |
                           style.shadowColor.a8()),
                  unsigned(base.r8() << 24 | base.g8() << 16 | base.b8() << 8), wrapWidth);
    key += buf;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextLayout layout = TextLayout::build(text, style, wrapWidth);
        TextEntry e;
        // A layout without size is cached without pixels, so it is not laid out again on each
        // call, and the check below ends the drawing.
        if (layout.width > 0 && layout.height > 0) {
            e.pixels = std::make_shared<Picture>(layout.rasterise(style, base));
            e.w = int(layout.width);
            e.h = int(layout.height);
        }
        e.id = nextPictureId_++;
        ++textRasterisations_;
        it = texts_.emplace(std::move(key), e).first;
    }
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    if (!e.pixels) return;
    // A scale this close to 1 counts as 1, so the text is drawn at its own size on whole pixels.
    const bool scaled = std::abs(scale - 1.0f) > 0.002f;
    const float w = scaled ? float(e.w) * scale : float(e.w), h = scaled ? float(e.h) * scale : float(e.h);
    float x = box.x, y = box.y;
    if (style.hAlign == HAlign::Center) x += (box.w - w) * 0.5f;
    else if (style.hAlign == HAlign::Right) x += box.w - w;
    if (style.vAlign == VAlign::Middle) y += (box.h - h) * 0.5f;
    else if (style.vAlign == VAlign::Bottom) y += box.h - h;
    // Where the colours are baked into the picture, a white tint leaves them alone and carries
    // just the alpha.
    Color tint = tintable ? style.color : Color::white();
    tint.a = style.color.a * alpha;
    Command c;
    c.kind = Command::Blit;
    // Whole pixels keep glyphs sharp.
    c.a = scaled ? RectF{x, y, w, h} : RectF{std::round(x), std::round(y), float(e.w), float(e.h)};
    c.c0 = tint;
    c.part = {0, 0, e.pixels->width(), e.pixels->height()};
    c.picture = e.pixels;
    record(std::move(c), e.id);
}

void Renderer::drawText(const std::string& text, float x, float y, int size, Color color,
                        const std::string& fontFile) {
    TextStyle style;
    style.font = fontFile;
    style.size = size;
    style.color = color;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    style.rich = false;
    // The box has no size and serves as an anchor: left and top alignment use its corner alone.
    drawText(text, style, RectF{x, y, 0, 0});
}

// Looks through the cache each 60th frame and drops entries idle for more than 180. One last drawn
// in frame 100 is 140 old at frame 240 and stays; at frame 300 it is 200 old and goes.
void Renderer::evictTexts() {
    // Text not drawn for a few seconds gives its texture back.
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > 180) {
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::pushClip(const RectF& r) {
    // Cut to the clip around it, so a nested clip can never show more than its parent.
    clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
    applyClip();
}

void Renderer::popClip() {
    // A pop on an empty stack does no harm: the whole canvas is applied as the clip.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

RectF Renderer::currentClip() const {
    return clips_.empty() ? RectF{0, 0, float(canvasW_), float(canvasH_)} : clips_.back();
}

void Renderer::applyClip() {
    if (!renderer_) return;
    RectF c = currentClip().intersect(RectF{0, 0, float(canvasW_), float(canvasH_)});
    int x0 = int(std::lround(c.x)), y0 = int(std::lround(c.y));
    // Both edges are rounded, not the width, so clips that share an edge meet without a gap. From
    // 10.4 with width 5.2 the edges are 10 and 16, which makes 6 pixels.
    SDL_Rect r{x0, y0, int(std::lround(c.right())) - x0, int(std::lround(c.bottom())) - y0};
    // An empty clip is stood in for by one pixel off the canvas, where nothing can show.
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};  // nothing visible
    SDL_RenderFlush(renderer_);  // queued SDL drawing keeps the clip it was made with
    SDL_RenderSetClipRect(renderer_, &r);
    // SDL's clip holds for drawing done through sdl(), which flushes the recorded steps first.
    Command clip;
    clip.kind = Command::Clip;
    clip.a = RectF{float(r.x), float(r.y), float(r.w), float(r.h)};
    record(std::move(clip));
}

// Stores a copy of the picture under the path, replacing what was there. The old Sprite is
// destroyed, so pointers handed out earlier for this path must not be used again.
const Sprite* Renderer::addSprite(const std::string& path, const Picture& picture) {
    raster_.settle();  // held-back drawing may still read the picture being replaced
    auto& slot = sprites_[path];
    if (slot && slot->texture) SDL_DestroyTexture(slot->texture);
    // Emptied before the steps that can fail, so a failure leaves a null entry, which sprite()
    // then returns without trying again.
    slot = nullptr;
    if (picture.empty() || !renderer_) return nullptr;
    SDL_Surface* s = picture.toSurface();
    if (!s) return nullptr;
    auto sp = std::make_unique<Sprite>();
    sp->texture = SDL_CreateTextureFromSurface(renderer_, s);
    sp->width = s->w;
    sp->height = s->h;
    sp->path = path;
    SDL_FreeSurface(s);
    // Kept for drawing without SDL: the canvas and the software 3D view.
    sp->pixels = std::make_shared<Picture>(picture);
    // A new id makes steps that use the replaced picture hash differently, so the change reaches
    // the canvas even if nothing moved.
    sp->id = nextPictureId_++;
    if (!sp->texture) return nullptr;
    SDL_SetTextureBlendMode(sp->texture, SDL_BLENDMODE_BLEND);
    slot = std::move(sp);
    return slot.get();
}

const Sprite* Renderer::sprite(const std::string& path) {
    if (path.empty()) return nullptr;
    // A null entry counts as found: it records a picture that could not be had.
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    // A picture file in the package wins over a painted one of the same path, so a
    // drawn replacement needs no code change.
    std::string file = Paths::asset(path);
    // The ending is added for the file alone; the cache and the painters know the path as it was
    // given.
    if (std::filesystem::path(path).extension().empty()) file += ".png";
    std::error_code ec;
    // Without a painter for the path the file is tried even if it is absent, and the empty picture
    // that comes back leads to the warning below.
    Picture pic = std::filesystem::is_regular_file(file, ec) || !SpritePainters::has(path)
                      ? Picture::loadPng(file)
                      : SpritePainters::paint(path);
    if (pic.empty()) {
        Log::warn("sprite not found: " + path);
        sprites_[path] = nullptr;  // asked once, logged once
        return nullptr;
    }
    return addSprite(path, pic);
}

const Sprite* Renderer::white() {
    const std::string key = "\x01white";
    // The key begins with a control character to keep it apart from file paths. Unlike in
    // sprite(), a null entry is tried again here.
    if (auto it = sprites_.find(key); it != sprites_.end() && it->second) return it->second.get();
    return addSprite(key, Picture(4, 4, Color::white()));
}

Picture Renderer::readPixels() {
    if (surface_) {
        // In the middle of a frame this paints the waiting steps, so the frame can no longer be a
        // repeat or a partial redraw. Between frames no steps are waiting and the comparison is
        // not disturbed.
        flushRecorded();
        SDL_RenderFlush(renderer_);
        Picture p(canvasW_, canvasH_);
        for (int y = 0; y < canvasH_; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                          size_t(y) * surface_->pitch),
                        canvasW_, p.pixels().data() + size_t(y) * canvasW_);
        return p;
    }
    return Picture(canvasW_, canvasH_);
}

bool Renderer::savePng(const std::string& path) {
    Picture p = readPixels();
    // The canvas is opaque; keep the file opaque even where nothing was drawn.
    for (auto& px : p.pixels()) px |= 0xff000000u;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not examined; if the folder could not be made, writing the picture fails
    // and is reported below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool ok = !p.empty() && p.savePng(path);
    if (!ok) Log::error("screenshot failed: " + path);
    return ok;
}

}  // namespace engine
