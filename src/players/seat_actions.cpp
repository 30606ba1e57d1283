// The actions role: draw with the spell-card effects, tenpai search, reach and discard.
#include "players/seat_actions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "data/tile_wall.h"
#include "data/yaku_table.h"
#include "players/com_personality.h"

namespace players {
namespace {

using mosaiq::kNoTile;
namespace card = mosaiq::card;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Card 14 makes the winning draw 7 % more likely per discard made.
constexpr int kFutaitenPercentPerDiscard = 7;
// ... and certain while this few tiles are left in the wall.
constexpr int kFutaitenSureMin = 1;
constexpr int kFutaitenSureMax = 4;
constexpr int kHarvestRepeats = 3;   // the harvest count at which card 5 runs out
constexpr int kKourinTarget = 3;     // card 3 feeds kind 1 until the hand holds this many

// Hand sizes at which a seat has drawn already: nine tiles counting the called sets.
bool hand_is_full(const SeatRecord& r) {
    return r.hand_count == 9 || (r.hand_count == 6 && r.meld_count == 3) ||
           (r.hand_count == 3 && r.meld_count == 6);
}

// Whether a card that bends the draw may be in force: false when the state bytes of all five
// are 0, read as two words. Every draw asks, and almost never is one in force.
constexpr std::array<CardId, 5> kDrawBenders{card::kKourinShuu, card::kTileHarvest,
                                            card::kSleeveTrick, card::kFateCall, card::kFutaiten};
constexpr std::uint64_t bender_bytes(int from) {
    std::uint64_t mask = 0;
    for (const CardId c : kDrawBenders) {
        if (c >= from && c < from + 8) mask |= std::uint64_t{0xFF} << (8 * (c - from));
    }
    return mask;
}
static_assert(std::all_of(kDrawBenders.begin(), kDrawBenders.end(),
                          [](CardId c) { return c >= 0 && c < 16; }));
bool may_bend_draw(const std::array<std::uint8_t, kCardKinds>& cards) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, cards.data(), sizeof low);
    std::memcpy(&high, cards.data() + sizeof low, sizeof high);
    return ((low & bender_bytes(0)) | (high & bender_bytes(8))) != 0;
}

// Whether the wall still holds a copy of the kind: the wall's take_tile does not check, and
// a card must not conjure a tenth copy of a kind. A tile put back for the next draw is
// already promised to that draw.
bool left_in_wall(const mosaiq::TileWall& wall, TileId kind) {
    if (!valid_tile_kind(kind)) return false;
    const int limit = kind == mosaiq::kJoker ? mosaiq::kJokerLimit : mosaiq::kKindLimit;
    const int promised = wall.state().pending == kind ? 1 : 0;
    return wall.count_drawn(kind) + promised < limit;
}

// A named tile from the wall; 255 when none of that kind is left or the wall is exhausted.
TileId take_if_left(mosaiq::TileWall& wall, TileId kind) {
    return left_in_wall(wall, kind) ? wall.take_tile(kind) : kNoTile;
}

// The lowest waiting kind that the wall can still give.
TileId lowest_live_kind_in(const mosaiq::TileWall& wall, TileMask waits) {
    const mosaiq::TileCharacterTable tiles;
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        if (tiles.tile_in_mask(kind, waits) && left_in_wall(wall, kind)) return kind;
    }
    return kNoTile;
}

// The eight tiles left when `skip` is removed from the nine laid out.
std::array<TileId, 8> without(const std::array<TileId, kHandSlots + kMeldSlots>& tiles, int skip) {
    std::array<TileId, 8> eight{};
    // A place outside the eight first ones leaves those eight.
    const std::size_t cut = skip >= 0 && skip < 8 ? at(skip) : eight.size();
    std::copy_n(tiles.begin(), cut, eight.begin());
    std::copy_n(tiles.begin() + static_cast<std::ptrdiff_t>(cut) + 1, eight.size() - cut,
                eight.begin() + static_cast<std::ptrdiff_t>(cut));
    return eight;
}

}  // namespace

bool SeatActions::reset() { return SeatHand::reset(); }

int SeatActions::harvest_count() const {
    const SeatRecord* r = record();
    return r != nullptr ? r->harvest_count : 0;
}

bool SeatActions::can_draw_swapping() const {
    const SeatRecord* r = record();
    return r != nullptr && r->hand_count >= 1 && table().tile_wall().can_draw();
}

int SeatActions::next_discard_index() const {
    const SeatRecord* r = record();
    if (r == nullptr) return kNoIndex;
    return std::clamp(r->river_count, 0, kRiverSlots - 1);
}

