// The battle screen's process-wide images, saved-area ids and delayed-action table.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "view/battle/battle_view.h"

namespace view::battle {

inline constexpr int kTileKinds = mosaiq::kTileKindCount;   // TileId 0..9
inline constexpr int kDigitCount = 11;
inline constexpr int kDigitSize = 5;                         // one digit cell is 5 x 5
inline constexpr int kTwoDigitWidth = 8;

// Tile bodies in load order.
enum BodyImage : int {
    kBodyHead = 0,
    kBodyHeadReverse = 1,
    kBodyHeadSide = 2,
    kBodyTail = 3,
    kBodyTailReverse = 4,
    kBodyTailSide = 5,
    kBodyHeadLeft = 6,
    kBodyHeadRight = 7,
};
// One more than the last BodyImage value. The enum, this count and kBodyFiles have to change
// together, because a BodyImage value is used as a position in the list.
inline constexpr int kBodyCount = 8;
// Entry i is the file of the BodyImage with value i; for example kBodyTail is 3 and entry 3 is
// pai_tail.png. Too few entries would still compile and leave empty names at the end, so a new
// body needs its file at the matching position.
inline constexpr std::array<std::string_view, kBodyCount> kBodyFiles{
    "graphic\\pai_head.png",      "graphic\\pai_head_rota_reverse.png",
    "graphic\\pai_head_rota_side.png", "graphic\\pai_tail.png",
    "graphic\\pai_tail_rota_reverse.png", "graphic\\pai_tail_rota_side.png",
    "graphic\\pai_head_left.png", "graphic\\pai_head_right.png",
};

inline constexpr std::array<std::string_view, kTileKinds> kPortraitFiles{
    "graphic\\pai_char_all.png",     "graphic\\pai_char_aoi.png",   "graphic\\pai_char_kurumi.png",
    "graphic\\pai_char_tsubaki.png", "graphic\\pai_char_rosalie.png", "graphic\\pai_char_shiori.png",
    "graphic\\pai_char_nina.png",    "graphic\\pai_char_honoka.png", "graphic\\pai_char_elise.png",
    "graphic\\pai_char_orchid.png",
};

// Fills places in the file lists that have no picture of their own, so that the real entries keep
// their index.
inline constexpr std::string_view kDummyFile = "graphic\\dummy.png";
inline constexpr std::string_view kDigitFile = "graphic\\battle_pai_score_number.png";

inline constexpr int kCursorCount = 8;
// Entries 0 and 1 share one picture and entry 2 is the sideways one. The dummies in 3 to 7 keep
// the list at kCursorCount names.
inline constexpr std::array<std::string_view, kCursorCount> kCursorFiles{
    "graphic\\pai_cursor_head.png", "graphic\\pai_cursor_head.png",
    "graphic\\pai_cursor_head_rota_side.png", kDummyFile, kDummyFile, kDummyFile, kDummyFile,
    kDummyFile,
};

// The dummy at index 4 holds a place: without it the two break banners would move from 5 and 6 to
// 4 and 5.
inline constexpr std::array<std::string_view, kCutinActionCount> kActionBannerFiles{
    "graphic\\battle_act_tsumo.png", "graphic\\battle_act_ron.png",
    "graphic\\battle_act_pon.png",   "graphic\\battle_act_reach.png", kDummyFile,
    "graphic\\battle_act_ron_break.png", "graphic\\battle_act_pon_break.png",
};

inline constexpr std::array<std::string_view, kBattleSeatCount> kPoppetFiles{
    "graphic\\string_dance_poppet_player.png", "graphic\\string_dance_poppet_com1.png",
    "graphic\\string_dance_poppet_com2.png",   "graphic\\string_dance_poppet_com3.png",
};

// Plain and focused image of each button, in load order: next, reach, pon, win.
inline constexpr int kButtonImageCount = 8;
// The plain image of pair k is at 2 * k and the focused one at 2 * k + 1, so a focused reach
// button is entry 3. This order differs from the places button_rect lays out (next, win, pon,
// reach): place 1 there is win, whose images are 6 and 7 here. Don't use a place on the screen as
// an index here.
inline constexpr std::array<std::string_view, kButtonImageCount> kButtonFiles{
    "graphic\\battle_button_next.png",  "graphic\\battle_button_next_f.png",
    "graphic\\battle_button_reach.png", "graphic\\battle_button_reach_f.png",
    "graphic\\battle_button_pon.png",   "graphic\\battle_button_pon_f.png",
    "graphic\\battle_button_agari.png", "graphic\\battle_button_agari_f.png",
};

// Positions in kRetryFiles and in BattleAssets::retry; reordering the files means renumbering
// these.
enum RetryImage : int { kRetryYes = 0, kRetryYesFocused = 1, kRetryNo = 2, kRetryNoFocused = 3 };
inline constexpr std::array<std::string_view, 4> kRetryFiles{
    "graphic\\battle_retry_yes.png", "graphic\\battle_retry_yes_f.png",
    "graphic\\battle_retry_no.png",  "graphic\\battle_retry_no_f.png",
};

struct BattleAssets {
    int stage = 0;
    std::array<Handle, kStageCount> frame{};
    std::array<Handle, kStageCount> table_background{};
    std::array<Handle, kStageCount> human_backdrop{};
    Handle card_row_backdrop = platform::kInvalidHandle;
    // [stage][seat]
    std::array<std::array<Handle, kBattleSeatCount>, kStageCount> status_panel{};
    std::array<Handle, kStageCount> message_backdrop{};
    std::array<Handle, kBodyCount> body{};
    std::array<Handle, kTileKinds> portrait{};
    std::array<Handle, kDigitCount> digit{};
    // Value image per TileId: a digit cell (not owned) or a composed two-digit image (owned).
    std::array<Handle, kTileKinds> tile_number{};
    // True where tile_number holds a composed image of its own. A false entry borrows a handle
    // that digit also holds, so it must not be released through tile_number, or the same image
    // would be released twice.
    std::array<bool, kTileKinds> tile_number_composed{};
    std::array<Handle, kCursorCount> cursor{};
    std::array<Handle, mosaiq::kCardCount> cutin{};
    std::array<Handle, kCutinActionCount> action_banner{};
    std::array<Handle, kBattleSeatCount> poppet{};
    Handle reach_chip = platform::kInvalidHandle;
    Handle dealer_mark = platform::kInvalidHandle;
    std::array<Handle, mosaiq::kCardCount> card_icon{};
    std::array<Handle, kButtonImageCount> button{};
    Handle yaku_frame = platform::kInvalidHandle;
    Handle score_frame = platform::kInvalidHandle;
    std::array<Handle, 4> retry{};

