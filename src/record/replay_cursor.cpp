// Moving through a replay: forward one event at a time, back by rebuilding the hand.
#include "record/replay_cursor.h"

#include <algorithm>

namespace match {

ReplayCursor::ReplayCursor(const ReplayRecord& record) : record_(record) { select_match(0); }

const ReplayMatch* ReplayCursor::current_match() const {
    if (match_ < 0 || match_ >= match_count()) return nullptr;
    return &record_.matches[static_cast<std::size_t>(match_)];
}

int ReplayCursor::event_count() const {
    const ReplayMatch* m = current_match();
    return m != nullptr ? static_cast<int>(m->events.size()) : 0;
}

const ReplayEvent* ReplayCursor::last_event() const {
    const ReplayMatch* m = current_match();
    if (m == nullptr || position_ == 0) return nullptr;
    return &m->events[static_cast<std::size_t>(position_ - 1)];
}

bool ReplayCursor::select_match(int index) {
    if (index < 0 || index >= match_count()) return false;
    match_ = index;
    const ReplayMatch& m = record_.matches[static_cast<std::size_t>(index)];
    hand_starts_.clear();
    snapshots_.clear();
    start_.start_match(m);
    // One pass keeps a snapshot before every hand; the reader has applied these events once
    // already, so none refuses here.
    ReplayTable t = start_;
    std::string why;
    for (std::size_t i = 0; i < m.events.size(); ++i) {
        if (m.events[i].ev == ReplayEv::kHand) {
            hand_starts_.push_back(static_cast<int>(i));
            snapshots_.push_back(t);
        }
        t.apply(m.events[i], why);
    }
    table_ = start_;
    position_ = 0;
    return true;
}

bool ReplayCursor::seek(int position) {
    const ReplayMatch* m = current_match();
    if (m == nullptr || position < 0 || position > event_count()) return false;
    // The last hand line before the position (a line at `position` itself is not applied).
    const auto after = std::upper_bound(hand_starts_.begin(), hand_starts_.end(), position - 1);
    int from = 0;
    if (after == hand_starts_.begin()) {
        table_ = start_;
    } else {
        const std::size_t k = static_cast<std::size_t>(after - hand_starts_.begin()) - 1;
        table_ = snapshots_[k];
        from = hand_starts_[k];
    }
    std::string why;
    for (int i = from; i < position; ++i) table_.apply(m->events[static_cast<std::size_t>(i)], why);
    position_ = position;
    return true;
}

bool ReplayCursor::next_event() {
    const ReplayMatch* m = current_match();
    if (m == nullptr || at_end()) return false;
    std::string why;
    table_.apply(m->events[static_cast<std::size_t>(position_)], why);
    ++position_;
    return true;
}

bool ReplayCursor::previous_event() { return position_ > 0 && seek(position_ - 1); }

bool ReplayCursor::next_hand() {
    const auto next = std::upper_bound(hand_starts_.begin(), hand_starts_.end(), position_ - 1);
    if (next != hand_starts_.end()) return seek(*next + 1);
    return !at_end() && seek(event_count());
}

bool ReplayCursor::previous_hand() {
    // The hand the position is in starts at the last line before it; from its first step,
    // back to the hand before.
    const auto in = std::upper_bound(hand_starts_.begin(), hand_starts_.end(), position_ - 1);
    if (in == hand_starts_.begin()) return position_ > 0 && seek(0);
    auto target = std::prev(in);
    if (*target + 1 == position_) {
        if (target == hand_starts_.begin()) return seek(0);
        --target;
    }
    return seek(*target + 1);
}

std::vector<std::array<int, 4>> final_points(const ReplayRecord& record) {
    std::vector<std::array<int, 4>> out;
    out.reserve(record.matches.size());
    for (const ReplayMatch& m : record.matches) {
        ReplayTable t;
        t.start_match(m);
        std::string why;
        for (const ReplayEvent& e : m.events) t.apply(e, why);
        out.push_back(t.points());
    }
    return out;
}

}  // namespace match
