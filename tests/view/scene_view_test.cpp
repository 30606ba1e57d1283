// The scene base on the headless platform: shared images, fitted drawing, box text, saved
// regions, layers and the shaking effect, checked through the draw record and read-back pixels.
#include "view/scene_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_files.h"
#include "platform/platform.h"

namespace {

namespace pt = platform::testing;
using test_files::Rgb;

// Checks SceneView on the headless platform in two ways: by the recorded draw calls and by pixels
// read back from the screen. The suite writes a full set of small images into one temporary data
// root and starts the platform once; before each test the drawing state is reset and recording
// begins. As the tests share that root, one that removes a file has to write it back before it
// ends.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;

// Every file the common scene loads, plus the shaking masks.
void write_common_images(const test_files::TempDataRoot& data) {
    const auto small = test_files::solid_bmp(4, 4, {200, 100, 50});
    // A size of its own, 8 by 6, sets this picture apart from the 4 by 4 ones.
    data.write(std::string(view::kLoadingPicture), test_files::solid_bmp(8, 6, {10, 20, 30}));
    for (const auto key : view::kCharacterKeys) {
        const std::string k(key);
        data.write("graphic\\face_icon_" + k + ".bmp", small);
        data.write("graphic\\face_icon_" + k + "_g.bmp", small);
        // Names ending in .png get BMP bytes too, so these loads rely on the reader going by
        // content and not by extension.
        data.write("graphic\\face_graphic_" + k + ".png", small);
        data.write("graphic\\stand_" + k + ".png", small);
    }
    for (const auto file : view::kSpellCardFiles) data.write(std::string(file), small);
    for (const auto key : view::kStageKeys) {
        data.write("graphic\\frame_story_" + std::string(key) + ".png", small);
        data.write("graphic\\frame_battle_" + std::string(key) + ".png", small);
    }
    data.write(std::string(view::kMaskBlack), test_files::solid_bmp(2, 2, {0, 0, 0}));
    data.write(std::string(view::kMaskWhite), test_files::solid_bmp(2, 2, {255, 255, 255}));
}

class SceneViewTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The files are written before the platform is pointed at the
    // folder, and the font face is set after init because the text tests measure real widths.
    static void SetUpTestSuite() {
        data_ = std::make_unique<test_files::TempDataRoot>("mosaiq-scene-test");
        write_common_images(*data_);
        platform::Options options;
        options.headless = true;
        options.data_root = data_->path();
        ASSERT_TRUE(platform::configure(options)) << platform::last_error();
        ASSERT_EQ(platform::init(), 0) << platform::last_error();
        ASSERT_EQ(platform::set_font_face("ＭＳ Ｐ明朝"), 0) << platform::last_error();
    }
    static void TearDownTestSuite() {
        // The platform lets go of the folder before data_ deletes it.
        platform::unmount_data_root();
        data_.reset();
    }

    // Brightness, key colour, font size and the random script belong to the platform, not to a
    // view, so whatever one test changed would carry over into the next without this.
    void SetUp() override {
        platform::set_brightness(255, 255, 255);
        platform::set_transparent_colour(0, 255, 0);
        platform::set_font_size(view::kDefaultFontSize);
        pt::script_random(nullptr);
        pt::record_draws(true);
    }
    void TearDown() override {
        pt::record_draws(false);
        pt::script_random(nullptr);
    }

