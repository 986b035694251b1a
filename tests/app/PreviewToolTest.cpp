/*
 * Runs the preview tool as a separate process, the way a shell would, then loads the PNG it wrote
 * and checks its size and one pixel. Failing calls are judged by their exit status alone.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Picture.h"
#include "support/PixelChecks.h"
#include "support/TempDir.h"

namespace {

TEST(PreviewToolTest, RendersAPrefabAloneAtTheAskedSize) {
    testsupport::TempDir dir("preview");
    const std::string tool = std::string(ZORV_BINARY_DIR) + "/tools/preview";
    ASSERT_TRUE(std::filesystem::exists(tool));
    std::string out = testsupport::artifactPath("preview-test-screen-notch.png");
    std::string cmd = tool + " UI/TestScreen " + out + " --size 1080x2340 >" + dir.file("log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    engine::Picture p = engine::Picture::loadPng(out);
    // The width comes out as 720 and the asked shape is kept: 1080 / 720 = 1.5, and 2340 / 1.5 =
    // 1560.
    EXPECT_EQ(p.width(), 720);
    EXPECT_EQ(p.height(), 1560);
    // The green button is drawn in the panel, centred.
    EXPECT_TRUE(testsupport::near(p.pixel(230, 897), engine::Color::rgb8(0x45, 0xc4, 0x5a), 8))
        << testsupport::hex(p.pixel(230, 897));

    EXPECT_NE(std::system((tool + " UI/NoSuchPage " + dir.file("x.png") + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(std::system((tool + " >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
