// The sample table: drawn in full, every picture inside its area, written as PNG for a person.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_test_support.h"
#include "view/battle/battle_preview.h"

namespace battle_test {
namespace {

using Preview = BattleScreen;

struct Area {
    int x, y, w, h;
    bool holds(const DrawCall& d) const {
        // Rotated draws are recorded by their centre.
        const int left = d.op == "rotate" ? d.x - d.w / 2 : d.x;
        const int top = d.op == "rotate" ? d.y - d.h / 2 : d.y;
        return left >= x && top >= y && left + d.w <= x + w && top + d.h <= y + h;
    }
};

constexpr Area kScreen{0, 0, 800, 600};
constexpr Area kTable{5, 5, 640, 480};

bool is_tile_part(const DrawCall& d) {
    for (const char* part : {"\\pai_head", "\\pai_tail", "\\pai_char_", "\\pai_cursor"}) {
        if (d.image.find(part) != std::string::npos) return true;
    }
    return false;
}

// The real data set when it has been built (MOSAIQ_DATA may name one built elsewhere), the
// fake one otherwise.
std::string preview_data_root() {
    const char* env = std::getenv("MOSAIQ_DATA");
    const std::filesystem::path real(env != nullptr && *env != '\0' ? env : MOSAIQ_TEST_DATA_DIR);
    if (std::filesystem::exists(real / "graphic" / "battle_bg_main.png") &&
        std::filesystem::exists(real / "data" / "pai_to_char.csv")) {
        return real.string();
    }
    return {};
}

// Loads every table and picture from `root`; empty root means the fake set.
void load_from(const std::string& root) {
    platform::Options o;
    o.headless = true;
    o.data_root = root.empty() ? loaded_screen().data.root() : root;
    ASSERT_TRUE(platform::configure(o));
    mosaiq::TileCharacterTable tiles;
    if (root.empty()) {
        ASSERT_TRUE(tiles.load_bytes(FakeDataSet::kTileCsv).ok);
    } else {
        ASSERT_TRUE(tiles.load());
    }
    ASSERT_TRUE(loaded_screen().common->load());
    view::BattleView stage_view(0);
    ASSERT_TRUE(stage_view.load()) << platform::last_error();
}

TEST_F(Preview, SampleTableDrawsEveryPartInsideItsArea) {
    const auto scene = view::sample_battle_scene();
    ASSERT_TRUE(view::draw_battle_table(view, scene));
    int tiles = 0;
    for (const auto& d : draws()) {
        if (d.op == "present" || d.op == "text") continue;
        EXPECT_TRUE(kScreen.holds(d)) << d.op << " " << d.image << " at " << d.x << "," << d.y;
        if (is_tile_part(d)) {
            ++tiles;
            EXPECT_TRUE(kTable.holds(d)) << d.image << " at " << d.x << "," << d.y;
        }
    }
    EXPECT_GT(tiles, 100) << "every row of every seat";
    EXPECT_FALSE(showing("battle_reach_chip").empty());
    EXPECT_FALSE(showing("spel_icon_").empty());
    EXPECT_FALSE(showing("battle_dealer_icon").empty());
    EXPECT_TRUE(of("present").empty());
}

TEST_F(Preview, WritesThePreviewPictures) {
    const std::string real = preview_data_root();
    if (!real.empty()) load_from(real);
    const std::filesystem::path out = std::filesystem::path(MOSAIQ_BINARY_DIR) / "battle_preview.png";
    const std::filesystem::path table = std::filesystem::path(MOSAIQ_BINARY_DIR) / "battle_preview_table.png";
    ASSERT_TRUE(view::draw_battle_table(view, view::sample_battle_scene()));
    EXPECT_TRUE(platform::save_screenshot(table.string()));
    clear();
    ASSERT_TRUE(view::draw_battle_preview(view));
    EXPECT_TRUE(platform::save_screenshot(out.string()));
    EXPECT_EQ(draws().back().op, "present");
    EXPECT_TRUE(view.restore_centre());
    if (!real.empty()) load_from({});
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
    std::cout << "preview (" << (real.empty() ? "fake data" : "data set") << "): " << out << "\n";
}

// Every card 0..23 in force on every seat, on the real data set when it is built (where the
// cards without an icon of their own stand for a 640 x 400 picture): what the icon grid draws
// stays inside the grid, by the draw record and by the pixels around it.
TEST_F(Preview, CardIconsStayInsideTheGridForEveryCardOnEverySeat) {
    const std::string real = preview_data_root();
    if (!real.empty()) load_from(real);
    constexpr Area kGrid[] = {{5 + 65, 490 + 3, 65, 98},
                              {728 + 1, 255 + 129, 65, 98},
                              {689 + 1, 5 + 129, 65, 98},
                              {650 + 1, 255 + 129, 65, 98}};
    const std::uint32_t ground = platform::colour(1, 2, 3);
    // A frame of pixels 40 wide around the grid, sampled every third pixel.
    const auto around = [&](const Area& g) {
        std::vector<std::uint32_t> px;
        for (int y = g.y - 40; y < g.y + g.h + 40; y += 3) {
            for (int x = g.x - 40; x < g.x + g.w + 40; x += 3) {
                const bool inside = x >= g.x && x < g.x + g.w && y >= g.y && y < g.y + g.h;
                if (!inside) px.push_back(platform::testing::pixel(x, y));
            }
        }
        return px;
    };
    for (int seat = 0; seat < 4; ++seat) {
        const Area& grid = kGrid[seat];
        for (mosaiq::CardId card = 0; card < mosaiq::kCardCount; ++card) {
            SCOPED_TRACE(testing::Message() << "seat " << seat << ", card " << card);
            platform::draw_box(0, 0, 800, 600, ground, true);
            const std::vector<std::uint32_t> before = around(grid);
            std::array<std::uint8_t, view::kCardListSize> in_force{};
            in_force[static_cast<std::size_t>(card)] = 1;
            clear();
            ASSERT_TRUE(view.show_card_icons(seat, in_force));
            int pictures = 0;
            for (const auto& d : draws()) {
                EXPECT_TRUE(grid.holds(d)) << d.op << " " << d.image << " at " << d.x << "," << d.y
                                           << " " << d.w << "x" << d.h;
                if (d.op == "image" || d.op == "stretch") {
                    ++pictures;
                    EXPECT_LE(d.w, 32);
                    EXPECT_LE(d.h, 32);
                }
            }
            const bool lasting = !mosaiq::SpellCardCatalogue::icon_image_path(card).empty();
            EXPECT_EQ(pictures, lasting ? 1 : 0);
            EXPECT_TRUE(around(grid) == before) << "pixels changed outside the grid";
        }
    }
    if (!real.empty()) load_from({});
}

// A button drawn plain over its lit picture (the focus moves on, the button is disabled)
// goes over it with the key colour see-through: the plain picture must hide every pixel
// of the lit one, or the focus ring stays around the button's corners.
TEST_F(Preview, PlainButtonsHideTheirLitPictures) {
    const std::string real = preview_data_root();
    if (real.empty()) GTEST_SKIP() << "no data set built";
    load_from(real);
    const std::uint32_t ground = platform::colour(10, 20, 30);
    for (const char* name : {"battle_button_next", "battle_button_agari", "battle_button_pon",
                             "battle_button_reach", "battle_retry_yes", "battle_retry_no"}) {
        const std::string path = std::string("graphic\\") + name;
        const platform::Handle plain = platform::load_image(path + ".png");
        const platform::Handle lit = platform::load_image(path + "_f.png");
        ASSERT_NE(plain, platform::kInvalidHandle) << name;
        ASSERT_NE(lit, platform::kInvalidHandle) << name;
        int w = 0, h = 0;
        ASSERT_EQ(platform::image_size(plain, w, h), 0);
        const auto drawn = [&](bool over_lit) {
            platform::draw_box(0, 0, w, h, ground, true);
            if (over_lit) platform::draw_image(0, 0, lit, true);
            platform::draw_image(0, 0, plain, true);
            std::vector<std::uint32_t> px;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) px.push_back(platform::testing::pixel(x, y));
            }
            return px;
        };
        const std::vector<std::uint32_t> alone = drawn(false);
        const std::vector<std::uint32_t> over = drawn(true);
        int left = 0;
        for (std::size_t i = 0; i < alone.size(); ++i) left += alone[i] != over[i] ? 1 : 0;
        EXPECT_EQ(left, 0) << name << ": pixels of the lit picture still showing";
        platform::delete_image(plain);
        platform::delete_image(lit);
    }
    load_from({});
}

}  // namespace
}  // namespace battle_test
