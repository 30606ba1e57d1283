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

// Seat 0, the human, at the bottom.
bool seat0_row(BattleView& v, int row, const Row& r) {
    const int n = r.count;
    const int y = kHumanHand.y;
    if (row == kRowHand) {
        // The place after the last tile is cleared; a ninth tile clears its own place.
        const int c = human_hand_x(n == 9 ? 8 : n);
        if (!clear_box(c, y, c + kTileWidth, y + kTileHeight)) return false;
        for (int i = 0; i < n; ++i) {
            if (!tile_at(v, r, i, human_hand_x(i), y, false)) return false;
        }
        return true;
    }
    if (row == kRowMelds) {
        if (!clear_box(547 - 38 * n, y, 509, y + kTileHeight)) return false;
        for (int i = 0; i < n; ++i) {
            if (!tile_at(v, r, i, 547 - 38 * i, y, false)) return false;
        }
        return true;
    }
    return river_row(v, 0, r);
}

// Seat 1, on the right: tiles stack upwards, each covering the top edge of the one below.
bool seat1_row(BattleView& v, int row, const Row& r) {
    const int n = r.count;
    if (row == kRowHand) {
        if (!clear_box(591, 291 - 30 * n, 637, 367)) return false;
        const bool standing = n > 0 && on_edge(r.slot(0).face);
        const auto place = [&](int i, int& x, int& y) {
            x = standing ? 623 : 591;
            y = (standing ? 291 : 327) - 30 * i;
        };
        for (int i = 0; i < n; ++i) {
            int x = 0, y = 0;
            place(i, x, y);
            if (i == 0) {
                if (!tile_at(v, r, i, x, y, false)) return false;
            } else if (i == 1) {
                if (!tile_at(v, r, i, x, y, !r.empty(0))) return false;
            } else if (r.empty(i - 1)) {
                // The gap left the tile below uncovered: draw this one whole, then put back
                // the partial tile two places down on top of it.
                if (!tile_at(v, r, i, x, y, false)) return false;
                if (!tile_at(v, r, i - 2, x, y + 60, true)) return false;
            } else if (!tile_at(v, r, i, x, y, true)) {
                return false;
            }
        }
        return true;
    }
    if (row == kRowMelds) {
        if (!clear_box(591, 11, 637, 41 + 30 * n)) return false;
        for (int i = 0; i < n; ++i) {
            if (!tile_at(v, r, i, 591, 11 + 30 * i, false)) return false;
        }
        return true;
    }
    return river_row(v, 1, r);
}

// Seat 2, at the top, seen upside down.
bool seat2_row(BattleView& v, int row, const Row& r) {
    const int n = r.count;
    if (row == kRowHand) {
        const int c = n == 9 ? 129 : 433 - 38 * n;
        if (!clear_box(c, 7, 471, 65)) return false;
        for (int i = 0; i < n; ++i) {
            if (!tile_at(v, r, i, 433 - 38 * i, 13, false)) return false;
        }
        return true;
    }
    if (row == kRowMelds) {
        if (!clear_box(91, 13, 91 + 38 * n, 65)) return false;
        for (int i = 0; i < n; ++i) {
            if (!tile_at(v, r, i, 53 + 38 * i, 13, false)) return false;
        }
        return true;
    }
    return river_row(v, 2, r);
}

// Seat 3, on the left: tiles run downwards.
bool seat3_row(BattleView& v, int row, const Row& r) {
    const int n = r.count;
    if (row == kRowHand) {
        if (!clear_box(13, 81, 59, 157 + 30 * n)) return false;
        const int top = n > 0 && on_edge(r.slot(0).face) ? 81 : 111;
        for (int i = 0; i < n; ++i) {
            const int y = top + 30 * i;
            if (!tile_at(v, r, i, 13, y, false)) return false;
            // Erasing a place also erased the lower edge of the tile above it.
            if (i >= 1 && r.empty(i) && !tile_at(v, r, i - 1, 13, y - 30, false)) return false;
        }
        return true;
    }
    if (row == kRowMelds) {
        if (!clear_box(13, 391 - 30 * n, 59, 421)) return false;
        for (int i = 0; i < n; ++i) {
            if (!tile_at(v, r, i, 13, 421 - 30 * i, i != 0)) return false;
        }
        return true;
    }
    return river_row(v, 3, r);
}

using SeatRowFunction = bool (*)(BattleView&, int, const Row&);
constexpr std::array<SeatRowFunction, kBattleSeatCount> kSeatRows{seat0_row, seat1_row, seat2_row,
                                                                  seat3_row};

}  // namespace

bool BattleView::draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                               int count) {
    if (!battle::valid_seat(seat) || !valid_row(row)) return false;
    // A count beyond the slots would read past the caller's data.
    if (count < 0 || static_cast<std::size_t>(count) > slots.size()) return false;
    return kSeatRows[static_cast<std::size_t>(seat)](*this, row, Row{slots, count});
}

}  // namespace view
