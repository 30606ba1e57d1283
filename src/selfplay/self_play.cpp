// The self-play loop and its helpers.
#include "selfplay/self_play.h"

#include <algorithm>
#include <climits>

#include "match/match_controller.h"
#include "record/match_record.h"
#include "platform/platform.h"

namespace match {

// Observers are called in list order, one after the other, with the same arguments.
void ObserverList::on_setup() {
    for (MatchObserver* o : list_) o->on_setup();
}
void ObserverList::on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                            const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) {
    for (MatchObserver* o : list_) o->on_match(battle_kind, stage, characters, decks);
}
void ObserverList::on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points,
                           int pot, std::span<const CardId> played) {
    for (MatchObserver* o : list_) o->on_hand(cycle, hand, dealer, points, pot, played);
}
void ObserverList::on_dealt(int seat, std::span<const TileId> hand) {
    // Deals, draws and discards go to movers_ alone, while the other events go to list_: an
    // observer found only in list_ misses these three.
    for (MatchObserver* o : movers_) o->on_dealt(seat, hand);
}
void ObserverList::on_draw(int seat, TileId tile, int left, DrawSource source) {
    for (MatchObserver* o : movers_) o->on_draw(seat, tile, left, source);
}
void ObserverList::on_discard(int seat, TileId tile, int index, int charge) {
    for (MatchObserver* o : movers_) o->on_discard(seat, tile, index, charge);
}
void ObserverList::on_reach(int seat, bool double_reach, int index) {
    for (MatchObserver* o : list_) o->on_reach(seat, double_reach, index);
}
void ObserverList::on_pon(int seat, int from, TileId tile, int index) {
    for (MatchObserver* o : list_) o->on_pon(seat, from, tile, index);
}
void ObserverList::on_broken(int seat, BrokenCall call, int from) {
    for (MatchObserver* o : list_) o->on_broken(seat, call, from);
}
void ObserverList::on_card(int seat, CardId card, std::span<const int> targets,
                           std::span<const int> absorbed_by, std::optional<RiverPlace> river) {
    for (MatchObserver* o : list_) o->on_card(seat, card, targets, absorbed_by, river);
}
void ObserverList::on_expire(int seat, CardId card) {
    for (MatchObserver* o : list_) o->on_expire(seat, card);
}
void ObserverList::on_swap(int seat, int index, TileId out, TileId in, SwapSource source,
                           std::optional<RiverPlace> river) {
    for (MatchObserver* o : list_) o->on_swap(seat, index, out, in, source, river);
}
void ObserverList::on_win(int seat, int from, const std::array<TileId, 9>& held,
                          const std::array<TileId, 9>& tiles, std::string_view yaku, int value) {
    for (MatchObserver* o : list_) o->on_win(seat, from, held, tiles, yaku, value);
}
void ObserverList::on_settle(const SettleEvent& settle) {
    for (MatchObserver* o : list_) o->on_settle(settle);
}
void ObserverList::on_exhaustive(const std::array<int, 4>& points, int pot) {
    for (MatchObserver* o : list_) o->on_exhaustive(points, pot);
}
void ObserverList::on_collect(int seat, std::span<const CardId> cards) {
    for (MatchObserver* o : list_) o->on_collect(seat, cards);
}
void ObserverList::on_end(const std::array<int, 4>& points, int placing, bool quota_met) {
    for (MatchObserver* o : list_) o->on_end(points, placing, quota_met);
}

// Fixed choices draw no dice, so fixing a character or the stage shifts what the same seed yields
// for the rest. The order of draws, characters by seat and then the stage, matters for repeating a
// run.
MatchSettings draw_settings(const SelfPlayChoice& choice, platform::Dice& dice) {
    MatchSettings s;
    for (std::size_t i = 0; i < s.seats.size(); ++i) {
        if (choice.characters) {
            s.seats[i].character = (*choice.characters)[i];
            continue;
        }
        // Four different characters, drawn as the character screen's random cell draws.
        const auto taken = [&](int c) {
            // Only the seats before this one are compared, since the later ones have no character
            // yet.
            for (std::size_t j = 0; j < i; ++j) {
                if (s.seats[j].character == c) return true;
            }
            return false;
        };
        int c = 0;
        do {
            // Gives 1 to 10. At most three are taken, so a free one is left and the loop comes to
            // an end.
            c = 1 + dice.roll(9);
        } while (taken(c));
        s.seats[i].character = c;
    }
    s.stage = choice.stage ? *choice.stage : dice.roll(3);
    s.battle_kind = choice.battle_kind;
    for (SeatSettings& seat : s.seats) seat.deck_size = kDefaultDeckSize;
    return s;
}

