// The character screen's drawing: face-icon grid, animated cursor, per-seat previews, roulette.
#include "view/screens/character_select_view.h"

#include "view/image_handles.h"

#include <string>
#include <string_view>

#include "data/spell_card_catalogue.h"

namespace view {

namespace {

// Draws the character screen from images that load() reads or cuts from the background. The pieces
// cut out are drawn back at their own coordinates to erase an area before new content goes there.
// show_seat() is the full path: it cancels the roulette, draws the grid, then either one
// character's panels or the first roulette step, and presents. animate_cursor() and roulette()
// each draw a single step and queue the next one in actions_, whose callbacks draw that step and
// present again. load() has to succeed first, since it creates both the images and that table.
struct Point {
    int x;
    int y;
};

// Where each seat's preview lives on the background.
struct SeatLayout {
    std::string_view label;
    Point portrait;   // 135 x 180
    Point name;       // 40 x 180
    Point cards;      // 300 x 190
};
// Indexed by seat. Each point is both the place in the background a piece is cut from and the
// screen position it is drawn at, which agree because the background is drawn at (0, 0). Seat 0's
// portrait covers columns 310..444 and rows 415..594.
constexpr std::array<SeatLayout, kSelectSeatCount> kSeatLayouts{{
    {"１Ｐ", {310, 415}, {450, 415}, {495, 412}},
    {"ＣＯＭ１", {515, 210}, {655, 210}, {495, 9}},
    {"ＣＯＭ２", {355, 5}, {310, 5}, {0, 9}},
    {"ＣＯＭ３", {150, 210}, {105, 210}, {0, 412}},
}};
constexpr int kPortraitW = 135, kPortraitH = 180;
constexpr int kNameW = 40, kNameH = 180;
constexpr int kCardPanelW = 300, kCardPanelH = 190;
// Starts one pixel left of and above cell (0, 0) at (301, 246), where the cursor frame is placed,
// and spans 4 x 50 by 3 x 50 pixels, so redrawing it clears all cells with their borders.
constexpr Point kGridPiece{300, 245};
constexpr int kGridPieceW = 200, kGridPieceH = 150;
constexpr Point kCaption{301, 204};
constexpr int kCaptionW = 200, kCaptionH = 40;
constexpr std::string_view kCaptionPrefix = "打手選択：";

constexpr std::string_view kBackgroundFile = "graphic\\char_select_background.png";
constexpr std::array<std::string_view, kSelectSeatCount> kSeatLabelFiles{
    "graphic\\char_select_player.bmp", "graphic\\char_select_com1.bmp",
    "graphic\\char_select_com2.bmp", "graphic\\char_select_com3.bmp"};

// The random cell has no name picture of its own.
std::string name_file(CharacterId id) {
    // Ids 0 and 11 therefore load the same picture file.
    const std::string_view key = id == kRandomCell ? kCharacterKeys[0]
                                                   : kCharacterKeys[static_cast<std::size_t>(id)];
    return "graphic\\char_select_name_" + std::string(key) + ".png";
}

// Frames count from 0 but the files from 1: frame 0 is ..._1.png and frame 4 is ..._5.png.
std::string cursor_file(int frame) {
    return "graphic\\face_icon_cursol_" + std::to_string(frame + 1) + ".png";
}

// Card places in a panel at (px, py): picture, name and description offsets by variant.
struct CardPlace {
    Point picture;
    Point name;
    Point text;
};
// Indexed by card variant. With seat 0's panel at (495, 412), variant 1's picture lands at (572,
// 463).
constexpr std::array<CardPlace, 3> kThreeCardPlaces{{
    {{15, 0}, {90, 0}, {90, 16}},
    {{77, 51}, {150, 66}, {150, 82}},
    {{15, 100}, {90, 135}, {90, 151}},
}};
constexpr std::array<CardPlace, 2> kTwoCardPlaces{{
    {{30, 0}, {110, 0}, {110, 22}},
    {{30, 100}, {110, 100}, {110, 122}},
}};
constexpr CharacterId kThreeCardOwner = 9;
constexpr int kCardNameSize = 14, kCardNameGap = 0;
constexpr int kCardTextSize = 12, kCardTextGap = 2;

bool valid_seat(int seat) { return seat >= 0 && seat < kSelectSeatCount; }
// Lets the empty cell (0) and the random cell (11) through; callers that treat them differently
// test for them separately.
bool valid_character(CharacterId c) { return c >= 0 && c < kSelectCharacterCount; }

}  // namespace

CharacterSelectView::CharacterSelectView() {
    // These start out taken, so draw_grid() shows them grey until set_taken() clears the flag. Id
    // 10 has no cell, so its flag is seen only through is_taken().
    for (const CharacterId unavailable : {1, 3, 4, 5, 9, 10}) {
        taken_[static_cast<std::size_t>(unavailable)] = 1;
    }
    // The handle arrays have no initialisers in the class, and load() releases them before its
    // first use, so without these fills it would release indeterminate handles.
    seat_label_.fill(platform::kInvalidHandle);
    name_image_.fill(platform::kInvalidHandle);
    cursor_frame_.fill(platform::kInvalidHandle);
    portrait_piece_.fill(platform::kInvalidHandle);
    name_piece_.fill(platform::kInvalidHandle);
    card_piece_.fill(platform::kInvalidHandle);
}

CharacterSelectView::~CharacterSelectView() {
    // Queued entries carry `this` and a member callback. Members are destroyed only after this
    // body, so the table has to be reset by hand to go before the images.
    actions_.reset();
    release_images();
}

// Called by the destructor and at the start of each load(), including the first, when every handle
// is still kInvalidHandle.
void CharacterSelectView::release_images() {
    // Pieces first: they are cut from the background.
    release_handle(grid_piece_);
    release_handle(caption_piece_);
    release_handles(portrait_piece_);
    release_handles(name_piece_);
    release_handles(card_piece_);
    release_handle(background_);
    release_handles(seat_label_);
    release_handles(name_image_);
    release_handles(cursor_frame_);
}

bool CharacterSelectView::load() {
    // Created once and kept over later loads, so the pointer from delayed_actions() stays good.
    // Queued steps hold coordinates and indexes, not image handles, and look the image up when
    // they draw.
    if (!actions_) {
        actions_ = std::make_unique<CharacterSelectViewTable>(SceneTableSlot::kCharacterSelectView);
    }
    // A second load replaces the images rather than leaking the first ones.
    release_images();
    platform::set_archive_key(platform::archive_key());

    background_ = platform::load_image(kBackgroundFile);
    // Each early return keeps what has loaded so far; the next load() or the destructor releases
    // it.
    if (background_ == platform::kInvalidHandle) return false;
    for (std::size_t s = 0; s < seat_label_.size(); ++s) {
        seat_label_[s] = platform::load_image(kSeatLabelFiles[s]);
    }
    if (!all_loaded(seat_label_)) return false;
    // Covers all 12 ids, the empty and random cells included, so a missing picture for any of them
    // fails the load.
    for (std::size_t c = 0; c < name_image_.size(); ++c) {
        name_image_[c] = platform::load_image(name_file(static_cast<CharacterId>(c)));
    }
    if (!all_loaded(name_image_)) return false;
    for (std::size_t f = 0; f < cursor_frame_.size(); ++f) {
        cursor_frame_[f] = platform::load_image(cursor_file(static_cast<int>(f)));
    }
    if (!all_loaded(cursor_frame_)) return false;

    // Cutting needs the loaded background, which is why the pieces come last.
    grid_piece_ = platform::derive_image(kGridPiece.x, kGridPiece.y, kGridPieceW, kGridPieceH,
                                         background_);
    caption_piece_ =
        platform::derive_image(kCaption.x, kCaption.y, kCaptionW, kCaptionH, background_);
    for (std::size_t s = 0; s < kSeatLayouts.size(); ++s) {
        const SeatLayout& l = kSeatLayouts[s];
        portrait_piece_[s] = platform::derive_image(l.portrait.x, l.portrait.y, kPortraitW,
                                                    kPortraitH, background_);
        name_piece_[s] = platform::derive_image(l.name.x, l.name.y, kNameW, kNameH, background_);
        card_piece_[s] =
            platform::derive_image(l.cards.x, l.cards.y, kCardPanelW, kCardPanelH, background_);
    }
    return grid_piece_ != platform::kInvalidHandle && caption_piece_ != platform::kInvalidHandle &&
           all_loaded(portrait_piece_) && all_loaded(name_piece_) && all_loaded(card_piece_);
}

// Changes only the flag; the icon turns grey or coloured at the next draw_grid().
void CharacterSelectView::set_taken(CharacterId character, bool flag) {
    if (!valid_character(character)) return;
    taken_[static_cast<std::size_t>(character)] = flag ? 1 : 0;
}

bool CharacterSelectView::is_taken(CharacterId character) const {
    if (!valid_character(character)) return true;
    return taken_[static_cast<std::size_t>(character)] == 1;
}

bool CharacterSelectView::draw_background() {
    // draw_image() reports success as 0, turned into true here.
    return platform::draw_image(0, 0, background_, false) == 0;
}

bool CharacterSelectView::draw_grid(CharacterId cursor_character) {
    const SharedImages& shared = shared_images();
    std::array<Handle, kSelectCharacterCount> icon{};
    for (std::size_t c = 0; c < icon.size(); ++c) {
        // Indexed by character id, not by cell position. Id 0 has an entry too, because the empty
        // cells are drawn like the others.
        icon[c] = taken_[c] == 1 ? shared.face_icon_grey[c] : shared.face_icon[c];
    }
    if (platform::draw_image(kGridPiece.x, kGridPiece.y, grid_piece_, false) != 0) return false;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const CharacterId id =
                kCharacterGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (platform::draw_image(cell_x(c), cell_y(r), icon[static_cast<std::size_t>(id)],
                                     true) != 0) {
                return false;
            }
            // Id 0 stands in two cells, so it never gets a cursor. With 0, or with 10, which has
            // no cell, a cursor animation already queued is left as it is.
            if (id == cursor_character && id != kEmptyCell) {
                // Drops the step queued for the previous cell, which would otherwise go on drawing
                // the cursor there.
                if (actions_) actions_->cancel(kCursorAnimationKey);
                // One pixel up and left of the icon: for id 8 in row 1, column 2 the cell is at
                // (401, 296) and the cursor at (400, 295). A cursor that fails to draw does not
                // fail the grid.
                animate_cursor(cell_x(c) - 1, cell_y(r) - 1, 0);
            }
        }
    }
    return true;
}

