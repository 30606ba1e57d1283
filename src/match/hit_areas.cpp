// The human's hit areas on the battle screen.
#include "match/hit_areas.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

// A range written [a, b] includes b: one more column or row.
constexpr TileRect inclusive(int x0, int x1, int y0, int y1) {
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
constexpr TileRect half_open(int x0, int x1, int y0, int y1) { return {x0, y0, x1 - x0, y1 - y0}; }

constexpr int kHandLeft = 167;
constexpr int kTileWidth = 38;
constexpr int kRowLeft = 146;
constexpr int kRowWidth = 374;    // shared by all entries of the card row
constexpr int kCardWidth = 60;    // an entry shown whole
constexpr int kPlayedWidth = 30;  // a played card covered by the next one

constexpr std::array<TileRect, 4> kFaces{
    TileRect{},  // seat 0 picks no face
    half_open(737, 785, 263, 311),
    half_open(698, 746, 13, 61),
    half_open(659, 707, 263, 311),
};
constexpr TileRect kRetryYes = inclusive(239, 319, 208, 258);
constexpr TileRect kRetryNo = inclusive(331, 411, 208, 258);

int entry_width(int card_total) { return card_total > 0 ? kRowWidth / card_total : 0; }

template <typename RectOf>
int first_hit(int x, int y, int count, RectOf rect_of) {
    for (int i = 0; i < count; ++i) {
        if (rect_of(i).contains(x, y)) return i;
    }
    return kNoHit;
}

}  // namespace

TileRect hand_tile_rect(int k) {
    if (k < 0 || k >= players::kHandSlots) return {};
    return inclusive(kHandLeft + kTileWidth * k, kHandLeft + kTileWidth * (k + 1) - 1, 425, 476);
}

TileRect button_rect(int button) {
    if (button < 0 || button >= kButtonCount) return {};
    return inclusive(580, 640, 495 + 25 * button, 520 + 25 * button);
}

TileRect turn_card_rect(int entry, int card_total) {
    if (entry < 0 || entry >= card_total) return {};
    const int w = entry_width(card_total);
    const int left = kRowLeft + w * entry;
    const bool whole = w > kCardWidth - 1 || entry == card_total - 1;
    return half_open(left, whole ? left + kCardWidth : left + w, 510, 590);
}

TileRect pre_deal_card_rect(int entry, int card_total) {
    if (entry < 0 || entry >= card_total) return {};
    const int w = entry_width(card_total);
    return half_open(kRowLeft + w * entry, kRowLeft + w * (entry + 1), 510, 590);
}

TileRect target_face_rect(int seat) {
    if (seat < 1 || seat > 3) return {};
    return kFaces[static_cast<std::size_t>(seat)];
}

TileRect retry_rect(bool yes) { return yes ? kRetryYes : kRetryNo; }

TileRect played_card_rect(int i, int played_count) {
    if (i < 0 || i >= played_count) return {};
    const int s = played_count % 2 == 1 ? 295 - kPlayedWidth * ((played_count - 1) / 2)
                                        : 280 - kPlayedWidth * ((played_count - 2) / 2);
    const int left = s + kPlayedWidth * i;
    const int width = i == played_count - 1 ? 2 * kPlayedWidth : kPlayedWidth;
    return half_open(left, left + width, 175, 255);
}

namespace {
// The tiles of the river in use, as the battle screen lays them out.
std::span<const players::TileSlot> river_in_use(const players::SeatRecord& record) {
    const int n = std::clamp(record.river_count, 0, players::kRiverSlots);
    return std::span<const players::TileSlot>(record.river.data(), static_cast<std::size_t>(n));
}
}  // namespace

TileRect river_rect(int seat, const players::SeatRecord& record, int index) {
    return view::river_tile_rect(seat, index, river_in_use(record));
}

int hand_tile_at(int x, int y, int hand_count) {
    return first_hit(x, y, std::min(hand_count, players::kHandSlots), hand_tile_rect);
}

int button_at(int x, int y) { return first_hit(x, y, kButtonCount, button_rect); }

int turn_card_at(int x, int y, int card_total) {
    return first_hit(x, y, card_total, [&](int k) { return turn_card_rect(k, card_total); });
}

int pre_deal_card_at(int x, int y, int card_total) {
    return first_hit(x, y, card_total, [&](int k) { return pre_deal_card_rect(k, card_total); });
}

int target_face_at(int x, int y) {
    for (int seat = 1; seat <= 3; ++seat) {
        if (target_face_rect(seat).contains(x, y)) return seat;
    }
    return kNoHit;
}

int retry_answer_at(int x, int y) {
    if (kRetryYes.contains(x, y)) return 1;
    if (kRetryNo.contains(x, y)) return 0;
    return kNoHit;
}

int played_card_at(int x, int y, int played_count) {
    return first_hit(x, y, played_count, [&](int i) { return played_card_rect(i, played_count); });
}

int river_tile_at(int seat, const players::SeatRecord& record, int x, int y) {
    return view::river_tile_at(seat, x, y, river_in_use(record));
}

}  // namespace match