    // Returns copies in drawing order, so a result stays valid after clear_draws. Tests that want
    // only their own calls clear the record first.
    static std::vector<pt::DrawCall> calls_of(const std::string& op) {
        std::vector<pt::DrawCall> out;
        for (const auto& c : pt::draws()) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    // Takes a width and height, while draw_box takes two corners. A failed ASSERT here leaves only
    // this helper: the test is marked as failed but runs on.
    static void fill(int x, int y, int w, int h, std::uint32_t colour) {
        ASSERT_EQ(platform::draw_box(x, y, x + w, y + h, colour, true), 0);
    }

    static std::unique_ptr<test_files::TempDataRoot> data_;
};

std::unique_ptr<test_files::TempDataRoot> SceneViewTest::data_;

// Each channel within one step of the expected value (brightness scaling may round).
::testing::AssertionResult near_colour(std::uint32_t got, std::uint32_t want) {
    for (const int shift : {16, 8, 0}) {
        const int g = static_cast<int>((got >> shift) & 0xFF);
        const int w = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(g - w) > 1) {
            return ::testing::AssertionFailure()
                   << std::hex << "got 0x" << got << ", want 0x" << want;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SceneViewTest, ImageDrawnWithColourKeyAndBrightness) {
    // One row of three pixels: the key colour, a plain red of 200, and white.
    data_->write("graphic\\key_test.bmp",
                 test_files::bmp(3, 1, {{0, 255, 0}, {200, 0, 0}, {255, 255, 255}}));
    const platform::Handle image = platform::load_image("graphic\\key_test.bmp");
    ASSERT_NE(image, platform::kInvalidHandle) << platform::last_error();
    // A blue ground lets a skipped pixel be told from a drawn one.
    fill(0, 0, 50, 50, kBlue);

    platform::set_brightness(128, 128, 128);
    ASSERT_EQ(platform::draw_image(10, 10, image, true), 0);
    EXPECT_TRUE(near_colour(pt::pixel(10, 10), kBlue)) << "green is the transparent key";
    // Brightness 128 scales each channel by 128/255: 200 becomes about 100, which is 0x64, and 255
    // becomes 128, which is 0x80.
    EXPECT_TRUE(near_colour(pt::pixel(11, 10), 0x640000));
    EXPECT_TRUE(near_colour(pt::pixel(12, 10), 0x808080));

    ASSERT_EQ(platform::draw_image(10, 20, image, false), 0);
    // With transparency off the green pixel is drawn like any other and dimmed to 0x80.
    EXPECT_TRUE(near_colour(pt::pixel(10, 20), 0x008000)) << "opaque drawing shows the key";
    platform::set_brightness(255, 255, 255);
    platform::delete_image(image);
}

TEST_F(SceneViewTest, CommonSceneLoadFillsTheSharedTables) {
    view::SceneView common;
    ASSERT_TRUE(common.load()) << platform::last_error();
    for (int i = 0; i < view::SceneView::kLayerCount; ++i) {
        EXPECT_NE(common.layer(i), platform::kInvalidHandle);
    }
    EXPECT_NE(common.loading_image(), platform::kInvalidHandle);
    const auto& shared = view::shared_images();
    for (int k = 0; k < view::kCharacterImageCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_NE(shared.face_icon[i], platform::kInvalidHandle);
        EXPECT_NE(shared.face_icon_grey[i], platform::kInvalidHandle);
        EXPECT_NE(shared.face_picture[i], platform::kInvalidHandle);
        EXPECT_NE(shared.standing[i], platform::kInvalidHandle);
    }
    for (const auto h : shared.spell_card) EXPECT_NE(h, platform::kInvalidHandle);
    for (const auto h : shared.story_frame) EXPECT_NE(h, platform::kInvalidHandle);
    for (const auto h : shared.battle_frame) EXPECT_NE(h, platform::kInvalidHandle);

    // The screen is cleared to the key colour before anything loads.
    const auto boxes = calls_of("box");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].x, 0);
    EXPECT_EQ(boxes[0].w, 800);
    EXPECT_EQ(boxes[0].h, 600);
    EXPECT_EQ(boxes[0].g, 255);
    EXPECT_EQ(boxes[0].r, 0);

    ASSERT_TRUE(common.draw_loading_picture());
    EXPECT_EQ(calls_of("image").back().image, std::string(view::kLoadingPicture));
}

TEST_F(SceneViewTest, CommonSceneLoadFailsOnAMissingFrame) {
    const std::string frame = "graphic\\frame_battle_kurumitaku.png";
    data_->remove(frame);
    view::SceneView common;
    EXPECT_FALSE(common.load());
    // The checks around this are EXPECTs, which do not leave the test, so the file is put back
    // even when one fails. The same view then loads again, which shows that a failed load leaves
    // it usable.
    data_->write(frame, test_files::solid_bmp(4, 4, {1, 2, 3}));
    EXPECT_TRUE(common.load()) << "loading again after the fault succeeds";
}

// The first row holds the image size and the box it must fit; the second holds the rectangle
// expected on the screen.
struct FitCase {
    int iw, ih, x, y, w, h;
    int left, top, dw, dh;
};

