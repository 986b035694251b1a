#pragma once
#include <glm/glm.hpp>

#include "engine/math/Color.h"

namespace engine {

// One directional light and an ambient colour: everything flat shading needs.
struct SceneLighting {
    Color ambient{0.45f, 0.47f, 0.55f, 1.0f};
    bool lightEnabled = true;
    glm::vec3 lightDirection = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));  // the way the light travels
    Color lightColor{1.0f, 0.97f, 0.9f, 1.0f};
    float lightIntensity = 0.75f;
    // Share of the ambient a face looking straight down loses (0 none, 1 all), so the
    // undersides of pieces read darker than their shaded sides.
    float groundShade = 0.0f;
};

}  // namespace engine
