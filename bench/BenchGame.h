#pragma once
// A headless 720 x 1280 game booted in a fresh data folder, shared by the frame benchmarks.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/GameFactory.h"
#include "engine/platform/Paths.h"
#include "frame/pages/UIManager.h"

struct BenchGame {
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    std::unique_ptr<AppDelegate> game;
    bool started = false;

    explicit BenchGame(const std::string& name) {
        dir = std::filesystem::temp_directory_path() / ("zorv-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        CommandLine cl;
        cl.headless = true;
        cl.width = 720;
        cl.height = 1280;
        cl.sizeGiven = true;
        cl.seed = 7;
        cl.dataDir = dir.string();
        app = std::make_unique<App>(cl);
        game = createGame();
        started = app->begin(*game);
    }
    ~BenchGame() {
        app->end();
        game.reset();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame();
    }
    // A new level opens its reveal and reward pages; the player claims them before playing
    // on, so the measured screen is the one under them. The masks fade out meanwhile.
    void claimRewardPages() {
        for (const char* page : {"UnlockNewGunPage", "GetItemPage", "AgainRewardPage"})
            if (UIManager::_Instance().isOpen(page)) UIManager::_Instance().CloseUI(page);
        frames(60);
    }
};
