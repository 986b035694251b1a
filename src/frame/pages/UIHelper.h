#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "engine/math/BigInteger.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Static helpers for screen shape, time text, labels and small animations.
class UIHelper {
public:
    // Pixel size of the screen (the renderer's; 720 x 1280 without one).
    static std::pair<int, int> screenSize();
    // height / width above 2.0.
    static bool isNotchScreen();
    // height / width below 1.775.
    static bool isFatScreen();

    // Coordinates. UI world space is screen pixels (origin bottom-left, y up): the root
    // canvases cover the screen, so the main camera maps UI points one to one.
    static glm::vec2 WorldToLocal(const engine::GameObject* parent, glm::vec2 world);
    static glm::vec2 LocalToWorld(const engine::GameObject* parent, glm::vec2 local);
    static glm::vec2 WorldToLocalV2(const engine::GameObject* parent, glm::vec2 world) { return WorldToLocal(parent, world); }
    static glm::vec2 LocalToWorldV2(const engine::GameObject* parent, glm::vec2 local) { return LocalToWorld(parent, local); }
    // The screen point in parent's rectangle space.
    static glm::vec2 ScreenToLocal(const engine::GameObject* parent, glm::vec2 screen);
    static glm::vec2 ScreenToLocalV2(const engine::GameObject* camera, const engine::GameObject* rect, glm::vec2 screen);
    // The screen point on parent's rectangle plane, in world space.
    static glm::vec3 ScreenToWorld(const engine::GameObject* parent, glm::vec2 screen);
    static glm::vec2 WorldToScreen(glm::vec2 world);
    // The object named "Main Camera", looked up while unset or gone.
    static engine::GameObject* mainCamera();

    // m:ss as "mm:ss" (minutes unbounded), or "hh:mm:ss" in hour mode.
    static std::string getTimeFormatString(int32_t timeS, bool hourMode);

    // Takes the label's text as a text key and shows its localised text; nothing for null.
    static void LabelTextReplace(engine::Text* label);
    // Shows enView and hides normalView (the game is in English).
    static void UI_EnImageReplace(engine::GameObject* normalView, engine::GameObject* enView);
    // Squash to (1 + r, 1 + 0.7 r) and spring back to 1 in 1 s, out-elastic.
    static void addViewJellyAction(engine::GameObject* view, float scaleRatio);
    // Scale 0.1 -> 1 in 0.5 s, out-back.
    static void popIn(engine::GameObject* temp);
    // Replaces the children of weaponView by a new instance of the template at path.
    static void checkSetWeaponView(engine::GameObject* weaponView, const std::string& path);
};
