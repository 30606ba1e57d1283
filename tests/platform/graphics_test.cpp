// Headless drawing: persistent back buffer, key colour, off-screen copies, masks, records.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "headless_start.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace {

using platform::testing::pixel;

// pixel() gives 0xRRGGBB without alpha, so this is how the key colour reads back from the screen.
constexpr std::uint32_t kGreen = 0x00FF00;

// Gives each test a data folder with one good and one broken picture, a running headless platform
// and a screen filled with one known colour. That fill, 10, 20, 30, reads back as 0x0A141E, so a
// test finding this value knows that nothing was drawn there.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // A 4 x 2 picture: red, key green, blue, white on top; black row below.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<Uint32*>(s->pixels);
        // The pitch counts bytes and a pixel takes 4, so the second row starts this many pixels
        // on; SDL may pad rows, so the width is no substitute for it.
        const int stride = s->pitch / 4;
        px[0] = 0xFFFF0000; px[1] = 0xFF00FF00; px[2] = 0xFF0000FF; px[3] = 0xFFFFFFFF;
        for (int x = 0; x < 4; ++x) px[stride + x] = 0xFF000000;
        std::filesystem::create_directories(dir.path() / "graphic");
        ASSERT_EQ(SDL_SaveBMP(s, (dir.path() / "graphic" / "pic.bmp").c_str()), 0);
        SDL_FreeSurface(s);
        // Only the name says PNG. Loading it has to fail on the content.
        dir.write("graphic/broken.png", "not a picture");
        ASSERT_TRUE(testutil::start_headless(dir.str()));
        // Brightness scales what is drawn, so it has to be full before the fill for the background
        // to come out as exactly 0x0A141E.
        platform::set_brightness(255, 255, 255);
        platform::draw_box(0, 0, 800, 600, platform::colour(10, 20, 30), true);
    }
    void TearDown() override {
        // GoogleTest runs this even after a failed ASSERT in the test body, so recording does not
        // stay switched on for the next test.
        platform::testing::record_draws(false);
        platform::shutdown();
        platform::unmount_data_root();
    }
    testutil::TempDir dir;
};

// The headless start picks SDL's dummy drivers by hint: changing the environment while the font
// lookup's thread reads it could crash the game at start-up.
TEST(HeadlessStart, UsesTheDummyDriversWithoutTouchingTheEnvironment) {
    // Keeps copies of the values, because a pointer from getenv need not survive the unsetenv that
    // follows. A variable that was not set gets no entry and so stays unset at the end.
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        // With both variables gone, a dummy driver found below cannot have come from the
        // environment.
        unsetenv(name);
    }
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::start_headless(dir.str()));
    // SDL returns null here while video is not running, which is a different failure from running
    // with the wrong driver.
    ASSERT_NE(SDL_GetCurrentVideoDriver(), nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    // Still null after the start, so the start did not choose its drivers by setting the
    // variables.
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
    EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), nullptr);
    platform::shutdown();
    platform::unmount_data_root();
    for (const auto& [name, value] : saved) setenv(name, value.c_str(), 1);
}

