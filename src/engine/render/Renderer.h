#pragma once
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/render/RectF.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct RendererOptions {
    bool headless = false;
    int windowWidth = 450;  // window size, or the simulated screen size when headless
    int windowHeight = 800;
    // Window only: where it opens (SDL_WINDOWPOS_CENTERED when unset), fullscreen on the desktop.
    std::optional<std::pair<int, int>> windowPosition;
    bool fullscreen = false;
    bool maximised = false;
    std::string title = "Gun Merge";
    std::string iconPath;  // a PNG for the window's icon
};

// One corner of a triangle for drawGeometry: canvas pixels, colour, texture coordinates 0..1.
struct Vertex2D {
    glm::vec2 pos{0, 0};
    Color color = Color::white();
    glm::vec2 uv{0, 0};
};

// Draws into a portrait canvas 720 pixels wide whose height follows the
// screen's shape (720 x 1280 on a 9:16 screen). Shapes outside a phone's range
// are letterboxed (squarer shapes, landscape included, at the sides). Coordinates here are canvas pixels with the origin top-left
// and y down, as SDL draws; the UI converts its y-up space when it submits.
//
// There is one way of drawing, with or without a window: our own rasteriser into a
// pixel buffer. A frame's drawing is recorded and done at endFrame; a frame that
// records exactly what the last one did is not drawn again. With a window, only
// the rows that changed go up into one streaming texture, which is copied
// (letterboxed) to the window once per frame.
class Renderer {
public:
    // The reference canvas the layouts are authored for.
    static constexpr int kCanvasWidth = 720;
    static constexpr int kCanvasHeight = 1280;
    // Screen shapes (height / width) shown without bars. Anything squarer than the design
    // keeps the design's 720 x 1280 and gets bands at the sides, so no control ever has
    // to share the design's height with another; taller than 2.4 gets bands above and below.
    static constexpr float kMinAspect = float(kCanvasHeight) / float(kCanvasWidth), kMaxAspect = 2.4f;

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool init(const RendererOptions& options);
    void shutdown();
    bool headless() const { return headless_; }
    // The renderer most recently initialised (for sprite sizes outside drawing).
    static Renderer* current();

    int canvasWidth() const { return canvasW_; }
    int canvasHeight() const { return canvasH_; }
    // Pixel size of the screen the canvas is shown on (window drawable, or the simulated size).
    std::pair<int, int> screenSize() const;
    // Headless: pretend the screen changed shape (the canvas follows at the next frame).
    void setScreenSize(int w, int h);
    // Keeps the canvas this tall whatever the window's shape (a replay shows the canvas the
    // recorded session had); 0 lets the window's shape decide again.
    void setFixedCanvasHeight(int h);
    // Maps a window pixel (top-left origin) to a canvas pixel (top-left origin).
    std::pair<float, float> windowToCanvas(float x, float y) const;

    void beginFrame(Color clear);
    // Draws what the frame recorded (unless it repeats the last frame) and shows it.
    // Returns whether the window got a new picture (headless: whether pixels were drawn).
    bool endFrame();
    long frameCount() const { return frame_; }
    // Frames whose drawing was done, and those skipped as repeats of the one before.
    long framesDrawn() const { return framesDrawn_; }
    long framesRepeated() const { return framesRepeated_; }
    // Canvas rows sent to the window since start (changed rows only).
    long rowsUploaded() const { return rowsUploaded_; }
    // Canvas pixels redrawn since start (only the changed part of a frame is redrawn).
    long long pixelsDrawn() const { return pixelsDrawn_; }

    // Window only.
    bool hasWindow() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    // The window must be shown again (exposed, resized): the next endFrame presents.
    void invalidateWindow() { windowStale_ = true; }
    bool vsync() const { return vsync_; }
    bool fullscreen() const;
    void setFullscreen(bool on);
    // The window's last presented picture, letterbox bars included (tests).
    Picture readWindowPixels();

    void fillRect(float x, float y, float w, float h, Color color);
    void fillRect(const RectF& r, Color color) { fillRect(r.x, r.y, r.w, r.h, color); }
    void fillRoundedRect(const RectF& r, float radius, Color color);
    // outer in outlineColor with inner over it (an outlined panel in one call).
    void fillRoundedRectOutlined(const RectF& outer, float outerRadius, Color outlineColor, const RectF& inner,
                                 float innerRadius, Color fill);
    // Colours blended from the top edge to the bottom edge.
    void fillGradient(const RectF& r, Color top, Color bottom);
    // A solid or textured quad with corners top-left, top-right, bottom-right, bottom-left (any rotation).
    void drawQuad(const glm::vec2 corners[4], Color tint, const Sprite* sprite = nullptr, RectF uv = {0, 0, 1, 1});
    // uv is the part of the sprite to show, 0..1 with y down. Negative dst sizes mirror.
    void drawSprite(const Sprite& sprite, RectF dst, Color tint = Color::white(), RectF uv = {0, 0, 1, 1});
    // Triangles: every three indices (or vertices, when indices is empty) make one.
    void drawGeometry(const std::vector<Vertex2D>& vertices, const std::vector<int>& indices = {},
                      const Sprite* sprite = nullptr);

