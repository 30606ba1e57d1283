// The battle screen's life cycle: process-wide images, load, prepare, release, backdrops.
#include "view/battle/battle_view.h"

#include "view/image_handles.h"

#include <string>
#include <vector>

#include "view/battle/battle_assets.h"

namespace view {

namespace battle {

namespace {

// `stage` indexes kStageKeys unchecked, so callers must stay below kStageCount, as load's loop
// does.
std::string stage_file(std::string_view prefix, std::size_t stage) {
    std::string name = "graphic\\";
    name += prefix;
    name += kStageKeys[stage];
    name += ".png";
    return name;
}

// Cut-in picture of each card: the owner's picture for cards 2..17, the trio's members for
// 18..20, the trio for 21, a blank for the common and the protagonist's cards.
std::string cutin_file(CardId card) {
    if (card >= 2 && card <= 17) {
        std::string name = "graphic\\battle_cutin_";
        // Halving pairs neighbouring cards with one owner: cards 2 and 3 both give key 1, cards 16
        // and 17 both give key 8.
        name += kCharacterKeys[static_cast<std::size_t>(card / 2)];
        name += ".png";
        return name;
    }
    switch (card) {
        case mosaiq::card::kMelancholia: return "graphic\\battle_cutin_roka.png";
        case mosaiq::card::kDoubleHorn: return "graphic\\battle_cutin_miyu.png";
        case mosaiq::card::kNoiseCanon: return "graphic\\battle_cutin_sena.png";
        case mosaiq::card::kTrioFinale: return "graphic\\battle_cutin_orchid.png";
        default: return std::string(kDummyFile);
    }
}

// A card without an icon path gets the dummy file, because load fails unless every card's slot
// holds an image.
std::string icon_file(CardId card) {
    std::string path = mosaiq::SpellCardCatalogue::icon_image_path(card);
    return path.empty() ? std::string(kDummyFile) : path;
}

// Two-digit values have no cell of their own: draw both digits on a scratch corner of the back
// buffer and copy them into a new image.
Handle compose_two_digits(int value, const std::array<Handle, kDigitCount>& digit) {
    // The fill wipes whatever the back buffer held in the corner, so only the digits on plain
    // green are copied. For 12, cell 1 goes to x 0 and cell 2 to x 4.
    const std::uint32_t key = platform::colour(0, 255, 0);
    platform::draw_box(0, 0, kTwoDigitWidth, kDigitSize, key, true);
    platform::draw_image(0, 0, digit[static_cast<std::size_t>(value / 10)], true);
    platform::draw_image(4, 0, digit[static_cast<std::size_t>(value % 10)], true);
    const Handle image = platform::make_image(kTwoDigitWidth, kDigitSize);
    if (image == platform::kInvalidHandle) return image;
    if (platform::copy_screen(0, 0, kTwoDigitWidth, kDigitSize, image) != 0) {
        // The caller gets only an invalid handle on failure and could not free the image itself,
        // so it is deleted here.
        platform::delete_image(image);
        return platform::kInvalidHandle;
    }
    return image;
}

}  // namespace

// Marks the array slots as not loaded, so that release_images can run before any load, as
// BattleView(stage) and the first prepare make it do.
BattleAssets::BattleAssets() {
    frame.fill(platform::kInvalidHandle);
    table_background.fill(platform::kInvalidHandle);
    human_backdrop.fill(platform::kInvalidHandle);
    for (auto& per_stage : status_panel) per_stage.fill(platform::kInvalidHandle);
    message_backdrop.fill(platform::kInvalidHandle);
    body.fill(platform::kInvalidHandle);
    portrait.fill(platform::kInvalidHandle);
    digit.fill(platform::kInvalidHandle);
    tile_number.fill(platform::kInvalidHandle);
    tile_number_composed.fill(false);
    cursor.fill(platform::kInvalidHandle);
    cutin.fill(platform::kInvalidHandle);
    action_banner.fill(platform::kInvalidHandle);
    poppet.fill(platform::kInvalidHandle);
    card_icon.fill(platform::kInvalidHandle);
    button.fill(platform::kInvalidHandle);
    retry.fill(platform::kInvalidHandle);
}

// Empties the image slots but leaves stage, button_enabled and actions alone; load and
// release_assets look after the last two.
void BattleAssets::release_images() {
    release_handles(frame);
    release_handles(table_background);
    release_handles(human_backdrop);
    release_handle(card_row_backdrop);
    for (auto& per_stage : status_panel) release_handles(per_stage);
    release_handles(message_backdrop);
    release_handles(body);
    release_handles(portrait);
    // One-digit values borrow a digit cell; only composed images are the numbers' own.
    for (std::size_t k = 0; k < tile_number.size(); ++k) {
        if (tile_number_composed[k]) release_handle(tile_number[k]);
        // Cleared for borrowed cells too, since the digits they point at are released just below.
        tile_number[k] = platform::kInvalidHandle;
        tile_number_composed[k] = false;
    }
    release_handles(digit);
    release_handles(cursor);
    release_handles(cutin);
    release_handles(action_banner);
    release_handles(poppet);
    release_handle(reach_chip);
    release_handle(dealer_mark);
    release_handles(card_icon);
    release_handles(button);
    release_handle(yaku_frame);
    release_handle(score_frame);
    release_handles(retry);
}

// Built on the first call and shared by every view, so a release through one view takes the images
// from the others as well.
BattleAssets& assets() {
    static BattleAssets instance;
    return instance;
}

}  // namespace battle

using battle::assets;

// prepared_ starts false, so destroying such a view without a prepare leaves the shared images
// loaded.
BattleView::BattleView() = default;

BattleView::BattleView(int stage) {
    // Images a previous match did not release would otherwise be lost with their handles.
    assets().release_images();
    // The stage is stored unchecked; load is what refuses an invalid one.
    assets().stage = stage;
}

// Runs while the SceneView part still exists, so release can still empty the saved-region stack.
BattleView::~BattleView() { release(); }

// While prepared, a different stage is ignored: prepare(0) followed by prepare(2) returns true and
// stage() stays 0. If load fails, prepared_ stays false, and the next prepare drops the partly
// loaded set and starts again.
bool BattleView::prepare(int stage) {
    if (!prepared_) {
        // What the last match left is released, as a view made for this stage would.
        assets().release_images();
        assets().stage = stage;
        if (!load()) return false;
        prepared_ = true;
    }
    return true;
}

// A repeated call returns true at once, which lets the destructor call it after the match has
// already done so.
bool BattleView::release() {
    if (!prepared_) return true;
    const bool ok = release_assets();
    // The next match starts with no saved picture held, whatever this one left open.
    release_all_saved();
    prepared_ = false;
    return ok;
}

int BattleView::stage() { return assets().stage; }

// The pointer is borrowed: release_assets destroys the table, so do not keep it across a release.
BattleActionTable* BattleView::delayed_actions() { return assets().actions.get(); }

// The order matters in two places: the card row backdrop is derived from a loaded human backdrop,
// and the tile numbers are built from loaded digits. A failure returns without undoing the earlier
// steps.
bool BattleView::load() {
    using namespace battle;
    auto& a = assets();
    // An existing table is kept, so loading again does not discard it; only release_assets does.
    if (!a.actions) a.actions = std::make_unique<BattleActionTable>(SceneTableSlot::kBattleView);
    if (!a.valid_stage()) return false;
    // A second load replaces the images rather than losing the first ones.
    a.release_images();
    a.button_enabled.fill(true);

    platform::set_archive_key(platform::archive_key());

    // Stage pictures: all four stages are loaded, the current one is used.
    for (std::size_t s = 0; s < kStageCount; ++s) {
        a.frame[s] = platform::load_image(stage_file("frame_battle_", s));
    }
    for (std::size_t s = 0; s < kStageCount; ++s) {
        // One file fills all four slots, each with its own handle, so release_images can release
        // every slot separately.
        a.table_background[s] = platform::load_image("graphic\\battle_bg_main.png");
    }
    for (std::size_t s = 0; s < kStageCount; ++s) {
        a.human_backdrop[s] = platform::load_image("graphic\\battle_bg_player.png");
    }
    a.card_row_backdrop = platform::derive_image(141, 5, 434, 95, a.current_human_backdrop());
    for (auto& per_stage : a.status_panel) {
        for (std::size_t seat = 0; seat < per_stage.size(); ++seat) {
            per_stage[seat] = platform::load_image(seat == 0 ? "graphic\\battle_bg_status_1p.png"
                                                             : "graphic\\battle_bg_status_com.png");
        }
    }
    for (std::size_t s = 0; s < kStageCount; ++s) {
        a.message_backdrop[s] = platform::load_image("graphic\\battle_bg_sub.png");
    }
    // The stage pictures are checked together, after all of them have been tried, unlike the later
    // groups, which are checked one by one.
    bool panels = all_loaded(a.frame) && all_loaded(a.table_background) &&
                  all_loaded(a.human_backdrop) && all_loaded(a.message_backdrop) &&
                  a.card_row_backdrop != platform::kInvalidHandle;
    for (const auto& per_stage : a.status_panel) panels = panels && all_loaded(per_stage);
    if (!panels) return false;

    load_handles(a.body, kBodyFiles);
    if (!all_loaded(a.body)) return false;
    load_handles(a.portrait, kPortraitFiles);
    if (!all_loaded(a.portrait)) return false;

    std::vector<Handle> cells;
    platform::load_split_image(kDigitFile, kDigitCount, kDigitCount, 1, kDigitSize, kDigitSize,
                               cells);
    // Bounded by both sizes: if the split yields fewer cells, the remaining digits stay invalid
    // and the check below fails the load.
    for (std::size_t i = 0; i < a.digit.size() && i < cells.size(); ++i) a.digit[i] = cells[i];
    if (!all_loaded(a.digit)) return false;

    const mosaiq::TileCharacterTable tiles;
    for (int k = 0; k < kTileKinds; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const int value = tiles.value_of(k);
        // A value outside 0..99 matches neither branch; its slot stays invalid, and draw_tile then
        // draws the portrait without a number.
        if (value >= 0 && value <= 9) {
            a.tile_number[slot] = a.digit[static_cast<std::size_t>(value)];
        } else if (value >= 10 && value <= 99) {
            a.tile_number[slot] = compose_two_digits(value, a.digit);
            if (a.tile_number[slot] == platform::kInvalidHandle) return false;
            // Marks the image as the number's own. Without the flag release_images would only
            // forget the handle and leak the image.
            a.tile_number_composed[slot] = true;
        }
    }

    load_handles(a.cursor, kCursorFiles);
    if (!all_loaded(a.cursor)) return false;
    for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
        // Cards that share a picture still get a handle each, so the slots can be released
        // independently.
        a.cutin[static_cast<std::size_t>(c)] = platform::load_image(cutin_file(c));
    }
    if (!all_loaded(a.cutin)) return false;
    load_handles(a.action_banner, kActionBannerFiles);
    if (!all_loaded(a.action_banner)) return false;
    load_handles(a.poppet, kPoppetFiles);
    if (!all_loaded(a.poppet)) return false;