TEST_F(Headless, KeyColourIsSkippedOnlyWhenDrawingTransparent) {
    const int img = platform::load_image("graphic\\pic.bmp");
    ASSERT_NE(img, -1);
    int w = 0, h = 0;
    ASSERT_EQ(platform::image_size(img, w, h), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // Drawn at x = 100, the four columns land on 100 to 103, which puts the key green one at 101.
    ASSERT_EQ(platform::draw_image(100, 100, img, true), 0);
    EXPECT_EQ(pixel(100, 100), 0xFF0000u);
    EXPECT_EQ(pixel(101, 100), 0x0A141Eu) << "key colour shows the background";
    EXPECT_EQ(pixel(102, 100), 0x0000FFu);
    ASSERT_EQ(platform::draw_image(200, 100, img, false), 0);
    EXPECT_EQ(pixel(201, 100), kGreen) << "opaque drawing keeps the key colour";
}

// Handles of one file share one decoded picture; it goes when the last handle goes, so a file
// changed by then is read again.
TEST_F(Headless, PicturesOfOneFileShareADecodingWhileAHandleLives) {
    // Two loads of one path give two handles, each of which has to be deleted on its own.
    const int first = platform::load_image("graphic\\pic.bmp");
    const int second = platform::load_image("graphic\\pic.bmp");
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_NE(first, second);
    ASSERT_EQ(platform::delete_image(first), 0);
    ASSERT_EQ(platform::draw_image(100, 100, second, false), 0) << "the other handle still draws";
    EXPECT_EQ(pixel(100, 100), 0xFF0000u);
    // The deleted handle is refused even though the picture it shared is still in memory for the
    // other one.
    EXPECT_EQ(platform::draw_image(100, 100, first, false), -1);

    // Overwrites the file with a 2 x 2 blue picture while the second handle still holds the 4 x 2
    // one. From here on the width tells which decoding a load received: 4 is the shared one, 2 the
    // new file.
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(blue, nullptr, 0xFF0000FF);
    ASSERT_EQ(SDL_SaveBMP(blue, (dir.path() / "graphic" / "pic.bmp").c_str()), 0);
    SDL_FreeSurface(blue);
    // Moving the file away and back shows that a load looks for the file first, even when a shared
    // decoding could answer it.
    std::filesystem::rename(dir.path() / "graphic" / "pic.bmp", dir.path() / "graphic" / "gone.bmp");
    EXPECT_EQ(platform::load_image("graphic\\pic.bmp"), -1) << "a file gone is missing, shared or not";
    std::filesystem::rename(dir.path() / "graphic" / "gone.bmp", dir.path() / "graphic" / "pic.bmp");
    const int while_held = platform::load_image("graphic\\pic.bmp");
    int w = 0, h = 0;
    ASSERT_EQ(platform::image_size(while_held, w, h), 0);
    EXPECT_EQ(w, 4) << "decoded once while a handle lives";
    // This load took a share of the old decoding too, so both remaining handles must go before the
    // file is read again.
    ASSERT_EQ(platform::delete_image(while_held), 0);
    ASSERT_EQ(platform::delete_image(second), 0);
    const int fresh = platform::load_image("graphic\\pic.bmp");
    ASSERT_EQ(platform::image_size(fresh, w, h), 0);
    EXPECT_EQ(w, 2) << "read again once every handle is gone";
    ASSERT_EQ(platform::draw_image(300, 300, fresh, false), 0);
    EXPECT_EQ(pixel(300, 300), 0x0000FFu);
}

// Pictures are read and checked when loaded but decoded when first drawn: a file whose
// chunks hold together but whose pixels are damaged gets a handle of the size it declares,
// and each draw of it fails and names the file, leaving the screen as it was.
TEST_F(Headless, APictureWhosePixelsDoNotDecodeFailsWhereItIsDrawn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFF0000);
    const auto file = dir.path() / "graphic" / "damaged.png";
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // The find gives the start of the four-letter chunk type, so + 4 is the first data byte and +
    // 6 the first one after the two-byte zlib header. XOR with a non-zero value is sure to change
    // the byte, while the chunk's length and type stay intact for the header check.
    bytes[data + 6] = static_cast<char>(bytes[data + 6] ^ 0x5A);   // its checksum no longer holds
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before load_image reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    const int image = platform::load_image("graphic\\damaged.png");
    ASSERT_NE(image, -1) << platform::last_error();
    int w = 0, h = 0;
    ASSERT_EQ(platform::image_size(image, w, h), 0);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 3);
    // Draws twice because a failed decoding must not count as done: the second draw has to fail as
    // well. Clearing the error first makes sure the file name comes from this attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        platform::clear_last_error();
        EXPECT_EQ(platform::draw_image(0, 0, image, false), -1);
        EXPECT_NE(platform::last_error().find("damaged.png"), std::string::npos) << platform::last_error();
    }
    // The damaged picture is filled with red, so even a partly drawn one would show here.
    EXPECT_EQ(pixel(0, 0), 0x0A141Eu);
    EXPECT_EQ(platform::delete_image(image), 0);
}

// An off-screen image is see-through key colour until something is copied into it, whether
// or not it was ever used before being drawn.
TEST_F(Headless, AnUntouchedOffScreenImageIsSeeThrough) {
    // Nothing is copied into the image before it is drawn; both draws test its initial content.
    // The pixels read lie 3 in from the corner, well inside the 8 x 8 area.
    const int fresh = platform::make_image(8, 8);
    ASSERT_NE(fresh, -1);
    ASSERT_EQ(platform::draw_image(40, 40, fresh, true), 0);
    EXPECT_EQ(pixel(43, 43), 0x0A141Eu) << "drawn with transparency, nothing shows";
    ASSERT_EQ(platform::draw_image(60, 60, fresh, false), 0);
    EXPECT_EQ(pixel(63, 63), kGreen) << "drawn opaque, the key colour shows";
    EXPECT_EQ(platform::delete_image(fresh), 0);
}

