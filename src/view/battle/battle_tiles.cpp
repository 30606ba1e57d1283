// Drawing single tiles and the four seats' tile rows (hand, called sets, river).
#include <algorithm>
#include <numbers>
#include <vector>

#include "view/battle/battle_assets.h"
#include "view/battle/battle_view.h"
#include "view/battle/battle_layout.h"

namespace view {

using battle::assets;

namespace {

// Shape (low nibble of orient) and portrait direction (high nibble).
constexpr int kShapeStanding = 1;
constexpr int kShapeSidewaysA = 2;
constexpr int kShapeLying = 4;
constexpr int kShapeSidewaysB = 8;
constexpr int kDirUp = 0x10;
constexpr int kDirThreeQuarter = 0x20;
constexpr int kDirDown = 0x40;
constexpr int kDirQuarter = 0x80;

constexpr int kFaceUp = 0;
constexpr int kFaceDown = 1;
constexpr int kFaceEdgeLeft = 2;
constexpr int kFaceEdgeRight = 3;

constexpr std::uint8_t kFlagOn = 1;
constexpr int kDimmed = 160;      // brightness of a claimed tile
constexpr int kPortraitLight = 224;   // portrait and value of a standing tile
constexpr int kFull = 255;

const std::uint32_t kFelt = platform::colour(4, 123, 31);

bool sideways(int s) { return s == kShapeSidewaysA || s == kShapeSidewaysB; }
bool known_shape(int s) { return s == kShapeStanding || s == kShapeLying || sideways(s); }
bool on_edge(std::int32_t face) { return face == kFaceEdgeLeft || face == kFaceEdgeRight; }

int round_up_even(int v) { return v % 2 == 0 ? v : v + 1; }

// The entries of one row that are drawn.
struct Row {
    std::span<const players::TileSlot> slots;
    int count = 0;

