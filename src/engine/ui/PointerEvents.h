#pragma once
#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// What a touch handler is told. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    glm::vec2 position{0, 0};
    glm::vec2 pressPosition{0, 0};
    glm::vec2 delta{0, 0};  // since the previous event of this touch
    GameObject* pressed = nullptr;    // the object whose handler took the press
    GameObject* raycastHit = nullptr; // the topmost raycast target under the pointer
    bool dragging = false;
    float time = 0;  // seconds since the press
};

// Components implement the events they care about; the event system looks for
// them on the touched object, then up its parents.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    // False passes the event on to the parents.
    virtual bool acceptsPointerDown() const { return true; }
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // False passes the event on to the parents.
    virtual bool acceptsPointerUp() const { return true; }
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // False passes the event on to the parents.
    virtual bool acceptsClick() const { return true; }
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // False passes the event on to the parents.
    virtual bool acceptsDrag() const { return true; }
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