// A picture of an archive mounted from memory is its own, even while a handle of the loose
// file of that name still shares a decoding.
TEST_F(Headless, PicturesOfAnArchiveInMemoryAreNotTheLooseFilesOfTheirName) {
    // Makes a BMP of the given width and returns its bytes. The scratch file lies outside the
    // graphic folder, so it cannot be mistaken for the loose picture; each call overwrites it.
    const auto bmp_bytes = [this](int w) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF0000FF);
        const auto file = dir.path() / "made.bmp";
        EXPECT_EQ(SDL_SaveBMP(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const int loose = platform::load_image("graphic\\pic.bmp");
    ASSERT_NE(loose, -1);
    int w = 0, h = 0;
    // Every handle is held until the end. With earlier pictures of the same name still alive, a
    // load that matched by path alone would return one of them.
    std::vector<int> held{loose};
    // Neither width is the loose file's 4, and they differ from each other, so a picture taken
    // from the wrong source shows up as a wrong width.
    for (const int width : {2, 3}) {  // the second replaces the first archive
        ASSERT_TRUE(platform::mount_archive_bytes(
            "graphic", testutil::stored_zip({{"pic.bmp", bmp_bytes(width)}})));
        held.push_back(platform::load_image("graphic\\pic.bmp"));
        ASSERT_EQ(platform::image_size(held.back(), w, h), 0);
        EXPECT_EQ(w, width) << "the archive's picture, not one decoded before";
    }
    // Mounting the archives must leave a handle loaded earlier as it was.
    ASSERT_EQ(platform::image_size(loose, w, h), 0);
    EXPECT_EQ(w, 4);
    for (const int image : held) EXPECT_EQ(platform::delete_image(image), 0);
}

TEST_F(Headless, BrightnessScalesColoursAndIsClamped) {
    const int img = platform::load_image("graphic\\pic.bmp");
    // Set after the load, so the scaling has to happen when drawing. For the white pixel, red
    // becomes 128, green's 300 is held at 255 and blue's -5 at 0.
    platform::set_brightness(128, 300, -5);
    ASSERT_EQ(platform::draw_image(10, 10, img, true), 0);
    // White is the fourth column, so drawing at x = 10 puts it at 13. Red is allowed to be off by
    // one for rounding in the scaling; the clamped ends must be exact.
    const std::uint32_t white = pixel(13, 10);
    EXPECT_NEAR(static_cast<int>((white >> 16) & 0xFF), 128, 1);
    EXPECT_EQ((white >> 8) & 0xFF, 255u);
    EXPECT_EQ(white & 0xFF, 0u);
}

TEST_F(Headless, ScreenCopiesKeepTransparency) {
    // A green box is see-through once copied into an image and drawn back.
    platform::draw_box(0, 0, 10, 10, platform::colour(0, 255, 0), true);
    // The red box starts at 2, 2 inside the copied area, so after the copy is drawn at 50, 50 its
    // corner shows at 52, 52, with 200 reading back as 0xC8.
    platform::draw_box(2, 2, 4, 4, platform::colour(200, 0, 0), true);
    const int copy = platform::make_image(10, 10);
    ASSERT_NE(copy, -1);
    ASSERT_EQ(platform::copy_screen(0, 0, 10, 10, copy), 0);
    // Repaints the screen in a colour not used before. Finding it at 50, 50 then proves that the
    // green was skipped, not that old pixels were left there.
    platform::draw_box(0, 0, 800, 600, platform::colour(1, 2, 3), true);
    ASSERT_EQ(platform::draw_image(50, 50, copy, true), 0);
    EXPECT_EQ(pixel(52, 52), 0xC80000u);
    EXPECT_EQ(pixel(50, 50), 0x010203u);
    EXPECT_EQ(platform::delete_image(copy), 0);
    EXPECT_EQ(platform::draw_image(0, 0, copy, true), -1) << "a released handle is dead";
}

TEST_F(Headless, SubImagesCellsAndBadHandles) {
    const int img = platform::load_image("graphic\\pic.bmp");
    // Cuts out the single pixel in column 2 of the top row, the blue one.
    const int blue = platform::derive_image(2, 0, 1, 1, img);
    ASSERT_NE(blue, -1);
    platform::draw_image(5, 5, blue, true);
    EXPECT_EQ(pixel(5, 5), 0x0000FFu);
    // Starts inside the picture, but 3 + 2 = 5 passes its width of 4. The whole part has to fit;
    // it is not trimmed.
    EXPECT_EQ(platform::derive_image(3, 0, 2, 1, img), -1) << "outside the picture";
    std::vector<platform::Handle> cells;
    // Four cells, four across and one down, each 1 x 2: cell 3 is the last column, white above
    // black.
    ASSERT_EQ(platform::load_split_image("graphic\\pic.bmp", 4, 4, 1, 1, 2, cells), 0);
    ASSERT_EQ(cells.size(), 4u);
    platform::draw_image(7, 7, cells[3], true);
    EXPECT_EQ(pixel(7, 7), 0xFFFFFFu);
    EXPECT_EQ(pixel(7, 8), 0x000000u);
    // With cells 2 wide, four across need 8 pixels and the picture has 4, so the split is refused.
    EXPECT_EQ(platform::load_split_image("graphic\\pic.bmp", 4, 4, 1, 2, 2, cells), -1)
        << "cells larger than the picture";
    EXPECT_EQ(platform::load_image("graphic\\missing.png"), -1);
    EXPECT_EQ(platform::load_image("graphic\\broken.png"), -1);
    // The error belongs to the latest failed load, broken.png, and not to the missing file before
    // it.
    EXPECT_NE(platform::last_error().find("broken.png"), std::string::npos);
    EXPECT_EQ(platform::draw_image(0, 0, 9999, true), -1);
    EXPECT_EQ(platform::draw_sub_image(0, 0, 0, 0, 2, 2, -1, true), -1);
}

TEST_F(Headless, MaskConfinesDrawingToTheRegion) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    // One surface serves for both masks: it is saved white, then refilled and saved black. White
    // blocks drawing and black lets it through.
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    SDL_SaveBMP(s, (dir.path() / "graphic" / "w.bmp").c_str());
    SDL_FillRect(s, nullptr, 0xFF000000);
    SDL_SaveBMP(s, (dir.path() / "graphic" / "b.bmp").c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(platform::create_mask_screen(), 0);
    const int wm = platform::load_mask("graphic\\w.bmp");
    const int bm = platform::load_mask("graphic\\b.bmp");
    ASSERT_NE(wm, -1);
    ASSERT_NE(bm, -1);
    // The 2 x 2 mask picture is given the whole screen as its region, so the box that follows
    // changes nothing.
    platform::draw_mask(0, 0, 800, 600, wm);
    platform::draw_box(0, 0, 800, 600, platform::colour(255, 255, 255), true);
    EXPECT_EQ(pixel(5, 5), 0x0A141Eu) << "the white mask blocks everything";
    // Opens x from 100 up to but not including 200. The same full-screen box now paints 150, while
    // 99 and 200 keep the background.
    platform::draw_mask(100, 100, 200, 150, bm);
    platform::draw_box(0, 0, 800, 600, platform::colour(255, 255, 255), true);
    EXPECT_EQ(pixel(150, 120), 0xFFFFFFu);
    EXPECT_EQ(pixel(99, 120), 0x0A141Eu);
    EXPECT_EQ(pixel(200, 120), 0x0A141Eu);
    // Once the mask screen is gone, drawing reaches the whole screen again, including a pixel
    // blocked before.
    ASSERT_EQ(platform::delete_mask_screen(), 0);
    platform::draw_box(0, 0, 10, 10, platform::colour(255, 255, 255), true);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
}

TEST_F(Headless, RecordsDrawCallsAndWritesScreenshots) {
    const int img = platform::load_image("graphic\\pic.bmp");
    // Switched on after the fixture's background fill, so the list starts with the stretch below
    // and holds exactly four entries.
    platform::testing::record_draws(true);
    platform::set_brightness(224, 224, 224);
    // Takes two corners, not a size: 10, 20 to 50, 60 is recorded as 40 x 40.
    platform::draw_stretched(10, 20, 50, 60, img, true);
    // The recorded width is the scaled one, 4 x 2.0 = 8. The angle is in radians, here a quarter
    // turn.
    platform::draw_rotated(100, 100, 2.0, 1.5707963, img, true);
    platform::draw_box(1, 2, 3, 4, platform::colour(255, 0, 0), false);
    platform::present();
    const auto& d = platform::testing::draws();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].op, "stretch");
    EXPECT_EQ(d[0].image, "graphic\\pic.bmp");
    EXPECT_EQ(d[0].x, 10);
    EXPECT_EQ(d[0].w, 40);
    EXPECT_EQ(d[0].h, 40);
    // Each record carries the brightness in force when the call was made.
    EXPECT_EQ(d[0].r, 224);
    EXPECT_EQ(d[1].op, "rotate");
    EXPECT_EQ(d[1].w, 8);
    EXPECT_NEAR(d[1].angle, 1.5707963, 1e-9);
    EXPECT_EQ(d[2].op, "box");
    EXPECT_FALSE(d[2].filled);
    EXPECT_EQ(d[3].op, "present");

    const std::string shot = (dir.path() / "shot.png").string();
    ASSERT_TRUE(platform::save_screenshot(shot));
    // Read back through SDL_image, so the check covers a readable picture of the full screen size
    // and not just that a file exists.
    SDL_Surface* back = IMG_Load(shot.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 800);
    EXPECT_EQ(back->h, 600);
    SDL_FreeSurface(back);
    // The folders do not exist: saving reports failure and does not create them.
    EXPECT_FALSE(platform::save_screenshot((dir.path() / "no" / "such" / "x.png").string()));
}

