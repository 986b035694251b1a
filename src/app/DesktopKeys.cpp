/*
 * Turns Esc and the mouse's back button into a tap on a button the game already shows. handle()
 * filters the events and passes on to back(), which looks for a pop-up through topPopUp() and
 * otherwise for a pause button. The searches walk the object tree below the canvases and skip
 * inactive branches.
 */
#include "app/DesktopKeys.h"

#include <SDL.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "frame/pages/UIBase.h"
#include "frame/pages/UIManager.h"

namespace {
// Depth first, later siblings (drawn on top) first.
engine::GameObject* topmostOpenPage(engine::GameObject& o) {
    // An inactive object hides its whole branch. Since topPopUp() starts from roots active in the
    // hierarchy, testing activeSelf on the way down is enough.
    if (!o.activeSelf()) return nullptr;
    for (auto it = o.children().rbegin(); it != o.children().rend(); ++it)
        if (engine::GameObject* hit = topmostOpenPage(**it)) return hit;
    // Tested after the children, so a page nested in another one wins over its parent.
    if (auto* page = o.GetComponent<UIBase>();
        page && (page->mUIType == UIType::Pop || page->mUIType == UIType::PopTop) &&
        UIManager::_Instance().isOpen(o.name()))
        return &o;
    return nullptr;
}

// The first active, interactable button of one of these names under o.
engine::GameObject* buttonNamed(engine::GameObject& o, std::initializer_list<std::string_view> names) {
    // The tree order decides, not the order of names: a "btnClose" met earlier beats a later
    // "Close". A match that is not interactable is passed over and the search goes on.
    if (!o.activeSelf()) return nullptr;
    for (std::string_view n : names)
        if (o.name() == n)
            if (auto* b = o.GetComponent<engine::Button>(); b && b->interactable()) return &o;
    for (auto& child : o.children())
        if (engine::GameObject* hit = buttonNamed(*child, names)) return hit;
    return nullptr;
}

// Corners 0 and 2 are opposite, so their mean is the centre. Down and up come in one call, leaving
// no finger on the screen.
void tap(engine::EventSystem& events, engine::GameObject& target) {
    glm::vec3 c[4];
    target.rectTransform()->GetWorldCorners(c);
    const glm::vec2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};  // screen pixels, y up
    events.pointerDown(centre);
    events.pointerUp(centre);
}
}  // namespace

engine::GameObject* DesktopKeys::topPopUp() {
    std::vector<engine::Canvas*> canvases = engine::Canvas::ordered();
    // Walks the canvases from the back of the ordered list, as the last one is drawn on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        engine::GameObject& root = (*it)->gameObject();
        if (!root.activeInHierarchy()) continue;
        if (engine::GameObject* page = topmostOpenPage(root)) return page;
    }
    return nullptr;
}

bool DesktopKeys::back(engine::EventSystem& events) {
    if (events.isPointerDown()) return false;  // a finger is busy
    if (engine::GameObject* page = topPopUp()) {
        engine::GameObject* close = buttonNamed(*page, {"Close", "btnClose"});
        // Stops here instead of looking for a pause button, so a pop-up without a close button is
        // not bypassed.
        if (!close) return false;
        tap(events, *close);
        return true;
    }
    // A shooting round on screen: its pause button.
    std::vector<engine::Canvas*> canvases = engine::Canvas::ordered();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (engine::GameObject& root = (*it)->gameObject(); root.activeInHierarchy())
            if (engine::GameObject* pause = buttonNamed(root, {"Pause"})) {
                tap(events, *pause);
                return true;
            }
    return false;
}

bool DesktopKeys::handle(const SDL_Event& e, engine::EventSystem& events) {
    // Key repeats are ignored, or holding Esc would close page after page.
    const bool esc = e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_ESCAPE;
    const bool backButton = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_X1;
    return (esc || backButton) && back(events);
}