    a.reach_chip = platform::load_image("graphic\\battle_reach_chip.png");
    if (a.reach_chip == platform::kInvalidHandle) return false;
    a.dealer_mark = platform::load_image("graphic\\battle_dealer_icon.png");
    if (a.dealer_mark == platform::kInvalidHandle) return false;

    for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
        a.card_icon[static_cast<std::size_t>(c)] = platform::load_image(icon_file(c));
    }
    if (!all_loaded(a.card_icon)) return false;

    for (std::size_t i = 0; i < a.button.size(); ++i) {
        a.button[i] = platform::load_image(kButtonFiles[i]);
        if (a.button[i] == platform::kInvalidHandle) return false;
    }
    a.yaku_frame = platform::load_image("graphic\\battle_frame_yaku.png");
    if (a.yaku_frame == platform::kInvalidHandle) return false;
    a.score_frame = platform::load_image("graphic\\battle_frame_score.png");
    if (a.score_frame == platform::kInvalidHandle) return false;
    for (std::size_t i = 0; i < a.retry.size(); ++i) {
        a.retry[i] = platform::load_image(kRetryFiles[i]);
        if (a.retry[i] == platform::kInvalidHandle) return false;
    }
    return true;
}

// Works whether or not the view is prepared and leaves prepared_ unchanged. End a match with
// release instead, or a later prepare would skip the load.
bool BattleView::release_assets() {
    assets().actions.reset();
    assets().release_images();
    return true;
}