TEST_F(Headless, TextIsMeasuredAndDrawn) {
    if (platform::set_font_face("ＭＳ Ｐ明朝") != 0) {
        FAIL() << "the Mincho face is part of the set-up: " << platform::last_error();
    }
    ASSERT_EQ(platform::set_font_size(20), 0);
    const int narrow = platform::text_width("ab");
    const int wide = platform::text_width("役なし役なし");
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
    // Blacks out the screen so that any pixel that is not zero must belong to the text.
    platform::draw_box(0, 0, 800, 600, 0, true);
    ASSERT_EQ(platform::draw_text(10, 10, "役なし", platform::colour(255, 255, 255), 0), 0);
    // Counts lit pixels in a 60 x 20 area, room for three characters at size 20. The low threshold
    // leaves glyph shapes free to vary but fails when nothing visible is drawn.
    int lit = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 70; ++x) lit += pixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 20);
    // Size 0 is refused; the size is then set to 10 so that the 20 used here does not stay behind.
    EXPECT_EQ(platform::set_font_size(0), -1);
    platform::set_font_size(10);
}

TEST_F(Headless, VirtualClockAdvancesByWaitsAndFrames) {
    // Exact comparisons work because headless time moves only through these calls: 150 for the
    // wait, then 16 for one round of messages, 166 in all. A negative wait must not turn the clock
    // back.
    const int start = platform::now_ms();
    platform::wait_ms(150);
    EXPECT_EQ(platform::now_ms(), start + 150);
    EXPECT_EQ(platform::process_messages(), 0);
    EXPECT_EQ(platform::now_ms(), start + 166);
    platform::wait_ms(-5);
    EXPECT_EQ(platform::now_ms(), start + 166);
}

}  // namespace

