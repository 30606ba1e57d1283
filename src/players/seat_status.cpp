// The status role: construction from the match settings, the hand reset and the plain fields.
#include "players/seat_status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace players {
namespace {
// Sets up a seat's record for a match, clears it between hands and gives guarded access to its
// plain fields. Each method fetches the record anew through record() and keeps no copy, so a
// change made through one role object is seen by the seat's others. With no record to act on,
// setters return false and number getters return 0. The constructor fills in what outlasts a hand,
// such as points and deck, while reset() clears what belongs to one hand; the constructor does not
// call reset().
std::size_t at(int index) { return static_cast<std::size_t>(index); }

// States equal to 1, counted eight bytes at a time: a byte is 1 where the word xor ones has a
// zero byte, and the zero bytes' top bits are summed by one multiply.
std::int32_t cards_in_force(const std::array<std::uint8_t, kCardKinds>& states) {
    // Each load takes eight bytes, so a length that is no multiple of eight would make the last
    // one read past the array.
    static_assert(kCardKinds % 8 == 0);
    constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7Full;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < states.size(); i += 8) {
        std::uint64_t word = 0;
        // memcpy, because a byte array need not be aligned for a 64-bit read. Byte order does not
        // matter, as the bytes are merely counted.
        std::memcpy(&word, states.data() + i, sizeof word);
        const std::uint64_t x = word ^ kOnes;
        // State 1 gives x = 0x00, 0x7F after the addition and 0x80 after the inversion. State 0
        // gives x = 0x01 and state 2 gives 0x03; both end as 0x00. A byte's sum is at most 0xFE,
        // so no carry reaches its neighbour.
        const std::uint64_t zero_tops = ~(((x & kLow7) + kLow7) | x | kLow7);
        // The shift leaves 1 in each matching byte and the multiply adds all eight into the top
        // byte, which holds at most 8.
        count += static_cast<std::int32_t>(((zero_tops >> 7) * kOnes) >> 56);
    }
    return count;
}
}  // namespace

SeatStatus::SeatStatus(Table& table, const SeatSetup& setup)
    : table_(&table), seat_(setup.seat) {
    SeatRecord* r = record();
    if (r == nullptr) return;
    r->character = setup.character;
    r->is_dealer = setup.is_dealer;
    r->is_last_winner = 0;
    r->points = kStartingPoints;
    r->deck_total = 0;
    for (int card = 0; card < kCardKinds; ++card) {
        // A negative count keeps the entry as it was and stays out of the total.
        const std::int32_t count = setup.deck[at(card)];
        if (count < 0) continue;
        r->deck[at(card)] = count;
        r->deck_total += count;
    }
}

// Character, dealer and last-winner flags, points and deck are left alone, because they carry over
// to the next hand.
bool SeatStatus::reset() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->hand_count = 0;
    r->meld_count = 0;
    r->river_count = 0;
    // Each slot written as the two words it is made of: a slot built first and copied went
    // through the stack in pieces of other sizes than it was read back in, and every seat is
    // reset on every hand. The padding byte is written as 0.
    static_assert(offsetof(TileSlot, tile) == 0 && offsetof(TileSlot, face) == 4 &&
                  offsetof(TileSlot, orient) == 8 && offsetof(TileSlot, cursor) == 9 &&
                  offsetof(TileSlot, claimed) == 10 && sizeof(TileSlot) == 12);
    const auto clear = [](TileSlot* slots, int count,
                          std::int32_t face, std::uint8_t orient) {
        // Tile in the low half, face in the high half: on a little-endian machine these land at
        // offsets 0 and 4. An empty face-down slot is 0x00000001'000000FF.
        const std::uint64_t tile_and_face =
            static_cast<std::uint32_t>(mosaiq::kNoTile) |
            std::uint64_t{static_cast<std::uint32_t>(face)} << 32;
        // The low byte lands on orient; the three zero bytes cover cursor, claimed and the
        // padding.
        const std::uint32_t marks = orient;   // orient, no cursor, not claimed
        for (int i = 0; i < count; ++i) {
            auto* bytes = reinterpret_cast<unsigned char*>(&slots[i]);
            std::memcpy(bytes, &tile_and_face, sizeof tile_and_face);
            std::memcpy(bytes + offsetof(TileSlot, orient), &marks, sizeof marks);
        }
    };
    const std::uint8_t table_orient = table_orient_default(seat_);
    // Only the hand takes its face from the seat; melds and river start face up for every seat.
    clear(r->hand.data(), kHandSlots, hand_face_default(seat_), hand_orient_default(seat_));
    clear(r->melds.data(), kMeldSlots, kFaceUp, table_orient);
    clear(r->river.data(), kRiverSlots, kFaceUp, table_orient);
    r->card_state.fill(0);
    r->active_card_count = 0;
    r->deal_offer_done = 0;
    r->reach_state = kNoReach;
    r->reach_discard_index = 0;
    r->discard_locks.fill(0);
    r->hand_result = kHandResultNone;
    // Filled with 255 rather than 0, because 0 is a valid tile kind and would read as a plan.
    r->planned_draws.fill(mosaiq::kNoTile);
    r->last_added_tile = mosaiq::kNoTile;
    r->harvest_count = 1;
    return true;
}