bool CharacterSelectView::draw_seat_panel(int seat, CharacterId character) {
    if (!valid_seat(seat) || !valid_character(character)) return false;
    const auto s = static_cast<std::size_t>(seat);
    const SeatLayout& l = kSeatLayouts[s];
    // The three background pieces wipe the previous character first, so nothing of it remains
    // around the new pictures.
    platform::draw_image(l.portrait.x, l.portrait.y, portrait_piece_[s], false);
    platform::draw_image(l.name.x, l.name.y, name_piece_[s], true);
    platform::draw_image(kCaption.x, kCaption.y, caption_piece_, true);
    if (character == kEmptyCell) return true;

    const auto c = static_cast<std::size_t>(character);
    platform::draw_image(l.portrait.x, l.portrait.y, shared_images().face_picture[c], true);
    platform::draw_image(l.name.x, l.name.y, name_image_[c], true);
    // All four seats share the one caption box, so it names the seat drawn last, for seat 0
    // "打手選択：１Ｐ".
    const std::string caption = std::string(kCaptionPrefix) + std::string(l.label);
    draw_text_centred_gap(kCaption.x, kCaption.y, kCaptionW, kCaptionH, caption,
                          platform::colour(255, 255, 255), 0);
    return true;
}

bool CharacterSelectView::draw_card_panel(int seat, CharacterId character) {
    if (!valid_seat(seat) || character > kRandomCell || character < 0) return false;
    const auto s = static_cast<std::size_t>(seat);
    const Point p = kSeatLayouts[s].cards;
    platform::draw_image(p.x, p.y, card_piece_[s], false);
    if (character == kEmptyCell) return true;

    const mosaiq::SpellCardCatalogue catalogue;
    const std::uint32_t black = platform::colour(0, 0, 0);
    // Draws one card at its offsets within the panel; a null name or description is left out while
    // the picture stays.
    const auto show = [&](int variant, const CardPlace& place) {
        const mosaiq::CardId id = catalogue.card_of(character, variant);
        // Owners without cards (the random cell) leave the panel empty.
        if (id < 0 || id >= mosaiq::kCardCount) return;
        platform::draw_image(p.x + place.picture.x, p.y + place.picture.y,
                             shared_images().spell_card[static_cast<std::size_t>(id)], false);
        if (const char* name = catalogue.card_name_by_id(id)) {
            draw_text_lines(p.x + place.name.x, p.y + place.name.y, name, black, kCardNameSize,
                            kCardNameGap);
        }
        if (const char* text = catalogue.card_text_by_id(id)) {
            draw_text_lines(p.x + place.text.x, p.y + place.text.y, text, black, kCardTextSize,
                            kCardTextGap);
        }
    };
    // Character 9 has three variants to show; the others are asked for variants 0 and 1 only.
    if (character == kThreeCardOwner) {
        for (std::size_t v = 0; v < kThreeCardPlaces.size(); ++v) {
            show(static_cast<int>(v), kThreeCardPlaces[v]);
        }
    } else {
        for (std::size_t v = 0; v < kTwoCardPlaces.size(); ++v) {
            show(static_cast<int>(v), kTwoCardPlaces[v]);
        }
    }
    return true;
}