bool BattleView::draw_stage_frame() {
    return platform::draw_image(0, 0, assets().current_frame(), true) == 0;
}

// tile_body subtracts this same 5, 5 origin to find the felt under a place: screen x 100 is column
// 95 of the picture. Move both together, or erased places show the wrong piece of felt.
bool BattleView::draw_table_background() {
    return platform::draw_image(5, 5, assets().current_table_background(), true) == 0;
}

bool BattleView::draw_human_backdrop() {
    return platform::draw_image(5, 490, assets().current_human_backdrop(), true) == 0;
}

bool BattleView::draw_message_backdrop() {
    return platform::draw_image(650, 490, assets().current_message_backdrop(), true) == 0;
}

namespace {
int g_table_resets = 0;
}  // namespace

int BattleView::table_resets() { return g_table_resets; }

bool BattleView::reset_table() {
    // Counted before drawing, so the number rises even when a draw fails.
    ++g_table_resets;
    // The frame goes first because the other pictures are drawn over it. The first failure skips
    // everything after it, status panels included.
    bool ok = draw_stage_frame() && draw_table_background() && draw_human_backdrop() &&
              draw_message_backdrop();
    for (int s = 0; s < kBattleSeatCount && ok; ++s) ok = draw_status_panel(s);
    return ok;
}

