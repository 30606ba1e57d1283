// The hand role: tile searches, slot writes, the display sort and joker resolution.
#include "players/seat_hand.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "data/yaku_table.h"

namespace players {
namespace {

using mosaiq::kJoker;
using mosaiq::kNoTile;

constexpr std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Kinds in display order: 1..9, then the joker.
constexpr std::array<TileId, 10> kDisplayOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, kJoker};

// The cursor byte belongs to the position, everything else travels with the tile.
void swap_keeping_cursor(TileSlot& a, TileSlot& b) {
    std::swap(a.tile, b.tile);
    std::swap(a.face, b.face);
    std::swap(a.orient, b.orient);
    std::swap(a.claimed, b.claimed);
}

int in_use(int count, int slots) { return std::clamp(count, 0, slots); }

// When the first n slots differ in nothing but their tiles, and every slot without a kind is
// empty, tiles of one kind are interchangeable and the selection below comes to a stable sort
// of the tiles by display place. A dealt or drawn hand is like that. The sort counts places in
// the nibbles of one word, without data-dependent branches: hands arrive in every order, and
// sorting is on every discard. Returns nothing when the slots differ otherwise.
constexpr unsigned kEmptyPlace = mosaiq::kTileKindCount;
constexpr unsigned kOddPlace = kEmptyPlace + 1;   // a value that is neither a kind nor empty
// Display place of each tile value below 256; values outside are odd too.
constexpr auto kPlaceOf = [] {
    std::array<std::uint8_t, 256> place{};
    place.fill(kOddPlace);
    place[at(kJoker)] = mosaiq::kTileKindCount - 1;
    for (TileId t = mosaiq::kFirstKind; t <= mosaiq::kLastKind; ++t)
        place[at(t)] = static_cast<std::uint8_t>(t - 1);
    place[at(kNoTile)] = kEmptyPlace;
    return place;
}();
constexpr std::array<TileId, kOddPlace> kTileOfPlace{1, 2, 3, 4, 5, 6, 7, 8, 9, kJoker, kNoTile};

// Counts of places kept in lanes of five bits, one per place but the odd one: a lane holds a
// count of up to nine tiles, and its fifth bit stays free for the comparisons below.
constexpr int kLaneBits = 5;
constexpr std::uint64_t kLanes = [] {
    std::uint64_t lanes = 0;
    for (unsigned place = 0; place < kOddPlace; ++place) lanes |= std::uint64_t{1} << (kLaneBits * place);
    return lanes;
}();
constexpr std::uint64_t kLaneTops = kLanes << 4;
// One tile of each value below 256 in its place's lane: the count is one add a slot.
constexpr auto kLaneUnit = [] {
    std::array<std::uint64_t, 256> unit{};
    for (std::size_t t = 0; t < unit.size(); ++t)
        unit[t] = std::uint64_t{1} << (kLaneBits * kPlaceOf[t]);
    return unit;
}();

// A slot read as two words: the tile with the face, and the marks (orient, cursor, claimed and
// the padding byte). The sort compares the fields but the cursor for every slot on every
// discard; the tile's bits above its low byte must be zero, or the value is odd.
static_assert(offsetof(TileSlot, face) == 4 && offsetof(TileSlot, orient) == 8 &&
              offsetof(TileSlot, cursor) == 9 && offsetof(TileSlot, claimed) == 10 &&
              sizeof(TileSlot) == 12);
constexpr std::uint64_t kHeadFields = 0xFFFF'FFFF'FFFF'FF00ull;   // face, the tile's high bits
constexpr std::uint32_t kMarkFields = 0x00FF'00FFu;                 // orient, claimed
std::uint64_t head_of(const TileSlot& slot) {
    std::uint64_t word = 0;
    std::memcpy(&word, &slot, sizeof word);
    return word;
}
std::uint32_t marks_of(const TileSlot& slot) {
    std::uint32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&slot) + offsetof(TileSlot, orient),
                sizeof word);
    return word;
}

