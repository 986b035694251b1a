#pragma once
#include <map>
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
    std::string title = "Gun Merge";
};

// One corner of a triangle for drawGeometry: canvas pixels, colour, texture coordinates 0..1.
struct Vertex2D {
    glm::vec2 pos{0, 0};
    Color color = Color::white();
    glm::vec2 uv{0, 0};
};

// Draws into a portrait canvas 720 pixels wide whose height follows the
// screen's shape (720 x 1280 on a 9:16 screen). Shapes outside a phone's range
// are letterboxed. Coordinates here are canvas pixels with the origin top-left
// and y down, as SDL draws; the UI converts its y-up space when it submits.
// With a window the canvas is scaled into it; headless it is an offscreen
// surface drawn by SDL's software renderer.
class Renderer {
public:
    // The reference canvas the layouts are authored for.
    static constexpr int kCanvasWidth = 720;
    static constexpr int kCanvasHeight = 1280;
    // Screen shapes (height / width) shown without bars.
    static constexpr float kMinAspect = 1.2f, kMaxAspect = 2.4f;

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
    // Maps a window pixel (top-left origin) to a canvas pixel (top-left origin).
    std::pair<float, float> windowToCanvas(float x, float y) const;

    void beginFrame(Color clear);
    void endFrame();
    long frameCount() const { return frame_; }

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
    // The sprite's pixels for drawing without SDL (the software 3D view): its own copy when
    // headless, else painted or loaded again once from its path. Null when neither can be had.
    const Picture* softwarePixels(const Sprite& sprite);
    // A white pixel, for untextured geometry that wants a texture slot.
    const Sprite* white();
    // Turns a painted picture into a sprite owned by the renderer, replacing one of the same path.
    const Sprite* addSprite(const std::string& path, const Picture& picture);

    // Writes the canvas as it stands to a PNG file.
    bool savePng(const std::string& path);
    // A copy of the canvas pixels as they stand.
    Picture readPixels();

    // For drawing through SDL directly; headless, the canvas is brought up to date first.
    SDL_Renderer* sdl() {
        raster_.settle();
        return renderer_;
    }
    // Headless: the surface the canvas lives in (its top canvasHeight() rows), for
    // code that paints pixels itself after SDL_RenderFlush. Null with a window.
    SDL_Surface* softwareCanvas() {
        raster_.settle();
        return headless_ ? surface_ : nullptr;
    }

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<Picture> pixels;  // headless
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    void letterboxRect(int& x, int& y, int& w, int& h) const;
    void updateCanvasSize();
    void applyClip();
    SDL_Texture* circleTexture(int radius);
    // Headless drawing goes straight into the surface; SDL's queued work goes first.
    bool soft();
    void evictTexts();

    bool headless_ = false;
    int screenW_ = 0, screenH_ = 0;
    int canvasW_ = kCanvasWidth, canvasH_ = kCanvasHeight;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;   // window mode: render target
    SDL_Surface* surface_ = nullptr;  // headless: the canvas itself
    long frame_ = 0;
    SoftRaster raster_;
    long textRasterisations_ = 0;
    std::vector<RectF> clips_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<Picture>> softPixels_;  // windowed 3D textures
    std::map<int, SDL_Texture*> circles_;
    std::unordered_map<std::string, TextEntry> texts_;
};

}  // namespace engine