TileId SeatActions::take_winning_tile() {
    std::array<TileId, kHandSlots + kMeldSlots> tiles{};
    if (lay_out_melds_then_hand(tiles) != 8) return kNoTile;
    std::array<TileId, 8> eight{};
    std::copy_n(tiles.begin(), 8, eight.begin());
    const mosaiq::WaitResult waits = mosaiq::YakuTable{}.analyse_waits(eight);
    if (waits.tenpai != 1) return kNoTile;
    mosaiq::TileWall wall = table().tile_wall();
    const TileId kind = lowest_live_kind_in(wall, waits.waits);
    if (kind == kNoTile) return kNoTile;
    const TileId d = take_if_left(wall, kind);
    if (d != kNoTile) {
        table().play_effect(audio::kEffectSpellEffect);
        table().screen_port().flash_table_white();
    }
    return d;
}

bool SeatActions::draw(int index, std::uint8_t planned) {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    const auto& cards = r->card_state;
    const auto held = [&](CardId c) { return cards[at(c)] == 1; };
    if (may_bend_draw(cards) && (held(card::kSleeveTrick) || held(card::kFutaiten) ||
                                 held(card::kFateCall) || held(card::kKourinShuu) ||
                                 held(card::kTileHarvest))) {
        return draw_bent(index, planned);
    }
    // No card bends this draw, as on nearly every draw: the plain steps of draw_bent, the
    // roll included, so the dice keep their order.
    if (hand_is_full(*r)) return true;
    table().roll(99);
    mosaiq::TileWall wall = table().tile_wall();
    const int n = r->hand_count;
    TileId d = kNoTile;
    if (planned == 1 && n >= 0 && n < kHandSlots && r->planned_draws[at(n)] != kNoTile)
        d = take_if_left(wall, r->planned_draws[at(n)]);
    if (d == kNoTile) d = wall.draw_next();
    table().play_effect(audio::kEffectDraw);
    if (d == kNoTile) return false;
    return append_to_hand(d);
}

bool SeatActions::draw_bent(int index, std::uint8_t planned) {
    SeatRecord* r = record();
    mosaiq::TileWall wall = table().tile_wall();
    const bool swapping = in_force(card::kSleeveTrick) && index >= 0 && index < r->hand_count &&
                          index < kHandSlots;

    if (!swapping) {
        if (hand_is_full(*r)) return true;
        const int roll = table().roll(99);
        TileId d = kNoTile;

        const bool futaiten = in_force(card::kFutaiten);
        const int left = wall.remaining();
        if ((futaiten && (roll < kFutaitenPercentPerDiscard * r->river_count ||
                          (left >= kFutaitenSureMin && left <= kFutaitenSureMax))) ||
            in_force(card::kFateCall)) {
            d = take_winning_tile();
            set_card_state(futaiten ? card::kFutaiten : card::kFateCall, 0);
        }

        if (in_force(card::kKourinShuu)) {
            const auto ones = std::count_if(r->hand.begin(), r->hand.end(),
                                            [](const TileSlot& s) { return s.tile == 1; });
            if (ones < kKourinTarget) {
                d = take_if_left(wall, 1);
                if (d != kNoTile) table().play_effect(audio::kEffectDraw);
            } else {
                set_card_state(card::kKourinShuu, 0);
            }
        }

        if (in_force(card::kTileHarvest)) {
            if (r->harvest_count >= kHarvestRepeats) {
                r->harvest_count = 1;
                set_card_state(card::kTileHarvest, 0);
            } else {
                const TileId k = last_added();
                // The joker cannot be repeated, and without a previous draw there is no kind.
                if (k < mosaiq::kFirstKind || k > mosaiq::kLastKind) {
                    r->harvest_count = 1;
                    set_card_state(card::kTileHarvest, 0);
                } else {
                    d = take_if_left(wall, k);
                    if (d != kNoTile) {
                        ++r->harvest_count;
                        table().play_effect(audio::kEffectDraw);
                    }
                    if (r->harvest_count >= kHarvestRepeats || d == kNoTile) {
                        r->harvest_count = 1;
                        set_card_state(card::kTileHarvest, 0);
                    }
                }
            }
        }

        if (d == kNoTile) {
            const int n = r->hand_count;
            const bool use_plan = planned == 1 && n >= 0 && n < kHandSlots &&
                                  r->planned_draws[at(n)] != kNoTile;
            // A planned kind that is used up falls back to the ordinary draw.
            if (use_plan) d = take_if_left(wall, r->planned_draws[at(n)]);
            if (d == kNoTile) d = wall.draw_next();
            table().play_effect(audio::kEffectDraw);
            if (d == kNoTile) return false;   // the wall is exhausted
        }
        return append_to_hand(d);
    }

    // Card 7: the chosen tile goes back to the wall, to be the next tile anyone draws.
    const TileId old_tile = r->hand[at(index)].tile;
    const TileId drawn = wall.draw_next();
    if (drawn == kNoTile) return false;
    table().play_effect(audio::kEffectDraw);
    r->hand[at(index)].tile = drawn;
    wall.put_back(old_tile);
    return true;
}