// `Slots` fixes n at compile time for the hand sizes sorted most (a drawn hand, a dealt one),
// so that both loops run without a test per slot; 0 takes n as given.
template <int Slots>
std::optional<bool> sort_by_counting(std::array<TileSlot, kHandSlots>& hand, int given) {
    const int n = Slots != 0 ? Slots : given;
    const std::uint64_t first_head = head_of(hand[0]);
    const std::uint32_t first_marks = marks_of(hand[0]);
    std::uint64_t counts = 0;   // lane k: tiles in place k
    std::uint64_t other_head = 0;   // differences from slot 0
    std::uint32_t other_marks = 0;
#pragma GCC unroll 9
    for (int q = 0; q < n; ++q) {
        const TileSlot& slot = hand[at(q)];
        const std::uint64_t head = head_of(slot);
        other_head |= head ^ first_head;
        other_marks |= marks_of(slot) ^ first_marks;
        counts += kLaneUnit[head & 0xFF];
    }
    const bool odd = ((first_head & 0xFFFF'FF00u) | (other_head & kHeadFields) |
                      (other_marks & kMarkFields) | counts >> (kLaneBits * kOddPlace)) != 0;
    if (odd) return std::nullopt;
    // Lane k: tiles in places 0..k. The tile at q belongs to the place that follows every
    // place whose tiles all lie before q: the lanes at most q, counted with the lanes' top
    // bits (16 + q - lane keeps its top bit exactly then). Tiles of one place are alike.
    const std::uint64_t through = counts * kLanes;
    std::uint64_t position = kLaneTops;   // q in every lane, over the top bits
#pragma GCC unroll 9
    for (int q = 0; q < n; ++q) {
        // The top bits summed into the lane of the last place: its top bit is bit 54.
        const std::uint64_t before = (position - through) & kLaneTops;
        constexpr int kSumAt = kLaneBits * (kOddPlace - 1) + 4;
        const auto place = static_cast<std::size_t>(((before * kLanes) >> kSumAt) & 0x1F);
        hand[at(q)].tile = kTileOfPlace[place];
        position += kLanes;
    }
    const int empty = static_cast<int>((counts >> (kLaneBits * kEmptyPlace)) & 0x1F);
    return n - empty >= n - 1;   // the selection stops with one slot left: it holds the last tile
}

}  // namespace

bool SeatHand::reset() {
    acting_marker_ = 0;
    return true;
}

bool SeatHand::sort_hand() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    const int n = r->hand_count;
    if (n < 2 || n > kHandSlots) return false;
    std::optional<bool> counted;
    if (n == kHandSlots)
        counted = sort_by_counting<kHandSlots>(r->hand, n);
    else if (n == kHandSlots - 1)
        counted = sort_by_counting<kHandSlots - 1>(r->hand, n);
    else
        counted = sort_by_counting<0>(r->hand, n);
    if (counted) return *counted;
    // Selection by kind: each tile of the kind, in slot order, swaps into the next place. The
    // scan for a kind stops at its last tile; a tile already in place stays put. Each kind's
    // unplaced slots are kept as a bit set, so the next one is found without a scan.
    std::array<std::uint32_t, mosaiq::kTileKindCount> slots_of{};
    for (int q = 0; q < n; ++q) {
        const TileId t = r->hand[at(q)].tile;
        if (valid_tile_kind(t)) slots_of[at(t)] |= 1u << q;
    }
    int p = 0;
    for (TileId kind : kDisplayOrder) {
        std::uint32_t& left = slots_of[at(kind)];
        while (left != 0) {
            const int q = std::countr_zero(left);
            left &= left - 1;
            if (q != p) {
                // The tile at p goes to q: its own kind's bit set follows it.
                const TileId displaced = r->hand[at(p)].tile;
                if (valid_tile_kind(displaced)) slots_of[at(displaced)] ^= (1u << p) | (1u << q);
                swap_keeping_cursor(r->hand[at(q)], r->hand[at(p)]);
            }
            ++p;
            if (p == n - 1) return true;
        }
    }
    return false;
}