namespace {

TEST(PlatformRestart, OldImageHandlesStayDead) {
    testutil::TempDir dir;
    platform::Options o;
    o.headless = true;
    o.data_root = dir.str();
    ASSERT_TRUE(platform::configure(o));
    ASSERT_EQ(platform::init(), 0);
    // The first image made after each start. If handle numbers began afresh with every init, this
    // one and the one made after the restart would be equal, and the old handle would silently
    // reach the new image.
    const int before = platform::make_image(4, 4);
    ASSERT_NE(before, -1);
    platform::shutdown();
    // Starts again without another configure, so the options given before the first init still
    // apply.
    ASSERT_EQ(platform::init(), 0);
    const int after = platform::make_image(4, 4);
    EXPECT_NE(after, before);
    EXPECT_EQ(platform::delete_image(before), -1) << "a handle from before the restart is dead";
    EXPECT_EQ(platform::draw_image(0, 0, after, true), 0);
    platform::shutdown();
    platform::unmount_data_root();
}

}  // namespace

namespace {

// The option lowers the limit for decoding; a picture within it loads as ever.
TEST(PictureSideOption, RefusesLongerPicturesWithTheFileNamed) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.path() / "graphic");
    // Six pixels wide, so a limit of 5 refuses it and a limit of 6, which it just meets, lets it
    // through.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(SDL_SaveBMP(s, (dir.path() / "graphic" / "wide.bmp").c_str()), 0);
    SDL_FreeSurface(s);
    for (const int side : {5, 6}) {
        platform::Options o;
        o.headless = true;
        o.data_root = dir.str();
        o.max_picture_side = side;
        // The limit is handed over before init, and each pass ends with shutdown and unmount, so
        // the second pass starts with its own limit.
        ASSERT_TRUE(platform::configure(o));
        ASSERT_EQ(platform::init(), 0);
        const int img = platform::load_image("graphic\\wide.bmp");
        if (side == 5) {
            EXPECT_EQ(img, -1);
            const std::string error = platform::last_error();
            EXPECT_NE(error.find("wide.bmp"), std::string::npos) << error;
            EXPECT_NE(error.find("outside 1..5"), std::string::npos) << error;
        } else {
            EXPECT_NE(img, -1) << platform::last_error();
        }
        platform::shutdown();
        platform::unmount_data_root();
    }
}

}  // namespace

