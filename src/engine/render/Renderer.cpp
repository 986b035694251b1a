#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpritePainters.h"

namespace engine {

namespace {
Renderer*& currentRenderer() {
    static Renderer* r = nullptr;
    return r;
}
int canvasHeightFor(int sw, int sh) {
    if (sw <= 0 || sh <= 0) return Renderer::kCanvasHeight;
    float aspect = std::clamp(float(sh) / float(sw), Renderer::kMinAspect, Renderer::kMaxAspect);
    return int(std::lround(Renderer::kCanvasWidth * aspect));
}
constexpr int kMaxCanvasHeight = int(Renderer::kCanvasWidth * Renderer::kMaxAspect + 1);
SDL_Color sdlColor(Color c) { return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()}; }
}  // namespace

Renderer::~Renderer() { shutdown(); }

Renderer* Renderer::current() { return currentRenderer(); }

bool Renderer::init(const RendererOptions& options) {
    headless_ = options.headless;
    screenW_ = options.windowWidth;
    screenH_ = options.windowHeight;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::error(std::string("TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    if (headless_) {
        // Tall enough for the tallest screen shape, so a shape change keeps the renderer and its textures.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kMaxCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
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
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }
    if (!renderer_) {
        Log::error(std::string("renderer failed: ") + SDL_GetError());
        return false;
    }
    canvasH_ = 0;
    updateCanvasSize();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    currentRenderer() = this;
    return true;
}

void Renderer::shutdown() {
    if (currentRenderer() == this) currentRenderer() = nullptr;
    raster_.setTarget({});
    for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture);
    texts_.clear();
    for (auto& [key, s] : sprites_)
        if (s && s->texture) SDL_DestroyTexture(s->texture);
    sprites_.clear();
    softPixels_.clear();
    for (auto& [r, t] : circles_) SDL_DestroyTexture(t);
    circles_.clear();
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

void Renderer::setScreenSize(int w, int h) {
    screenW_ = w;
    screenH_ = h;
    if (renderer_) updateCanvasSize();
}

void Renderer::updateCanvasSize() {
    auto [sw, sh] = screenSize();
    int h = canvasHeightFor(sw, sh);
    if (h == canvasH_ && (headless_ || canvas_)) return;
    canvasH_ = h;
    canvasW_ = kCanvasWidth;
    if (headless_) {
        // The canvas is the top of the tall surface; reads and clips see only it.
        SDL_Rect vp{0, 0, canvasW_, canvasH_};
        SDL_RenderSetViewport(renderer_, &vp);
    } else {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasW_, canvasH_);
    }
}

void Renderer::letterboxRect(int& x, int& y, int& w, int& h) const {
    auto [sw, sh] = screenSize();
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
    if (ww > 0 && wh > 0) {
        x *= float(sw) / ww;
        y *= float(sh) / wh;
    }
    int lx, ly, lw, lh;
    letterboxRect(lx, ly, lw, lh);
    return {(x - lx) * canvasW_ / float(lw), (y - ly) * canvasH_ / float(lh)};
}

bool Renderer::soft() {
    if (!surface_) return false;
    SDL_RenderFlush(renderer_);
    return true;
}

void Renderer::beginFrame(Color clear) {
    updateCanvasSize();
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    if (surface_)
        raster_.setTarget({static_cast<uint32_t*>(surface_->pixels), canvasW_, canvasH_, surface_->pitch / 4});
    clips_.clear();
    applyClip();
    if (soft()) {
        raster_.clear(clear);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear.r8(), clear.g8(), clear.b8(), clear.a8());
        SDL_RenderClear(renderer_);
    }
}

