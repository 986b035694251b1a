/*
 * Boots an App and a game without a window, then drives them frame by frame for tests. The
 * constructor sets folders and options, begins the game and shows one frame; run() feeds script
 * commands until they finish, fail or hit a frame limit. Drawing is thinned out by an interval,
 * which frames() lifts for its last frame.
 */
#include "support/GameHarness.h"

#include "app/GameFactory.h"
#include "engine/platform/Paths.h"
#include "support/PixelChecks.h"
#include "support/TutorialOverlay.h"

namespace testsupport {

GameHarness::GameHarness(Options options) {
    engine::Paths::setAssetsDir(options.assetsDir.empty() ? std::string(ZORV_ASSET_DIR) : options.assetsDir);
    CommandLine cl;
    cl.headless = true;
    cl.width = options.width;
    cl.height = options.height;
    cl.sizeGiven = true;
    cl.seed = options.seed;
    cl.timedLevel = options.timedLevel;
    // A folder given by the caller is used in place and outlives the harness; only the harness's
    // own temporary one is removed.
    dataDir_ = options.dataDir.empty() ? data_.str() : options.dataDir;
    cl.dataDir = dataDir_;
    app_ = std::make_unique<App>(cl);
    drawInterval_ = options.drawInterval;
    app_->setHeadlessDrawInterval(drawInterval_);
    game_ = options.makeGame ? options.makeGame() : createGame();
    started_ = app_->begin(*game_);
    // Has to come before the first frame, or the overlay would take part in it.
    if (started_ && !options.tutorial) removeTutorialOverlay();
    if (started_) app_->frame();  // the first frame is on screen before anything acts
    else error_ = "the game did not start";
}

GameHarness::~GameHarness() {
    if (started_) app_->end();
    // The game goes before the app that ran it, and both go before the temporary folder, a member
    // destroyed after this body.
    game_.reset();
    app_.reset();
}

bool GameHarness::run(const std::string& commands) {
    if (!started_) return false;
    ScriptPlayer& script = app_->startScript();
    if (!script.append(commands)) {
        error_ = script.error();
        return false;
    }
    // Bounded: a script that never ends is a failing test, not a hang.
    for (int i = 0; i < 60 * 60 * 10 && !script.done() && !script.failed(); ++i)
        if (!app_->frame()) break;
    if (script.failed()) {
        error_ = script.error();
        return false;
    }
    return script.done();
}

void GameHarness::frames(int n) {
    for (int i = 0; i < n && started_; ++i) {
        if (i == n - 1) app_->setHeadlessDrawInterval(1);  // the frame a test looks at is drawn
        bool more = app_->frame();
        app_->setHeadlessDrawInterval(drawInterval_);
        if (!more) break;
    }
}

std::string GameHarness::screenshot(const std::string& name) {
    std::string path = artifactPath(name + ".png");
    app_->renderer().savePng(path);
    return path;
}

engine::Picture GameHarness::picture() { return app_->renderer().readPixels(); }

}  // namespace testsupport