namespace {

// Files the fuzzers found hanging or overrunning the system decoders: each is refused quickly
// with a reason, and the platform keeps working.
TEST(HostileFiles, AreRefusedBeforeTheDecoders) {
    testutil::TempDir dir;
    // Built from the source folder given at build time; the samples are copied out of it, so the
    // test leaves the originals alone.
    const std::filesystem::path crashes = std::filesystem::path(MOSAIQ_SOURCE_DIR) / "fuzz" / "crashes";
    struct Case {
        const char* file;
        // The name the copy gets under the data root. Some samples are given a .png name although
        // they hold another format, so their refusal has to rest on the bytes and not on the
        // extension.
        const char* as;
        const char* why_part;
    };
    const std::vector<Case> pictures = {
        {"image_png_bkgd_past_end_hang.png", "graphic/a.png", "runs past"},
        {"image_jpg_54x64923_render_segv.jpg", "graphic/b.jpg", "outside"},
        {"image_bmp_huge_width_alloc.bmp", "graphic/c.bmp", "outside"},
        {"image_jpg_8247x8237_slow.jpg", "graphic/d.jpg", "outside"},
        {"image_svg_broken_leak.svg", "graphic/f.png", "not a PNG"},
        {"image_xcf_huge_allocation.png", "graphic/g.png", "not a PNG"},
    };
    for (const auto& c : pictures) {
        std::filesystem::create_directories((dir.path() / c.as).parent_path());
        std::filesystem::copy_file(crashes / c.file, dir.path() / c.as);
    }
    std::filesystem::create_directories(dir.path() / "sound");
    std::filesystem::copy_file(crashes / "sound_wav_data_chunk_3_6gb_alloc.wav",
                               dir.path() / "sound" / "e.wav");
    platform::Options o;
    o.headless = true;
    o.data_root = dir.str();
    ASSERT_TRUE(platform::configure(o));
    ASSERT_EQ(platform::init(), 0);
    for (const auto& c : pictures) {
        std::string path = c.as;
        // The copies are made with forward slashes, but the game asks for its files with
        // backslashes, so the load goes through the same path handling as in play.
        std::replace(path.begin(), path.end(), '/', '\\');
        EXPECT_EQ(platform::load_image(path), -1) << c.file;
        // Checks the reason as well as the refusal: a file that was merely not found would also
        // give -1.
        EXPECT_NE(platform::last_error().find(c.why_part), std::string::npos)
            << c.file << ": " << platform::last_error();
    }
    EXPECT_EQ(platform::load_sound("sound\\e.wav", 3), -1);
    EXPECT_NE(platform::last_error().find("past the end"), std::string::npos);
    // Bytes no decoder takes: refused, and (in the sanitized run) nothing of them is lost.
    std::filesystem::copy_file(crashes / "sound_unknown_format_stream_leak.wav",
                               dir.path() / "sound" / "f.wav");
    // The file was copied in after init, so a mounted folder is searched at load time. The reason
    // expected here speaks of decoding, unlike the header checks' wording for the sounds before
    // and after it.
    EXPECT_EQ(platform::load_sound("sound\\f.wav", 1), -1);
    EXPECT_NE(platform::last_error().find("cannot decode"), std::string::npos);
    // A cut FLAC stream named as an effect: the effect decoder lost memory on it.
    std::filesystem::copy_file(crashes / "sound_flac_as_effect_leak.wav",
                               dir.path() / "sound" / "g.wav");
    EXPECT_EQ(platform::load_sound("sound\\g.wav", 1), -1);
    EXPECT_NE(platform::last_error().find("not a WAV"), std::string::npos);
    // Making an image after all these refusals shows that none of them left the platform unusable.
    EXPECT_NE(platform::make_image(8, 8), -1) << "still working";
    platform::shutdown();
    platform::unmount_data_root();
}

}  // namespace
