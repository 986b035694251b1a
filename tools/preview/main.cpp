// preview PREFAB OUT.png [--size WxH]: renders one prefab alone, as it would
// show on a canvas of that screen size (720x1280 by default). A 3D prefab (a
// "transform" root) is shown through its own camera, or a default one, after
// a second of simulated time so its animations and particles are under way.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/PreviewStage.h"
#include "engine/scene3d/Render3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "frame/text/GameText.h"

namespace {
int usage() {
    std::fputs("usage: preview PREFAB OUT.png [--size WxH]\n"
               "  PREFAB: a prefab path under assets (UI/TestScreen) or a JSON file\n",
               stderr);
    return 2;
}

std::shared_ptr<const engine::Prefab> load(std::string name) {
    namespace fs = std::filesystem;
    if (fs::path(name).extension() == ".json" && fs::exists(name)) {
        std::ifstream in(name);
        std::stringstream ss;
        ss << in.rdbuf();
        return engine::Prefab::FromText(ss.str(), name);
    }
    if (name.rfind("assets/", 0) == 0) name = name.substr(7);
    return engine::Prefab::Load(name);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string prefabName = argv[1], out = argv[2];
    int w = 720, h = 1280;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return usage();
        } else {
            return usage();
        }
    }
    // The tool lives in build/<preset>/tools; the assets beside it one folder up.
    if (!std::getenv("ZORV_ASSETS")) {
        char* base = SDL_GetBasePath();
        std::filesystem::path dir = base ? std::filesystem::path(base) / ".." / "assets" : "assets";
        SDL_free(base);
        if (std::filesystem::exists(dir)) engine::Paths::setAssetsDir(std::filesystem::canonical(dir).string());
    }
    // Text keys show in the game's language, as they would on screen.
    engine::Text::setLocaliser([](const std::string& key) {
        std::string t = GameText::_Instance().getTextInline(key);
        return t.empty() ? key : t;
    });
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "preview: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        engine::Renderer renderer;
        engine::RendererOptions ro;
        ro.headless = true;
        ro.windowWidth = w;
        ro.windowHeight = h;
        if (renderer.init(ro)) {
            engine::Engine eng;
            engine::UI::setScreenSize({float(renderer.canvasWidth()), float(renderer.canvasHeight())});
            auto prefab = load(prefabName);
            engine::GameObject* obj = nullptr;
            engine::Camera* camera = nullptr;
            if (prefab) {
                // A page that brings its own canvas stands alone; a 3D tree gets a stage; anything
                // else goes on a plain canvas.
                if (!prefab->root().rectTransform()) {
                    obj = prefab->Instantiate(nullptr);
                    if (obj) camera = engine::stageForPreview(*obj);
                } else if (prefab->root().GetComponent<engine::Canvas>()) {
                    obj = prefab->Instantiate(nullptr);
                } else {
                    engine::GameObject* root = engine::GameObject::CreateUI("PreviewCanvas");
                    root->AddComponent<engine::Canvas>();
                    root->AddComponent<engine::CanvasScaler>();
                    engine::UI::layout();
                    obj = prefab->Instantiate(root);
                }
            }
            if (obj) {
                int ticks = camera ? 60 : 3;
                for (int i = 0; i < ticks; ++i) eng.tick(1.0f / 60.0f);  // Start, then settle layout
                renderer.beginFrame(*engine::Color::fromHex("#1b2338"));
                if (camera) engine::render3D(renderer, *camera);
                engine::UI::render(renderer);
                renderer.endFrame();
                if (renderer.savePng(out)) {
                    std::printf("preview: %s -> %s (%dx%d)\n", prefabName.c_str(), out.c_str(), renderer.canvasWidth(),
                                renderer.canvasHeight());
                    status = 0;
                }
            } else {
                std::fprintf(stderr, "preview: %s could not be built (see the log above)\n", prefabName.c_str());
            }
        }
        renderer.shutdown();
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}