    std::size_t at(int i) const { return static_cast<std::size_t>(i); }
    const players::TileSlot& slot(int i) const { return slots[at(i)]; }
    int shape(int i) const { return slot(i).orient & 0x0F; }
    bool empty(int i) const { return slot(i).tile == mosaiq::kNoTile; }
};

bool valid_row(int row) { return row >= kRowHand && row <= kRowRiver; }

bool clear_box(int x1, int y1, int x2, int y2) {
    return platform::draw_box(x1, y1, x2, y2, kFelt, true) == 0;
}

// Draws the whole body, or only the part a stacked neighbour leaves visible.
bool draw_body(int x, int y, const TileBody& body, int s, bool partial) {
    if (!partial) {
        if (!body.patch) return platform::draw_image(x, y, body.image, true) == 0;
        return platform::draw_sub_image(x, y, body.sx, body.sy, body.w, body.h, body.image, true) == 0;
    }
    int px = 0, py = 0, pw = 0, ph = 0;
    if (s == kShapeStanding) {
        py = 10, pw = 38, ph = 42;
    } else if (s == kShapeLying) {
        pw = 38, ph = 42;
    } else {
        pw = 46, ph = 30;
    }
    // A narrow body (a tile on edge) has less to show than the rectangle.
    pw = std::min(pw, body.w - px);
    ph = std::min(ph, body.h - py);
    return platform::draw_sub_image(x, y, body.sx + px, body.sy + py, pw, ph, body.image, true) == 0;
}

TileBody whole(Handle image) {
    TileBody body;
    body.image = image;
    platform::image_size(image, body.w, body.h);
    return body;
}

}  // namespace

TileBody BattleView::tile_body(int x, int y, std::int32_t face, std::uint8_t orient, bool empty) {
    using namespace battle;
    const auto& a = assets();
    const int s = orient & 0x0F;
    const auto body = [&](BodyImage b) { return whole(a.body[static_cast<std::size_t>(b)]); };
    if (!empty) {
        switch (face) {
            case kFaceUp:
                if (sideways(s)) return body(kBodyHeadSide);
                if (s == kShapeLying) return body(kBodyHeadReverse);
                return body(kBodyHead);
            case kFaceDown:
                if (s == kShapeStanding) return body(kBodyTail);
                if (sideways(s)) return body(kBodyTailSide);
                if (s == kShapeLying) return body(kBodyTailReverse);
                return body(kBodyHead);
            case kFaceEdgeLeft: return body(kBodyHeadLeft);
            case kFaceEdgeRight: return body(kBodyHeadRight);
            default: return body(kBodyHead);
        }
    }
    // An empty place: the felt under it, so drawing the "body" erases the place.
    if (face < kFaceUp || face > kFaceEdgeRight) return body(kBodyHead);
    TileBody patch;
    patch.patch = true;
    patch.image = a.current_table_background();
    patch.sx = x - 5;
    patch.sy = y - 5;
    if (on_edge(face)) {
        patch.w = 14, patch.h = 76;
    } else if (s == kShapeStanding || s == kShapeLying) {
        patch.w = 38, patch.h = 52;
    } else if (sideways(s)) {
        patch.w = 46, patch.h = 40;
    } else {
        return body(kBodyHead);
    }
    return patch;
}

bool BattleView::draw_tile(int x, int y, TileId tile, std::int32_t face, std::uint8_t orient,
                           std::uint8_t cursor, std::uint8_t claimed, bool partial) {
    const auto& a = assets();
    const bool empty = tile == mosaiq::kNoTile;
    // Portraits exist for TileId 0..9 only.
    if (!empty && (tile < 0 || tile >= battle::kTileKinds)) return false;
    const int s = orient & 0x0F;
    const int d = orient & 0xF0;
    const TileBody body = tile_body(x, y, face, orient, empty);

    if (face == kFaceDown || on_edge(face)) {
        if (!known_shape(s)) return false;
        return draw_body(x, y, body, s, partial);
    }
    if (face != kFaceUp || !known_shape(s)) return false;
    // An unknown direction is refused before anything is drawn.
    if (d != kDirUp && d != kDirDown && d != kDirThreeQuarter && d != kDirQuarter) return false;

    Handle number = platform::kInvalidHandle;
    int w = 0, h = 0;
    if (!empty) {
        number = a.tile_number[static_cast<std::size_t>(tile)];
        if (number != platform::kInvalidHandle) platform::image_size(number, w, h);
    }

    if (claimed == kFlagOn) platform::set_brightness(kDimmed, kDimmed, kDimmed);
    int pcx = 0, pcy = 0, vcx = 0, vcy = 0;
    double scale = 1.0;
    bool light = false;
    if (s == kShapeStanding) {
        pcx = x + 19, pcy = y + 31;
        vcx = x + 1 + w / 2, vcy = y + 12 + h / 2;
        light = true;
    } else if (s == kShapeLying) {
        pcx = x + 19, pcy = y + 21;
        if (d == kDirDown) {
            const int h_adjusted = w % 2 == 0 ? h + 1 : h;
            vcx = x + 37 - w / 2, vcy = y + 40 - h_adjusted / 2;
        } else {
            vcx = x + 1 + w / 2, vcy = y + 2 + h / 2;
        }
    } else {
        pcx = x + 23, pcy = y + 15;
        scale = 0.9;
        platform::set_sampling(platform::Sampling::kBilinear);
        // The records never turn a sideways tile upright or upside down; the value then sits
        // in the corner the portrait's top points at.
        if (d == kDirDown) {
            vcx = x + 45 - w / 2, vcy = y + 28 - h / 2;
        } else {
            vcx = x + 1 + w / 2, vcy = y + 2 + h / 2;
        }
    }

    const auto restore_state = [] {
        platform::set_sampling(platform::Sampling::kNearest);
        platform::set_brightness(kFull, kFull, kFull);
    };
    if (!draw_body(x, y, body, s, partial)) {
        restore_state();
        return false;
    }
    if (light) platform::set_brightness(kPortraitLight, kPortraitLight, kPortraitLight);

    double angle = 0.0;
    switch (d) {
        case kDirUp:
            pcy += 2;
            break;
        case kDirDown:
            angle = std::numbers::pi;
            pcy -= 2;
            break;
        case kDirThreeQuarter:
            angle = 3.0 * std::numbers::pi / 2.0;
            vcx = x + 2 + round_up_even(h) / 2;
            vcy = y + 29 - w / 2;
            break;
        case kDirQuarter:
            angle = std::numbers::pi / 2.0;
            vcx = x + 44 - h / 2;
            vcy = y + 1 + round_up_even(w) / 2;
            break;
        default:
            // Leaving the dimmed brightness or smooth sampling set would spoil later drawing.
            restore_state();
            return false;
    }

    bool ok = true;
    if (!empty) {
        ok = platform::draw_rotated(pcx, pcy, scale, angle, a.portrait[static_cast<std::size_t>(tile)],
                                    true) == 0;
        platform::set_sampling(platform::Sampling::kNearest);
        if (ok && tile != mosaiq::kJoker && number != platform::kInvalidHandle) {
            ok = platform::draw_rotated(vcx, vcy, scale, angle, number, true) == 0;
        }
    }
    restore_state();
    if (!ok) return false;

    if (cursor == kFlagOn && !empty) {
        if (s == kShapeStanding) return platform::draw_image(x, y + 10, a.cursor[0], true) == 0;
        if (s == kShapeLying) return platform::draw_image(x, y, a.cursor[1], true) == 0;
        return platform::draw_image(x, y, a.cursor[2], true) == 0;
    }
    return true;
}

namespace {

// Draws tile i of the row at (x, y).
bool tile_at(BattleView& view, const Row& r, int i, int x, int y, bool partial) {
    const players::TileSlot& t = r.slot(i);
    return view.draw_tile(x, y, t.tile, t.face, t.orient, t.cursor, t.claimed, partial);
}

// A seat's river at the places of the river layout. On seat 1 a lying (reach) tile is
// painted again, partial, over the top of the tile that follows it.
bool river_row(BattleView& v, int seat, const Row& r) {
    if (r.count > players::kRiverSlots) return false;
    const std::span<const players::TileSlot> river = r.slots.first(r.at(r.count));
    for (int i = 0; i < r.count; ++i) {
        const RiverPlace p = river_place(seat, i, river);
        if (!tile_at(v, r, i, p.x, p.y, p.partial)) return false;
        if (seat == 1 && i > 0 && r.shape(i - 1) == kShapeLying) {
            const RiverPlace under = river_place(seat, i - 1, river);
            if (!tile_at(v, r, i - 1, under.x, under.y, true)) return false;
        }
    }
    return true;
}

bool clear_rect(const ScreenRect& r) { return clear_box(r.x, r.y, r.x + r.w, r.y + r.h); }

// A hand at the places of its line, each tile covering its neighbours as the seat's hand does.
bool hand_row(BattleView& v, int seat, const Row& r) {
    const SeatRows& rows = seat_rows(seat);
    const int n = r.count;
    if (!clear_rect(hand_clear_rect(seat, n))) return false;
    const TileLine& line = n > 0 && on_edge(r.slot(0).face) ? rows.hand_on_edge : rows.hand;
    for (int i = 0; i < n; ++i) {
        const ScreenPoint p = line.at(i);
        switch (rows.overlap) {
            case HandOverlap::kNone:
                if (!tile_at(v, r, i, p.x, p.y, false)) return false;
                break;
            case HandOverlap::kStackedUp:
                if (i == 0) {
                    if (!tile_at(v, r, i, p.x, p.y, false)) return false;
                } else if (i == 1) {
                    if (!tile_at(v, r, i, p.x, p.y, !r.empty(0))) return false;
                } else if (r.empty(i - 1)) {
                    // The gap left the tile below uncovered: draw this one whole, then put
                    // back the partial tile two places down on top of it.
                    const ScreenPoint below = line.at(i - 2);
                    if (!tile_at(v, r, i, p.x, p.y, false)) return false;
                    if (!tile_at(v, r, i - 2, below.x, below.y, true)) return false;
                } else if (!tile_at(v, r, i, p.x, p.y, true)) {
                    return false;
                }
                break;
            case HandOverlap::kStackedDown:
                if (!tile_at(v, r, i, p.x, p.y, false)) return false;
                // Erasing a place also erased the lower edge of the tile above it.
                if (i >= 1 && r.empty(i)) {
                    const ScreenPoint above = line.at(i - 1);
                    if (!tile_at(v, r, i - 1, above.x, above.y, false)) return false;
                }
                break;
        }
    }
    return true;
}

bool melds_row(BattleView& v, int seat, const Row& r) {
    const SeatRows& rows = seat_rows(seat);
    if (!clear_rect(melds_clear_rect(seat, r.count))) return false;
    for (int i = 0; i < r.count; ++i) {
        const ScreenPoint p = rows.melds.at(i);
        if (!tile_at(v, r, i, p.x, p.y, rows.melds_stacked && i != 0)) return false;
    }
    return true;
}

}  // namespace

bool BattleView::draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                               int count) {
    if (!battle::valid_seat(seat) || !valid_row(row)) return false;
    // A count beyond the slots would read past the caller's data.
    if (count < 0 || static_cast<std::size_t>(count) > slots.size()) return false;
    const Row r{slots, count};
    if (row == kRowHand) return hand_row(*this, seat, r);
    if (row == kRowMelds) return melds_row(*this, seat, r);
    return river_row(*this, seat, r);
}

}  // namespace view
