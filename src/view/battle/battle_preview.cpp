// A representative battle table for checking the layout by eye, and its headless rendering.
#include "view/battle/battle_preview.h"

#include <initializer_list>

#include "data/tile_character_table.h"
#include "platform/platform.h"

namespace view {

namespace {

using players::SeatRecord;
using players::TileSlot;

// Reach discards take the next seat's orientation.
constexpr std::array<std::uint8_t, kBattleSeatCount> kReachOrient{0x22, 0x44, 0x88, 0x14};

// Writes the tiles from slot 0 on with one shared face and orientation, and returns how many were
// stored, which may be fewer than the list holds. Slots past that count keep their old contents,
// so callers must draw by the returned count.
template <std::size_t N>
int fill(std::array<TileSlot, N>& slots, std::initializer_list<TileId> tiles, std::int32_t face,
         std::uint8_t orient) {
    int n = 0;
    for (const TileId t : tiles) {
        // Tested before the write, so a list longer than the row is cut at N tiles instead of
        // running past the array.
        if (static_cast<std::size_t>(n) >= N) break;
        slots[static_cast<std::size_t>(n)] = TileSlot{t, face, orient, 0, 0};
        ++n;
    }
    return n;
}

// Builds one seat's record. The hand takes the seat's own default face and orientation, while sets
// and river lie face up in its table orientation. `index` must be 0 to 3, because it indexes
// kReachOrient unchecked. A negative `reach_index` means the seat has not declared reach.
SeatRecord seat(int index, CharacterId character, int points, std::initializer_list<TileId> hand,
                std::initializer_list<TileId> melds, std::initializer_list<TileId> river,
                int reach_index) {
    SeatRecord r;
    r.character = character;
    r.points = points;
    const std::int32_t face = players::hand_face_default(index);
    r.hand_count = fill(r.hand, hand, face, players::hand_orient_default(index));
    r.meld_count = fill(r.melds, melds, players::kFaceUp, players::table_orient_default(index));
    r.river_count = fill(r.river, river, players::kFaceUp, players::table_orient_default(index));
    // Compared with the number of tiles actually stored, so an index beyond the river leaves the
    // seat without reach instead of marking an unused slot.
    if (reach_index >= 0 && reach_index < r.river_count) {
        // Replaces the orientation set by fill(). Seat 1 gets 0x44, whose low nibble 4 is the
        // lying shape that river_row looks for when it repaints a reach tile over its follower.
        r.river[static_cast<std::size_t>(reach_index)].orient = kReachOrient[static_cast<std::size_t>(index)];
        r.reach_state = players::kReach;
        r.reach_discard_index = reach_index;
    }
    return r;
}

}  // namespace

BattleTableScene sample_battle_scene() {
    BattleTableScene s;
    s.seats[0] = seat(0, mosaiq::kAoi, 275, {1, 1, 2, 2, 0, 7}, {5, 5, 5},
                      {9, 3, 4, 8, 6, 1, 2, 3, 6, 7}, 3);
    // Flags the fifth hand tile, a 0, so that draw_tile lays the cursor picture over it.
    s.seats[0].hand[4].cursor = 1;
    // The seventh discard, a 2, is drawn at reduced brightness as a claimed tile.
    s.seats[0].river[6].claimed = 1;
    s.seats[0].deck[mosaiq::card::kReach] = 2;
    s.seats[0].deck[mosaiq::card::kPon] = 1;
    s.seats[0].deck[mosaiq::card::kKourinSan] = 1;
    s.seats[0].deck[mosaiq::card::kKourinShuu] = 1;
    s.seats[0].deck[mosaiq::card::kSnatchReach] = 1;
    // Set by hand and must match the deck entries above: 2 + 1 + 1 + 1 + 1 = 6. The other seats
    // need just a total, since draw_battle_table reads single deck entries from seat 0 alone.
    s.seats[0].deck_total = 6;
    s.seats[0].card_state[mosaiq::card::kFutaiten] = 1;

    s.seats[1] = seat(1, mosaiq::kRosalie, 320, {1, 2, 3, 4, 5, 6, 7, 8}, {},
                      {7, 8, 2, 9, 1, 4, 3, 6, 5}, 2);
    s.seats[1].river[5].claimed = 1;
    s.seats[1].deck_total = 5;
    s.seats[1].card_state[mosaiq::card::kBloodSiphon] = 1;

    s.seats[2] = seat(2, mosaiq::kOrchid, 345, {3, 3, 4, 6, 9}, {2, 2, 2},
                      {1, 6, 8, 9, 7, 4, 4, 2, 9, 5, 3}, 9);
    s.seats[2].deck_total = 4;
    s.seats[2].card_state[mosaiq::card::kSilentTax] = 1;
    s.seats[2].card_state[mosaiq::card::kMelancholia] = 1;

    // The score of -20 makes the preview cover a negative number in the points display.
    s.seats[3] = seat(3, mosaiq::kNina, -20, {1, 4, 5, 6, 7, 8, 8, 9}, {},
                      {2, 3, 5, 6, 8, 1, 7}, 4);
    s.seats[3].deck_total = 3;
    s.seats[3].card_state[mosaiq::card::kStringDance] = 1;

    s.dealer = 1;
    s.reach_chips = 3;
    // Needed before the three cards are placed: a slot left at zero would name card 0, which is a
    // valid id.
    s.cards_in_play.fill(mosaiq::kEmptyCardSlot);
    s.cards_in_play[0] = mosaiq::card::kFutaiten;
    s.cards_in_play[1] = mosaiq::card::kBloodSiphon;
    s.cards_in_play[2] = mosaiq::card::kMelancholia;
    s.selected_card = 2;
    s.focused_button = kButtonWin;
    return s;
}

// Paints from back to front, so the backdrops must come first or they would cover the panels and
// tiles. The steps are chained through `ok`: the first failure skips what follows and gives false,
// with the picture left half drawn.
bool draw_battle_table(BattleView& view, const BattleTableScene& scene) {
    bool ok = view.draw_stage_frame() && view.draw_table_background() &&
              view.draw_human_backdrop() && view.draw_message_backdrop();
    for (int i = 0; i < kBattleSeatCount && ok; ++i) {
        const SeatRecord& r = scene.seats[static_cast<std::size_t>(i)];
        ok = view.draw_status_panel(i) && view.draw_face_icon(i, r.character, true) &&
             view.draw_dealer_mark(i, i == scene.dealer) && view.draw_points(i, r.points) &&
             view.draw_card_count(i, r.deck_total);
        ok = ok && view.show_card_icons(i, r.card_state);
        ok = ok && view.draw_seat_row(i, kRowHand, r.hand, r.hand_count) &&
             view.draw_seat_row(i, kRowMelds, r.melds, r.meld_count) &&
             view.draw_seat_row(i, kRowRiver, r.river, r.river_count);
    }
    ok = ok && view.draw_reach_chips(scene.reach_chips) &&
         view.draw_cards_in_play(scene.cards_in_play);
    std::array<int, kCardListSize> counts{};
    // The card row lists the human's cards by kind; the opponents' cards appear as a total in
    // their panels.
    for (std::size_t c = 0; c < counts.size(); ++c) counts[c] = scene.seats[0].deck[c];
    ok = ok && view.draw_card_row(counts, scene.selected_card);
    // With `focused_button` at -1 no index matches, so the buttons are drawn and framed without
    // focus.
    for (int b = 0; b < kActionButtonCount && ok; ++b) {
        ok = view.draw_action_button(b, b == scene.focused_button) &&
             view.frame_action_button(b, b == scene.focused_button);
    }
    return ok && view.frame_face_icon(0, true) && view.prompt_action();
}

// Redraws the whole table before adding the panel, so it does not depend on what is already on the
// screen. The images must be loaded.
bool draw_battle_preview(BattleView& view) {
    const BattleTableScene scene = sample_battle_scene();
    if (!draw_battle_table(view, scene)) return false;
    // The dealer on the right wins on the human's discard after a reach.
    mosaiq::SettlementInput won;
    won.winner_seat = 1;
    won.loser_seat = 0;
    // The scene's dealer is seat 1, the same seat as the winner, which is why `dealer_won` is set
    // to 1 below. Change these together.
    won.dealer_seat = scene.dealer;
    won.win_kind = mosaiq::kWinOnDiscard;
    won.hand_points = 80;
    won.one_shot = 1;
    won.chip_count = scene.reach_chips;
    HandResultView result;
    result.title = "夜明けの巫女";
    // The figures come from the settlement code itself, so the panel shows a real result for 80
    // hand points and the scene's 3 chips.
    result.result = mosaiq::ScoreSettlement().settle(won);
    result.dealer_won = 1;
    for (int i = 0; i < kBattleSeatCount; ++i) {
        result.characters[static_cast<std::size_t>(i)] = scene.seats[static_cast<std::size_t>(i)].character;
    }
    // The centre must be saved before the panel covers it, otherwise the saved picture would
    // contain the panel.
    return view.save_centre() && view.show_hand_result(result) && view.present();
}

bool render_battle_preview(const std::string& data_root, const std::string& png_path,
                           std::string& error) {
    platform::Options options;
    options.headless = true;
    options.data_root = data_root;
    // Options are handed over before init. This early return skips shutdown, as nothing has been
    // loaded yet.
    if (!platform::configure(options) || platform::init() != 0) {
        error = "platform: " + platform::last_error();
        return false;
    }
    bool ok = false;
    {
        // The inner block ends the lives of these objects before platform::shutdown(), so their
        // destructors still run with the platform up.
        mosaiq::TileCharacterTable tiles;
        SceneView common;
        BattleView view(0);
        // The chain stops at the first step that fails and records its message; whichever branch
        // runs, control still reaches release_assets and shutdown below.
        if (platform::set_font_face("ＭＳ Ｐ明朝") != 0 || platform::set_font_size(kDefaultFontSize) != 0) {
            error = "font: " + platform::last_error();
        } else if (!tiles.load()) {
            error = std::string("cannot load ") + mosaiq::TileCharacterTable::kFilePath;
        } else if (!common.load()) {
            error = "cannot load the shared images: " + platform::last_error();
        } else if (!view.load()) {
            error = "cannot load the battle images: " + platform::last_error();
        } else if (!draw_battle_table(view, sample_battle_scene())) {
            error = "drawing the table failed";
        } else {
            std::string table_path = png_path;
            const auto dot = table_path.rfind(".png");
            // Inserts before the last ".png", so "shot.png" becomes "shot_table.png"; a name
            // without that ending just gets "_table" appended.
            table_path.insert(dot == std::string::npos ? table_path.size() : dot, "_table");
            // The order matters: the first picture must be taken before draw_battle_preview puts
            // the result panel over the table.
            if (!platform::save_screenshot(table_path) || !draw_battle_preview(view) ||
                !platform::save_screenshot(png_path)) {
                error = "cannot write " + png_path + ": " + platform::last_error();
            } else {
                ok = true;
            }
        }
        // Called directly because load() does not set `prepared_`, so the destructor's release()
        // would return without freeing these images.
        view.release_assets();
    }
    platform::shutdown();
    return ok;
}

}  // namespace view
