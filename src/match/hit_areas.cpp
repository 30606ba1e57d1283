// The human's hit areas on the battle screen, read from its layout table.
#include "match/hit_areas.h"

#include <algorithm>

namespace match {
namespace {

// Scans upwards and stops at the first rectangle that holds the point, so where two overlap the
// lower entry wins; this is what gives a shared button border to the lower number. A count of zero
// or less yields kNoHit.
template <typename RectOf>
int first_hit(int x, int y, int count, RectOf rect_of) {
    for (int i = 0; i < count; ++i) {
        if (rect_of(i).contains(x, y)) return i;
    }
    return kNoHit;
}

// The tiles of the river in use, as the battle screen lays them out.
std::span<const players::TileSlot> river_in_use(const players::SeatRecord& record) {
    // Clamped at both ends: a negative count would turn into a huge size in the cast, and one
    // above kRiverSlots would reach past the slots.
    const int n = std::clamp(record.river_count, 0, players::kRiverSlots);
    return std::span<const players::TileSlot>(record.river.data(), static_cast<std::size_t>(n));
}

}  // namespace

TileRect turn_card_rect(int entry, int card_total) { return view::card_rect(entry, card_total); }

TileRect pre_deal_card_rect(int entry, int card_total) {
    return view::card_share_rect(entry, card_total);
}

TileRect target_face_rect(int seat) {
    // The human never aims a card at its own face.
    if (seat < 1 || seat > 3) return {};
    return view::face_icon_rect(seat);
}

TileRect river_rect(int seat, const players::SeatRecord& record, int index) {
    return view::river_tile_rect(seat, index, river_in_use(record));
}

int hand_tile_at(int x, int y, int hand_count) {
    // The cap keeps the scan from asking for tiles beyond the last hand slot.
    return first_hit(x, y, std::min(hand_count, players::kHandSlots), hand_tile_rect);
}

int button_at(int x, int y) { return first_hit(x, y, kButtonCount, button_rect); }

int turn_card_at(int x, int y, int card_total) {
    // The total goes into each rectangle, so a hit test has to be given the same total the row was
    // drawn with.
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
    // The answer "no" is 0, so a caller has to compare with kNoHit and not test for zero.
    if (retry_rect(true).contains(x, y)) return 1;
    if (retry_rect(false).contains(x, y)) return 0;
    return kNoHit;
}

int played_card_at(int x, int y, int played_count) {
    return first_hit(x, y, played_count, [&](int i) { return played_card_rect(i, played_count); });
}

int river_tile_at(int seat, const players::SeatRecord& record, int x, int y) {
    return view::river_tile_at(seat, x, y, river_in_use(record));
}

}  // namespace match
