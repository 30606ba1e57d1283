// A record played back on the battle table: the cursor moves on a timer or by the controls,
// and every step is drawn through the same battle-screen port a live match draws through.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "record/replay_cursor.h"
#include "players/seat_record.h"
#include "record/replay_record.h"
#include "replay/replay_keys.h"
#include "view/battle/match_screen.h"

namespace replay {

// Speeds in quarters of the live pace: ¼× … 8×.
inline constexpr std::array<int, 6> kSpeedQuarters{1, 2, 4, 8, 16, 32};
inline constexpr int kLiveSpeed = 2;   // index of 1×

// A seat's hand as the table shows it: face up when `face_up` (every hand open), for seat 0,
// or once the hand was laid open; otherwise as its seat sees it from seat 0.
std::array<players::TileSlot, players::kHandSlots> hand_slots(const match::ReplaySeat& seat,
                                                              int seat_index, bool face_up);

// How long the table rests on an event at 1×, in ms on the platform clock.
int dwell_ms(const match::ReplayEvent* e);

class ReplayPlayer {
public:
    enum Status : int { kRunning = 1, kLeft = 0, kFailed = -1 };

    // `only_match`: a 0-based match to play alone; -1 plays every match in turn.
    ReplayPlayer(std::shared_ptr<const match::ReplayRecord> record, view::MatchScreen& screen,
                 int only_match = -1);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Prepares the table for the first match and draws it; false when the screen fails.
    bool start(int now_ms);
    // One frame: the commands, then the timer. A Status.
    int update(std::span<const ReplayCommand> commands, int now_ms);

    const match::ReplayCursor& cursor() const { return cursor_; }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }   // index into kSpeedQuarters
    bool face_up() const { return face_up_; }
    // Frames that drew the table since start (a paused replay draws none).
    long draws() const { return draws_; }
    // The status strip's text as drawn last.
    const std::string& status_text() const { return status_; }
    // The record is damaged and the replay has reached the line it stops at.
    bool stopped_at_damage() const;

private:
    bool apply(ReplayCommand c, int now_ms);
    bool select(int match_index);
    bool last_match() const;
    // Redraws the whole table for the cursor, with the panel or cut-in of its last event.
    bool draw();
    bool draw_seat(int seat);
    bool draw_overlay(const match::ReplayEvent& e);
    // The panel of texts an event shows over the table `t` (the table after it); an event
    // without one draws nothing.
    bool show_panel(const match::ReplayEvent& e, const match::ReplayTable& t);
    // Rehearses the panel of the event that comes next, once per place of the cursor.
    void ready_next_panel();
    void make_status();
    void schedule(int now_ms);

    std::shared_ptr<const match::ReplayRecord> record_;
    view::MatchScreen& screen_;
    match::ReplayCursor cursor_;
    int only_match_;
    int prepared_stage_ = -1;
    bool paused_ = false;
    int speed_ = kLiveSpeed;
    bool face_up_ = true;
    int due_ms_ = 0;       // when the next event is shown
    long draws_ = 0;
    std::string status_;
    std::pair<int, int> readied_{-1, -1};   // match and position whose next panel is ready
};

}  // namespace replay
