// The battle screen's layout table: rectangles of the human's areas and the rivers' places.
#include "view/battle/battle_layout.h"

#include <algorithm>
#include <vector>

namespace view {

// ---- the seats' rows

namespace {
// From corner to corner, as the clearing draws it.
constexpr ScreenRect box(int x1, int y1, int x2, int y2) { return {x1, y1, x2 - x1, y2 - y1}; }
}  // namespace

ScreenRect hand_clear_rect(int seat, int count) {
    const SeatRows& rows = seat_rows(seat);
    const ScreenRect& full = rows.full_hand;
    // A ninth tile clears its own place: there is none after it.
    const int after = count == players::kHandSlots ? count - 1 : count;
    switch (seat) {
        case 1:
            return box(full.x, rows.hand_on_edge.at(count).y, full.x + full.w, full.y + full.h);
        case 2:
            return box(rows.hand.at(after).x, full.y, full.x + full.w, full.y + full.h);
        case 3:
            // Down to 46 px into the place after the last tile.
            return box(full.x, full.y, full.x + full.w, rows.hand.at(count).y + 46);
        default: {
            const ScreenPoint p = rows.hand.at(after);
            return {p.x, p.y, kTileWidth, kTileHeight};
        }
    }
}

ScreenRect melds_clear_rect(int seat, int count) {
    const SeatRows& rows = seat_rows(seat);
    const ScreenRect& full = rows.full_hand;
    const TileLine& line = rows.melds;
    switch (seat) {
        case 1:
            return box(full.x, line.first.y, full.x + full.w, line.at(count + 1).y);
        case 2:
            return box(line.at(1).x, line.first.y, line.at(count + 1).x, full.y + full.h);
        case 3:
            return box(full.x, line.at(count + 1).y, full.x + full.w, line.first.y);
        default:
            // Places 0 and 1 are left as they lie.
            return box(line.at(count).x, line.first.y, line.at(1).x, line.first.y + kTileHeight);
    }
}

// ---- the human's areas

ScreenRect hand_tile_rect(int place) {
    if (place < 0 || place >= players::kHandSlots) return {};
    const ScreenPoint p = seat_rows(0).hand.at(place);
    return {p.x, p.y, kTileWidth, kTileHeight};
}

ScreenRect button_rect(int button) {
    constexpr int kButtons = 4;   // next, win, pon, reach
    if (button < 0 || button >= kButtons) return {};
    return {kFirstButton.x, kFirstButton.y + kButtonPitch * button, kFirstButton.w, kFirstButton.h};
}

namespace {
int card_pitch(int total) { return total > 0 ? kCardRow.w / total : 0; }
}  // namespace

ScreenRect card_rect(int entry, int total) {
    if (entry < 0 || entry >= total) return {};
    const int pitch = card_pitch(total);
    const bool whole = pitch >= kCardWidth || entry == total - 1;
    return {kCardRow.x + pitch * entry, kCardRow.y, whole ? kCardWidth : pitch, kCardRow.h};
}

ScreenRect card_share_rect(int entry, int total) {
    if (entry < 0 || entry >= total) return {};
    const int pitch = card_pitch(total);
    return {kCardRow.x + pitch * entry, kCardRow.y, pitch, kCardRow.h};
}

ScreenRect face_icon_rect(int seat) {
    if (seat < 0 || seat >= 4) return {};
    const ScreenPoint panel = kStatusPanel[static_cast<std::size_t>(seat)];
    const ScreenPoint face = panel_places(seat).face;
    return {panel.x + face.x, panel.y + face.y, kFaceIconSize, kFaceIconSize};
}

ScreenPoint played_card_centre(int i, int played_count) {
    return {centred_row_start(played_count, kPlayedCardPitch) + kPlayedCardPitch * i, kPlayedCardY};
}

ScreenRect played_card_rect(int i, int played_count) {
    if (i < 0 || i >= played_count) return {};
    const ScreenPoint c = played_card_centre(i, played_count);
    const int width = i == played_count - 1 ? kCardWidth : kPlayedCardPitch;
    return {c.x - kCardWidth / 2, c.y - kCardHeight / 2, width, kCardHeight};
}

// ---- rivers

namespace {

constexpr int kRiverTiles = players::kRiverSlots;   // 16, two lines of eight
constexpr int kLineLength = 8;

// Low nibble of orient: the tile's shape.
constexpr int kShapeSidewaysA = 2;
constexpr int kShapeLying = 4;
constexpr int kShapeSidewaysB = 8;

// The shape a reach discard is turned to on each seat's river.
constexpr std::array<int, 4> kReachShape{kShapeSidewaysA, kShapeLying, kShapeSidewaysB,
                                         kShapeLying};

bool sideways(int s) { return s == kShapeSidewaysA || s == kShapeSidewaysB; }

// The river's orient bytes, read from either form a caller holds.
class Orients {
public:
    explicit Orients(std::span<const std::uint8_t> bytes) : bytes_(bytes), of_slots_(false) {}
    explicit Orients(std::span<const players::TileSlot> slots) : slots_(slots), of_slots_(true) {}

