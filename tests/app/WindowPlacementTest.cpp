// The window's first size and the place it is kept in between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/WindowPlacement.h"
#include "engine/platform/Window.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowFit, TheTallDefaultShrinksToNineTenthsOfTheUsableHeightKeepingItsShape) {
    const struct {
        int width, height, usableWidth, usableHeight, fittedWidth, fittedHeight;
    } cases[] = {
        {540, 960, 1366, 768, 388, 691},     // a laptop screen: 960 rows do not fit
        {540, 960, 1920, 1080, 540, 960},    // fits already: left alone
        {1280, 720, 1024, 768, 1024, 576},   // a wide window on a narrow screen: the width decides
        {540, 960, 0, 0, 540, 960},          // no usable area known: left alone
    };
    for (const auto& c : cases) {
        int w = c.width, h = c.height;
        engine::Window::FitToArea(w, h, c.usableWidth, c.usableHeight);
        EXPECT_EQ(w, c.fittedWidth) << c.width << "x" << c.height << " in " << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(h, c.fittedHeight) << c.width << "x" << c.height << " in " << c.usableWidth << "x" << c.usableHeight;
    }
}

TEST(WindowPlacement, KeepsSizeAndPlaceAndIgnoresADamagedFile) {
    const fs::path dir = fs::temp_directory_path() / ("window_placement_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_FALSE(WindowPlacement::Load(dir)) << "none kept yet";
    ASSERT_TRUE((WindowPlacement{400, 700, -20, 35}.Save(dir)));
    const auto kept = WindowPlacement::Load(dir);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 400);
    EXPECT_EQ(kept->height, 700);
    EXPECT_EQ(kept->x, -20);
    EXPECT_EQ(kept->y, 35);
    for (const char* damaged : {"", "400 700", "0 0 0 0", "400 90000 0 0", "wide tall 1 2"}) {
        std::ofstream(dir / WindowPlacement::FILE_NAME, std::ios::trunc) << damaged;
        EXPECT_FALSE(WindowPlacement::Load(dir)) << "'" << damaged << "'";
    }
    fs::remove_all(dir);
}

}  // namespace
