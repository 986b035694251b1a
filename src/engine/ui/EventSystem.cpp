/*
 * Turns mouse and wheel input into pointer events on UI objects. pointerDown picks the press and
 * drag targets by raycast and keeps them until pointerUp, which delivers the release, perhaps a
 * click, and the end of a drag. handleSdlEvent and apply both feed the same pointer and wheel
 * methods. Targets are held with weak handles because a handler can destroy objects at any step,
 * and an Outer guard in each input method reports only the outermost call to the observer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/ScrollRect.h"

#include <SDL.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
EventSystem*& currentSystem() {
    static EventSystem* s = nullptr;
    return s;
}

bool handlesPress(Component* c) {
    if (!c->isActiveAndEnabled()) return false;
    auto* d = dynamic_cast<IPointerDownHandler*>(c);
    auto* k = dynamic_cast<IPointerClickHandler*>(c);
    // Having the interface isn't enough: a component that declines both is passed over, and the
    // search goes on to the parents.
    return (d && d->acceptsPointerDown()) || (k && k->acceptsClick());
}
bool handlesDrag(Component* c) {
    if (!c->isActiveAndEnabled()) return false;
    auto* d = dynamic_cast<IDragHandler*>(c);
    return d && d->acceptsDrag();
}

GameObject* findUp(GameObject* o, bool (*pred)(Component*)) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (pred(c.get())) return o;
    return nullptr;
}

// Calls fn on every live, enabled component of obj that implements I. Handlers
// may add, remove or destroy anything, so the list is copied and rechecked.
template <class I, class Fn>
void deliver(GameObject* obj, Fn fn) {
    if (!obj) return;
    std::weak_ptr<void> objAlive = obj->weakHandle();
    std::vector<std::pair<Component*, std::weak_ptr<void>>> targets;
    for (auto& c : obj->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get(), c->weakHandle());
    for (auto& [c, alive] : targets) {
        if (objAlive.expired()) return;
        // The handle is tested before c is touched, since an earlier handler may have destroyed
        // that component.
        if (alive.expired() || !c->isActiveAndEnabled()) continue;
        fn(dynamic_cast<I*>(c));
    }
}
}  // namespace

// Remembers the system that was current, so that the destructor can put it back.
EventSystem::EventSystem() : previous_(currentSystem()) { currentSystem() = this; }

EventSystem::~EventSystem() {
    if (currentSystem() == this) currentSystem() = previous_;
}

EventSystem* EventSystem::current() { return currentSystem(); }

GameObject* EventSystem::pressedObject() const { return press_.get(); }
GameObject* EventSystem::dragObject() const { return dragging_ ? drag_.get() : nullptr; }

PointerEventData EventSystem::eventData(glm::vec2 p) const {
    PointerEventData e;
    e.position = p;
    e.pressPosition = pressPos_;
    e.delta = delta_;
    e.pressed = press_.get();
    e.raycastHit = hit_.get();
    e.dragging = dragging_;
    e.time = float(Time::unscaledTime() - pressTime_);
    return e;
}

EventSystem::Outer::Outer(EventSystem& s, const InputEvent& e) : s_(s) {
    // The increment comes first in the condition so that depth_ goes up even when muted or without
    // an observer, matching the decrement in the destructor.
    if (s_.depth_++ == 0 && s_.muted_ == 0 && s_.observer_) s_.observer_(e);
}

bool EventSystem::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Down: pointerDown(e.point); return true;
        case InputEvent::Kind::Move: pointerMove(e.point); return true;
        case InputEvent::Kind::Up: pointerUp(e.point); return true;
        case InputEvent::Kind::Cancel: cancel(); return true;
        case InputEvent::Kind::Wheel: return wheel(e.point, e.amount);
        default: return false;
    }
}

void EventSystem::pointerDown(glm::vec2 p) {
    Outer outer(*this, InputEvent::pointer(InputEvent::Kind::Down, p));
    // A second press first finishes the one still down, at its last position, with the usual
    // release and possible click.
    if (down_) pointerUp(last_);
    UI::layout();
    down_ = true;
    dragging_ = false;
    clickCancelled_ = false;
    pressPos_ = last_ = p;
    delta_ = {0, 0};
    pressTime_ = Time::unscaledTime();
    GameObject* hit = UI::raycast(p);
    hit_ = {hit, hit ? hit->weakHandle() : std::weak_ptr<void>()};
    GameObject* press = findUp(hit, handlesPress);
    press_ = {press, press ? press->weakHandle() : std::weak_ptr<void>()};
    // Looked up apart from the press target, so a press on a button inside a draggable list goes
    // to the button while a drag goes to the list.
    GameObject* drag = findUp(hit, handlesDrag);
    drag_ = {drag, drag ? drag->weakHandle() : std::weak_ptr<void>()};
    PointerEventData e = eventData(p);
    deliver<IPointerDownHandler>(press_.get(), [&](IPointerDownHandler* h) {
        if (h->acceptsPointerDown()) h->OnPointerDown(e);
    });
}

void EventSystem::pointerMove(glm::vec2 p) {
    Outer outer(*this, InputEvent::pointer(InputEvent::Kind::Move, p));
    if (!down_) {
        last_ = p;
        return;
    }
    delta_ = p - last_;
    last_ = p;
    if (!dragging_) {
        glm::vec2 d = p - pressPos_;
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 7) gives 85 and
        // is ignored, while (6, 8) gives 100 and starts the drag.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        dragging_ = true;
        // Set even when there is no drag target, so moving far enough always rules out the click.
        clickCancelled_ = true;
        PointerEventData e = eventData(p);
        deliver<IBeginDragHandler>(drag_.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
    }
    PointerEventData e = eventData(p);
    deliver<IDragHandler>(drag_.get(), [&](IDragHandler* h) {
        if (h->acceptsDrag()) h->OnDrag(e);
    });
}

void EventSystem::pointerUp(glm::vec2 p) {
    if (!down_) return;
    Outer outer(*this, InputEvent::pointer(InputEvent::Kind::Up, p));
    // A release at a new point counts as a move first, so a quick flick can still start a drag and
    // cancel the click.
    if (p != last_) pointerMove(p);
    UI::layout();
    PointerEventData e = eventData(p);
    GameObject* press = press_.get();
    deliver<IPointerUpHandler>(press, [&](IPointerUpHandler* h) {
        if (h->acceptsPointerUp()) h->OnPointerUp(e);
    });
    // Asks press_ again, as an OnPointerUp handler may have destroyed the object.
    if (!clickCancelled_ && press_.get()) {
        // A click needs the release over the same handler as the press.
        GameObject* now = findUp(UI::raycast(p), handlesPress);
        if (now == press_.get())
            deliver<IPointerClickHandler>(now, [&](IPointerClickHandler* h) {
                if (h->acceptsClick()) h->OnPointerClick(e);
            });
    }
    if (dragging_) deliver<IEndDragHandler>(drag_.get(), [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    // Cleared only after the deliveries, so handlers that query the system still see the press and
    // drag.
    down_ = false;
    dragging_ = false;
    press_ = {};
    drag_ = {};
    hit_ = {};
}

bool EventSystem::wheel(glm::vec2 screen, float notches) {
    if (notches == 0) return false;
    InputEvent report = InputEvent::pointer(InputEvent::Kind::Wheel, screen);
    report.amount = notches;
    // Reported before the search, so the observer also sees wheel turns that find no list.
    Outer outer(*this, report);
    for (GameObject* o = UI::raycast(screen); o; o = o->parent())
        if (auto* list = o->GetComponent<ScrollRect>(); list && list->enabled() && list->content()) {
            // Up (positive) shows what lies above.
            list->setScrollOffset(list->scrollOffset() - notches * kWheelStep);
            return true;
        }
    return false;
}

void EventSystem::cancel() {
    if (!down_) return;
    Outer outer(*this, InputEvent::of(InputEvent::Kind::Cancel));
    // Must be set before pointerUp, which then skips the click but still delivers the release and
    // the end of a drag.
    clickCancelled_ = true;
    pointerUp(last_);
}

bool EventSystem::handleSdlEvent(const SDL_Event& ev, const Renderer& renderer) {
    auto toScreen = [&](int x, int y) {
        auto [cx, cy] = renderer.windowToCanvas(float(x), float(y));
        // SDL's y runs down: on a canvas 1280 high, a cy of 1280 becomes 0, the bottom.
        return glm::vec2(cx, float(renderer.canvasHeight()) - cy);  // y up from here on
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button != SDL_BUTTON_LEFT) return false;
            pointerDown(toScreen(ev.button.x, ev.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT) return false;
            pointerUp(toScreen(ev.button.x, ev.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (!down_) return false;
            pointerMove(toScreen(ev.motion.x, ev.motion.y));
            return true;
        case SDL_MOUSEWHEEL: {
            // Uses the fractional amount when there is one, else the whole notches; a flipped
            // wheel direction is turned back by the sign.
            const float notches = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : float(ev.wheel.y);
            const float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            return wheel(toScreen(ev.wheel.mouseX, ev.wheel.mouseY), sign * notches);
        }
        case SDL_WINDOWEVENT:
            // The button's release may never arrive once focus is lost. The event still returns
            // false, as not used up here.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancel();
            return false;
        default:
            return false;
    }
}

}  // namespace engine