TEST_F(SceneViewTest, DrawFittedKeepsProportionsAndCentres) {
    // The smaller of the two factors wins: 400x100 in a box of 100x100 has 0.25 and 1, giving
    // 100x25. In the narrow case 50 * 0.25 = 12.5 is cut to 12, while the gap of 37.5 in the
    // second case comes out as 38, so a change in rounding shows up here.
    const FitCase cases[] = {
        {100, 50, 10, 20, 200, 200, 10, 70, 200, 100},     // enlarged by 2, centred vertically
        {400, 100, 10, 20, 100, 100, 10, 58, 100, 25},     // factor 0.25, top y + 38
        {50, 100, 10, 20, 200, 200, 60, 20, 100, 200},     // tall: centred horizontally
        {50, 400, 0, 0, 100, 100, 44, 0, 12, 100},         // narrower and taller than the box
        {100, 100, 0, 0, 100, 100, 0, 0, 100, 100},        // tie: exact fit
    };
    // No load() is needed: fitted drawing uses only the image it is given.
    view::SceneView v;
    for (const auto& c : cases) {
        const platform::Handle image = platform::make_image(c.iw, c.ih);
        ASSERT_NE(image, platform::kInvalidHandle);
        // Cleared for each case, so exactly one stretch call must be found afterwards.
        pt::clear_draws();
        ASSERT_TRUE(v.draw_fitted(c.x, c.y, c.w, c.h, image, true));
        const auto stretched = calls_of("stretch");
        ASSERT_EQ(stretched.size(), 1u);
        EXPECT_EQ(stretched[0].x, c.left) << c.iw << "x" << c.ih;
        EXPECT_EQ(stretched[0].y, c.top) << c.iw << "x" << c.ih;
        EXPECT_EQ(stretched[0].w, c.dw) << c.iw << "x" << c.ih;
        EXPECT_EQ(stretched[0].h, c.dh) << c.iw << "x" << c.ih;
        platform::delete_image(image);
    }
    // A corner left of or below the screen is refused, and so is an invalid image at a good
    // corner.
    EXPECT_FALSE(v.draw_fitted(-1, 0, 10, 10, 0, true));
    EXPECT_FALSE(v.draw_fitted(0, 601, 10, 10, 0, true));
    EXPECT_FALSE(v.draw_fitted(0, 0, 10, 10, platform::kInvalidHandle, true));
}

TEST_F(SceneViewTest, DrawScaledTruncatesTheSize) {
    view::SceneView v;
    const platform::Handle image = platform::make_image(100, 50);
    ASSERT_TRUE(v.draw_scaled(800, 600, 1.5, image, false)) << "the far corner passes the check";
    // 100 * 0.333 = 33.3 gives 33 and 50 * 0.333 = 16.65 gives 16; rounding would have made the
    // second one 17.
    ASSERT_TRUE(v.draw_scaled(5, 6, 0.333, image, false));
    const auto stretched = calls_of("stretch");
    ASSERT_EQ(stretched.size(), 2u);
    EXPECT_EQ(stretched[0].w, 150);
    EXPECT_EQ(stretched[0].h, 75);
    EXPECT_EQ(stretched[1].x, 5);
    EXPECT_EQ(stretched[1].y, 6);
    EXPECT_EQ(stretched[1].w, 33);
    EXPECT_EQ(stretched[1].h, 16);
    // The limits include 800 and 600, as the first call showed; 801 is the first x to be refused.
    EXPECT_FALSE(v.draw_scaled(801, 0, 1.0, image, false));
    platform::delete_image(image);
}

// The size the box rule must end at: from `start` down to the first that fits the width.
int fitting_size(const std::string& text, int start, int width) {
    int size = start;
    for (;;) {
        platform::set_font_size(size);
        if (platform::text_width(text) <= width) break;
        --size;
    }
    platform::set_font_size(view::kDefaultFontSize);
    return size;
}