    // Draws text laid out inside box (wrapping at box.w when style.wrap), aligned by the style.
    // The rendered block is cached until text, style or wrap width change; alpha and scale
    // (the block stretched about the box, for pop-ins) never re-render.
    void drawText(const std::string& text, const TextStyle& style, RectF box, float alpha = 1.0f,
                  float scale = 1.0f);
    // Draws UTF-8 text with its top-left at (x, y). fontFile is relative to assets/Fonts.
    void drawText(const std::string& text, float x, float y, int size, Color color,
                  const std::string& fontFile = "Roboto-Medium.ttf");
    // How many text blocks have been rasterised since start (cache misses).
    long textRasterisations() const { return textRasterisations_; }
    size_t cachedTextCount() const { return texts_.size(); }

    // Clipping: each push intersects with the current clip.
    void pushClip(const RectF& r);
    void popClip();
    RectF currentClip() const;

    // A sprite by path under assets/ (".png" added when missing) or from a painter. Null if neither.
    const Sprite* sprite(const std::string& path);
    // A white pixel, for untextured geometry that wants a texture slot.
    const Sprite* white();
    // Turns a painted picture into a sprite owned by the renderer, replacing one of the same path.
    const Sprite* addSprite(const std::string& path, const Picture& picture);

    // Writes the canvas as it stands to a PNG file.
    bool savePng(const std::string& path);
    // A copy of the canvas pixels as they stand.
    Picture readPixels();

    // For drawing through SDL's software renderer on the canvas directly; the recorded
    // drawing is done first, so what follows lands on top of it.
    SDL_Renderer* sdl() {
        flushRecorded();
        return renderer_;
    }
    // The surface the canvas lives in (its top canvasHeight() rows), for code that paints
    // pixels itself after SDL_RenderFlush.
    SDL_Surface* softwareCanvas() {
        flushRecorded();
        return surface_;
    }

private:
    struct TextEntry {
        std::shared_ptr<Picture> pixels;
        int w = 0, h = 0;
        long lastUsed = 0;
        uint64_t id = 0;
    };
    // One recorded drawing step.
    struct Command {
        enum Kind : uint8_t { Clear, Clip, Fill, Rounded, Outlined, Gradient, Blit, Triangle } kind = Fill;
        RectF a, b;
        float ra = 0, rb = 0;
        Color c0, c1, c2;
        SoftRaster::IRect part;
        std::shared_ptr<const Picture> picture;
        SoftRaster::Vertex v[3];
    };
    void letterboxRect(int& x, int& y, int& w, int& h) const;
    void updateCanvasSize();
    void applyClip();
    void record(Command&& c, uint64_t pictureId = 0);
    // Does the recorded drawing now (mid-frame readers need the pixels).
    void flushRecorded();
    void execute(const Command& c);
    bool present();
    // The window's own pixels, when it has 32-bit ones: the canvas scaled into them, only
    // the rows that changed. Otherwise an SDL renderer copies a streamed texture.
    bool presentToSurface();
    // Which canvas rows differ from what the window shows; copies them into shown_.
    // The canvas parts to send to the window (all of it when the window is stale).
    std::vector<SoftRaster::IRect> takeDamage();
    void evictTexts();

    bool headless_ = false;
    int screenW_ = 0, screenH_ = 0;
    int canvasW_ = kCanvasWidth, canvasH_ = kCanvasHeight;
    int fixedCanvasH_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // SDL's software renderer on the canvas surface
    SDL_Surface* surface_ = nullptr;    // the canvas itself
    SDL_Renderer* windowRenderer_ = nullptr;
    SDL_Texture* windowTexture_ = nullptr;  // the canvas on the window's side, streamed
    int windowTextureH_ = 0;
    bool windowSurfaceMode_ = false;
    int surfaceW_ = 0, surfaceH_ = 0;  // the window surface size the tables below are for
    std::vector<int> colX0_, colX1_;   // bilinear scaling: source columns and weight per window column
    std::vector<uint32_t> colF_;
    bool windowStale_ = true;
    bool vsync_ = false;
    long frame_ = 0;
    long framesDrawn_ = 0, framesRepeated_ = 0, rowsUploaded_ = 0;
    long long pixelsDrawn_ = 0;
    SoftRaster raster_;
    long textRasterisations_ = 0;
    std::vector<RectF> clips_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, TextEntry> texts_;
    // This frame's drawing, not yet done, and a digest of everything it recorded; the
    // last frame's steps (digest and bounds of each) to find what changed.
    std::vector<Command> recorded_;
    struct Footprint {
        uint64_t hash = 0;
        SoftRaster::IRect bounds;
        bool clip = false;
    };
    std::vector<Footprint> footprints_, lastFootprints_;
    // The parts of the canvas this frame redrew (and the window has not had yet), and the
    // one being drawn now.
    std::vector<SoftRaster::IRect> damage_;
    SoftRaster::IRect pass_;
    static constexpr size_t kMaxDamageRects = 6;
    // Where this frame differs from the last, in a few rectangles; all of it when unsure.
    std::vector<SoftRaster::IRect> findDamage() const;
    void damageAll() { damage_.assign(1, SoftRaster::IRect{0, 0, canvasW_, canvasH_}); }
    SoftRaster::IRect boundsOf(const Command& c) const;
    uint64_t digest_ = 0, lastDigest_ = 0;
    bool flushedEarly_ = false;  // part of this frame was drawn already
    bool canvasValid_ = false;   // the pixels hold the frame of lastDigest_
    int lastCanvasH_ = 0;
    uint64_t nextPictureId_ = 1;
};

}  // namespace engine