std::uint32_t match_seed(std::uint32_t run_seed, long n) {
    // The first match uses the run seed unchanged, so a run started with the seed of a later match
    // plays that match first.
    if (n == 1) return run_seed;
    // splitmix64's finaliser over the run seed and the match number side by side.
    std::uint64_t z = (static_cast<std::uint64_t>(run_seed) << 32 | static_cast<std::uint32_t>(n)) +
                      0x9E3779B97F4A7C15ULL;
    // For run seed 7 and match 2 the two halves are 0x0000000700000002 before the constant is
    // added; these steps spread that small difference over all the bits.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // Folds the upper half into the lower, so that both count in the 32 bits returned.
    return static_cast<std::uint32_t>(z ^ (z >> 32));
}

// The match number is raised before use, and the seed must be set before the match draws anything.
// Without dice of its own the seeder seeds the platform's shared source; the record gets this
// match's seed, not the run's.
void MatchSeeder::on_setup() {
    const std::uint32_t seed = match_seed(run_seed_, ++matches_);
    if (dice_ != nullptr) {
        dice_->seed(seed);
    } else {
        platform::seed_random(seed);
    }
    if (record_ != nullptr) record_->set_match_seed(seed);
}

namespace {

// Milliseconds until the match's earliest timed wait comes due; 0 when none waits.
int until_next_due(const MatchController& m, const platform::Clock& clock) {
    const MatchActionTable* table = m.delayed_actions();
    if (table == nullptr || table->count() == 0) return 0;
    int due = INT_MAX;
    // The entries are searched for the smallest due time, so their order doesn't matter.
    for (int i = 0; i < table->count(); ++i) due = std::min(due, table->entry(i).due);
    // At 1000 ms with waits due at 1400 and 1250 this gives 250; an overdue wait gives 0, so the
    // clock is not turned back.
    return std::max(0, due - clock.now_ms());
}

}  // namespace

// Plays until update() reports something other than kUpdateContinue or frame_limit frames are
// counted. Both ways of stepping count frames alike; chained stepping just runs the states that
// read no input without asking the pilot for each.
SelfPlayOutcome play_match(const MatchSettings& settings, view::MatchScreen& screen,
                           Autopilot& pilot, MatchObserver* observer, int replays,
                           long frame_limit, platform::Dice* dice, DecisionTimes* times,
                           const SeatPlayers& players, Stepping stepping) {
    // Each match starts its clock from the beginning, so a long run never reaches the
    // end of the 31-bit millisecond counter.
    platform::ManualClock clock;
    clock.set(0);
    players::SilentEffects silence;
    MatchSources sources;
    sources.dice = dice;
    sources.clock = &clock;
    sources.sounds = &silence;
    sources.decision_times = times;
    sources.players = players;
    const bool chained = stepping == Stepping::kChained;
    sources.waits_at_once = chained;
    MatchController match(settings, screen, observer, sources);
    pilot.set_decision_times(times);
    SelfPlayOutcome out;
    // Set before the first prompt: with replays 2 the pilot answers yes, yes and then no, as the
    // count reaches 1 and then 2.
    pilot.set_retry(replays > 0);
    // No waiting: the clock jumps to the next timed wait. Most states start none.
    const auto run_waits = [&] {
        const MatchActionTable* waits = match.delayed_actions();
        if (waits == nullptr || waits->count() == 0) return;
        // The clock has to move first, or the wait would not yet be due when run_due_waits()
        // looks.
        clock.advance(until_next_due(match, clock));
        match.run_due_waits();
    };
    while (out.frames < frame_limit) {
        const input::FrameInput input = pilot.next(match);
        // Read before the update, so the outcome names the state the last frame ran in, not the
        // one it led to.
        out.state = match.state();
        out.prev_state = match.prev_state();
        ++out.frames;
        out.result = match.update(input);
        if (out.result != kUpdateContinue) break;
        // Going from the prompt to setup within one frame means the answer was yes and another
        // match begins.
        if (out.state == kRetryPrompt && match.state() == kSetup) {
            ++out.replays;
            pilot.set_retry(out.replays < replays);
        }
        run_waits();
        if (!chained) continue;
        // The states that follow read no input: they run on in this step, each counted as
        // the frame it would take, and the pilot is told afterwards what it would have seen.
        MatchController::StateRun run;
        // Only the frames still left are granted, so a chained run can't pass frame_limit.
        run.limit = frame_limit - out.frames;
        run.last_state = out.state;
        for (;;) {
            out.result = match.run_states(pilot.rest(), run);
            const MatchActionTable* waits = match.delayed_actions();
            // Without a pending wait the run has nothing more to do here: the pilot is needed
            // again, the limit is used up or the match is over.
            if (out.result != kUpdateContinue || waits == nullptr || waits->count() == 0) break;
            run_waits();   // as after the frame that started the wait
            // Checked after the waits have run, as they also run after the last frame in single
            // steps.
            if (run.ran >= run.limit) break;
        }
        // If no state ran, the outcome keeps what the frame above recorded and the pilot's memory
        // stays untouched.
        if (run.ran > 0) {
            out.frames += run.ran;
            out.state = run.last_state;
            out.prev_state = run.last_prev_state;
            pilot.rested(run.hand_starts, run.last_state, run.last_prev_state);
        }
        if (out.result != kUpdateContinue) break;
    }
    return out;
}

}  // namespace match
