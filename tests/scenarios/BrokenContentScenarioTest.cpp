// A game whose packaged level file is broken refuses to start and says which file and
// which record, rather than playing with every gun free.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/NewShootDefines.h"
#include "engine/platform/Paths.h"
#include "frame/LogCapture.h"
#include "frame/core/ResourceManager.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway copy of the build's assets with one damaged level file, starts a whole game
// on it, and expects the start to fail with a log line giving the file and the record. The copy is
// mostly symlinks, so only the replaced file is real. The defines, the resource cache and the
// assets path are shared by the process, so the fixture puts them back after the test.
class BrokenContentScenario : public ::testing::Test {
  protected:
    void SetUp() override { NewShootDefines::reset(); }
    void TearDown() override {
        NewShootDefines::reset();
        ResourceManager::_Instance().clearCache();
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    }
    // The build's content with Json/newLevelConfig.json replaced by the given text.
    std::string contentWithLevelFile(const std::string& text) {
        const fs::path from(ZORV_ASSET_DIR);
        const fs::path to = dir.path();
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().filename() != "Json") fs::create_directory_symlink(e.path(), to / e.path().filename());
        fs::create_directory(to / "Json");
        // The level file itself must not be linked: the write below would go through the link and
        // overwrite the build's own file.
        for (const auto& e : fs::directory_iterator(from / "Json"))
            if (e.path().filename() != "newLevelConfig.json") fs::create_symlink(e.path(), to / "Json" / e.path().filename());
        std::ofstream(to / "Json" / "newLevelConfig.json") << text;
        ResourceManager::_Instance().clearCache();
        return to.string();
    }
    static std::string shippedLevelFile() {
        std::ifstream in(fs::path(ZORV_ASSET_DIR) / "Json" / "newLevelConfig.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    testsupport::TempDir dir{"broken-content"};
};

TEST_F(BrokenContentScenario, BrokenLevelFileStopsTheStartNamingFileAndRecord) {
    std::string level = shippedLevelFile();
    struct Case {
        const char* what;
        std::string text;
        std::string named;
    };
    // One gun's price key misspelt: the price is missing.
    std::string badPrice = level;
    // The search starts at "bullentConfig" so that a price in an earlier section is left alone. If
    // either text is absent, the result is npos and the test stops before replace().
    const auto at = badPrice.find("\"price\"", badPrice.find("bullentConfig"));
    ASSERT_NE(at, std::string::npos);
    badPrice.replace(at, 7, "\"prize\"");
    const Case cases[] = {
        {"cut short", level.substr(0, level.size() / 2), "Json/newLevelConfig.json: (file)"},
        {"a gun without a price", badPrice, "Json/newLevelConfig.json: bullentConfig[idx "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for both cases, so the loop cleans up itself; links left from the first
        // case would make create_directory_symlink throw. remove_all deletes the links, not the
        // assets they point to.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        NewShootDefines::reset();
        LogCapture log;
        testsupport::GameHarness::Options o;
        o.assetsDir = contentWithLevelFile(c.text);
        testsupport::GameHarness h(o);
        EXPECT_FALSE(h.started());
        EXPECT_TRUE(log.contains("the game's content is broken: " + c.named));
    }
}

}  // namespace