bool SeatActions::draw_swapping(int index) { return draw(index, 0); }

bool SeatActions::draw_plain() { return draw(kNoIndex, 0); }

int SeatActions::find_tenpai_discard(TileMask& out, std::uint8_t first_only, int preferred) {
    const SeatRecord* r = record();
    if (r == nullptr || r->points < kReachCost) return kNoIndex;
    out = 0;
    const mosaiq::YakuTable yaku;
    // Nine drawn tiles without a call, as most hands asked are, are counted straight from the
    // slots; the tiles are laid out only for other hands.
    std::array<TileId, kHandSlots + kMeldSlots> tiles{};
    int counted = 0;
    const bool drawn = r->meld_count == 0 && r->hand_count == kHandSlots;
    mosaiq::PackedCounts nine = drawn ? pack_hand<kHandSlots>(*r, counted) : 0;
    int laid = kHandSlots;
    if (!drawn || counted != kHandSlots) {
        laid = lay_out_melds_then_hand(tiles);
        if (laid == 8) {
            std::array<TileId, 8> eight{};
            std::copy_n(tiles.begin(), 8, eight.begin());
            const mosaiq::WaitResult waits = yaku.analyse_waits(eight);
            if (waits.tenpai == 1) {
                out = waits.waits;
                if (first_only == 1 || accept_chance()) return r->hand_count;
            }
            out = 0;
            return kNoIndex;
        }
        if (laid != 9) return kNoIndex;
        nine = mosaiq::YakuTable::pack(std::span(tiles).first<9>());
    }

    const int n = std::clamp(r->hand_count, 0, kHandSlots);
    const int melded = laid - n;
    // One candidate: the eight other tiles must be one from winning. Discards of the same kind
    // leave the same eight tiles, so each kind is judged once, from one count of the nine.
    // Most hands have no such discard, and the table remembers which kinds do per hand.
    const bool all_counted = nine != mosaiq::YakuTable::kNotNine;
    const std::uint16_t leaves_tenpai = all_counted ? yaku.tenpai_discards(nine) : 0;
    if (all_counted && leaves_tenpai == 0) {
        out = 0;
        return kNoIndex;
    }
    std::array<std::optional<mosaiq::WaitResult>, mosaiq::kTileKindCount> judged{};
    auto tenpai_without = [&](int hand_index) {
        // The hand tiles follow the melded ones in the layout.
        const TileId kind = r->hand[at(hand_index)].tile;
        const bool known_kind = kind >= 0 && kind < mosaiq::kTileKindCount;
        if (all_counted && known_kind && (leaves_tenpai >> kind & 1u) == 0) return false;
        std::optional<mosaiq::WaitResult> none;
        std::optional<mosaiq::WaitResult>& slot = known_kind ? judged[at(kind)] : none;
        if (!slot) {
            slot = known_kind ? yaku.analyse_waits_without(nine, kind)
                              : yaku.analyse_waits(without(tiles, melded + hand_index));
        }
        if (slot->tenpai == 1) out = static_cast<TileMask>(out | slot->waits);
        return slot->tenpai == 1;
    };

    if (preferred >= 0 && preferred < n && tenpai_without(preferred) && first_only == 1) {
        return preferred;
    }
    const int last = n - 1;
    if (last >= 0 && tenpai_without(last) && (first_only == 1 || accept_chance())) return last;
    for (int i = 0; i < last; ++i) {
        if (tenpai_without(i) && (first_only == 1 || accept_chance())) return i;
    }
    out = 0;
    return kNoIndex;
}

int SeatActions::tenpai_discard_from(int preferred) {
    TileMask waits = 0;
    return find_tenpai_discard(waits, 1, preferred);
}

int SeatActions::tenpai_discard_mask(TileMask& out, std::uint8_t first_only) {
    return find_tenpai_discard(out, first_only, kNoIndex);
}

int SeatActions::first_tenpai_discard() {
    TileMask waits = 0;
    return find_tenpai_discard(waits, 1, kNoIndex);
}

bool SeatActions::is_complete() const {
    const SeatRecord* r = record();
    if (r == nullptr || r->hand_count > kHandSlots) return false;
    if (r->hand_count == kHandSlots) {
        // Nine in hand are the nine tiles judged.
        int counted = 0;
        const mosaiq::PackedCounts nine = pack_hand<kHandSlots>(*r, counted);
        return counted == kHandSlots && mosaiq::YakuTable{}.wins(nine);
    }
    return mosaiq::YakuTable{}.wins(nine_tiles_hand_first());
}

