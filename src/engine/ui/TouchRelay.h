#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Hands an object's touches to callbacks: press, release, click, and drags.
// Setting onBeginDrag/onDrag/onEndDrag makes the object take drags.
class TouchRelay : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ZORV_COMPONENT(TouchRelay)
public:
    using Handler = std::function<void(const PointerEventData&)>;
    TouchRelay() = default;
    // Callbacks are not copied with the object: they belong to the code that set them.
    TouchRelay(const TouchRelay& o) : Component(o) {}

    Handler onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

    bool acceptsPointerDown() const override { return bool(onDown); }
    bool acceptsPointerUp() const override { return bool(onUp); }
    bool acceptsClick() const override { return bool(onClick); }
    bool acceptsDrag() const override { return onBeginDrag || onDrag || onEndDrag; }

    void OnPointerDown(const PointerEventData& e) override {
        if (onDown) onDown(e);
    }
    void OnPointerUp(const PointerEventData& e) override {
        if (onUp) onUp(e);
    }
    void OnPointerClick(const PointerEventData& e) override {
        if (onClick) onClick(e);
    }
    void OnBeginDrag(const PointerEventData& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(const PointerEventData& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(const PointerEventData& e) override {
        if (onEndDrag) onEndDrag(e);
    }
};

}  // namespace engine
