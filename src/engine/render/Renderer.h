#pragma once
#include <map>
#include <string>
#include <utility>

#include "engine/math/Color.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct RendererOptions {
    bool headless = false;
    int windowWidth = 450;  // window size, or the simulated screen size when headless
    int windowHeight = 800;
    std::string title = "Gun Merge";
};

// Draws into a fixed portrait canvas (720 x 1280 reference pixels, origin top-left,
// y down). With a window the canvas is letterboxed into it; headless it is an
// offscreen surface drawn by SDL's software renderer.
class Renderer {
public:
    static constexpr int kCanvasWidth = 720;
    static constexpr int kCanvasHeight = 1280;

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool init(const RendererOptions& options);
    void shutdown();
    bool headless() const { return headless_; }

    int canvasWidth() const { return kCanvasWidth; }
    int canvasHeight() const { return kCanvasHeight; }
    // Pixel size of the screen the canvas is shown on (window drawable, or the simulated size).
    std::pair<int, int> screenSize() const;
    // Maps a window pixel (top-left origin) to a canvas pixel (top-left origin).
    std::pair<float, float> windowToCanvas(float x, float y) const;

    void beginFrame(Color clear);
    void fillRect(float x, float y, float w, float h, Color color);
    // Draws UTF-8 text with its top-left at (x, y). fontFile is relative to assets/Fonts.
    void drawText(const std::string& text, float x, float y, int size, Color color,
                  const std::string& fontFile = "Roboto-Medium.ttf");
    void endFrame();

    // Writes the canvas as it stands to a PNG file.
    bool savePng(const std::string& path);

    SDL_Renderer* sdl() const { return renderer_; }

private:
    TTF_Font* font(const std::string& file, int size);
    void letterboxRect(int& x, int& y, int& w, int& h) const;

    bool headless_ = false;
    int screenW_ = 0, screenH_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;   // window mode: render target
    SDL_Surface* surface_ = nullptr;  // headless: the canvas itself
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
