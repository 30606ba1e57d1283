// Rendered texts: the cache keeps the most recently used within its bound, and a rehearsal
// renders texts ahead without drawing, so that drawing them later gives the same pixels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_cache.h"
#include "headless_start.h"
#include "temp_dir.h"

namespace {

using platform::CachedText;
using platform::TextCache;

// An entry without a texture, told apart by its width.
CachedText marked(int w) { return CachedText{nullptr, w, 1}; }

// Yields -1 for a key that is not held, which no entry made by marked() here uses as its width.
// The find inside counts as a use, so every check through this helper also moves its entry to the
// most recent end, and the order of the checks decides what is dropped next.
int width_of(TextCache& cache, const std::string& key) {
    const CachedText* t = cache.find(key);
    return t == nullptr ? -1 : t->w;
}

// With a limit of 3, a, b and c fill the cache and the lookup of a leaves the order b, c, a, so
// adding d drops b. The checks that follow look up a, c and d in turn, which makes a the oldest
// when e arrives.
TEST(TextCache, LetsGoOfTheLeastRecentlyUsedBeyondItsLimit) {
    TextCache cache(3);
    cache.add("a", marked(1));
    cache.add("b", marked(2));
    cache.add("c", marked(3));
    EXPECT_EQ(width_of(cache, "a"), 1) << "a is now the most recently used";
    cache.add("d", marked(4));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(width_of(cache, "b"), -1) << "b was used least recently";
    EXPECT_EQ(width_of(cache, "a"), 1);
    EXPECT_EQ(width_of(cache, "c"), 3);
    EXPECT_EQ(width_of(cache, "d"), 4);
    // c and d were looked up after a: a goes next.
    cache.add("e", marked(5));
    EXPECT_EQ(width_of(cache, "a"), -1);
    EXPECT_EQ(cache.size(), 3u);
}

// The second add of a comes while the cache is full at 2. Had it counted as a new entry, something
// would have been dropped; b still being found with width 2 shows that the add only swapped the
// value.
TEST(TextCache, ANewTextUnderAHeldKeyReplacesItAndClearEmpties) {
    TextCache cache(2);
    cache.add("a", marked(1));
    cache.add("b", marked(2));
    cache.add("a", marked(10));
    EXPECT_EQ(cache.size(), 2u) << "a replaced, nothing dropped";
    EXPECT_EQ(width_of(cache, "a"), 10);
    EXPECT_EQ(width_of(cache, "b"), 2);
    // b was looked up after a, so a goes first.
    cache.add("c", marked(3));
    EXPECT_EQ(width_of(cache, "a"), -1);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(width_of(cache, "b"), -1);
    cache.add("b", marked(7));
    EXPECT_EQ(width_of(cache, "b"), 7) << "usable again after a clear";
}

// Each check changes one part of the base key, and the edge differs by only 1. The last pair, size
// 1 with colour 23 against size 12 with colour 3, would both read 123 if the numbers were joined
// without a separator.
TEST(TextCache, KeysTellSizeColourEdgeAndCharactersApart) {
    const std::string base = platform::text_key("点", 12, 0xFFFFFF, 0);
    EXPECT_NE(base, platform::text_key("点", 13, 0xFFFFFF, 0));
    EXPECT_NE(base, platform::text_key("点", 12, 0xFFFF00, 0));
    EXPECT_NE(base, platform::text_key("点", 12, 0xFFFFFF, 0x000001));
    EXPECT_NE(base, platform::text_key("点点", 12, 0xFFFFFF, 0));
    // A digit of the size never runs into the colour.
    EXPECT_NE(platform::text_key("x", 1, 23, 0), platform::text_key("x", 12, 3, 0));
}

class HeadlessText : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(testutil::start_headless(dir.str()));
        ASSERT_EQ(platform::set_font_face("ＭＳ Ｐ明朝"), 0) << platform::last_error();
        ASSERT_EQ(platform::set_font_size(16), 0);
        // Filling with a known ground lets a test recognise a text's pixels as those that differ
        // from kGround.
        platform::draw_box(0, 0, 800, 600, kGround, true);
    }
    // Recording is switched off here because a test may leave it on. The folder is a member of the
    // fixture, so it is removed only after the data root has been unmounted.
    void TearDown() override {
        platform::testing::record_draws(false);
        platform::shutdown();
        platform::unmount_data_root();
    }
    // Pixels are listed row by row from the top left, so two results compare meaningfully only
    // when taken with the same width and height.
    static std::vector<std::uint32_t> area(int x, int y, int w, int h) {
        std::vector<std::uint32_t> px;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) px.push_back(platform::testing::pixel(i, j));
        return px;
    }
    // Draws as many other texts as it takes to push everything drawn before out of the cache.
    static void crowd_out() {
        // Rehearsing renders the texts into the cache while leaving the back buffer as it was. The
        // number makes 400 different keys, well past the 128 texts the cache may hold.
        const platform::Rehearsal quiet;
        for (int i = 0; i < 400; ++i) platform::draw_text(0, 0, "埋" + std::to_string(i), kWhite, 0);
    }
    static constexpr std::uint32_t kGround = 0x203040;
    static constexpr std::uint32_t kWhite = 0xFFFFFF;
    testutil::TempDir dir;
};