bool CharacterSelectView::show_seat(int seat, CharacterId character) {
    // Has to come first: a roulette step still queued would soon draw another character over the
    // one chosen here.
    if (actions_) actions_->cancel(kRouletteKey);
    if (character != kRandomCell) {
        if (!draw_grid(character) || !draw_seat_panel(seat, character) ||
            !draw_card_panel(seat, character)) {
            return false;
        }
    } else if (!draw_grid(kRandomCell) || !roulette(seat, kRouletteFirst)) {
        return false;
    }
    // Reached only when every part succeeded, so a failure leaves the new drawing unpresented.
    return present();
}

// Drops the queued steps only; what is already drawn stays. Before load() there is no table and
// nothing to cancel.
void CharacterSelectView::stop_animations() {
    if (!actions_) return;
    actions_->cancel(kCursorAnimationKey);
    actions_->cancel(kRouletteKey);
}

bool CharacterSelectView::present() {
    platform::present();
    return true;
}

// Draws one frame and queues its successor, without presenting: that is left to show_seat() or
// cursor_due(). A bad frame number or a failed draw queues nothing, which ends the animation.
bool CharacterSelectView::animate_cursor(int x, int y, int frame) {
    if (frame < 0 || frame >= kCursorFrameCount) return false;
    if (platform::draw_image(x, y, cursor_frame_[static_cast<std::size_t>(frame)], true) != 0) {
        return false;
    }
    // Runs 0, 1, 2, 3, 4 and back to 0, so a round takes 5 x 100 = 500 ms.
    const int next = frame + 1 < kCursorFrameCount ? frame + 1 : 0;
    return actions_ && actions_->add(kCursorFrameMs, kCursorAnimationKey, this,
                                     &CharacterSelectView::cursor_due, {x, y, next, 0, 0});
}

