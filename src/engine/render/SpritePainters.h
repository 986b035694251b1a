#pragma once
#include <functional>
#include <string>

#include "engine/render/Picture.h"

namespace engine {

// Procedural sprites by path ("UI/icons/close"), painted when the renderer first asks
// for a path that has no picture file in the package (a file of that path wins).
// Painters run once.
class SpritePainters {
public:
    using Painter = std::function<Picture()>;
    static void add(const std::string& path, Painter painter);
    static void remove(const std::string& path);
    static bool has(const std::string& path);
    // Paints the picture; empty when there is no painter.
    static Picture paint(const std::string& path);
};

}  // namespace engine
