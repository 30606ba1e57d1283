// Whole matches engine-only: the real match controller on a screen that draws and
// waits nothing, seat 0 played by the autopilot, time moved on as far as the next
// timed wait at every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "selfplay/autopilot.h"
#include "match/decision_times.h"
#include "match/match_events.h"
#include "match/match_settings.h"
#include "platform/sources.h"

namespace view {
class MatchScreen;
}

namespace match {

class MatchRecordWriter;

// Tells every observer in the list, in order.
class ObserverList final : public MatchObserver {
public:
    void add(MatchObserver* o) {
        if (o == nullptr) return;
        list_.push_back(o);
        if (o->hears_moves()) movers_.push_back(o);
    }
    bool hears_moves() const override { return !movers_.empty(); }

    void on_setup() override;
    void on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                  const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) override;
    void on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points, int pot,
                 std::span<const CardId> played) override;
    void on_dealt(int seat, std::span<const TileId> hand) override;
    void on_draw(int seat, TileId tile, int left, DrawSource source) override;
    void on_discard(int seat, TileId tile, int index, int charge) override;
    void on_reach(int seat, bool double_reach, int index) override;
    void on_pon(int seat, int from, TileId tile, int index) override;
    void on_broken(int seat, BrokenCall call, int from) override;
    void on_card(int seat, CardId card, std::span<const int> targets,
                 std::span<const int> absorbed_by, std::optional<RiverPlace> river) override;
    void on_expire(int seat, CardId card) override;
    void on_swap(int seat, int index, TileId out, TileId in, SwapSource source,
                 std::optional<RiverPlace> river) override;
    void on_win(int seat, int from, const std::array<TileId, 9>& held,
                const std::array<TileId, 9>& tiles, std::string_view yaku, int value) override;
    void on_settle(const SettleEvent& settle) override;
    void on_exhaustive(const std::array<int, 4>& points, int pot) override;
    void on_collect(int seat, std::span<const CardId> cards) override;
    void on_end(const std::array<int, 4>& points, int placing, bool quota_met) override;

private:
    std::vector<MatchObserver*> list_;
    std::vector<MatchObserver*> movers_;   // those of list_ that hear every turn's events
};

// What a self-play match is made of; an empty choice is drawn at random.
struct SelfPlayChoice {
    int battle_kind = kFreeBattle;
    std::optional<int> stage;                      // 0..3
    std::optional<std::array<int, 4>> characters;  // 1..10 each
};

// The match settings of a choice, random parts drawn from `dice`: characters 1..10 each,
// stage 0..3. The decks are left empty with their size set; the caller fills them (the
// flow's default decks).
MatchSettings draw_settings(const SelfPlayChoice& choice,
                            platform::Dice& dice = platform::shared_dice());

struct SelfPlayOutcome {
    int result = 0;      // kUpdateMatchOver, kUpdateFailure, or kUpdateContinue when frames ran out
    int state = 0;       // the state the last update ran
    int prev_state = 0;  // and the state before it
    long frames = 0;     // updates made
    int replays = 0;     // times the match was played again from the retry prompt
};

inline constexpr long kSelfPlayFrameLimit = 1'000'000;

// How play_match steps the match: one state a frame, as a screen would, its timed waits kept
// in the match's table and ended by the clock; or on through the states that read no input
// within one step, each wait ended as it starts (the same match, counted in the same frames).
enum class Stepping { kChained, kFrameByFrame };

// Plays one match from set-up to its end; the pilot answers yes at the retry
// prompt `replays` times, then no. The tile and yaku tables must be loaded. The match
// runs on a clock of its own that starts afresh, with silent sounds, drawing from `dice`
// (the program's when null), so matches on other threads never meet it. With `times`, every
// seat's decisions are timed into it (the autopilot's for seat 0). `players` says who plays
// each seat (the autopilot plays seat 0 as its kind says).
SelfPlayOutcome play_match(const MatchSettings& settings, view::MatchScreen& screen,
                           Autopilot& pilot, MatchObserver* observer, int replays = 0,
                           long frame_limit = kSelfPlayFrameLimit,
                           platform::Dice* dice = nullptr, DecisionTimes* times = nullptr,
                           const SeatPlayers& players = {},
                           Stepping stepping = Stepping::kChained);

// The seed of match n (1-based) of a run. Match 1 plays on the run's own seed, so a match
// run alone with `--seed <its match seed> --matches 1` plays the same; the others are mixed
// from the run seed and their number, so runs with neighbouring seeds share no match.
std::uint32_t match_seed(std::uint32_t run_seed, long n);

// Seeds the match's dice (the program's random source when none is given) afresh as each
// match of a run is set up, and tells the record (when there is one) the seed it used.
class MatchSeeder final : public MatchObserver {
public:
    explicit MatchSeeder(std::uint32_t run_seed, MatchRecordWriter* record = nullptr,
                         platform::SeededDice* dice = nullptr)
        : run_seed_(run_seed), record_(record), dice_(dice) {}
    bool hears_moves() const override { return false; }
    void on_setup() override;
    long matches() const { return matches_; }
    // The next match set up is match n + 1 of the run.
    void set_matches(long n) { matches_ = n; }

private:
    std::uint32_t run_seed_;
    MatchRecordWriter* record_;
    platform::SeededDice* dice_;
    long matches_ = 0;
};

}  // namespace match
