// Off-screen textures kept for reuse: taken by exact size within bounds of count and pixels,
// and an image made on a kept texture starts as see-through as a new one.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/textures.h"
#include "headless_start.h"
#include "temp_dir.h"

namespace {

using platform::SpareTextures;
using platform::TexturePtr;

class Spares : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        spares.clear();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
    TexturePtr texture(int w, int h) {
        return TexturePtr(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, w, h));
    }
    // Gives a new texture and answers it, to tell it apart when taken.
    SDL_Texture* give(int w, int h) {
        TexturePtr t = texture(w, h);
        SDL_Texture* raw = t.get();
        spares.give(std::move(t), w, h);
        return raw;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SpareTextures spares;
};

TEST_F(Spares, TakenOnlyAtTheirExactSizeAndOnlyOnce) {
    SDL_Texture* a = give(30, 20);
    SDL_Texture* b = give(20, 30);
    EXPECT_EQ(spares.take(30, 21), nullptr);
    EXPECT_EQ(spares.take(31, 20), nullptr);
    TexturePtr got = spares.take(20, 30);
    EXPECT_EQ(got.get(), b);
    EXPECT_EQ(spares.take(20, 30), nullptr) << "no longer kept";
    EXPECT_EQ(spares.size(), 1u);
    EXPECT_EQ(spares.take(30, 20).get(), a);
    EXPECT_EQ(spares.size(), 0u);
}

TEST_F(Spares, KeepAFewWithinTheirPixelsLettingTheOldestGo) {
    for (int i = 0; i < static_cast<int>(SpareTextures::kCount); ++i) give(10, 10 + i);
    EXPECT_EQ(spares.size(), SpareTextures::kCount);
    give(50, 50);   // one more than it keeps: the first goes
    EXPECT_EQ(spares.size(), SpareTextures::kCount);
    EXPECT_EQ(spares.take(10, 10), nullptr);
    EXPECT_NE(spares.take(10, 11), nullptr) << "the second oldest stays";
    EXPECT_NE(spares.take(50, 50), nullptr);

    spares.clear();
    EXPECT_EQ(spares.size(), 0u);
    // Too large to keep at all.
    give(1025, 1024);
    EXPECT_EQ(spares.size(), 0u);
    // Pixels count too: a large one pushes out the oldest until all fit.
    give(1000, 600);
    give(640, 400);
    give(600, 400);   // 1,096,000 pixels in all: too many
    EXPECT_LE(spares.pixels(), SpareTextures::kMaxPixels);
    EXPECT_EQ(spares.take(1000, 600), nullptr) << "the oldest went to make room";
    EXPECT_NE(spares.take(640, 400), nullptr);
    EXPECT_NE(spares.take(600, 400), nullptr);
}

class HeadlessSpares : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testutil::start_headless(dir.str()));
        platform::draw_box(0, 0, 800, 600, kGround, true);
    }
    void TearDown() override {
        platform::shutdown();
        platform::unmount_data_root();
    }
    static constexpr std::uint32_t kGround = 0x0A141E;
    testutil::TempDir dir;
};

TEST_F(HeadlessSpares, AnImageOnAKeptTextureStartsSeeThrough) {
    // What a saved area holds: a copy of the screen, then dropped.
    platform::draw_box(100, 100, 130, 120, 0xFF0000, true);
    const platform::Handle saved = platform::make_image(30, 20);
    ASSERT_EQ(platform::copy_screen(100, 100, 130, 120, saved), 0);
    const long made = platform::testing::off_screen_textures_made();
    ASSERT_EQ(platform::delete_image(saved), 0);
    EXPECT_EQ(platform::testing::spare_textures(), 1u);

    const platform::Handle next = platform::make_image(30, 20);
    ASSERT_EQ(platform::draw_image(300, 300, next, true), 0);
    EXPECT_EQ(platform::testing::off_screen_textures_made(), made) << "the kept one was used";
    EXPECT_EQ(platform::testing::spare_textures(), 0u);
    for (const auto& [x, y] : {std::pair{300, 300}, std::pair{315, 310}, std::pair{329, 319}}) {
        EXPECT_EQ(platform::testing::pixel(x, y), kGround) << x << "," << y << ": nothing of the red";
    }
    ASSERT_EQ(platform::draw_image(300, 300, next, false), 0);
    EXPECT_EQ(platform::testing::pixel(315, 310), 0x00FF00u) << "drawn opaque, the key colour";

    // Another size gets a texture of its own.
    const platform::Handle other = platform::make_image(31, 20);
    ASSERT_EQ(platform::draw_image(0, 0, other, true), 0);
    EXPECT_EQ(platform::testing::off_screen_textures_made(), made + 1);
    platform::delete_image(next);
    platform::delete_image(other);
    EXPECT_EQ(platform::testing::spare_textures(), 2u);
    // A shutdown lets go of them with the renderer.
    platform::shutdown();
    EXPECT_EQ(platform::testing::spare_textures(), 0u);
}

}  // namespace
