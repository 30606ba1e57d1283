// The status role of a seat: the base of the seat role family, owner of the record's reset.
#pragma once

#include <cstdint>

#include "players/seat_record.h"
#include "players/table.h"

namespace players {

// Every role object holds only its table and seat index; all roles of a seat act on the same
// record of the same table, which outlives them.
// Operations on a seat index outside 0..3 are refused (false, 0 or 255) and touch nothing.
class SeatStatus {
public:
    // Writes the character, dealer flag, starting points and deck into the seat's record.
    SeatStatus(Table& table, const SeatSetup& setup);
    virtual ~SeatStatus() = default;

    // Clears the per-hand part of the record, the seat's draw state included; false for a seat
    // index outside 0..3. The roles' own resets chain to their bases but stop above this one.
    virtual bool reset();
    // Copies the whole record into `buffer` and returns it; nullptr for a bad seat index.
    virtual SeatRecord* copy_record(SeatRecord& buffer) const;
    virtual CharacterId character() const;
    // Display name in UTF-8; nullptr for a character without one.
    virtual const char* character_name() const;
    virtual bool set_dealer(std::uint8_t flag);
    virtual std::uint8_t dealer() const;
    virtual bool set_last_winner(std::uint8_t flag);
    virtual std::uint8_t last_winner() const;
    virtual bool add_points(std::int32_t amount);
    virtual bool sub_points(std::int32_t amount);
    virtual std::int32_t points() const;
    virtual bool add_card(CardId card);
    virtual bool remove_card(CardId card);
    // Recounted from the 24 entries on every call.
    virtual std::int32_t deck_size() const;
    virtual bool set_card_state(CardId card, std::uint8_t state);
    // Inline: every rule asks it, several times a turn.
    std::uint8_t card_state(CardId card) const {
        const SeatRecord* r = record();
        return r != nullptr && valid_card(card) ? r->card_state[static_cast<std::size_t>(card)] : 0;
    }
    virtual std::int32_t active_cards() const;
    virtual bool set_deal_offer_done(std::uint8_t flag);
    virtual std::uint8_t deal_offer_done() const;
    virtual bool set_reach_state(std::int32_t state);
    virtual std::int32_t reach_state() const;
    virtual bool set_discard_lock(TileId tile, std::uint8_t flag);
    virtual std::uint8_t discard_lock(TileId tile) const;
    virtual bool set_hand_result(std::int32_t value);
    virtual std::int32_t hand_result() const;
    virtual bool set_planned_draw(TileId tile, int index);

    int seat() const { return seat_; }

protected:
    // For the other roles: they take the seat index only and leave the record alone.
    SeatStatus(Table& table, int seat) : table_(&table), seat_(seat) {}

    SeatRecord* record() const { return table_->seat(seat_); }
    Table& table() const { return *table_; }
    bool in_force(CardId card) const { return card_state(card) == 1; }

private:
    Table* table_;
    std::int32_t seat_;
};

}  // namespace players