    std::size_t size() const { return of_slots_ ? slots_.size() : bytes_.size(); }
    int shape(int i) const {
        const auto k = static_cast<std::size_t>(i);
        return (of_slots_ ? slots_[k].orient : bytes_[k]) & 0x0F;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::span<const players::TileSlot> slots_;
    bool of_slots_;
};

// Reach tiles of the line of `index` before it (`through` false) or up to it (true).
int reach_tiles_before(int seat, const Orients& orients, int index, bool through) {
    const int reach = kReachShape[static_cast<std::size_t>(seat)];
    int n = 0;
    for (int i = index < kLineLength ? 0 : kLineLength; i < index + (through ? 1 : 0); ++i) {
        if (orients.shape(i) == reach) ++n;
    }
    return n;
}

bool in_range(int seat, int index, const Orients& orients) {
    return seat >= 0 && seat < 4 && index >= 0 && index < kRiverTiles &&
           static_cast<std::size_t>(index) < orients.size();
}

// The part of a body that a partial draw shows, from its top-left.
ScreenRect drawn_part(const RiverPlace& p, int s) {
    const ScreenRect body{p.x, p.y, sideways(s) ? kSideTileWidth : kTileWidth,
                          sideways(s) ? kSideTileHeight : kTileHeight};
    if (!p.partial) return body;
    return {p.x, p.y, body.w, sideways(s) ? 30 : 42};
}

RiverPlace place_of(int seat, int index, const Orients& orients) {
    if (!in_range(seat, index, orients)) return {};
    const int column = index % kLineLength;
    const bool second_line = index >= kLineLength;
    const bool reach = orients.shape(index) == kReachShape[static_cast<std::size_t>(seat)];
    switch (seat) {
        case 0:
            // In the hand's columns; a sideways tile sits 12 px lower and pushes the rest of
            // its line 8 px right.
            return {
                seat_rows(0).hand.at(column).x + 8 * reach_tiles_before(0, orients, index, false),
                (second_line ? 369 : 327) + (reach ? 12 : 0), false};
        case 1: {
            // A lying tile moves 8 right and 12 up and lifts the rest of its line; tiles
            // stack upwards, each shown whole only at a line's start or after a lying tile.
            const bool after_reach = index > 0 && orients.shape(index - 1) == kShapeLying;
            return {(second_line ? 541 : 495) + (reach ? 8 : 0),
                    327 - 30 * column - 12 * reach_tiles_before(1, orients, index, true),
                    !(column == 0 || after_reach)};
        }
        case 2:
            // From a sideways tile on, the line moves 8 px left; the second line lies under
            // the first except for its sideways tiles.
            return {433 - 38 * column - 8 * reach_tiles_before(2, orients, index, true),
                    second_line ? 69 : 111, second_line && !reach};
        default:
            // Every tile after a lying tile of the line is 12 px lower.
            return {second_line ? 63 : 109,
                    111 + 30 * column + 12 * reach_tiles_before(3, orients, index, false), false};
    }
}

ScreenRect tile_rect_of(int seat, int index, const Orients& orients) {
    if (!in_range(seat, index, orients)) return {};
    RiverPlace whole = place_of(seat, index, orients);
    whole.partial = false;
    return drawn_part(whole, orients.shape(index));
}

int tile_at(int seat, int px, int py, const Orients& orients) {
    if (seat < 0 || seat >= 4) return -1;
    const int n = static_cast<int>(std::min<std::size_t>(orients.size(), kRiverTiles));
    // What the row drawing paints, in its order: each tile, and on seat 1 the lying tile
    // painted again over the top of the tile after it.
    struct Painted {
        int index;
        ScreenRect part;
    };
    std::vector<Painted> painted;
    for (int i = 0; i < n; ++i) {
        painted.push_back({i, drawn_part(place_of(seat, i, orients), orients.shape(i))});
        if (seat == 1 && i > 0 && orients.shape(i - 1) == kShapeLying) {
            RiverPlace again = place_of(1, i - 1, orients);
            again.partial = true;
            painted.push_back({i - 1, drawn_part(again, kShapeLying)});
        }
    }
    for (auto it = painted.rbegin(); it != painted.rend(); ++it) {
        if (it->part.contains(px, py)) return it->index;
    }
    return -1;
}

}  // namespace

RiverPlace river_place(int seat, int index, std::span<const std::uint8_t> orients) {
    return place_of(seat, index, Orients(orients));
}

RiverPlace river_place(int seat, int index, std::span<const players::TileSlot> river) {
    return place_of(seat, index, Orients(river));
}

ScreenRect river_tile_rect(int seat, int index, std::span<const std::uint8_t> orients) {
    return tile_rect_of(seat, index, Orients(orients));
}

ScreenRect river_tile_rect(int seat, int index, std::span<const players::TileSlot> river) {
    return tile_rect_of(seat, index, Orients(river));
}

int river_tile_at(int seat, int px, int py, std::span<const std::uint8_t> orients) {
    return tile_at(seat, px, py, Orients(orients));
}

int river_tile_at(int seat, int px, int py, std::span<const players::TileSlot> river) {
    return tile_at(seat, px, py, Orients(river));
}

}  // namespace view
