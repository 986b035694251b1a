/*
 * Keeps the list of enabled canvases and hands it out in drawing order. OnEnable adds a canvas and
 * stamps it with a rising serial, OnDisable removes it, and ordered() sorts a copy.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"

ZORV_REGISTER_COMPONENT(engine::Canvas)

namespace engine {

void Canvas::readFields(const FieldReader& r) { r.get("sortOrder", sortOrder_); }

namespace {
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
long& serial() {
    static long s = 0;
    return s;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so canvases on the same object don't count, nor do disabled
    // ones above.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        for (auto& c : p->components())
            if (dynamic_cast<Canvas*>(c.get()) && c->enabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::ordered() {
    std::vector<Canvas*> out = enabledCanvases();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder_ != b->sortOrder_) return a->sortOrder_ < b->sortOrder_;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

void Canvas::OnEnable() {
    // Enabling again takes a new serial: of two equal canvases with serials 1 and 2, toggling the
    // first gives it 3 and draws it last.
    enableSerial_ = ++serial();
    enabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    auto& list = enabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
