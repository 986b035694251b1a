/*
 * Keeps one table from path to painter and runs the painter found for a path. Adding to a path
 * again replaces its painter.
 */
#include "engine/render/SpritePainters.h"

#include <map>

namespace engine {

namespace {
// Built on first call, so registering during static initialisation works.
std::map<std::string, SpritePainters::Painter>& painters() {
    static std::map<std::string, SpritePainters::Painter> map;
    return map;
}
}  // namespace

void SpritePainters::add(const std::string& path, Painter painter) { painters()[path] = std::move(painter); }
void SpritePainters::remove(const std::string& path) { painters().erase(path); }
bool SpritePainters::has(const std::string& path) { return painters().count(path) != 0; }

Picture SpritePainters::paint(const std::string& path) {
    auto it = painters().find(path);
    if (it == painters().end()) return {};
    return it->second();
}

}  // namespace engine
