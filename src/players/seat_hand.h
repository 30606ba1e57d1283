// The hand role: searching, counting, writing and sorting a seat's tiles, turning the hand
// over, resolving jokers of a won hand and asking for a named yaku.
#pragma once

#include <array>
#include <cstdint>

#include "data/hand_counts.h"
#include "players/seat_status.h"

namespace players {

class SeatHand : public SeatStatus {
public:
    SeatHand(Table& table, int seat) : SeatStatus(table, seat) {}

    // Own state only: the marker; the record (the last added tile with it) is left alone.
    bool reset() override;

    // Inline: the match moves and reads the marker on every turn.
    bool set_acting_marker(std::uint8_t flag) {
        acting_marker_ = flag;
        return true;
    }
    std::uint8_t acting_marker() const { return acting_marker_; }
    // Display order 1..9 then the joker; the cursor flags stay with their positions.
    // False when fewer than 2 or more than 9 slots are in use, or two or more are empty.
    virtual bool sort_hand();
    virtual bool hide_hand();
    virtual bool show_hand();
    // show_hand without its sound, for turning several hands at once under one sound.
    bool turn_face_up();
    // Replaces each joker by the kind it stands for in the won hand.
    virtual bool resolve_jokers();
    virtual bool has_named_yaku() const;
    // First index >= start below the area's count holding `tile`; 255 when none.
    virtual int find(int area, TileId tile, int start) const;
    virtual int count_in_hand(TileId tile) const;
    virtual bool set_hand_tile(TileId tile, int index);
    virtual TileId hand_tile(int index) const;
    virtual bool set_river_tile(TileId tile, int index);
    virtual TileId river_tile(int index) const;
    // Refused when the hand already holds nine tiles: there is no tenth slot.
    virtual bool append_to_hand(TileId tile);
    // The record's last added tile, shared by every role of the seat; 255 after a hand reset.
    virtual bool set_last_added(TileId tile);
    virtual TileId last_added() const;

protected:
    // Packed counts of the first N hand slots (N within 0..9); `counted` receives how many
    // held a kind. Read straight from the slots, with the table's bounds test left to one
    // look at all the values together: the win, ron and tenpai tests ask on every turn.
    template <int N>
    static mosaiq::PackedCounts pack_hand(const SeatRecord& r, int& counted) {
        static_assert(N >= 0 && N <= kHandSlots);
        mosaiq::PackedCounts packed = 0;
        std::uint32_t bits = 0;
#pragma GCC unroll 9
        for (std::size_t i = 0; i < N; ++i) {
            const auto t = static_cast<std::uint32_t>(r.hand[i].tile);
            bits |= t;
            packed += mosaiq::unit_of(static_cast<TileId>(t & 0xFF));
        }
        if (bits > 0xFF) packed = pack_hand_slowly(r, N);
        counted = mosaiq::total_of(packed);
        return packed;
    }
    // The same where a value lies past the byte (and so counts nothing).
    [[gnu::noinline]] static mosaiq::PackedCounts pack_hand_slowly(const SeatRecord& r, int n);
    // Melded tiles first, then the hand tiles in use; returns how many were laid out.
    int lay_out_melds_then_hand(std::array<TileId, kHandSlots + kMeldSlots>& out) const;
    // Hand tiles in use, then melded tiles, then tile 0 up to nine places.
    std::array<TileId, 9> nine_tiles_hand_first() const;

private:
    std::uint8_t acting_marker_ = 0;
};

// Shared by the roles that move the river highlight: 0..river_count allowed, within the table.
bool write_river_cursor(SeatRecord* record, int index, std::uint8_t flag);

}  // namespace players
