/*
 * Checks the log file writer: which messages its switches let through, how the file is named, and
 * how entries are laid out. Each test runs in a scratch data directory with a fixed clock, which
 * makes names and timestamps predictable. The writer is one shared object, so it has to be closed
 * between tests; a log still open ignores new switches.
 */
#include "frame/core/WriteLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "frame/LogCapture.h"

namespace {

// Returns an empty string when the file cannot be opened.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WriteLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("writelog_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        oldData_ = engine::Paths::dataDir();
        engine::Paths::setDataDir(dir_.string());
        // 2026-12-23 15:04:05 UTC, local = UTC
        engine::Clock::setCurrent(std::make_shared<engine::FakeClock>(1798038245, 0));
    }
    void TearDown() override {
        // Closing comes first, because the open file lies in the directory removed below.
        WriteLog::console().close();
        engine::Clock::setCurrent(nullptr);
        engine::Paths::setDataDir(oldData_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string oldData_;
};

TEST_F(WriteLogTest, WriterSwitchesLetOnlyErrorsThrough) {
    WriteLog& w = WriteLog::console();
    w.LogStart(false, false, false, true);
    ASSERT_TRUE(w.isOpen());
    // 15:04:05 becomes 3_04_05_PM, with underscores where the entry's timestamp has slashes and
    // colons.
    EXPECT_EQ(w.fileInfo(), (dir_ / "StreamingAssets" / "Log" / "12_23_2026_3_04_05_PM_Log.txt").string());
    engine::Log::info("plain line");
    engine::Log::warn("warning line");
    engine::Log::error("broken thing");
    w.LogStart(true, true, true, true);  // already open: switches unchanged
    engine::Log::info("still plain");
    // Read while the log is still open, so an entry must reach the disk as it is written.
    const std::string text = readAll(w.fileInfo());
    EXPECT_EQ(text, "12/23/2026 3:04:05 PM [Error][] : broken thing\n");
}

TEST_F(WriteLogTest, AllDisplayWritesEverythingAndLogTagsTheCaller) {
    WriteLog& w = WriteLog::console();
    w.LogStart(false, false, true, false);
    engine::Log::info("one");
    engine::Log::warn("two");
    w.close();
    EXPECT_FALSE(w.isOpen());
    engine::Log::error("after close");
    const std::string text = readAll(w.fileInfo());
    EXPECT_NE(text.find("[Log][] : one\n"), std::string::npos);
    EXPECT_NE(text.find("[Warning][] : two\n"), std::string::npos);
    EXPECT_EQ(text.find("after close"), std::string::npos);

    // With the data switch alone, Log writes a tagged entry and echoes to the console.
    WriteLog::_AllDisplay = false;
    // The clock stands still, so the next start yields the same file name; removing the old file
    // keeps earlier entries out of the checks.
    std::filesystem::remove(w.fileInfo());
    w.LogStart(false, false, false, true);
    LogCapture cap;
    WriteLog::Log("saved the game");
    EXPECT_EQ(cap.count("saved the game"), 1);
    const std::string second = readAll(w.fileInfo());
    EXPECT_NE(second.find("] : saved the game\n"), std::string::npos);
    // TestBody is the method GoogleTest generates around this code, so finding it shows the tag
    // names the calling function.
    EXPECT_NE(second.find("TestBody"), std::string::npos);
}

}  // namespace
