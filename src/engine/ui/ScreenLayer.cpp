/*
 * Keeps one registry of layer pointers it does not own and hands out the active ones in drawing
 * order. A layer must be removed before it is destroyed, because ordered() calls through each
 * registered pointer.
 */
#include "engine/ui/ScreenLayer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<ScreenLayer*>& layers() {
    static std::vector<ScreenLayer*> all;
    return all;
}
long& serial() {
    static long s = 0;
    return s;
}
}  // namespace

std::vector<ScreenLayer*> ScreenLayer::ordered() {
    std::vector<ScreenLayer*> out;
    for (ScreenLayer* l : layers())
        if (l->layerActive()) out.push_back(l);
    std::stable_sort(out.begin(), out.end(), [](const ScreenLayer* a, const ScreenLayer* b) {
        if (a->layerSortOrder() != b->layerSortOrder()) return a->layerSortOrder() < b->layerSortOrder();
        return a->serial_ < b->serial_;
    });
    return out;
}

void ScreenLayer::add(ScreenLayer* layer) {
    // A second add keeps the old serial; remove followed by add moves the layer after its equals.
    if (std::find(layers().begin(), layers().end(), layer) != layers().end()) return;
    layer->serial_ = ++serial();
    layers().push_back(layer);
}

void ScreenLayer::remove(ScreenLayer* layer) { std::erase(layers(), layer); }

}  // namespace engine
