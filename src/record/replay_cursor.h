// A place in a replay: which match, how many of its events are applied, and the table they
// leave. Going back rebuilds from the start of the hand, so no step can drift.
#pragma once

#include <vector>

#include "record/replay_record.h"
#include "record/replay_table.h"

namespace match {

class ReplayCursor {
public:
    // `record` must outlive the cursor; it starts at the first match's beginning.
    explicit ReplayCursor(const ReplayRecord& record);

    int match_count() const { return static_cast<int>(record_.matches.size()); }
    // 0-based; false for a match the record does not hold.
    bool select_match(int index);
    int match_index() const { return match_; }
    const ReplayMatch* current_match() const;

    // Events of the current match applied so far, 0..event_count().
    int position() const { return position_; }
    int event_count() const;
    // The event applied last (the one the screen is showing); null at a match's start.
    const ReplayEvent* last_event() const;
    const ReplayTable& table() const { return table_; }
    bool at_end() const { return position_ >= event_count(); }

    // Each returns false when there is nowhere to go (the cursor stays).
    bool next_event();
    bool previous_event();
    // Right after the next (previous) hand line; the last hand goes on to the match's end, and
    // the first hand's start back to the match's start.
    bool next_hand();
    bool previous_hand();
    void home() { seek(0); }
    // Any position 0..event_count(), rebuilt from the snapshot of the hand it falls in.
    bool seek(int position);

    // Hand lines of the current match, as positions (index of the line within the events).
    const std::vector<int>& hand_starts() const { return hand_starts_; }

private:
    const ReplayRecord& record_;
    int match_ = -1;
    int position_ = 0;
    ReplayTable table_;
    std::vector<int> hand_starts_;
    // The table just before each hand line, and the match's first table.
    std::vector<ReplayTable> snapshots_;
    ReplayTable start_;
};

// The points every match ends on (its end line, or the last event read): one entry per match.
std::vector<std::array<int, 4>> final_points(const ReplayRecord& record);

}  // namespace match