// The result points at the caller's buffer, not at the live record, so later changes to the seat
// do not show in it. On failure the buffer is untouched.
SeatRecord* SeatStatus::copy_record(SeatRecord& buffer) const {
    const SeatRecord* r = record();
    if (r == nullptr) return nullptr;
    buffer = *r;
    return &buffer;
}

CharacterId SeatStatus::character() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->character : 0;
}

const char* SeatStatus::character_name() const {
    return mosaiq::TileCharacterTable::character_name(character());
}

bool SeatStatus::set_dealer(std::uint8_t flag) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->is_dealer = flag;
    return true;
}

std::uint8_t SeatStatus::dealer() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->is_dealer : 0;
}

bool SeatStatus::set_last_winner(std::uint8_t flag) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->is_last_winner = flag;
    return true;
}

std::uint8_t SeatStatus::last_winner() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->is_last_winner : 0;
}

bool SeatStatus::add_points(std::int32_t amount) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->points += amount;
    return true;
}

bool SeatStatus::sub_points(std::int32_t amount) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->points -= amount;
    return true;
}

std::int32_t SeatStatus::points() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->points : 0;
}

bool SeatStatus::add_card(CardId card) {
    SeatRecord* r = record();
    if (r == nullptr || !valid_card(card)) return false;
    ++r->deck[at(card)];
    ++r->deck_total;
    return true;
}

bool SeatStatus::remove_card(CardId card) {
    SeatRecord* r = record();
    if (r == nullptr || !valid_card(card)) return false;
    --r->deck[at(card)];
    --r->deck_total;
    return true;
}

// Sums the entries instead of reading deck_total, so an entry the constructor kept because of a
// negative count is included here.
std::int32_t SeatStatus::deck_size() const {
    const SeatRecord* r = record();
    if (r == nullptr) return 0;
    return std::accumulate(r->deck.begin(), r->deck.end(), std::int32_t{0});
}

// Recounts all entries instead of adjusting the total, so setting a card to 1 twice still counts
// it once, and a state such as 2 is stored but not counted. Writing card_state directly would
// leave active_card_count stale.
bool SeatStatus::set_card_state(CardId card, std::uint8_t state) {
    SeatRecord* r = record();
    if (r == nullptr || !valid_card(card)) return false;
    r->card_state[at(card)] = state;
    r->active_card_count = cards_in_force(r->card_state);
    return true;
}

std::int32_t SeatStatus::active_cards() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->active_card_count : 0;
}

bool SeatStatus::set_deal_offer_done(std::uint8_t flag) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->deal_offer_done = flag;
    return true;
}

std::uint8_t SeatStatus::deal_offer_done() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->deal_offer_done : 0;
}

bool SeatStatus::set_reach_state(std::int32_t state) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->reach_state = state;
    return true;
}

std::int32_t SeatStatus::reach_state() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->reach_state : 0;
}

bool SeatStatus::set_discard_lock(TileId tile, std::uint8_t flag) {
    SeatRecord* r = record();
    if (r == nullptr || !valid_tile_kind(tile)) return false;
    r->discard_locks[at(tile)] = flag;
    return true;
}

// An invalid kind, 255 included, reads as unlocked.
std::uint8_t SeatStatus::discard_lock(TileId tile) const {
    const SeatRecord* r = record();
    if (r == nullptr || !valid_tile_kind(tile)) return 0;
    return r->discard_locks[at(tile)];
}

bool SeatStatus::set_hand_result(std::int32_t value) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->hand_result = value;
    return true;
}

std::int32_t SeatStatus::hand_result() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->hand_result : 0;
}

// The index is the hand size before the draw, 0 to 8: a tile stored at 8 is meant for the draw
// that brings the ninth tile. The tile is not checked, so passing 255 removes a plan.
bool SeatStatus::set_planned_draw(TileId tile, int index) {
    SeatRecord* r = record();
    if (r == nullptr || index < 0 || index >= kHandSlots) return false;
    r->planned_draws[at(index)] = tile;
    return true;
}

}  // namespace players
