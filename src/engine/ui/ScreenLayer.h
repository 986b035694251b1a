#pragma once
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
class Renderer;

// Something that takes a place among the canvases' sort orders without being a
// canvas (a 3D view). The UI draws it before the canvases of the same sort order
// and after every lower one, and a touch inside it that nothing above it takes
// stops there: it goes to the layer's object, never to the canvases under it.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    // Whether it takes part this frame, and where.
    virtual bool layerActive() const = 0;
    virtual int layerSortOrder() const = 0;
    virtual void drawLayer(Renderer& renderer) = 0;
    // True when a touch at the screen point (pixels, y up) stops at this layer.
    virtual bool layerBlocks(glm::vec2 screenPoint) const = 0;
    // What a touch that stops here is delivered to.
    virtual GameObject* layerObject() = 0;
    // True when it paints every pixel of the screen opaque: what is drawn before it is skipped.
    virtual bool layerCoversScreen() const { return false; }

    // Registered layers in drawing order (sort order, then first registered first); only active ones.
    static std::vector<ScreenLayer*> ordered();
    static void add(ScreenLayer* layer);
    static void remove(ScreenLayer* layer);

private:
    long serial_ = 0;
};

}  // namespace engine