void Renderer::endFrame() {
    raster_.settle();
    ++frame_;
    evictTexts();
    if (!window_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst;
    letterboxRect(dst.x, dst.y, dst.w, dst.h);
    SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void Renderer::fillRect(float x, float y, float w, float h, Color color) {
    if (color.a <= 0 || w <= 0 || h <= 0) return;
    if (soft()) {
        raster_.fillRect({x, y, w, h}, color);
        return;
    }
    SDL_FRect r{x, y, w, h};
    SDL_SetRenderDrawColor(renderer_, color.r8(), color.g8(), color.b8(), color.a8());
    // Opaque fills skip per-pixel blending (much faster in software).
    SDL_SetRenderDrawBlendMode(renderer_, color.a8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRectF(renderer_, &r);
}

SDL_Texture* Renderer::circleTexture(int radius) {
    if (auto it = circles_.find(radius); it != circles_.end()) return it->second;
    Picture p(radius * 2, radius * 2);
    p.fillCircle(float(radius), float(radius), float(radius), Paint::solid(Color::white()));
    SDL_Surface* s = p.toSurface();
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    circles_[radius] = t;
    return t;
}

void Renderer::fillRoundedRect(const RectF& rect, float radius, Color color) {
    if (color.a <= 0 || rect.empty()) return;
    if (soft()) {
        raster_.fillRoundedRect(rect, radius, color);
        return;
    }
    // Whole pixels, so the corner pieces and bands meet without seams or double blending.
    int x = int(std::lround(rect.x)), y = int(std::lround(rect.y));
    int w = int(std::lround(rect.right())) - x, h = int(std::lround(rect.bottom())) - y;
    int r = std::min({int(std::lround(radius)), w / 2, h / 2});
    if (r < 1) {
        fillRect(float(x), float(y), float(w), float(h), color);
        return;
    }
    SDL_Texture* t = circleTexture(r);
    if (t) {
        SDL_SetTextureColorMod(t, color.r8(), color.g8(), color.b8());
        SDL_SetTextureAlphaMod(t, color.a8());
        const SDL_Rect src[4] = {{0, 0, r, r}, {r, 0, r, r}, {r, r, r, r}, {0, r, r, r}};
        const SDL_Rect dst[4] = {{x, y, r, r}, {x + w - r, y, r, r}, {x + w - r, y + h - r, r, r}, {x, y + h - r, r, r}};
        for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, t, &src[i], &dst[i]);
    }
    fillRect(float(x + r), float(y), float(w - 2 * r), float(h), color);
    fillRect(float(x), float(y + r), float(r), float(h - 2 * r), color);
    fillRect(float(x + w - r), float(y + r), float(r), float(h - 2 * r), color);
}

void Renderer::fillRoundedRectOutlined(const RectF& outer, float outerRadius, Color outlineColor, const RectF& inner,
                                       float innerRadius, Color fill) {
    if (soft()) {
        raster_.fillRoundedRectOutlined(outer, outerRadius, outlineColor, inner, innerRadius, fill);
        return;
    }
    fillRoundedRect(outer, outerRadius, outlineColor);
    fillRoundedRect(inner, innerRadius, fill);
}

void Renderer::fillGradient(const RectF& r, Color top, Color bottom) {
    if (r.empty()) return;
    if (soft()) {
        raster_.fillGradient(r, top, bottom);
        return;
    }
    std::vector<Vertex2D> v = {{{r.x, r.y}, top, {0, 0}},
                               {{r.right(), r.y}, top, {0, 0}},
                               {{r.right(), r.bottom()}, bottom, {0, 0}},
                               {{r.x, r.bottom()}, bottom, {0, 0}}};
    drawGeometry(v, {0, 1, 2, 0, 2, 3});
}

void Renderer::drawQuad(const glm::vec2 corners[4], Color tint, const Sprite* sprite, RectF uv) {
    if (tint.a <= 0) return;
    std::vector<Vertex2D> v(4);
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.right(), uv.y}, {uv.right(), uv.bottom()}, {uv.x, uv.bottom()}};
    for (int i = 0; i < 4; ++i) v[size_t(i)] = {corners[i], tint, uvs[i]};
    drawGeometry(v, {0, 1, 2, 0, 2, 3}, sprite);
}

