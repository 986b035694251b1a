/*
 * Relays pointer events on an object to lists of handlers. The event overrides pass their own list
 * to callObject, which hands each handler the object, or to callDrag, which hands it the event
 * data. Both work from a copy of the list and a weak handle to the relay, because a handler may
 * change the list or destroy the relay.
 */
#include "frame/core/UGUIEventSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ZORV_REGISTER_COMPONENT(UGUIEventSystem)

UGUIEventSystem* UGUIEventSystem::Get(engine::GameObject* obj) {
    if (!obj) return nullptr;
    // Reusing the existing relay keeps handlers from different callers in one set of lists.
    if (auto* r = obj->GetComponent<UGUIEventSystem>()) return r;
    return obj->AddComponent<UGUIEventSystem>();
}

void UGUIEventSystem::callObject(const std::vector<ObjectHandler>& list, const engine::PointerEventData& e) {
    (void)e;
    engine::GameObject* target = &gameObject();  // the relay's object: the one the page named
    auto weak = weakHandle();
    const auto snapshot = list;
    for (const auto& h : snapshot) {
        // Checked before each call: once a handler has destroyed the relay, target may dangle.
        if (weak.expired()) return;
        if (h) h(target);
    }
}

void UGUIEventSystem::callDrag(const std::vector<DragHandler>& list, const engine::PointerEventData& e) {
    auto weak = weakHandle();
    const auto snapshot = list;
    for (const auto& h : snapshot) {
        if (weak.expired()) return;
        if (h) h(e);
    }
}

void UGUIEventSystem::OnPointerDown(const engine::PointerEventData& e) { callObject(onPressHandler, e); }
void UGUIEventSystem::OnPointerUp(const engine::PointerEventData& e) { callObject(onEndPressHandler, e); }
void UGUIEventSystem::OnPointerClick(const engine::PointerEventData& e) { callObject(onClickHandler, e); }
void UGUIEventSystem::OnBeginDrag(const engine::PointerEventData& e) { callDrag(onBeginDragHandler, e); }
void UGUIEventSystem::OnDrag(const engine::PointerEventData& e) { callDrag(onDragHandler, e); }
void UGUIEventSystem::OnEndDrag(const engine::PointerEventData& e) { callDrag(onEndDragHandler, e); }
