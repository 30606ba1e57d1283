// The human's hand cursor.
#include "players/human_cursor.h"

#include <algorithm>

namespace players {

// Keeps the chosen place in position_ and mirrors it as highlight flags in the seat's hand slots.
void clear_hand_cursors(SeatRecord* record) {
    if (record == nullptr) return;
    const int n = std::clamp(record->hand_count, 0, kHandSlots);
    for (int i = 0; i < n; ++i) record->hand[static_cast<std::size_t>(i)].cursor = 0;
}

bool HumanCursor::reset() {
    position_ = 0;
    return SeatActions::reset();
}

int HumanCursor::cursor_position() const { return position_; }

bool HumanCursor::move_cursor(int position, std::uint8_t exclusive) {
    SeatRecord* r = record();
    if (r == nullptr || position < 0 || position > r->hand_count) return false;
    // Any other value keeps the earlier highlights, so several slots can be lit at once.
    if (exclusive == 1) clear_hand_cursors(r);
    position_ = position;
    // On a nine-tile hand, place 9 moves position_ but lights nothing.
    if (position < kHandSlots) r->hand[static_cast<std::size_t>(position)].cursor = 1;
    return true;
}

bool HumanCursor::move_cursor_to(int position) { return move_cursor(position, 1); }

// position_ stays as it was, so cursor_position() still gives the last place.
bool HumanCursor::clear_cursors() {
    SeatRecord* r = record();
    if (r == nullptr) return false;
    clear_hand_cursors(r);
    return true;
}

}  // namespace players