TEST_F(HeadlessText, ARehearsalDrawsRecordsCopiesAndPresentsNothing) {
    ASSERT_EQ(platform::draw_text(10, 10, "見本", kWhite, 0), 0);
    const platform::Handle copy = platform::make_image(60, 30);
    ASSERT_EQ(platform::copy_screen(0, 0, 60, 30, copy), 0);
    platform::draw_box(0, 0, 800, 600, kGround, true);
    const std::vector<std::uint32_t> before = area(0, 0, 120, 60);
    // Recording starts after the preparatory draws, so any entry found later must come from the
    // rehearsal.
    platform::testing::record_draws(true);
    {
        const platform::Rehearsal quiet;
        const platform::Rehearsal nested;
        EXPECT_EQ(platform::draw_text(10, 10, "勝点(親)", kWhite, 0), 0);
        EXPECT_EQ(platform::draw_text(10, 30, "縁取り", kWhite, 0xFF0000), 0);
        EXPECT_EQ(platform::draw_box(0, 0, 100, 50, 0xFF00FF, true), 0);
        EXPECT_EQ(platform::draw_image(0, 0, copy, false), 0);
        // Over a copy that holds the drawn text: the ground must not reach it.
        EXPECT_EQ(platform::copy_screen(0, 0, 60, 30, copy), 0);
        EXPECT_EQ(platform::present(), 0);
    }
    EXPECT_TRUE(platform::testing::draws().empty());
    EXPECT_EQ(area(0, 0, 120, 60), before) << "nothing reached the back buffer";
    // The copy still holds the text drawn before the rehearsal.
    platform::draw_image(0, 0, copy, false);
    int lit = 0;
    // This area lies inside the 60 by 30 copy. Had the rehearsed copy_screen taken the bare
    // ground, the count would be 0.
    for (const std::uint32_t p : area(10, 10, 40, 18)) lit += p != kGround ? 1 : 0;
    EXPECT_GT(lit, 20);
    // Drawing goes on as ever once the rehearsal is over.
    platform::testing::clear_draws();
    // Recording is still on and the image drawn above was noted, so the list had to be cleared for
    // this box to be the single entry.
    EXPECT_EQ(platform::draw_box(0, 0, 10, 10, 0xFF00FF, true), 0);
    EXPECT_EQ(platform::testing::pixel(5, 5), 0xFF00FFu);
    EXPECT_EQ(platform::testing::draws().size(), 1u);
    platform::delete_image(copy);
}