bool SeatHand::hide_hand() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    for (TileSlot& slot : r->hand) {
        slot.face = kFaceDown;
        slot.orient = hand_orient_default(seat());
    }
    table().play_effect(audio::kEffectTileClose);
    return true;
}

bool SeatHand::turn_face_up() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    for (TileSlot& slot : r->hand) {
        slot.face = kFaceUp;
        slot.orient = table_orient_default(seat());
    }
    return true;
}

bool SeatHand::show_hand() {
    if (!turn_face_up()) return false;
    table().play_effect(audio::kEffectTileOpen);
    return true;
}

bool SeatHand::resolve_jokers() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    const int jokers = count_in_hand(kJoker);
    for (int n = 0; n < jokers; ++n) {
        const int i = find(kAreaHand, kJoker, 0);
        if (i == kNoIndex) return false;
        r->hand[at(i)].tile = kNoTile;
        sort_hand();   // the empty slot goes last
        const int last = r->hand_count - 1;

        std::array<TileId, 8> eight{};
        eight.fill(kNoTile);
        std::size_t k = 0;
        for (int m = 0; m < in_use(r->meld_count, kMeldSlots) && k < eight.size(); ++m) {
            eight[k++] = r->melds[at(m)].tile;
        }
        for (int h = 0; h < last && k < eight.size(); ++h) eight[k++] = r->hand[at(h)].tile;

        const mosaiq::WaitResult waits = mosaiq::YakuTable{}.analyse_waits(eight);
        if (waits.tenpai == 0) return false;
        const mosaiq::TileCharacterTable tiles;
        bool written = false;
        for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
            if (tiles.tile_in_mask(kind, waits.waits)) {
                r->hand[at(last)].tile = kind;   // the largest waiting kind is what stays
                written = true;
            }
        }
        // Waiting on the joker alone leaves nothing to write: the slot stays empty.
        if (!written) return false;
    }
    return true;
}

bool SeatHand::has_named_yaku() const {
    if (record() == nullptr) return false;
    const std::array<TileId, 9> nine = nine_tiles_hand_first();
    const mosaiq::YakuResult result = mosaiq::YakuTable{}.evaluate(nine);
    return result.name.view() != std::string_view{mosaiq::kNoYakuName};
}

int SeatHand::find(int area, TileId tile, int start) const {
    const SeatRecord* r = record();
    if (r == nullptr || start < 0) return kNoIndex;
    const TileSlot* slots = nullptr;
    int count = 0;
    switch (area) {
    case kAreaHand:
        slots = r->hand.data();
        count = in_use(r->hand_count, kHandSlots);
        break;
    case kAreaMelds:
        slots = r->melds.data();
        count = in_use(r->meld_count, kMeldSlots);
        break;
    case kAreaRiver:
        slots = r->river.data();
        count = in_use(r->river_count, kRiverSlots);
        break;
    default:
        return kNoIndex;
    }
    for (int i = start; i < count; ++i) {
        if (slots[i].tile == tile) return i;
    }
    return kNoIndex;
}

int SeatHand::count_in_hand(TileId tile) const {
    const SeatRecord* r = record();
    if (r == nullptr || !valid_tile_kind(tile)) return 0;
    const int n = in_use(r->hand_count, kHandSlots);
    // Every call check asks, of hands of eight or nine tiles nearly always: those two sizes
    // are counted without a test per slot.
    const auto count_first = [&]<int N>(std::integral_constant<int, N>) {
        int count = 0;
#pragma GCC unroll 9
        for (int i = 0; i < N; ++i) count += r->hand[at(i)].tile == tile ? 1 : 0;
        return count;
    };
    if (n == kHandSlots) return count_first(std::integral_constant<int, kHandSlots>{});
    if (n == kHandSlots - 1) return count_first(std::integral_constant<int, kHandSlots - 1>{});
    int count = 0;
    for (int i = 0; i < n; ++i) count += r->hand[at(i)].tile == tile ? 1 : 0;
    return count;
}

