// Pictures with nothing see-through are copied without blending, and look just as blended.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "headless_start.h"
#include "temp_dir.h"

namespace {

using platform::testing::pixel;

constexpr std::uint32_t kBackground = 0x0A141E;

// A 4 x 2 picture: red, green, blue, white over four greys; `second` replaces the green.
void write_picture(const std::filesystem::path& file, Uint32 second) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    px[0] = 0xFFFF0000; px[1] = second; px[2] = 0xFF0000FF; px[3] = 0xFFFFFFFF;
    for (int x = 0; x < 4; ++x) px[stride + x] = 0xFF404040u + static_cast<Uint32>(x) * 0x101010u;
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

class OpaquePictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "graphic");
        write_picture(dir.path() / "graphic" / "opaque.png", 0xFF00C000);
        write_picture(dir.path() / "graphic" / "keyed.png", 0xFF00FF00);   // the key colour
        write_picture(dir.path() / "graphic" / "half.png", 0x8000C000);    // half see-through
        ASSERT_TRUE(testutil::start_headless(dir.str()));
        platform::set_brightness(255, 255, 255);
        platform::draw_box(0, 0, 800, 600, kBackground, true);
    }
    void TearDown() override {
        platform::shutdown();
        platform::unmount_data_root();
    }
    testutil::TempDir dir;
};

TEST_F(OpaquePictures, OnlyPicturesWithNothingSeeThroughSkipBlending) {
    struct Case {
        const char* file;
        bool unblended;
        std::uint32_t second;   // the second pixel as drawn over the background
    };
    const Case cases[] = {
        {"graphic\\opaque.png", true, 0x00C000},
        {"graphic\\keyed.png", false, kBackground},
        // 0xC0 * 128/255 + 0x14 * 127/255, give or take the blender's rounding
        {"graphic\\half.png", false, 0},
    };
    int x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int img = platform::load_image(c.file);
        ASSERT_NE(img, -1);
        EXPECT_EQ(platform::testing::copied_unblended(img), c.unblended);
        ASSERT_EQ(platform::draw_image(x, 100, img, true), 0);
        EXPECT_EQ(pixel(x, 100), 0xFF0000u);
        EXPECT_EQ(pixel(x + 3, 101), 0x707070u);
        if (c.second != 0) {
            EXPECT_EQ(pixel(x + 1, 100), c.second);
        } else {
            const std::uint32_t p = pixel(x + 1, 100);
            EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x6A, 2) << std::hex << p;
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x0F, 2) << std::hex << p;
        }
        x += 10;
    }
}

// Unblended, an opaque picture still makes what it covers opaque, so a screen copy of it
// shows it whole over anything, as a blended one did.
TEST_F(OpaquePictures, AnUnblendedPictureOverASeeThroughAreaLeavesItOpaque) {
    const int img = platform::load_image("graphic\\opaque.png");
    ASSERT_TRUE(platform::testing::copied_unblended(img));
    platform::draw_box(0, 0, 10, 10, platform::colour(0, 255, 0), true);
    ASSERT_EQ(platform::draw_image(2, 2, img, true), 0);
    const int copy = platform::make_image(10, 10);
    ASSERT_EQ(platform::copy_screen(0, 0, 10, 10, copy), 0);
    platform::draw_box(0, 0, 800, 600, platform::colour(1, 2, 3), true);
    ASSERT_EQ(platform::draw_image(50, 50, copy, true), 0);
    EXPECT_EQ(pixel(52, 52), 0xFF0000u);
    EXPECT_EQ(pixel(53, 52), 0x00C000u);
    EXPECT_EQ(pixel(50, 50), 0x010203u) << "the key box around it stays see-through";
    EXPECT_FALSE(platform::testing::copied_unblended(copy)) << "an off-screen image may hold see-through pixels";
}

}  // namespace