TEST_F(HeadlessText, ARehearsedTextIsDrawnFromTheCacheWithTheSamePixels) {
    struct Case {
        const char* text;
        int size;
        std::uint32_t colour;
        std::uint32_t edge;
    };
    const std::array<Case, 4> cases{{
        {"鍵と錠前", 24, 0xFFFF00, 0},
        {"-142点", 12, 0xFF0000, 0},
        {"ダブルリーチ(親)", 12, kWhite, 0},
        {"縁取り", 20, kWhite, 0x0000FF},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::set_font_size(c.size);
        // The width is measured in the current font size, so the size must be set first. The few
        // extra pixels leave room around the text.
        const int w = platform::text_width(c.text) + 4;
        const int h = c.size + 6;
        // Drawn at once: rendered in the draw.
        platform::draw_box(0, 0, 800, 600, kGround, true);
        const long rendered = platform::testing::texts_rendered();
        ASSERT_EQ(platform::draw_text(10, 10, c.text, c.colour, c.edge), 0);
        ASSERT_EQ(platform::testing::texts_rendered(), rendered + 1);
        const std::vector<std::uint32_t> at_once = area(10, 10, w, h);

        crowd_out();
        platform::set_font_size(c.size);
        platform::draw_box(0, 0, 800, 600, kGround, true);
        // Read after crowd_out, whose own renders would otherwise be counted.
        const long before = platform::testing::texts_rendered();
        {
            const platform::Rehearsal quiet;
            // Rehearsed at another place than the later draw, so the cached text must serve any
            // position.
            ASSERT_EQ(platform::draw_text(300, 200, c.text, c.colour, c.edge), 0);
        }
        EXPECT_EQ(platform::testing::texts_rendered(), before + 1) << "rendered by the rehearsal";
        ASSERT_EQ(platform::draw_text(10, 10, c.text, c.colour, c.edge), 0);
        EXPECT_EQ(platform::testing::texts_rendered(), before + 1) << "drawn from the cache";
        EXPECT_EQ(area(10, 10, w, h), at_once);
    }
    platform::set_font_size(10);
}

TEST_F(HeadlessText, AChangedTextIsRenderedAfreshAndTheCacheStaysBounded) {
    // Gives 1 when the draw had to render the text and 0 when the cache supplied it.
    const auto renders_of = [](const char* text, int size, std::uint32_t colour) {
        const long before = platform::testing::texts_rendered();
        platform::set_font_size(size);
        platform::draw_text(10, 10, text, colour, 0);
        return platform::testing::texts_rendered() - before;
    };
    EXPECT_EQ(renders_of("持ち点 300", 12, kWhite), 1);
    EXPECT_EQ(renders_of("持ち点 300", 12, kWhite), 0) << "the same text again";
    EXPECT_EQ(renders_of("持ち点 301", 12, kWhite), 1) << "other characters";
    EXPECT_EQ(renders_of("持ち点 300", 14, kWhite), 1) << "another size";
    EXPECT_EQ(renders_of("持ち点 300", 12, 0xFF0000), 1) << "another colour";
    EXPECT_EQ(renders_of("持ち点 300", 12, kWhite), 0) << "the first is still held";

    // A text drawn every step stays held however many new ones come between.
    const long start = platform::testing::texts_rendered();
    for (int i = 0; i < 1000; ++i) {
        platform::draw_text(10, 10, "手順 " + std::to_string(i), kWhite, 0);
        platform::draw_text(10, 30, "スペカ", kWhite, 0);
    }
    // Each numbered text is rendered once, and the repeated one only on its first draw. Dropping
    // by age of adding instead of last use would render it again and exceed 1001.
    EXPECT_EQ(platform::testing::texts_rendered() - start, 1000 + 1);
    EXPECT_LE(platform::testing::texts_held(), 128u);
    EXPECT_GE(platform::testing::texts_held(), 100u) << "it does hold texts";
    platform::set_font_size(10);
}

}  // namespace