void Renderer::drawSprite(const Sprite& sprite, RectF dst, Color tint, RectF uv) {
    if (!sprite.texture || tint.a <= 0) return;
    if (sprite.pixels && soft()) {
        SoftRaster::IRect part{int(std::lround(uv.x * sprite.width)), int(std::lround(uv.y * sprite.height)),
                               int(std::lround(uv.right() * sprite.width)), int(std::lround(uv.bottom() * sprite.height))};
        raster_.blit(*sprite.pixels, part, dst, tint);
        return;
    }
    SDL_SetTextureColorMod(sprite.texture, tint.r8(), tint.g8(), tint.b8());
    SDL_SetTextureAlphaMod(sprite.texture, tint.a8());
    SDL_Rect src{int(std::lround(uv.x * sprite.width)), int(std::lround(uv.y * sprite.height)),
                 int(std::lround(uv.w * sprite.width)), int(std::lround(uv.h * sprite.height))};
    if (src.w <= 0 || src.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, sprite.texture, &src, &d);
    else SDL_RenderCopyExF(renderer_, sprite.texture, &src, &d, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::drawGeometry(const std::vector<Vertex2D>& vertices, const std::vector<int>& indices,
                            const Sprite* sprite) {
    if (vertices.empty()) return;
    if (soft() && (!sprite || sprite->pixels)) {
        const Picture* texture = sprite ? sprite->pixels.get() : nullptr;
        auto corner = [&](size_t i) {
            const Vertex2D& v = vertices[i];
            const Color c = v.color;
            return SoftRaster::Vertex{v.pos.x, v.pos.y,
                                      uint32_t(c.a8()) << 24 | uint32_t(c.r8()) << 16 | uint32_t(c.g8()) << 8 | c.b8(),
                                      v.uv.x, v.uv.y};
        };
        const size_t n = indices.empty() ? vertices.size() : indices.size();
        for (size_t t = 0; t + 2 < n; t += 3) {
            size_t k[3];
            bool valid = true;
            for (size_t j = 0; j < 3; ++j) {
                long idx = indices.empty() ? long(t + j) : long(indices[t + j]);
                valid = valid && idx >= 0 && size_t(idx) < vertices.size();
                k[j] = size_t(idx);
            }
            if (valid) raster_.triangle(corner(k[0]), corner(k[1]), corner(k[2]), texture);
        }
        return;
    }
    std::vector<SDL_Vertex> v(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        v[i] = {SDL_FPoint{vertices[i].pos.x, vertices[i].pos.y}, sdlColor(vertices[i].color),
                SDL_FPoint{vertices[i].uv.x, vertices[i].uv.y}};
    SDL_Texture* t = sprite ? sprite->texture : nullptr;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    raster_.settle();
    SDL_RenderGeometry(renderer_, t, v.data(), int(v.size()), indices.empty() ? nullptr : indices.data(),
                       int(indices.size()));
    if (surface_) SDL_RenderFlush(renderer_);  // in order with the direct drawing that follows
}

void Renderer::drawText(const std::string& text, const TextStyle& style, RectF box, float alpha, float scale) {
    if (text.empty() || alpha <= 0 || style.color.a <= 0 || scale <= 0) return;
    // Plain text without outline or shadow is rendered white and tinted, so colour changes are free.
    const bool tintable = style.outline <= 0 && style.shadow == glm::vec2(0, 0) &&
                          (!style.rich || text.find("<color") == std::string::npos);
    const float wrapWidth = style.wrap ? box.w / scale : 0;
    Color base = tintable ? Color::white() : Color{style.color.r, style.color.g, style.color.b, 1};
    std::string key;
    key.reserve(text.size() + style.font.size() + 64);
    key += text;
    key += '\x1f';
    key += style.font;
    char buf[160];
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
        if (layout.width > 0 && layout.height > 0) {
            Picture pic = layout.rasterise(style, base);
            if (surface_) {
                e.pixels = std::make_shared<Picture>(std::move(pic));  // drawn without SDL
            } else if (SDL_Surface* s = pic.toSurface()) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                SDL_FreeSurface(s);
                if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            }
            e.w = int(layout.width);
            e.h = int(layout.height);
        }
        ++textRasterisations_;
        it = texts_.emplace(std::move(key), e).first;
    }
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    if (!e.texture && !e.pixels) return;
    const bool scaled = std::abs(scale - 1.0f) > 0.002f;
    const float w = scaled ? float(e.w) * scale : float(e.w), h = scaled ? float(e.h) * scale : float(e.h);
    float x = box.x, y = box.y;
    if (style.hAlign == HAlign::Center) x += (box.w - w) * 0.5f;
    else if (style.hAlign == HAlign::Right) x += box.w - w;
    if (style.vAlign == VAlign::Middle) y += (box.h - h) * 0.5f;
    else if (style.vAlign == VAlign::Bottom) y += box.h - h;
    Color tint = tintable ? style.color : Color::white();
    if (e.pixels && soft()) {
        tint.a = style.color.a * alpha;
        RectF dst = scaled ? RectF{x, y, w, h} : RectF{std::round(x), std::round(y), float(e.w), float(e.h)};
        raster_.blit(*e.pixels, {0, 0, e.pixels->width(), e.pixels->height()}, dst, tint);
        return;
    }
    SDL_SetTextureColorMod(e.texture, tint.r8(), tint.g8(), tint.b8());
    SDL_SetTextureAlphaMod(e.texture, Color{0, 0, 0, style.color.a * alpha}.a8());
    // Whole pixels keep glyphs sharp in the software renderer.
    if (scaled) {
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
        return;
    }
    SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), e.w, e.h};
    SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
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
    drawText(text, style, RectF{x, y, 0, 0});
}

