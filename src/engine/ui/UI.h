#pragma once
#include <glm/vec2.hpp>

namespace engine {

class Renderer;
class GameObject;
class Canvas;
class Graphic;

// The UI as a whole: sizes root canvases to the screen, runs layout, draws the
// canvases in order and finds what a touch hits. Screen points are pixels of
// the renderer's canvas with the origin at the bottom-left and y up.
class UI {
public:
    // The screen the root canvases cover (the renderer's canvas size when drawing).
    static glm::vec2 screenSize();
    static void setScreenSize(glm::vec2 size);
    static bool isNotchScreen();
    static bool isWideScreen();

    // Sizes root canvases and runs content fitters and layout groups.
    static void layout();
    // Runs fitters and layout groups under one object at once (after a text change, say).
    static void layoutNow(GameObject& root);
    // Layout, then every canvas in order, with the screen layers (3D views in canvas
    // order) each drawn before the canvases of its sort order.
    static void render(Renderer& renderer);
    // Draws one object's subtree (for tools), as a canvas would.
    static void renderTree(Renderer& renderer, GameObject& root);

    // The object of the topmost raycast target at the point, in drawing order; null if none.
    // A screen layer covering the point stops the search there and answers its own object.
    static GameObject* raycast(glm::vec2 screenPoint);
    // True when a graphic on the object or under it covers the point (code-driven hit tests).
    static bool raycastObject(const GameObject& obj, glm::vec2 screenPoint, bool raycastTargetsOnly = false);
    // Every graphic drawn last frame (drawing order); for tests and tools.
    static int lastDrawCount();
};

}  // namespace engine
