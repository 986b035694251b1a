/*
 * Captures standard error, prints to it in two ways and checks both the text held back and that
 * the descriptor leads to its old file afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/StderrCapture.h"

namespace {

// Device and inode together identify the file behind the descriptor, whatever its name.
struct stat stderrFile() {
    struct stat st {};
    fstat(STDERR_FILENO, &st);
    return st;
}

TEST(StderrCaptureTest, HoldsBackWhatCLibrariesPrintAndGivesStandardErrorBack) {
    const struct stat before = stderrFile();
    engine::StderrCapture capture;
    std::fprintf(stderr, "ALSA lib pcm.c: Unknown PCM default\n");
    const char raw[] = "written straight to the descriptor\n";
    // Goes past the stdio stream, so capturing only what fprintf prints would not be enough. The
    // minus one leaves out the terminating zero.
    ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
    const std::string text = capture.finish();
    EXPECT_EQ(text, "ALSA lib pcm.c: Unknown PCM default\nwritten straight to the descriptor\n");
    const struct stat after = stderrFile();
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Finishing twice changes nothing more.
    EXPECT_EQ(capture.finish(), text);
}

TEST(StderrCaptureTest, NothingPrintedGivesNothing) {
    engine::StderrCapture capture;
    EXPECT_EQ(capture.finish(), "");
}

}  // namespace