void Renderer::evictTexts() {
    // Text not drawn for a few seconds gives its texture back.
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > 180) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::pushClip(const RectF& r) {
    clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
    applyClip();
}

void Renderer::popClip() {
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
    SDL_Rect r{x0, y0, int(std::lround(c.right())) - x0, int(std::lround(c.bottom())) - y0};
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};  // nothing visible
    if (surface_) SDL_RenderFlush(renderer_);  // queued drawing keeps the clip it was made with
    SDL_RenderSetClipRect(renderer_, &r);
    raster_.setClip(RectF{float(r.x), float(r.y), float(r.w), float(r.h)});
}

const Sprite* Renderer::addSprite(const std::string& path, const Picture& picture) {
    raster_.settle();  // held-back drawing may still read the picture being replaced
    softPixels_.erase(path);
    auto& slot = sprites_[path];
    if (slot && slot->texture) SDL_DestroyTexture(slot->texture);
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
    if (surface_) sp->pixels = std::make_shared<Picture>(picture);
    if (!sp->texture) return nullptr;
    SDL_SetTextureBlendMode(sp->texture, SDL_BLENDMODE_BLEND);
    slot = std::move(sp);
    return slot.get();
}

const Sprite* Renderer::sprite(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    Picture pic;
    if (SpritePainters::has(path)) {
        pic = SpritePainters::paint(path);
    } else {
        std::string file = Paths::asset(path);
        if (std::filesystem::path(path).extension().empty()) file += ".png";
        pic = Picture::loadPng(file);
    }
    if (pic.empty()) {
        Log::warn("sprite not found: " + path);
        sprites_[path] = nullptr;  // asked once, logged once
        return nullptr;
    }
    return addSprite(path, pic);
}

const Picture* Renderer::softwarePixels(const Sprite& s) {
    if (s.pixels) return s.pixels.get();
    // With a window sprites live on the GPU only; the few the 3D view textures with are
    // painted or loaded again once, the way sprite() first made them.
    auto it = softPixels_.find(s.path);
    if (it == softPixels_.end()) {
        std::shared_ptr<Picture> pic;
        if (SpritePainters::has(s.path)) {
            pic = std::make_shared<Picture>(SpritePainters::paint(s.path));
        } else {
            std::string file = Paths::asset(s.path);
            if (std::filesystem::path(s.path).extension().empty()) file += ".png";
            if (std::filesystem::exists(file)) pic = std::make_shared<Picture>(Picture::loadPng(file));
        }
        if (pic && pic->empty()) pic.reset();
        it = softPixels_.emplace(s.path, std::move(pic)).first;
    }
    return it->second.get();
}

const Sprite* Renderer::white() {
    const std::string key = "\x01white";
    if (auto it = sprites_.find(key); it != sprites_.end() && it->second) return it->second.get();
    return addSprite(key, Picture(4, 4, Color::white()));
}

Picture Renderer::readPixels() {
    if (surface_) {
        raster_.settle();
        SDL_RenderFlush(renderer_);
        Picture p(canvasW_, canvasH_);
        for (int y = 0; y < canvasH_; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                          size_t(y) * surface_->pitch),
                        canvasW_, p.pixels().data() + size_t(y) * canvasW_);
        return p;
    }
    Picture p(canvasW_, canvasH_);
    if (!renderer_ || !canvas_) return p;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels().data(), canvasW_ * 4);
    SDL_SetRenderTarget(renderer_, previous);
    return p;
}

bool Renderer::savePng(const std::string& path) {
    Picture p = readPixels();
    // The canvas is opaque; keep the file opaque even where nothing was drawn.
    for (auto& px : p.pixels()) px |= 0xff000000u;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool ok = !p.empty() && p.savePng(path);
    if (!ok) Log::error("screenshot failed: " + path);
    return ok;
}

}  // namespace engine