    // Which action buttons can be pressed; a disabled one is drawn dimmed. All enabled on load.
    std::array<bool, kActionButtonCount> button_enabled{true, true, true, true};

    // Saved-region ids, -1 when nothing is saved.
    int centre_id = -1;
    // Each saved area has its own id, so the yaku area can be saved while the centre is still held
    // without losing the centre's id.
    int yaku_id = -1;
    int cutin_id = -1;
    int stage_area_id = -1;

    // Owned here, which also makes BattleAssets impossible to copy; pass it by reference.
    std::unique_ptr<BattleActionTable> actions;

    BattleAssets();
    // Releases every image and marks it -1; the ids and the table stay.
    void release_images();

    // Images of the current stage; -1 while the stage is outside 0..3.
    Handle current_frame() const { return at_stage(frame); }
    Handle current_table_background() const { return at_stage(table_background); }
    Handle current_human_backdrop() const { return at_stage(human_backdrop); }
    Handle current_message_backdrop() const { return at_stage(message_backdrop); }
    // Both indexes are checked before the casts, since a negative int would turn into a huge
    // std::size_t. Stage 1 with seat -1 gives kInvalidHandle instead of reading outside the array.
    Handle current_status_panel(int seat) const {
        if (!valid_stage() || seat < 0 || seat >= kBattleSeatCount) return platform::kInvalidHandle;
        return status_panel[static_cast<std::size_t>(stage)][static_cast<std::size_t>(seat)];
    }
    // The stage is a public field that can be set to any number, so the getters ask this on each
    // call and don't rely on an earlier check.
    bool valid_stage() const { return stage >= 0 && stage < kStageCount; }

private:
    Handle at_stage(const std::array<Handle, kStageCount>& per_stage) const {
        return valid_stage() ? per_stage[static_cast<std::size_t>(stage)] : platform::kInvalidHandle;
    }
};

// Returns a reference to shared state: a stage, id or button flag changed through it is seen by
// the other users of the battle screen.
BattleAssets& assets();

inline bool valid_seat(int seat) { return seat >= 0 && seat < kBattleSeatCount; }
// Card 0 is valid and negative ids are not, so this can filter lists with unused entries before an
// id is used as an index.
inline bool valid_card(CardId card) { return card >= 0 && card < mosaiq::kCardCount; }

}  // namespace view::battle
