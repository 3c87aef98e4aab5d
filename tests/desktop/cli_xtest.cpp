// Checks the screenshot that "dunkavor --script" saved with a window (the CTest entry before this
// one makes it): a real picture of the court, not a blank or single-colour frame.
#include "platform/image/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

TEST(CliScreenshot, ShowsTheCourt) {
    const char* file = std::getenv("DUNKAVOR_CLI_SHOT");
    if (!file)
        GTEST_SKIP() << "run by CTest after desktop_cli_script, which names the file";
    dk::DecodedImage image;
    ASSERT_TRUE(dk::DecodeImageFile(file, image)) << file;
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 1280);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 5)
        colours.insert(static_cast<uint32_t>(image.rgba[i]) << 16 | static_cast<uint32_t>(image.rgba[i + 1]) << 8 |
                       image.rgba[i + 2]);
    EXPECT_GT(colours.size(), 100u);
}