TEST_F(SceneViewTest, BoxTextStartsFromTheCp932Length) {
    view::SceneView v;
    // Ten full-width characters: 20 CP932 bytes (30 in UTF-8), so 100 / 10 gives size 10.
    const std::string twenty = "あいうえおかきくけこ";
    ASSERT_EQ(platform::cp932_length(twenty), 20u);
    // Half the byte count is the divisor: 20 / 2 = 10 and 100 / 10 = 10, which is below the box
    // height of 30. Thirty UTF-8 bytes would give 100 / 15 = 6. The size may still shrink from
    // there until the text fits.
    const int expected = fitting_size(twenty, 10, 100);
    ASSERT_TRUE(v.draw_text_centred(0, 0, 100, 30, twenty, 0xFFFFFF));
    auto texts = calls_of("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].h, expected);
    EXPECT_GE(texts[0].h, 8) << "a UTF-8 byte count would have started at 6";
    // The draw sets its own size while it works and must put the default back.
    EXPECT_EQ(platform::font_size(), view::kDefaultFontSize);

    // Two characters in a box 90 x 40: 90 / 2 = 45 >= 40, so the height decides.
    pt::clear_draws();
    ASSERT_TRUE(v.draw_text_left(0, 100, 90, 40, "あい", 0xFFFFFF));
    texts = calls_of("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].h, fitting_size("あい", 40, 90));
    EXPECT_GT(texts[0].h, 30) << "a UTF-8 byte count would have started at 30";
}

TEST_F(SceneViewTest, BoxTextPlacementByAlignment) {
    struct Case {
        int align;
        const char* name;
    };
    const std::string text = "あいうえ";   // 8 bytes: starts at 60 / 4 = 15, below the height 40
    const int x = 200, y = 300, w = 60, h = 40;
    view::SceneView v;
    for (const Case c : {Case{view::kAlignLeft, "left"}, Case{view::kAlignCentre, "centre"},
                         Case{view::kAlignRight, "right"}}) {
        pt::clear_draws();
        ASSERT_TRUE(v.draw_text_in_box(x, y, w, h, text, 0x102030, 0, c.align)) << c.name;
        const auto texts = calls_of("text");
        ASSERT_EQ(texts.size(), 1u) << c.name;
        // Size and width come from the record because the font decides how far the size shrinks
        // below 15; the positions are then worked out from what was really drawn.
        const int size = texts[0].h;
        const int width = texts[0].w;
        EXPECT_LE(size, 15) << c.name;
        EXPECT_LE(width, w) << c.name;
        EXPECT_EQ(texts[0].r, 0x10);
        switch (c.align) {
            case view::kAlignLeft:
                EXPECT_EQ(texts[0].x, x);
                // Left and right alignment subtract half the spare height, centre alignment adds
                // it. At size 15 the spare half is (40 - 15) / 2 = 12, so left and right start at
                // 288 and centre at 312.
                EXPECT_EQ(texts[0].y, y - (h - size) / 2) << "drawn above the box top";
                break;
            case view::kAlignCentre:
                EXPECT_EQ(texts[0].x, x + (w - width) / 2);
                EXPECT_EQ(texts[0].y, y + (h - size) / 2);
                break;
            default:
                EXPECT_EQ(texts[0].x, x + w - width);
                EXPECT_EQ(texts[0].y, y - (h - size) / 2);
                break;
        }
    }
    // An alignment outside the three known values is refused, as is a corner off the screen.
    EXPECT_FALSE(v.draw_text_in_box(x, y, w, h, text, 0, 0, 3));
    EXPECT_FALSE(v.draw_text_in_box(-1, y, w, h, text, 0, 0, view::kAlignLeft));
    EXPECT_EQ(platform::font_size(), view::kDefaultFontSize);
}

TEST_F(SceneViewTest, BoxTooNarrowForAnySizeFailsWithoutHanging) {
    view::SceneView v;
    // No size can fit a width of zero or less, so the search has to give up by itself. It then
    // draws nothing and restores the font size.
    EXPECT_FALSE(v.draw_text_centred(10, 10, 0, 20, "あいうえお", 0));
    EXPECT_FALSE(v.draw_text_centred(10, 10, -50, 20, "あ", 0));
    EXPECT_EQ(platform::font_size(), view::kDefaultFontSize);
    EXPECT_TRUE(calls_of("text").empty());
}

TEST_F(SceneViewTest, TextLinesStackBySizeAndGap) {
    view::SceneView v;
    ASSERT_TRUE(v.draw_text_lines(50, 60, "ab\ncd\nef", 0xFFFFFF, 12, 3));
    auto texts = calls_of("text");
    ASSERT_EQ(texts.size(), 3u);
    // Each line starts one size plus one gap below the last: 12 + 3 = 15, so 60, 75 and 90.
    const int ys[] = {60, 75, 90};
    const char* lines[] = {"ab", "cd", "ef"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(texts[k].x, 50);
        EXPECT_EQ(texts[k].y, ys[k]);
        EXPECT_EQ(texts[k].text, lines[k]);
        EXPECT_EQ(texts[k].h, 12);
    }
    pt::clear_draws();
    ASSERT_TRUE(v.draw_text_lines_right(300, 0, "一\n二三四", 0xFFFFFF, 20, 0));
    texts = calls_of("text");
    ASSERT_EQ(texts.size(), 2u);
    // Here x is the right edge: each line starts at 300 minus its own width, so the lines end
    // together although their lengths differ.
    for (const auto& t : texts) EXPECT_EQ(t.x + t.w, 300) << t.text;
    EXPECT_GT(texts[1].w, texts[0].w);
    EXPECT_EQ(platform::font_size(), view::kDefaultFontSize);

    // Size 0 is refused, and so are corners off the screen on either axis.
    EXPECT_FALSE(v.draw_text_lines(0, 0, "x", 0, 0, 0));
    EXPECT_FALSE(v.draw_text_lines(801, 0, "x", 0, 10, 0));
    EXPECT_FALSE(v.draw_text_lines(0, -1, "x", 0, 10, 0));
    EXPECT_FALSE(v.draw_text_lines(0, 0, std::string_view{}, 0, 10, 0)) << "missing text";
}

TEST_F(SceneViewTest, SaveRegionReusesTheSmallestFreeId) {
    view::SceneView v;
    EXPECT_EQ(v.save_region(0, 0, 10, 10), 0);
    EXPECT_EQ(v.save_region(10, 0, 10, 10), 1);
    EXPECT_TRUE(v.release_saved(0));
    EXPECT_FALSE(v.release_saved(0));
    EXPECT_EQ(v.save_region(20, 0, 10, 10), 0);
    ASSERT_EQ(v.saved_count(), 2);
    // saved() takes a position, while drawing and releasing take an id. Releasing id 0 moved id 1
    // to the front and the new region went to the end, so positions 0 and 1 hold ids 1 and 0.
    EXPECT_EQ(v.saved(0).id, 1);
    EXPECT_EQ(v.saved(1).id, 0);
    EXPECT_EQ(v.saved(2).id, -1);
    EXPECT_EQ(v.saved(2).image, platform::kInvalidHandle);

    pt::clear_draws();
    EXPECT_TRUE(v.draw_saved_and_release(1, 30, 40));
    const auto images = calls_of("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].x, 30);
    EXPECT_EQ(images[0].y, 40);
    EXPECT_EQ(images[0].w, 10);
    EXPECT_EQ(v.saved_count(), 1);
    // Id 1 was released by the draw above, so a second draw finds nothing.
    EXPECT_FALSE(v.draw_saved(1, 0, 0, false));
    EXPECT_FALSE(v.save_region(0, 0, 0, 10) >= 0) << "an empty rectangle cannot be saved";
}

TEST_F(SceneViewTest, SaveRegionRefusesTheThirtyThirdEntry) {
    view::SceneView v;
    // Ids are handed out upwards from 0 while nothing is released, so each one equals the loop
    // counter.
    for (int i = 0; i < view::SceneView::kSavedCapacity; ++i) ASSERT_EQ(v.save_region(0, 0, 2, 2), i);
    EXPECT_EQ(v.save_region(0, 0, 2, 2), -1);
    // Frees one id from the middle of a full table. It is then the only free one, so the next save
    // must return exactly 17.
    EXPECT_TRUE(v.release_saved(17));
    EXPECT_EQ(v.save_region(0, 0, 2, 2), 17);
}

TEST_F(SceneViewTest, SavedRegionDrawsBackThePixels) {
    view::SceneView v;
    fill(0, 0, 40, 40, kRed);
    fill(10, 10, 10, 10, kBlue);
    const int id = v.save_region(10, 10, 10, 10);
    ASSERT_GE(id, 0);
    // Wipes the screen, so blue can come back only from the saved picture.
    fill(0, 0, 40, 40, kBlack);
    ASSERT_TRUE(v.draw_saved(id, 25, 25, false));
    EXPECT_TRUE(near_colour(pt::pixel(25, 25), kBlue));
    // The picture is 10 by 10 and drawn at 25, so it covers 25 to 34; 35 is the first pixel past
    // it.
    EXPECT_TRUE(near_colour(pt::pixel(34, 34), kBlue));
    EXPECT_TRUE(near_colour(pt::pixel(35, 35), kBlack));
}

TEST_F(SceneViewTest, ShakeShorterThanOneStepOnlyDrawsTheRegionBack) {
    view::SceneView v;
    // A step lasts 10 ms, so 9 ms holds none. What remains is the closing draw of the region in
    // its own place and one present.
    ASSERT_TRUE(v.shake_region(9, 205, 100, 240, 300, false));
    const auto& calls = pt::draws();
    std::vector<std::string> ops;
    for (const auto& c : calls) {
        // Mask calls are left out, as only the order of drawing and presenting is compared.
        if (c.op != "mask") ops.push_back(c.op);
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"image", "present"}));
    EXPECT_EQ(calls_of("image")[0].x, 205);
    EXPECT_EQ(calls_of("image")[0].y, 100);
    // The shake saves the region for itself and must release that copy when done.
    EXPECT_EQ(v.saved_count(), 0);
}

// Samples two pixels whenever the shake draws its saved picture.
class PeekingView : public view::SceneView {
public:
    // shake_region draws its saved picture through this virtual method, so the override can read
    // the screen in the middle of the effect, right after each draw. It keeps the base result, so
    // the shake runs as usual.
    bool draw_saved(int id, int x, int y, bool release) override {
        const bool ok = view::SceneView::draw_saved(id, x, y, release);
        outside.push_back(pt::pixel(97, 97));
        // With the picture moved by -5 on both axes it covers x 95 to 144 and y 95 to 134, so this
        // point inside the region is left bare.
        uncovered.push_back(pt::pixel(146, 136));
        return ok;
    }
    std::vector<std::uint32_t> outside;     // left of and above the region
    std::vector<std::uint32_t> uncovered;   // inside, where the moved picture no longer reaches
};

TEST_F(SceneViewTest, ShakeMovesTheRegionInsideItsOwnRectangleOnly) {
    PeekingView v;
    fill(0, 0, 800, 600, kRed);
    fill(100, 100, 50, 40, kBlue);
    // dx = dy = 4 + 1, and both signs turn negative.
    pt::script_random([](int n) { return n == 9 ? 4 : 1; });
    pt::clear_draws();
    const int start = platform::now_ms();
    ASSERT_TRUE(v.shake_region(30, 100, 100, 50, 40, true));
    EXPECT_GE(platform::now_ms() - start, 30) << "three steps of 10 ms";

    std::vector<std::string> ops;
    for (const auto& c : pt::draws()) {
        if (c.op != "mask") ops.push_back(c.op);
    }
    const std::vector<std::string> step{"box", "image", "present"};
    std::vector<std::string> expected;
    // 30 ms make three steps of 10, each a background box, the moved picture and a present. The
    // last image and present put the region back in place.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), step.begin(), step.end());
    expected.insert(expected.end(), {"image", "present"});
    EXPECT_EQ(ops, expected);
    const auto images = calls_of("image");
    EXPECT_EQ(images[0].x, 95);
    EXPECT_EQ(images[0].y, 95);
    EXPECT_EQ(images.back().x, 100);

    // During the steps: the black background shows where the picture moved away, and
    // nothing reaches outside the region.
    ASSERT_EQ(v.uncovered.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near_colour(v.uncovered[static_cast<std::size_t>(i)], kBlack)) << "step " << i;
        EXPECT_TRUE(near_colour(v.outside[static_cast<std::size_t>(i)], kRed)) << "step " << i;
    }
    // Outside the region nothing changed, inside it is whole again.
    EXPECT_TRUE(near_colour(pt::pixel(97, 97), kRed));
    // The region spans x 100 to 149 and y 100 to 139. 150 is the first column outside it, and
    // (149, 139) is its last pixel.
    EXPECT_TRUE(near_colour(pt::pixel(150, 120), kRed));
    EXPECT_TRUE(near_colour(pt::pixel(100, 100), kBlue));
    EXPECT_TRUE(near_colour(pt::pixel(149, 139), kBlue));
    // The mask is gone afterwards.
    fill(0, 0, 10, 10, kBlack);
    EXPECT_TRUE(near_colour(pt::pixel(5, 5), kBlack));
    EXPECT_EQ(v.saved_count(), 0);
}

