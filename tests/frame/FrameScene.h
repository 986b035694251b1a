#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UI.h"
#include "frame/widgets/FrameSprites.h"
#include "frame/core/ResourceManager.h"
#include "support/TutorialOverlay.h"

// The packaged assets plus extra page prefabs written by a test, in a temporary
// folder that stands in for the assets folder while alive.
class AssetOverlay {
public:
    AssetOverlay() {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("frame_assets_" + std::to_string(::getpid()) + "_" + std::to_string(serial()++));
        fs::remove_all(dir);
        fs::create_directories(dir / "UI");
        const fs::path src(ZORV_ASSET_DIR);
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().filename() != "UI") fs::create_directory_symlink(e.path(), dir / e.path().filename());
        for (const auto& e : fs::recursive_directory_iterator(src / "UI")) {
            auto rel = fs::relative(e.path(), src);
            if (e.is_directory()) fs::create_directories(dir / rel);
            else fs::create_symlink(e.path(), dir / rel);
        }
        oldAssets_ = engine::Paths::assetsDir();
        engine::Paths::setAssetsDir(dir.string());
        // Anything saved while the overlay stands stays in it, away from the player's files.
        oldData_ = engine::Paths::dataDir();
        fs::create_directories(dir / "data");
        engine::Paths::setDataDir((dir / "data").string());
        engine::Prefab::ClearCache();
        ResourceManager::_Instance().clearCache();
        FrameSprites::registerAll();
    }
    ~AssetOverlay() {
        engine::Prefab::ClearCache();
        ResourceManager::_Instance().clearCache();
        engine::Paths::setAssetsDir(oldAssets_);
        engine::Paths::setDataDir(oldData_);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

    // Replaces (never writes through) the packaged prefab of the same name.
    void writePrefab(const std::string& name, const std::string& json) {
        const auto path = dir / "UI" / (name + ".json");
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::ofstream(path) << json;
    }
    std::filesystem::path dir;

private:
    static int& serial() {
        static int n = 0;
        return n;
    }
    std::string oldAssets_, oldData_;
};

// An asset overlay with the "Main" scene loaded on a fresh engine.
class FrameScene {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    ~FrameScene() { engine.scenes().unloadAll(); }
    void writePrefab(const std::string& name, const std::string& json) { assets.writePrefab(name, json); }
    // Loads UI/Main into the main scene and lays it out; without the tutorial unless asked.
    engine::GameObject* loadMain(bool tutorial = false) {
        main = engine::Prefab::Instantiate("UI/Main");
        if (!tutorial) testsupport::removeTutorialOverlay();
        engine::UI::layout();
        return main;
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) engine.tick(kStep);
    }
    engine::GameObject* find(const std::string& path) { return engine::SceneManager::get().Find(path); }

    AssetOverlay assets;
    engine::Engine engine;
    engine::GameObject* main = nullptr;
};
