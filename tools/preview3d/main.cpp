// Renders a 3D prefab to a PNG so a level piece can be checked by eye.
// Usage: preview3d <prefab under assets/, e.g. Mesh/Prefab/decorates/Crate> [--out file.png]
//        [--frames N] [--assets dir] [--camera x,y,z,pitch,yaw]
// The prefab's own camera is used when it has one; otherwise a camera looks at
// the prefab's bounds from the front and a little above, lit by a default light.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Render3D.h"

using namespace engine;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: preview3d <prefab> [--out file.png] [--frames N] [--assets dir] [--camera x,y,z,pitch,yaw]\n");
    return 2;
}

// World bounds of every mesh under root (unit primitives transformed by their objects).
bool meshBounds(GameObject& root, glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(std::numeric_limits<float>::infinity());
    hi = -lo;
    bool any = false;
    for (MeshRenderer* m : root.GetComponentsInChildren<MeshRenderer>()) {
        const glm::mat4& w = m->transform().localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            glm::vec3 p = glm::vec3(w * glm::vec4(c, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    return any;
}

}  // namespace

int main(int argc, char** argv) {
    std::string prefabPath, out, assets, cameraSpec;
    int frames = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--out") {
            const char* v = next();
            if (!v) return usage();
            out = v;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return usage();
            frames = std::max(0, std::atoi(v));
        } else if (a == "--assets") {
            const char* v = next();
            if (!v) return usage();
            assets = v;
        } else if (a == "--camera") {
            const char* v = next();
            if (!v) return usage();
            cameraSpec = v;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            prefabPath = a;
        }
    }
    if (prefabPath.empty()) return usage();
    if (assets.empty()) {
        // Tools live in build/<preset>/tools, next to the build's assets folder.
        if (char* base = SDL_GetBasePath()) {
            assets = std::string(base) + "../assets";
            SDL_free(base);
        }
    }
    if (!assets.empty()) Paths::setAssetsDir(assets);
    if (out.empty()) {
        std::string base = prefabPath.substr(prefabPath.find_last_of('/') + 1);
        out = base + ".png";
    }

    RendererOptions options;
    options.headless = true;
    Renderer renderer;
    if (!renderer.init(options)) return 1;
    Engine engine;
    GameObject* root = Prefab::Instantiate(prefabPath);
    if (!root) {
        std::fprintf(stderr, "preview3d: cannot build prefab %s (see the log above)\n", prefabPath.c_str());
        return 1;
    }

    Camera* camera = root->GetComponentInChildren<Camera>();
    if (!camera || !cameraSpec.empty()) {
        GameObject* camObj = GameObject::Create("Preview Camera");
        camera = camObj->AddComponent<Camera>();
        camera->fieldOfView = 45;
        float x = 0, y = 0, z = 0, pitch = 0, yaw = 0;
        if (!cameraSpec.empty() && std::sscanf(cameraSpec.c_str(), "%f,%f,%f,%f,%f", &x, &y, &z, &pitch, &yaw) == 5) {
            camObj->transform().setLocalPosition({x, y, z});
            camObj->transform().setLocalEulerAngles({pitch, yaw, 0});
        } else {
            glm::vec3 lo(-1), hi(1);
            meshBounds(*root, lo, hi);
            glm::vec3 centre = (lo + hi) * 0.5f;
            float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
            // Far enough that the bounding sphere fits the narrow (horizontal) field of view.
            float halfFov = std::atan(std::tan(glm::radians(camera->fieldOfView * 0.5f)) * 720.0f / 1280.0f);
            float distance = radius / std::sin(halfFov) * 1.05f;
            glm::vec3 dir = glm::normalize(glm::vec3(0, 0.45f, -1));
            camObj->transform().setLocalPosition(centre + dir * distance);
            camObj->transform().LookAt(centre);
        }
    }
    if (!root->GetComponentInChildren<Light>()) {
        GameObject* l = GameObject::Create("Preview Light");
        l->transform().setLocalEulerAngles({50, -30, 0});
        l->AddComponent<Light>();
    }
    for (int i = 0; i < frames; ++i) engine.tick(1.0f / 60.0f);

    renderer.beginFrame(Color::rgb8(0x1b, 0x23, 0x38));
    render3D(renderer, *camera);
    if (!renderer.savePng(out)) return 1;
    std::printf("%s\n", out.c_str());
    return 0;
}
