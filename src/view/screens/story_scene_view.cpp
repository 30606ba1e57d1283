// A story scene's drawing.
#include "view/screens/story_scene_view.h"

#include <array>

namespace view {
namespace {

// Composes a story page in layers: stage frame, the two standing characters, an optional title
// plate, then the speaker's name, the text and the prompt. The view holds no images; the pictures
// come from the shared set, which the common scene must have loaded. Character ids index the cast
// table and stages the colour table, so both tables must keep the order of their ids. story_name
// also gives other screens the cast's names.
struct CastColour {
    std::string_view name;
    int r, g, b;   // the character's dark colour, for the name
};

// By CharacterId 0..10, as the data set's characters are named and coloured.
constexpr std::array<CastColour, 11> kCast{{
    {"", 0x3a, 0x2a, 0x30},
    {"アオイ", 0x24, 0x5b, 0x8f},
    {"クルミ", 0x6f, 0x4a, 0x1c},
    {"ツバキ", 0x7e, 0x1f, 0x33},
    {"ロザリー", 0x52, 0x10, 0x2a},
    {"シオリ", 0x7d, 0x5c, 0x10},
    {"ニナ", 0x4f, 0x3a, 0x8a},
    {"ホノカ", 0x8e, 0x3d, 0x0b},
    {"エリーゼ", 0x6e, 0x24, 0x60},
    {"オーキッド", 0x55, 0x23, 0x7a},
    {"主人公", 0x22, 0x3b, 0x66},
}};

struct StageColour {
    int r, g, b;      // main
    int dr, dg, db;   // dark
};
// As the stages' frames are coloured.
constexpr std::array<StageColour, kStageCount> kStageColours{{
    {0x3f, 0x8f, 0x5a, 0x1f, 0x4a, 0x2e},
    {0x5b, 0x4f, 0x8c, 0x2a, 0x23, 0x47},
    {0x7e, 0x2f, 0x4a, 0x3a, 0x12, 0x21},
    {0xb9, 0x78, 0x3a, 0x5d, 0x38, 0x15},
}};

// Excludes 0 (nobody) and 11 (random); the upper bound follows the table's size.
bool cast_member(int c) { return c >= 1 && c < static_cast<int>(kCast.size()); }

// The standing pictures stand behind the text box: only the rows above it are drawn.
constexpr int kStandTop = 70;
constexpr int kStandWidth = 300;
constexpr int kLeftStandX = 50;
constexpr int kRightStandX = 450;
constexpr int kDimmed = 170;

bool draw_stand(int character, int x, bool lit) {
    // An unfilled side of the cast is normal and counts as drawn, whereas a cast member whose
    // picture isn't loaded fails the page.
    if (!cast_member(character)) return true;
    const Handle image = shared_images().standing[static_cast<std::size_t>(character)];
    if (image == platform::kInvalidHandle) return false;
    if (!lit) platform::set_brightness(kDimmed, kDimmed, kDimmed);
    // Cuts the picture off at the top edge of the text box, so moving the box changes how much of
    // the figure shows.
    const int shown = kStoryBoxY - kStandTop;
    const bool ok = platform::draw_sub_image(x, kStandTop, 0, 0, kStandWidth, shown, image, true) == 0;
    // Brightness is platform state that outlasts this call, so it is restored before the result is
    // returned, even when drawing failed; otherwise later images would be dimmed too.
    platform::set_brightness(255, 255, 255);
    return ok;
}

}  // namespace

std::string_view story_name(int character) {
    return cast_member(character) ? kCast[static_cast<std::size_t>(character)].name : std::string_view{};
}

// Nothing to load, since every picture used here is shared.
bool StorySceneView::load() { return true; }

bool StorySceneView::draw_page(int stage, const StoryLine& line, const StoryCast& cast,
                               std::string_view title, std::string_view prompt) {
    if (stage < 0 || stage >= kStageCount) return false;
    const Handle frame = shared_images().story_frame[static_cast<std::size_t>(stage)];
    if (frame == platform::kInvalidHandle || platform::draw_image(0, 0, frame, false) != 0) return false;
    // The side whose id matches the speaker is drawn at full brightness. When neither matches, as
    // in narration, both are dimmed.
    if (!draw_stand(cast.left, kLeftStandX, cast.left == line.speaker) ||
        !draw_stand(cast.right, kRightStandX, cast.right == line.speaker)) {
        return false;
    }
    const std::uint32_t white = platform::colour(255, 255, 255);
    const std::uint32_t ink = platform::colour(0x3a, 0x2a, 0x30);
    if (!title.empty()) {
        // On a plate under the stage's name, in the stage's colour.
        const StageColour& sc = kStageColours[static_cast<std::size_t>(stage)];
        // The size must be set before measuring, because the plate is built from the title's
        // width. A width of 200 gives an outer box from x 24 to 256 and an inner one from 27 to
        // 253, with the text from 40 to 240, 16 px from either outer edge.
        if (platform::set_font_size(26) != 0) return false;
        const int w = platform::text_width(title);
        platform::draw_box(24, 84, 24 + w + 32, 126, platform::colour(sc.dr, sc.dg, sc.db), true);
        platform::draw_box(27, 87, 24 + w + 29, 123, platform::colour(sc.r, sc.g, sc.b), true);
        platform::draw_text(40, 91, title, white, platform::colour(sc.dr, sc.dg, sc.db));
        // Puts back the default size of 10 for later text.
        platform::set_font_size(10);
    }
    int text_y = kStoryBoxY + 22;
    if (cast_member(line.speaker)) {
        const CastColour& c = kCast[static_cast<std::size_t>(line.speaker)];
        // A line can carry its own name for the speaker, which replaces the cast name but keeps
        // the character's colour.
        const std::string_view name = line.name.empty() ? c.name : line.name;
        if (!draw_text_lines(kStoryBoxX + 28, kStoryBoxY + 16, name, platform::colour(c.r, c.g, c.b), 24, 0))
            return false;
        // Moves the text down from offset 22 to 58 to clear the name; without a cast speaker it
        // starts higher.
        text_y = kStoryBoxY + 58;
    }
    if (!draw_text_lines(kStoryBoxX + 36, text_y, line.text, line.speaker == kNarration ? platform::colour(0x5a, 0x4a, 0x50) : ink,
                         21, 12)) {
        return false;
    }
    return draw_text_lines_right(kStoryBoxX + kStoryBoxW - 20, kStoryBoxY + kStoryBoxH - 26, prompt,
                                 platform::colour(0x8a, 0x7a, 0x80), 13, 0);
}

bool StorySceneView::present() {
    platform::present();
    return true;
}

}  // namespace view
