#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Picture;
class Renderer;
class RenderQueue3D;

// Text placed in the 3D world (hit-point numbers over targets). It is drawn as a
// picture `pixelsPerUnit` text pixels to one world unit at scale 1, turned to
// face the camera, so it shrinks with distance like the world around it; the
// object's scale sizes it.
class WorldText : public Component {
    ZORV_COMPONENT(WorldText)
public:
    void readFields(const FieldReader& r) override;
    WorldText() = default;
    WorldText(const WorldText& other);
    ~WorldText() override;

    std::string text;
    Color color = Color::white();
    int fontSize = 48;          // rasterised size in pixels
    std::string font = "display";
    int outline = 3;
    float pixelsPerUnit = 100;
    bool faceCamera = true;
    float depthBias = 0.2f;     // drawn over the surface it floats in front of

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<WorldText*>& all();
    void OnDestroy() override;

    void setText(std::string t) { text = std::move(t); }
    // Queues the text's quad; rasterises again only when the text or its style changed.
    void submit(Renderer& renderer, RenderQueue3D& queue);

private:
    void release();
    SDL_Texture* texture_ = nullptr;
    std::shared_ptr<Picture> picture_;  // what the software 3D view draws
    SDL_Renderer* owner_ = nullptr;
    std::string renderedKey_;
    int texW_ = 0, texH_ = 0;
};

}  // namespace engine