// The table passes the key first, then the five extras in the order animate_cursor() queued them.
bool CharacterSelectView::cursor_due(std::int32_t, std::int32_t x, std::int32_t y,
                                     std::int32_t frame, std::int32_t, std::int32_t) {
    animate_cursor(x, y, frame);
    return present();
}

// Shows one candidate and queues the next under its own key, so cancelling the roulette leaves the
// cursor running. Taken flags are not consulted. Returns false before load(), when there is no
// table.
bool CharacterSelectView::roulette(int seat, CharacterId character) {
    draw_seat_panel(seat, character);
    draw_card_panel(seat, character);
    // Steps through 1..9 and wraps to 1, so ids 10 and 11 never appear; a round takes 9 x 50 = 450
    // ms.
    const CharacterId next = character < kRouletteLast ? character + 1 : kRouletteFirst;
    return actions_ && actions_->add(kRouletteStepMs, kRouletteKey, this,
                                     &CharacterSelectView::roulette_due, {seat, next, 0, 0, 0});
}

// Calling roulette() queues another step, so the chain runs until show_seat() or stop_animations()
// cancels its key or the view is destroyed.
bool CharacterSelectView::roulette_due(std::int32_t, std::int32_t seat, std::int32_t character,
                                       std::int32_t, std::int32_t, std::int32_t) {
    roulette(seat, character);
    return present();
}

}  // namespace view