bool BattleView::present() { return platform::present() == 0; }

bool BattleView::present_after(int, int, int, int) { return present(); }

bool BattleView::rehearse(const std::function<bool()>& draws) {
    // Must stay a named local: it lives until draws has returned, whereas an unnamed temporary
    // would end before the call.
    const platform::Rehearsal quiet;
    return draws();
}

void BattleView::pause(int ms) { platform::wait_ms(ms); }

// The ids are shared by all views but the stack is not, so an id saved through another view counts
// as not held here.
bool BattleView::holds_saved(int id) const {
    if (id < 0) return false;
    for (int i = 0; i < saved_count(); ++i) {
        if (saved(i).id == id) return true;
    }
    return false;
}

bool BattleView::save_area(int& id, int x, int y, int w, int h) {
    // One picture per area: while it is held, a further save (a panel shown every frame) keeps
    // the first, which is the table before the panel, instead of filling the stack.
    if (holds_saved(id)) return true;
    // A failed save leaves a negative id, which holds_saved rejects, so the next call tries again.
    id = save_region(x, y, w, h);
    return id >= 0;
}

// x and y must be the corner given to save_area; the position is not remembered here.
bool BattleView::restore_area(int& id, int x, int y) {
    // Nothing held: the area was never covered, or is already back.
    if (!holds_saved(id)) {
        // Drops a stale id, such as one left after release_all_saved emptied the stack.
        id = -1;
        return true;
    }
    const bool drawn = draw_saved(id, x, y, false);
    // Released even if drawing failed, so the picture does not stay on the stack and block the
    // next save of this area.
    const bool released = release_saved(id);
    id = -1;
    return drawn && released;
}

}  // namespace view
