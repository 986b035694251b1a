#pragma once
#include <functional>
#include <string>

#include "engine/render/Picture.h"

namespace engine {

// Procedural sprites by path ("UI/icons/close"): a painter registered here wins
// over a file when the renderer first asks for that path. Painters run once.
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