TEST_F(SceneViewTest, ShakeWithoutMaskImagesFailsAndLiftsTheMask) {
    // With one mask picture missing the shake cannot finish, but it must still release its saved
    // region and lift the mask.
    data_->remove(std::string(view::kMaskWhite));
    view::SceneView v;
    EXPECT_FALSE(v.shake_region(50, 10, 10, 20, 20, false));
    EXPECT_EQ(v.saved_count(), 0);
    // Well away from the region at 10 to 29, so a mask left on would have kept this box off the
    // screen.
    fill(300, 300, 10, 10, kBlue);
    EXPECT_TRUE(near_colour(pt::pixel(305, 305), kBlue)) << "drawing is not confined any more";
    // Puts the file back for the other tests, which share the data root.
    data_->write(std::string(view::kMaskWhite), test_files::solid_bmp(2, 2, {255, 255, 255}));
}

TEST_F(SceneViewTest, LayersCaptureShiftAndDrawBack) {
    view::SceneView v;
    // The layers exist only after load, so it has to come before any capture.
    ASSERT_TRUE(v.load());
    fill(0, 0, 800, 600, kBlack);
    fill(0, 0, 20, 20, kBlue);
    // Layer 1 now holds a black screen with a blue square from 0 to 19 in its top left corner.
    ASSERT_TRUE(v.capture_layers(view::kLayer1));

    fill(0, 0, 800, 600, kRed);
    ASSERT_TRUE(v.shift_layers(30, 40, view::kLayer1));
    // The shifted square would lie here, so blue would mean that shifting had drawn on the screen.
    EXPECT_TRUE(near_colour(pt::pixel(35, 45), kRed)) << "the screen is left as it was";

    fill(0, 0, 800, 600, kRed);
    pt::clear_draws();
    ASSERT_TRUE(v.draw_layers_and_present(view::kLayer1 | view::kLayer3));
    // The flags combine, one image for each chosen layer, followed by a single present.
    EXPECT_EQ(calls_of("image").size(), 2u);
    EXPECT_EQ(pt::draws().back().op, "present");
    // The layer's picture moved by (30, 40).
    EXPECT_TRUE(near_colour(pt::pixel(35, 45), kBlue));
    // The square moved to x 30 to 49 and y 40 to 59, so this is its last pixel. The next one is
    // the captured black, while (5, 5) lies in the strip the shift left empty and keeps the red
    // ground.
    EXPECT_TRUE(near_colour(pt::pixel(49, 59), kBlue));
    EXPECT_TRUE(near_colour(pt::pixel(50, 60), kBlack));
    EXPECT_TRUE(near_colour(pt::pixel(5, 5), kRed)) << "uncovered layer area is transparent";
}

