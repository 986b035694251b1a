/*
 * Keeps a list of enabled lights and one shared ambient colour, and condenses them into a
 * SceneLighting on request. The list is in enabling order and lightingFor stops at the first
 * match, so a light that is disabled and enabled again goes behind the others.
 */
#include "engine/scene3d/Light.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Light*>& lights() {
    // Created on first use, so it exists however early a light registers. The pointers are not
    // owned, and OnDisable must run before a light is destroyed.
    static std::vector<Light*> all;
    return all;
}
Color& ambientColor() {
    static Color c{0.45f, 0.47f, 0.55f, 1.0f};
    return c;
}
}  // namespace

void Light::OnEnable() { lights().push_back(this); }
void Light::OnDisable() { std::erase(lights(), this); }

Color Light::ambient() { return ambientColor(); }
void Light::setAmbient(Color c) { ambientColor() = c; }

SceneLighting Light::lightingFor(const Scene* scene) {
    SceneLighting s;
    s.ambient = ambientColor();
    s.lightEnabled = false;
    for (Light* l : lights()) {
        if (scene && l->gameObject().scene() != scene) continue;
        s.lightEnabled = true;
        s.lightDirection = l->transform().forward();
        s.lightColor = l->color;
        s.lightIntensity = l->intensity;
        s.groundShade = l->groundShade;
        if (l->ownAmbient) s.ambient = *l->ownAmbient;
        break;
    }
    return s;
}

}  // namespace engine

namespace engine {

void Light::readFields(const FieldReader& r) {
    r.get("color", color);
    r.get("intensity", intensity);
    r.get("groundShade", groundShade);
    if (groundShade < 0 || groundShade > 1) r.fail("groundShade", "must lie between 0 and 1");
    // Read into a local first, so that ownAmbient stays empty when the field is absent.
    Color a;
    if (r.get("ambient", a)) ownAmbient = a;
}

ZORV_REGISTER_COMPONENT(Light)

}  // namespace engine
