#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene3d/SceneLighting.h"

namespace engine {

class Scene;

// A directional light: it shines along its object's forward (+z) axis. The
// first active, enabled light of a scene lights it; hiding the object (or
// disabling the component) leaves only the ambient colour.
class Light : public Component {
    ZORV_COMPONENT(Light)
public:
    void readFields(const FieldReader& r) override;
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 0.75f;
    float groundShade = 0.0f;  // see SceneLighting::groundShade
    // The ambient this light brings to the scene it lights; without one the shared
    // ambient applies. A light that is off brings nothing, so a helper light left
    // in a scene cannot darken it.
    std::optional<Color> ownAmbient;

    void OnEnable() override;
    void OnDisable() override;

    // The ambient colour every 3D view adds to its light.
    static Color ambient();
    static void setAmbient(Color c);
    // Light and ambient for the objects of `scene` (null: any scene).
    static SceneLighting lightingFor(const Scene* scene);
};

}  // namespace engine
