#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

// An object's touch relay: pages add click handlers, seats add drag handlers.
// Handler lists are called in the order added.
class UGUIEventSystem : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
    ZORV_COMPONENT(UGUIEventSystem)
public:
    using ObjectHandler = std::function<void(engine::GameObject*)>;
    using DragHandler = std::function<void(const engine::PointerEventData&)>;

    UGUIEventSystem() = default;
    // Handlers belong to the code that added them; a copied object starts without any.
    UGUIEventSystem(const UGUIEventSystem& o) : Component(o) {}

    // The relay on obj, attached on first request; null for null.
    static UGUIEventSystem* Get(engine::GameObject* obj);

    std::vector<ObjectHandler> onClickHandler, onPressHandler, onEndPressHandler, onReleaseHandler;
    std::vector<DragHandler> onBeginDragHandler, onDragHandler, onEndDragHandler;

    bool acceptsPointerDown() const override { return !onPressHandler.empty(); }
    bool acceptsPointerUp() const override { return !onEndPressHandler.empty(); }
    bool acceptsClick() const override { return !onClickHandler.empty(); }
    bool acceptsDrag() const override {
        return !onBeginDragHandler.empty() || !onDragHandler.empty() || !onEndDragHandler.empty();
    }
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

private:
    // The handlers may add more while running: call a snapshot.
    void callObject(const std::vector<ObjectHandler>& list, const engine::PointerEventData& e);
    void callDrag(const std::vector<DragHandler>& list, const engine::PointerEventData& e);
};