bool SeatHand::set_hand_tile(TileId tile, int index) {
    SeatRecord* r = record();
    if (r == nullptr || index < 0 || index >= in_use(r->hand_count, kHandSlots)) return false;
    r->hand[at(index)].tile = tile;
    return true;
}

TileId SeatHand::hand_tile(int index) const {
    const SeatRecord* r = record();
    if (r == nullptr || index < 0 || index >= in_use(r->hand_count, kHandSlots)) return kNoTile;
    return r->hand[at(index)].tile;
}

bool SeatHand::set_river_tile(TileId tile, int index) {
    SeatRecord* r = record();
    if (r == nullptr || index < 0 || index >= in_use(r->river_count, kRiverSlots)) return false;
    r->river[at(index)].tile = tile;
    return true;
}

TileId SeatHand::river_tile(int index) const {
    const SeatRecord* r = record();
    if (r == nullptr || index < 0 || index >= in_use(r->river_count, kRiverSlots)) return kNoTile;
    return r->river[at(index)].tile;
}

bool SeatHand::append_to_hand(TileId tile) {
    SeatRecord* r = record();
    if (r == nullptr || r->hand_count < 0 || r->hand_count >= kHandSlots) return false;
    r->hand[at(r->hand_count)].tile = tile;
    ++r->hand_count;
    r->last_added_tile = tile;   // as set_last_added, without a second call on every draw
    return true;
}

bool SeatHand::set_last_added(TileId tile) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    r->last_added_tile = tile;
    return true;
}

TileId SeatHand::last_added() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->last_added_tile : kNoTile;
}

mosaiq::PackedCounts SeatHand::pack_hand_slowly(const SeatRecord& r, int n) {
    mosaiq::PackedCounts packed = 0;
    for (int i = 0; i < in_use(n, kHandSlots); ++i) packed += mosaiq::unit_of(r.hand[at(i)].tile);
    return packed;
}

int SeatHand::lay_out_melds_then_hand(std::array<TileId, kHandSlots + kMeldSlots>& out) const {
    const SeatRecord* r = record();
    if (r == nullptr) return 0;
    const int melds = in_use(r->meld_count, kMeldSlots);
    const int hand = in_use(r->hand_count, kHandSlots);
    if (melds == 0 && hand == kHandSlots) {
        // A drawn hand without calls, as most hands asked are.
#pragma GCC unroll 9
        for (std::size_t h = 0; h < kHandSlots; ++h) out[h] = r->hand[h].tile;
        return kHandSlots;
    }
    int n = 0;
    for (int m = 0; m < melds; ++m) out[at(n++)] = r->melds[at(m)].tile;
    for (int h = 0; h < hand; ++h) out[at(n++)] = r->hand[at(h)].tile;
    return n;
}

std::array<TileId, 9> SeatHand::nine_tiles_hand_first() const {
    std::array<TileId, 9> nine{};
    nine.fill(kJoker);   // places beyond the seat's tiles read as tile 0
    const SeatRecord* r = record();
    if (r == nullptr) return nine;
    const int hand = in_use(r->hand_count, kHandSlots);
    if (hand == kHandSlots) {
        // Nine in hand fill the nine places.
#pragma GCC unroll 9
        for (std::size_t h = 0; h < nine.size(); ++h) nine[h] = r->hand[h].tile;
        return nine;
    }
    const int melds = in_use(r->meld_count, kMeldSlots);
    std::size_t k = 0;
    for (int h = 0; h < hand && k < nine.size(); ++h) nine[k++] = r->hand[at(h)].tile;
    for (int m = 0; m < melds && k < nine.size(); ++m) nine[k++] = r->melds[at(m)].tile;
    return nine;
}

bool write_river_cursor(SeatRecord* record, int index, std::uint8_t flag) {
    if (record == nullptr || index < 0 || index > record->river_count || index >= kRiverSlots) {
        return false;
    }
    record->river[at(index)].cursor = flag;
    return true;
}

}  // namespace players
