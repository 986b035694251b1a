#pragma once
#include <glm/vec2.hpp>
#include <initializer_list>
#include <string>

#include "engine/tween/Tween.h"

class KeyAndValue;
namespace engine {
class GameObject;
class CanvasGroup;
class Text;
}  // namespace engine

// Small shared pieces of the range's panels.
namespace RangeFx {
// The object's opacity group, added on first need; null for null.
engine::CanvasGroup* group(engine::GameObject* obj);
// The text on obj or its first descendant with one; null for none.
engine::Text* text(engine::GameObject* obj);
void setText(engine::GameObject* obj, const std::string& s);
// Moves obj's local position through rest + each offset (then back to rest), each move
// taking step seconds with the given easing; any shake before it is killed.
engine::Tween shake(engine::GameObject& obj, glm::vec2 rest, std::initializer_list<glm::vec2> offsets, float step,
                    bool linear, bool backToRest = true);
// The payload's value as text ("" for none).
std::string valueText(const KeyAndValue* kv);
// The payload's float (an int is taken as well), or fallback.
float valueFloat(const KeyAndValue* kv, float fallback);
}  // namespace RangeFx
