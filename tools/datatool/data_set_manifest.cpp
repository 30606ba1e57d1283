// The list of files the game loads, built from the game's own tables of names where it has them.
#include "data_set_manifest.h"

#include <array>
#include <set>
#include <string_view>

#include "audio/music_manager.h"
#include "app/shell.h"
#include "audio/sound_effect_manager.h"
#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "data/yaku_table.h"
#include "screen_files.h"
#include "view/battle/battle_assets.h"
#include "view/scene_view.h"
#include "view/screens/stage_select_view.h"
#include "view/screens/chapter_list_view.h"
#include "view/screens/staff_roll_view.h"

namespace mosaiq::datatool {

namespace {

// Battle pictures the battle view names in place rather than in a table.
constexpr std::array<std::string_view, 9> kBattlePanelFiles{
    "graphic\\battle_bg_main.png",      "graphic\\battle_bg_player.png",
    "graphic\\battle_bg_status_1p.png", "graphic\\battle_bg_status_com.png",
    "graphic\\battle_bg_sub.png",       "graphic\\battle_reach_chip.png",
    "graphic\\battle_dealer_icon.png",  "graphic\\battle_frame_yaku.png",
    "graphic\\battle_frame_score.png",
};
// Cut-ins of the trio's members and of the trio itself (cards 18..21).
constexpr std::array<std::string_view, 4> kTrioCutinFiles{
    "graphic\\battle_cutin_roka.png", "graphic\\battle_cutin_miyu.png",
    "graphic\\battle_cutin_sena.png", "graphic\\battle_cutin_orchid.png",
};
// Characters 1..8 each own two cards and have a cut-in of their own.
constexpr std::size_t kFirstCutinOwner = 1;
// Inclusive, since the loop in add_battle_images runs while owner <= 8. The number indexes
// view::kCharacterKeys directly, so that table must hold at least nine keys in character order.
constexpr std::size_t kLastCutinOwner = 8;

// Gathers the manifest in call order. The first add of a path fixes its position, kind and cells;
// a later add of the same path changes nothing, even with another kind.
class Builder {
public:
    void add(std::string_view path, FileKind kind, CellGrid cells = {}) {
        // Owned copy, because callers may pass a view of a temporary, such as the string graphic()
        // returns.
        std::string p(path);
        // The set takes a copy of p, which leaves p intact to be moved into the entry below.
        if (!seen_.insert(p).second) return;   // shared names are checked once
        entries_.push_back({std::move(p), kind, cells});
    }
    // A template so that arrays of any length fit, as long as their elements convert to
    // string_view. It passes no grid, so a kCells picture has to go through add() itself.
    template <typename Names>
    void add_all(const Names& names, FileKind kind) {
        for (const auto& n : names) add(n, kind);
    }
    // Call last: the entries are moved out but seen_ keeps their names, so adding one of them
    // again would be dropped.
    std::vector<ManifestEntry> take() { return std::move(entries_); }

private:
    std::vector<ManifestEntry> entries_;
    // Compares exact spelling: two names that differ in case or in slash direction count as two
    // files.
    std::set<std::string, std::less<>> seen_;
};

// Joins the parts with nothing between them, so the prefix brings its own underscore and the
// suffix its extension: "battle_cutin_", "roka", ".png" gives graphic\battle_cutin_roka.png.
std::string graphic(std::string_view prefix, std::string_view key, std::string_view suffix) {
    std::string name = "graphic\\";
    name += prefix;
    name += key;
    name += suffix;
    return name;
}

void add_start_up(Builder& b) {
    b.add(app::kDataSetMarkerFile, FileKind::kMarker);
    b.add(view::kLoadingPicture, FileKind::kPicture);
    b.add(TileCharacterTable::kFilePath, FileKind::kTable);
    b.add(YakuTable::kFilePath, FileKind::kTable);
    b.add_all(audio::kMusicFiles, FileKind::kMusic);
    b.add_all(audio::kSoundEffectFiles, FileKind::kSound);
}

void add_shared_images(Builder& b) {
    const auto per_character = [&](std::string_view prefix, std::string_view suffix) {
        for (const auto k : view::kCharacterKeys) {
            b.add(graphic(prefix, k, suffix), FileKind::kPicture);
        }
    };
    const auto per_stage = [&](std::string_view prefix) {
        for (const auto s : view::kStageKeys) b.add(graphic(prefix, s, ".png"), FileKind::kPicture);
    };
    // Each call walks the whole key table, so the entries come out pattern by pattern, not
    // character by character.
    per_character("face_icon_", ".bmp");
    per_character("face_icon_", "_g.bmp");
    per_character("face_graphic_", ".png");
    per_character("stand_", ".png");
    b.add_all(view::kSpellCardFiles, FileKind::kPicture);
    per_stage("frame_story_");
    per_stage("frame_battle_");
    b.add(view::kMaskBlack, FileKind::kMask);
    b.add(view::kMaskWhite, FileKind::kMask);
}

void add_battle_images(Builder& b) {
    namespace battle = view::battle;
    b.add_all(kBattlePanelFiles, FileKind::kPicture);
    b.add_all(battle::kBodyFiles, FileKind::kPicture);
    b.add_all(battle::kPortraitFiles, FileKind::kPicture);
    // A single row: the count is also the number of columns, and each cell is a square of
    // kDigitSize, in the member order of CellGrid.
    b.add(battle::kDigitFile, FileKind::kCells,
          {battle::kDigitCount, battle::kDigitCount, 1, battle::kDigitSize, battle::kDigitSize});
    b.add_all(battle::kCursorFiles, FileKind::kPicture);
    // Starts at 1, so key 0 gets no cut-in here, nor does a key past 8; the trio's pictures come
    // from kTrioCutinFiles by full name.
    for (std::size_t owner = kFirstCutinOwner; owner <= kLastCutinOwner; ++owner) {
        b.add(graphic("battle_cutin_", view::kCharacterKeys[owner], ".png"), FileKind::kPicture);
    }
    b.add_all(kTrioCutinFiles, FileKind::kPicture);
    b.add_all(battle::kActionBannerFiles, FileKind::kPicture);
    b.add_all(battle::kPoppetFiles, FileKind::kPicture);
    for (CardId c = 0; c < kCardCount; ++c) {
        // An empty path means the card has no icon to list. Without the test below, an entry with
        // no file name would enter the manifest.
        const std::string icon = SpellCardCatalogue::icon_image_path(c);
        if (!icon.empty()) b.add(icon, FileKind::kPicture);
    }
    b.add_all(battle::kButtonFiles, FileKind::kPicture);
    b.add_all(battle::kRetryFiles, FileKind::kPicture);
}

void add_selection_screens(Builder& b) {
    namespace screens = screen_files;
    b.add(screens::kTitleBackground, FileKind::kPicture);
    b.add_all(screens::kTitleItems, FileKind::kPicture);
    b.add_all(screens::kStagePictures, FileKind::kPicture);
    b.add_all(view::kOpponentFiles, FileKind::kPicture);
    b.add_all(view::kOpponentLitFiles, FileKind::kPicture);
    b.add(screens::kCharacterBackground, FileKind::kPicture);
    b.add_all(screens::kSeatLabels, FileKind::kPicture);
    // This table names the no-choice picture twice, for 0 and 11; add() keeps one entry.
    b.add_all(screens::kCharacterNames, FileKind::kPicture);
    b.add_all(screens::kCursorFrames, FileKind::kPicture);
    b.add(view::kChapterListBackground, FileKind::kPicture);
    b.add_all(view::kChapterPlaqueFiles, FileKind::kPicture);
    b.add(view::kStaffRollBackground, FileKind::kPicture);
}

}  // namespace

// The order of these four calls is the order of the list and decides which group keeps a shared
// name.
std::vector<ManifestEntry> data_set_manifest() {
    Builder b;
    add_start_up(b);
    add_shared_images(b);
    add_battle_images(b);
    add_selection_screens(b);
    return b.take();
}

// Works on a copy, so the entry keeps the game's backslash spelling; slashes already facing
// forward stay as they are.
std::string slash_path(const std::string& backslash_path) {
    std::string p = backslash_path;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return p;
}

}  // namespace mosaiq::datatool