bool SeatActions::declare_reach(int river_index) {
    SeatRecord* r = record();
    if (r == nullptr || river_index < 0 || river_index >= kRiverSlots) return false;
    const bool first_discard =
        r->river_count == 0 || (r->river_count == 1 && r->river[0].claimed != 1);
    r->reach_state = (river_index == 0 && first_discard) ? kDoubleReach : kReach;
    r->reach_discard_index = river_index;
    // The reach tile lies turned: the next seat's orientation.
    r->river[at(river_index)].orient = table_orient_default((seat() + 1) % kSeatCount);
    r->points -= kReachCost;
    table().play_effect(audio::kEffectReachChip);
    return true;
}

bool SeatActions::clear_cursor_and_show() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    const int p = cursor_position();
    if (p >= 0 && p < kHandSlots) r->hand[at(p)].cursor = 0;
    return show_hand();
}

bool SeatActions::discard(int index) {
    SeatRecord* r = record();
    if (r == nullptr || index < 0 || index >= r->hand_count || index >= kHandSlots) return false;
    const int place = next_discard_index();
    if (r->river_count >= kRiverSlots) {
        // Pons, card 4 and put-back tiles can stretch a hand past sixteen discards. The river
        // keeps its sixteen places and the tile still leaves the hand: the newest discard takes
        // the last place afresh (face up, unturned, unclaimed), the one it replaces is gone
        // from the table, and river_count stays 16.
        r->river[at(place)] = TileSlot{kNoTile, kFaceUp, table_orient_default(seat()), 0, 0};
        r->river_count = kRiverSlots;
        // A reach tile taken off the table this way lies a go-around back at least: its place
        // no longer marks the reach, or a later win would still count as within one go-around.
        if ((r->reach_state == kReach || r->reach_state == kDoubleReach) &&
            r->reach_discard_index == place)
            r->reach_discard_index = kNoIndex;
    } else {
        r->river_count = place + 1;
    }
    r->river[at(place)].tile = r->hand[at(index)].tile;
    r->hand[at(index)].tile = kNoTile;
    return true;
}

bool SeatActions::after_discard() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    sort_hand();   // the emptied slot goes last (a one-tile hand needs no sorting)
    if (r->hand_count > 0) --r->hand_count;
    table().play_effect(audio::kEffectDiscard);
    if (in_force(card::kSilentTax)) {
        r->points -= kSilentTaxCost;
        if (!table().screen_port().draw_points(seat(), r->points)) return false;
    }
    return true;
}

bool SeatActions::last_to_joker() {
    SeatRecord* r = record();
    if (r == nullptr || r->hand_count < 1 || r->hand_count > kHandSlots) return false;
    r->hand[at(r->hand_count - 1)].tile = mosaiq::kJoker;
    return true;
}

bool SeatActions::hand_to_joker(int index) {
    return set_hand_tile(mosaiq::kJoker, index);
}

bool SeatActions::set_hand_cursor(int index, std::uint8_t flag) {
    SeatRecord* r = record();
    if (r == nullptr || index < 0 || index > r->hand_count || index >= kHandSlots) return false;
    r->hand[at(index)].cursor = flag;
    return true;
}

int SeatActions::cursor_position() const {
    const SeatRecord* r = record();
    if (r == nullptr) return kNoIndex;
    for (int i = 0; i < kHandSlots; ++i) {
        if (r->hand[at(i)].cursor == 1) return i;
    }
    return kNoIndex;
}

bool SeatActions::select_river_tile(int index) {
    SeatRecord* r = record();
    if (r == nullptr || index < 0 || index > r->river_count || index >= kRiverSlots) return false;
    clear_river_cursors();
    r->river[at(index)].cursor = 1;
    return true;
}

bool SeatActions::set_river_cursor(int index, std::uint8_t flag) {
    return write_river_cursor(record(), index, flag);
}

int SeatActions::river_cursor_position() const {
    const SeatRecord* r = record();
    if (r == nullptr) return kNoIndex;
    for (int i = 0; i < kRiverSlots; ++i) {
        if (r->river[at(i)].cursor == 1) return i;
    }
    return kNoIndex;
}

bool SeatActions::clear_river_cursors() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    for (int i = 0; i < std::clamp(r->river_count, 0, kRiverSlots); ++i) r->river[at(i)].cursor = 0;
    return true;
}

bool SeatActions::accept_chance() const {
    if (seat() == kHumanSeat) return true;
    if (!valid_seat(seat())) return false;
    return table().roll(99) < personality_of(character()).accept_threshold;
}

}  // namespace players
