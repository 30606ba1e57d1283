// Playing a record back: the timer, the controls, and the table drawn for each step.
#include "replay/replay_player.h"

#include <algorithm>
#include <numeric>

#include "players/seat_record.h"

namespace replay {

using match::ReplayEv;
using match::ReplayEvent;

namespace {

// Plays a record on the match screen by moving a cursor through its events and redrawing the table
// after each change. start selects a match, prepares its stage and draws; update then runs once a
// frame, applies the commands, steps on when the due time has passed, and redraws only if
// something changed. The cursor holds the table as it stands after the last event, and draw lays
// that event's panel or cut-in over it. Idle frames are used to ready the next panel, through the
// same show_panel that later draws it.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A win's `from` holds this value when the winner drew the tile, which chooses between the tsumo
// and ron cut-ins.
constexpr int kNoSeat = 5;

// The stage a record names, kept to the four tables there are.
int stage_of(int stage) { return std::clamp(stage, 0, 3); }

}  // namespace

// How long a step stays up at normal speed, in milliseconds. A null event means that no step has
// been taken yet, and the bare table gets 800.
int dwell_ms(const ReplayEvent* e) {
    if (e == nullptr) return 800;
    switch (e->ev) {
        case ReplayEv::kHand: return 1200;
        case ReplayEv::kDealt: return 150;
        case ReplayEv::kDraw: return 250;
        case ReplayEv::kDiscard: return 450;
        case ReplayEv::kReach:
        case ReplayEv::kPon:
        case ReplayEv::kBroken: return 900;
        case ReplayEv::kCard: return 1500;
        case ReplayEv::kExpire: return 300;
        case ReplayEv::kSwap: return 600;
        case ReplayEv::kWin: return 1500;
        case ReplayEv::kSettle: return 3000;
        case ReplayEv::kExhaustive: return 2500;
        case ReplayEv::kCollect: return 1800;
        case ReplayEv::kEnd: return 5000;
        case ReplayEv::kMatch: break;
    }
    return 500;
}

// The cursor is built from the record behind the pointer, so `record` must not be null. A negative
// only_match plays every match in turn.
ReplayPlayer::ReplayPlayer(std::shared_ptr<const match::ReplayRecord> record,
                           view::MatchScreen& screen, int only_match)
    : record_(std::move(record)), screen_(screen), cursor_(*record_), only_match_(only_match) {}

ReplayPlayer::~ReplayPlayer() {
    // A negative stage means nothing is prepared, which is also the state after a failed prepare
    // in select.
    if (prepared_stage_ >= 0) screen_.release();
}

bool ReplayPlayer::last_match() const {
    // With a single match chosen, that match counts as the last wherever it lies in the record, so
    // playback stops at its end.
    return only_match_ >= 0 || cursor_.match_index() + 1 >= cursor_.match_count();
}

bool ReplayPlayer::stopped_at_damage() const {
    // Damage is reported only once playback has reached the end of the last match that could be
    // read; until then a damaged record plays like a whole one.
    return !record_->ok() && cursor_.at_end() &&
           cursor_.match_index() + 1 >= cursor_.match_count();
}

bool ReplayPlayer::select(int match_index) {
    if (!cursor_.select_match(match_index)) return false;
    const int stage = stage_of(cursor_.current_match()->stage);
    // Matches that share a stage keep the prepared one and skip the release and the reload.
    if (stage != prepared_stage_) {
        if (prepared_stage_ >= 0 && !screen_.release()) return false;
        // Cleared before the new prepare, so that if it fails the destructor does not release a
        // stage that is already gone.
        prepared_stage_ = -1;
        if (!screen_.prepare(stage)) return false;
        prepared_stage_ = stage;
    }
    return true;
}

bool ReplayPlayer::start(int now_ms) {
    if (cursor_.match_count() == 0) return false;
    const int first = only_match_ >= 0 ? only_match_ : 0;
    if (!select(first)) return false;
    schedule(now_ms);
    return draw();
}

void ReplayPlayer::schedule(int now_ms) {
    const int quarters = kSpeedQuarters[at(speed_)];
    // Multiplying first keeps the fraction: a 450 ms discard at 8 quarters waits 1800 / 8 = 225
    // ms, where dividing first would give 224.
    due_ms_ = now_ms + dwell_ms(cursor_.last_event()) * 4 / quarters;
}

// Returns false only for the leave command. Steps, speed and view changes work while paused too
// and do not lift the pause.
bool ReplayPlayer::apply(ReplayCommand c, int now_ms) {
    switch (c) {
        case ReplayCommand::kPause:
            paused_ = !paused_;
            break;
        // Forward past a match's end goes on to the next match, when the replay plays them all.
        case ReplayCommand::kNextEvent:
            if (!cursor_.next_event() && !last_match()) select(cursor_.match_index() + 1);
            break;
        case ReplayCommand::kPrevEvent:
            cursor_.previous_event();
            break;
        case ReplayCommand::kNextHand:
            if (!cursor_.next_hand() && !last_match()) select(cursor_.match_index() + 1);
            break;
        case ReplayCommand::kPrevHand:
            cursor_.previous_hand();
            break;
        case ReplayCommand::kFaster:
            speed_ = std::min(speed_ + 1, static_cast<int>(kSpeedQuarters.size()) - 1);
            break;
        case ReplayCommand::kSlower:
            speed_ = std::max(speed_ - 1, 0);
            break;
        case ReplayCommand::kHome:
            cursor_.home();
            break;
        case ReplayCommand::kToggleView:
            face_up_ = !face_up_;
            break;
        case ReplayCommand::kLeave:
            return false;
    }
    // Any command restarts the wait from now, so a step reached by hand, or one shown when the
    // pause is lifted, gets its full time.
    schedule(now_ms);
    return true;
}

// Commands come before the timer. They push the due time forward, so a step made by hand is not
// followed by an automatic one in the same frame.
int ReplayPlayer::update(std::span<const ReplayCommand> commands, int now_ms) {
    bool changed = false;
    for (const ReplayCommand c : commands) {
        // Leaving drops the commands still waiting in this frame and draws nothing more.
        if (!apply(c, now_ms)) return kLeft;
        changed = true;
    }
    // At most one step is taken per call, so after a long stall the replay carries on from where
    // it was instead of skipping ahead.
    if (!paused_ && now_ms - due_ms_ >= 0) {
        if (cursor_.next_event()) {
            changed = true;
        } else if (!last_match()) {
            if (!select(cursor_.match_index() + 1)) return kFailed;
            changed = true;
        } else {
            // The end of the record (or the line it is damaged at): the table stays.
            paused_ = true;
            // The pause has to be drawn, because the status text shows it.
            changed = true;
        }
        schedule(now_ms);
    }
    if (!changed) {
        // A frame with nothing to draw readies the next step's panel.
        ready_next_panel();
        return kRunning;
    }
    return draw() ? kRunning : kFailed;
}

void ReplayPlayer::make_status() {
    // Indexed by speed_, which is bounded by the size of kSpeedQuarters, so the two lists must
    // keep the same length and order.
    static constexpr std::array<const char*, 6> kSpeedNames{"1/4倍", "1/2倍", "1倍",
                                                            "2倍",   "4倍",   "8倍"};
    const match::ReplayTable& t = cursor_.table();
    std::string s = paused_ ? "‖ 一時停止" : "▶ 再生";
    s += std::string("  ") + kSpeedNames[at(speed_)] + "\n";
    s += "第" + std::to_string(cursor_.match_index() + 1) + "戦";
    // The cycle is 0 until the first hand event, and the hand is left out of the text until then.
    if (t.cycle > 0) s += " " + std::to_string(t.cycle) + "順目 " + std::to_string(t.hand) + "局";
    s += "\n手順 " + std::to_string(cursor_.position()) + " / " +
         std::to_string(cursor_.event_count()) + "\n";
    s += face_up_ ? "全員の手牌を表示" : "１Ｐの視点";
    // The damage notice takes the place of the key help, even though the replay is paused at that
    // point.
    if (stopped_at_damage()) {
        s += "\n記録が壊れています\n（" + std::to_string(record_->damaged_line) + "行目）";
    } else if (paused_) {
        s += "\n←→手順 ↑↓局\n+/-速さ V視点";
    }
    status_ = std::move(s);
}

// A hand is face up when the view shows everyone, when it is seat 0's, or once a win or a drawn
// hand has revealed it. Slots past the last tile keep their defaults, so callers pass the tile
// count along.
std::array<players::TileSlot, players::kHandSlots> hand_slots(const match::ReplaySeat& seat,
                                                              int s, bool face_up) {
    const bool open = face_up || s == 0 || seat.revealed;
    std::array<players::TileSlot, players::kHandSlots> hand{};
    const std::size_t n = std::min(seat.hand.size(), hand.size());
    for (std::size_t i = 0; i < n; ++i) {
        players::TileSlot& slot = hand[i];
        slot.tile = seat.hand[i];
        slot.face = open ? players::kFaceUp : players::hand_face_default(s);
        // Seat 0's own hand stands upright; an opponent's open hand lies on the table.
        slot.orient = open && s != 0 ? players::table_orient_default(s)
                                     : players::hand_orient_default(s);
    }
    return hand;
}

bool ReplayPlayer::draw_seat(int s) {
    const match::ReplayTable& t = cursor_.table();
    const match::ReplaySeat& seat = t.seats[at(s)];
    const std::array<players::TileSlot, players::kHandSlots> hand = hand_slots(seat, s, face_up_);
    const int hand_n = static_cast<int>(std::min(seat.hand.size(), hand.size()));
    std::array<players::TileSlot, players::kMeldSlots> melds{};
    const int meld_n = static_cast<int>(std::min(seat.melds.size(), melds.size()));
    for (int i = 0; i < meld_n; ++i)
        melds[at(i)] = {seat.melds[at(i)], players::kFaceUp, players::table_orient_default(s), 0, 0};
    std::array<players::TileSlot, players::kRiverSlots> river{};
    const int river_n = static_cast<int>(std::min(seat.river.size(), river.size()));
    for (int i = 0; i < river_n; ++i) {
        // The modulo wraps the turned direction round the table: a reach discard of seat 3 takes
        // seat 0's orientation.
        const match::ReplayRiverTile& r = seat.river[at(i)];
        // A reach discard lies turned, in the next seat's direction.
        river[at(i)] = {r.tile, players::kFaceUp,
                        players::table_orient_default(r.turned ? (s + 1) % 4 : s), 0,
                        static_cast<std::uint8_t>(r.claimed ? 1 : 0)};
    }
    // The sum is of copies, not of kinds: counts of 2, 0 and 1 show as 3 cards.
    const int cards = std::accumulate(seat.deck.begin(), seat.deck.end(), 0);
    // The chain stops at the first call that fails. The dealer mark waits for a cycle above 0,
    // since the table's dealer starts as 0 and would mark seat 0 before any hand began.
    return screen_.draw_seat_row(s, view::kRowHand, hand, hand_n) &&
           screen_.draw_seat_row(s, view::kRowMelds, melds, meld_n) &&
           screen_.draw_seat_row(s, view::kRowRiver, river, river_n) &&
           screen_.draw_points(s, seat.points) && screen_.draw_card_count(s, cards) &&
           screen_.draw_face_icon(s, t.characters[at(s)], true) &&
           screen_.draw_dealer_mark(s, t.cycle > 0 && s == t.dealer) &&
           screen_.show_card_icons(s, seat.in_force);
}

// Takes the table as a parameter because there are two: the cursor's when drawing, and a copy one
// event ahead when readying. Reading cursor_ in here would ready the panel with stale figures.
bool ReplayPlayer::show_panel(const ReplayEvent& e, const match::ReplayTable& t) {
    const auto character = [&](int seat) {
        return seat >= 0 && seat < 4 ? t.characters[at(seat)] : 0;
    };
    switch (e.ev) {
        case ReplayEv::kHand:
            // The banner belongs to the first hand of a cycle; for later hands there is nothing to
            // show, and that counts as success.
            return t.hand != 1 || screen_.show_cycle_banner(t.cycle);
        case ReplayEv::kWin:
            return screen_.show_yaku_panel(t.win.yaku);
        case ReplayEv::kSettle: {
            view::HandResultView panel;
            panel.title = t.win.yaku;
            panel.result = t.win.result;
            // Both seats come from the table's win record, whose dealer the settlement has set by
            // now.
            panel.dealer_won = t.win.seat == t.win.dealer ? 1 : 0;
            for (int s = 0; s < 4; ++s) panel.characters[at(s)] = t.characters[at(s)];
            return screen_.show_hand_result(panel);
        }
        case ReplayEv::kExhaustive:
            return screen_.show_exhaustive_draw();
        case ReplayEv::kCollect: {
            std::array<mosaiq::CardId, view::kCardListSize> cards{};
            cards.fill(mosaiq::kEmptyCardSlot);
            // Cards beyond the panel's size are dropped, and unused places keep the empty mark set
            // above.
            for (std::size_t i = 0; i < e.list.size() && i < cards.size(); ++i) cards[i] = e.list[i];
            return screen_.show_card_acquisition(character(e.seat), cards);
        }
        case ReplayEv::kEnd:
            return screen_.show_final_standings(t.characters, t.points());
        default:
            return true;
    }
}

// Each branch saves the area before covering it, and draw puts these areas back before the next
// step. A new overlay needs both halves, or its picture stays on the table.
bool ReplayPlayer::draw_overlay(const ReplayEvent& e) {
    const match::ReplayTable& t = cursor_.table();
    const auto character = [&](int seat) {
        return seat >= 0 && seat < 4 ? t.characters[at(seat)] : 0;
    };
    switch (e.ev) {
        case ReplayEv::kHand:
            // Returning before the save avoids storing a picture that no banner will cover.
            if (t.hand != 1) return true;
            return screen_.save_centre() && show_panel(e, t);
        case ReplayEv::kReach:
            return screen_.save_cutin_area() &&
                   screen_.show_action_cutin(character(e.seat), view::kActionReach);
        case ReplayEv::kPon:
            return screen_.save_cutin_area() &&
                   screen_.show_action_cutin(character(e.seat), view::kActionPon);
        case ReplayEv::kBroken:
            return screen_.save_cutin_area() &&
                   screen_.show_action_cutin(character(e.seat), e.a == 1 ? view::kActionRonBroken
                                                                         : view::kActionPonBroken);
        case ReplayEv::kCard:
            return screen_.save_stage_area() && screen_.show_card_cutin(character(e.seat), e.a);
        // Two layers are laid here: the cut-in first, then the yaku area is saved with the cut-in
        // in place and its panel goes on top.
        case ReplayEv::kWin:
            return screen_.save_cutin_area() &&
                   screen_.show_action_cutin(character(e.seat), e.a == kNoSeat ? view::kActionTsumo
                                                                              : view::kActionRon) &&
                   screen_.save_yaku_area() && show_panel(e, t);
        case ReplayEv::kSettle:
        case ReplayEv::kExhaustive:
        case ReplayEv::kCollect:
        case ReplayEv::kEnd:
            return screen_.save_centre() && show_panel(e, t);
        default:
            return true;
    }
}

void ReplayPlayer::ready_next_panel() {
    // Match and position together name a step, since positions start over in each match.
    const std::pair<int, int> place{cursor_.match_index(), cursor_.position()};
    if (place == readied_) return;
    // Noted before the attempt, so a step that cannot be readied is not tried again on every idle
    // frame.
    readied_ = place;
    const match::ReplayMatch* m = cursor_.current_match();
    if (m == nullptr || cursor_.at_end()) return;
    // The position counts the events already applied, so it is also the index of the next one; the
    // end check above keeps it in range.
    const ReplayEvent& next = m->events[at(cursor_.position())];
    // The event is tried on a copy, leaving the table on screen one step behind as it should be.
    match::ReplayTable after = cursor_.table();
    std::string why;
    // A step the table refuses, or a panel that cannot be readied, fails where it is drawn.
    if (!after.apply(next, why)) return;
    // The lambda borrows `next` and `after`, so it must have run before this method returns.
    screen_.rehearse([&] { return show_panel(next, after); });
}

// Redraws the whole picture from the cursor's table, so stepping back needs no undoing of single
// changes. Any screen call that fails ends the frame before it is presented.
bool ReplayPlayer::draw() {
    const match::ReplayTable& t = cursor_.table();
    // What the last step laid over the table goes first, so no saved picture is left held.
    if (!screen_.restore_yaku_area() || !screen_.restore_cutin_area() ||
        !screen_.restore_stage_area() || !screen_.restore_centre() || !screen_.reset_table())
        return false;
    for (int s = 0; s < 4; ++s) {
        if (!draw_seat(s)) return false;
    }
    std::array<mosaiq::CardId, view::kCardListSize> played{};
    played.fill(mosaiq::kEmptyCardSlot);
    for (std::size_t i = 0; i < t.played.size() && i < played.size(); ++i) played[i] = t.played[i];
    std::array<int, view::kCardListSize> counts{};
    // Copies one count per card id, so the row must have at least as many places as there are card
    // kinds.
    std::copy(t.seats[0].deck.begin(), t.seats[0].deck.end(), counts.begin());
    if (!screen_.draw_reach_chips(t.pot) || !screen_.draw_cards_in_play(played) ||
        !screen_.draw_card_row(counts, -1))
        return false;
    // The action buttons are for playing a hand; a replay takes its input from ReplayCommand
    // alone.
    for (int b = 0; b < view::kActionButtonCount; ++b) {
        if (!screen_.set_button_enabled(b, false)) return false;
    }
    make_status();
    if (!screen_.show_instruction(status_)) return false;
    // The overlay comes after everything else, so the areas it saves hold the finished table.
    if (const ReplayEvent* e = cursor_.last_event(); e != nullptr && !draw_overlay(*e)) return false;
    ++draws_;
    return screen_.present();
}

}  // namespace replay
