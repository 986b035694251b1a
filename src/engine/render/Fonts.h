#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Opened fonts by face, size and outline. Faces: "display" (heavy titles and
// numbers), "ui" (labels), or a file name under assets/Fonts. A missing file
// falls back to DejaVu Sans. Usable without a renderer, so text can be measured
// as soon as it changes.
class Fonts {
public:
    static TTF_Font* get(const std::string& face, int size, int outline = 0);
    static std::string fileFor(const std::string& face);
    // Closes every font (before TTF_Quit, or when the assets folder changes).
    static void closeAll();
};

}  // namespace engine
