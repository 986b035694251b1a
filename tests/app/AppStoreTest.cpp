/*
 * Runs the app twice on one data folder and checks that stored values last, that the given seed
 * fixes the random draws and that the backup made at quit can rebuild the store. StoringScreen
 * leaves the evidence: a counter raised in the store and one random draw at each start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "app/TestScreen.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "support/TempDir.h"

namespace {

class StoringScreen : public TestScreen {
public:
    bool start(App& app) override {
        // The count reaches 2 only if the second run reads what the first one stored.
        app.store().setInt("runs", app.store().getInt("runs") + 1);
        firstDraw = engine::Random::stream("app-test").nextU64();
        return TestScreen::start(app);
    }
    uint64_t firstDraw = 0;
};

TEST(AppStoreTest, OpensTheStoreInTheDataFolderSeedsRandomAndBacksUpAtQuit) {
    testsupport::TempDir dir("appstore");
    engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    CommandLine cl;
    cl.headless = true;
    cl.frames = 3;
    cl.dataDir = dir.file("data");
    cl.seed = 77;
    uint64_t draws[2];
    for (int run = 0; run < 2; ++run) {
        StoringScreen screen;
        App app(cl);
        ASSERT_EQ(app.run(screen), 0);
        EXPECT_EQ(engine::Random::masterSeed(), 77u);
        draws[run] = screen.firstDraw;
        engine::Random::setMasterSeed(1);  // the next run must reseed on its own
    }
    EXPECT_EQ(draws[0], draws[1]);
    engine::KeyValueStore store(cl.dataDir);
    EXPECT_EQ(store.getInt("runs"), 2);
    ASSERT_FALSE(store.backupFiles().empty());
    engine::KeyValueStore::Options o;
    o.dir = dir.file("restored");
    std::filesystem::create_directories(o.dir + "/backups");
    // The newest backup is needed, since one from the first run would hold a count of 1.
    std::filesystem::copy_file(store.backupFiles().back(), o.dir + "/backups/prefs-00000001.db");
    engine::KeyValueStore fromBackup(o);  // no prefs.db: restored from the copy made at quit
    EXPECT_EQ(fromBackup.getInt("runs"), 2);
    engine::Paths::setDataDir("");
}

}  // namespace