// A position outside a table reads as nothing there instead of throwing.
TEST_F(SceneViewTest, AccessorsReadPositionsOutsideTheirTablesAsEmpty) {
    view::SceneView v;
    ASSERT_TRUE(v.load());
    // The table is filled to the end, so a bad position that was clamped or wrapped would return a
    // real id instead of -1.
    for (int i = 0; i < view::SceneView::kSavedCapacity; ++i) ASSERT_EQ(v.save_region(0, 0, 2, 2), i);
    for (int i = 0; i < view::SceneView::kLayerCount; ++i) {
        EXPECT_NE(v.layer(i), platform::kInvalidHandle) << i;
    }
    EXPECT_EQ(v.saved(view::SceneView::kSavedCapacity - 1).id, view::SceneView::kSavedCapacity - 1);
    for (const int bad : {-1, view::SceneView::kLayerCount, 1000}) {
        EXPECT_EQ(v.layer(bad), platform::kInvalidHandle) << bad;
    }
    for (const int bad : {-1, view::SceneView::kSavedCapacity, 1 << 30}) {
        EXPECT_EQ(v.saved(bad).id, -1) << bad;
        EXPECT_EQ(v.saved(bad).image, platform::kInvalidHandle) << bad;
    }
}

TEST_F(SceneViewTest, FillsCheckTheirCorner) {
    view::SceneView v;
    EXPECT_TRUE(v.fill_black(800, 600, 10, 10));
    EXPECT_FALSE(v.fill_black(-1, 0, 10, 10));
    EXPECT_FALSE(v.fill_transparent(0, 601, 10, 10));
    EXPECT_FALSE(v.fill_black_box(801, 0, 900, 10));
    // This call takes two corners, not a size: from (10, 20) to (30, 50) makes a box 20 wide and
    // 30 high.
    ASSERT_TRUE(v.fill_black_box(10, 20, 30, 50));
    const auto boxes = calls_of("box");
    // Only the two accepted fills are recorded, so the refused ones drew nothing and the corner
    // box is the second entry.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].x, 10);
    EXPECT_EQ(boxes[1].w, 20);
    EXPECT_EQ(boxes[1].h, 30);
    EXPECT_TRUE(boxes[1].filled);
}

}  // namespace
