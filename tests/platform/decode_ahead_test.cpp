// Pictures decoded ahead on worker threads, and the font looked up ahead: the game must see
// the same pictures, sizes and failures as when they load the usual way.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "temp_dir.h"

namespace {

using platform::testing::pixel;

// A 5 x 3 picture: red, key green, blue, white and black columns.
SDL_Surface* sample_surface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    const Uint32 columns[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000};
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 5; ++x) row[x] = columns[x];
    }
    return s;
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the game sees of one picture file: the load, the draws and the pixels they leave.
struct Outcome {
    bool loaded = false;
    std::string load_error;
    int w = 0, h = 0;
    int opaque_draw = 0, transparent_draw = 0;
    std::string draw_error;
    std::vector<std::uint32_t> pixels;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "loaded " << o.loaded << " (" << o.load_error << ") " << o.w << "x" << o.h
               << " draws " << o.opaque_draw << "/" << o.transparent_draw << " (" << o.draw_error << ")";
}

class DecodeAhead : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "graphic");
        SDL_Surface* s = sample_surface();
        ASSERT_EQ(IMG_SavePNG(s, (dir.path() / "graphic" / "good.png").c_str()), 0);
        ASSERT_EQ(IMG_SaveJPG(s, (dir.path() / "graphic" / "good.jpg").c_str(), 90), 0);
        ASSERT_EQ(SDL_SaveBMP(s, (dir.path() / "graphic" / "good.bmp").c_str()), 0);
        SDL_FreeSurface(s);
        // Chunks that hold together around pixel data whose check sum does not: the header
        // check passes, the decoder refuses it.
        std::string bytes = read_bytes(dir.path() / "graphic" / "good.png");
        const std::size_t data = bytes.find("IDAT");
        ASSERT_NE(data, std::string::npos);
        bytes[data + 6] = static_cast<char>(bytes[data + 6] ^ 0x5A);
        dir.write("graphic/pixels_damaged.png", bytes);
        dir.write("graphic/not_a_picture.png", "not a picture");
        std::string cut = read_bytes(dir.path() / "graphic" / "good.png");
        dir.write("graphic/cut.png", cut.substr(0, cut.size() / 2));
    }
    void TearDown() override {
        platform::set_transparent_colour(0, 255, 0);   // the colour every other test expects
        platform::shutdown();
        platform::unmount_data_root();
    }

    void start(const std::vector<std::string>& ahead) {
        platform::Options o;
        o.headless = true;
        o.data_root = dir.str();
        ASSERT_TRUE(platform::configure(o));
        // As the game does: the workers run while the screen is set up.
        if (ahead.size() == 1) platform::decode_ahead({ahead[0]});
        ASSERT_EQ(platform::init(), 0) << platform::last_error();
    }

    Outcome outcome(const std::string& path) {
        Outcome o;
        platform::clear_last_error();
        platform::draw_box(0, 0, 800, 600, platform::colour(10, 20, 30), true);
        const int image = platform::load_image(path);
        o.loaded = image != platform::kInvalidHandle;
        o.load_error = platform::last_error();
        platform::clear_last_error();
        if (o.loaded) platform::image_size(image, o.w, o.h);
        o.opaque_draw = platform::draw_image(0, 0, image, false);
        o.transparent_draw = platform::draw_image(0, 10, image, true);
        o.draw_error = platform::last_error();
        for (const int y : {0, 2, 10, 12})
            for (int x = 0; x < 6; ++x) o.pixels.push_back(pixel(x, y));
        if (o.loaded) platform::delete_image(image);
        return o;
    }

    testutil::TempDir dir;
};

TEST_F(DecodeAhead, EveryKindOfFileLoadsAndFailsAsItDoesWithout) {
    const std::vector<std::string> files = {
        "graphic\\good.png",         "graphic\\good.jpg",     "graphic\\good.bmp",
        "graphic\\pixels_damaged.png", "graphic\\not_a_picture.png", "graphic\\cut.png",
        "graphic\\missing.png",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        start({});
        const Outcome usual = outcome(file);
        platform::shutdown();
        start({file});
        const long served_before = platform::testing::pictures_decoded_ahead();
        const Outcome ahead = outcome(file);
        const long served = platform::testing::pictures_decoded_ahead() - served_before;
        platform::shutdown();
        EXPECT_EQ(ahead, usual);
        const bool good = file.find("good") != std::string::npos;
        // A BMP, and anything the decoders might complain about, is left to the usual load.
        EXPECT_EQ(served, good && file.find(".bmp") == std::string::npos ? 1 : 0);
        EXPECT_EQ(usual.loaded, good || file.find("pixels_damaged") != std::string::npos);
        EXPECT_EQ(usual.opaque_draw == 0, good) << usual;
        if (!good) {
            EXPECT_NE(usual.load_error + usual.draw_error, "") << "a failure names its reason";
        }
    }
}

// A worker decodes with the key colour and data set of its start: a picture loaded under
// another key colour, or from a data set mounted since, is the usual load's.
TEST_F(DecodeAhead, AnotherKeyColourOrDataSetIsNotServedFromTheWorkers) {
    start({"graphic\\good.png"});
    platform::set_transparent_colour(255, 0, 0);
    const long served = platform::testing::pictures_decoded_ahead();
    const Outcome red_key = outcome("graphic\\good.png");
    EXPECT_EQ(platform::testing::pictures_decoded_ahead(), served);
    EXPECT_EQ(red_key.pixels[6 * 2], 0x0A141Eu) << "red is see-through under a red key";
    EXPECT_EQ(red_key.pixels[6 * 2 + 1], 0x00FF00u) << "green is not";
    platform::shutdown();

    start({"graphic\\good.png"});
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 9, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(wide, nullptr, 0xFF0000FF);
    const auto other = dir.path() / "other";
    std::filesystem::create_directories(other / "graphic");
    ASSERT_EQ(IMG_SavePNG(wide, (other / "graphic" / "good.png").c_str()), 0);
    SDL_FreeSurface(wide);
    ASSERT_TRUE(platform::mount_data_root(other.string()));
    const Outcome remounted = outcome("graphic\\good.png");
    EXPECT_EQ(remounted.w, 9) << "the picture of the data set mounted now";
    EXPECT_EQ(remounted.pixels[0], 0x0000FFu);
}

// The face found ahead is the one set_font_face would find itself; another face is looked up
// when it is set.
TEST(FontLookAhead, GivesTheFontTheUsualLookUpGives) {
    platform::Options o;
    o.headless = true;
    ASSERT_TRUE(platform::configure(o));
    ASSERT_EQ(platform::init(), 0) << platform::last_error();
    ASSERT_EQ(platform::set_font_face("ＭＳ Ｐ明朝"), 0) << platform::last_error();
    platform::set_font_size(20);
    const int usual = platform::text_width("役なし");
    ASSERT_GT(usual, 0);
    platform::shutdown();

    for (const char* asked : {"ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック"}) {
        SCOPED_TRACE(asked);
        platform::look_up_font_face(asked);
        ASSERT_EQ(platform::init(), 0) << platform::last_error();
        ASSERT_EQ(platform::set_font_face("ＭＳ Ｐ明朝"), 0) << platform::last_error();
        platform::set_font_size(20);
        EXPECT_EQ(platform::text_width("役なし"), usual);
        platform::shutdown();
    }
    platform::set_font_size(10);
}

}  // namespace
