// Figures over many matches for a person balancing a data set: per character, per
// yaku, per card and per quota chapter.
#pragma once

#include <array>
#include <map>
#include <string>

#include "match/decision_times.h"
#include "match/match_events.h"

namespace match {

struct CharacterFigures {
    long seats = 0;  // seats taken in matches that ended
    long hands = 0;  // hands played at a seat
    long wins = 0;
    long deal_ins = 0;
    long reaches = 0;
    long pons = 0;
    long final_points = 0;  // summed over the seats
    long placings = 0;      // summed; ties share the better placing

    CharacterFigures& operator+=(const CharacterFigures& o);
};

// The same figures per kind of player (normal, strong), with first places and thinking time.
struct PlayerFigures {
    CharacterFigures figures;
    long first_places = 0;   // ties share the better placing
    long decisions = 0;
    std::int64_t decision_ns = 0;

    PlayerFigures& operator+=(const PlayerFigures& o);
};

class SelfPlayStats final : public MatchObserver {
public:
    static constexpr int kCharacters = 11;  // ids 1..10 used
    static constexpr int kBattleKinds = 6;  // 0..4 the quota chapters, 5 free battle
    static constexpr int kPlayerKinds = 2;  // kNormalPlayer, kStrongPlayer

    // The kind of player in each seat, for the per-kind figures; all normal unless set.
    void set_kinds(const std::array<int, 4>& kinds) { seat_kinds_ = kinds; }
    // The seats' thinking time in one match, added to their kinds' figures.
    void add_decision_times(const DecisionTimes& times);

    bool hears_moves() const override { return false; }
    void on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                  const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) override;
    void on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points, int pot,
                 std::span<const CardId> played) override;
    void on_reach(int seat, bool double_reach, int index) override;
    void on_pon(int seat, int from, TileId tile, int index) override;
    void on_card(int seat, CardId card, std::span<const int> targets,
                 std::span<const int> absorbed_by, std::optional<RiverPlace> river) override;
    void on_win(int seat, int from, const std::array<TileId, 9>& held,
                const std::array<TileId, 9>& tiles, std::string_view yaku, int value) override;
    void on_exhaustive(const std::array<int, 4>& points, int pot) override;
    void on_end(const std::array<int, 4>& points, int placing, bool quota_met) override;

    // Adds the figures of matches counted elsewhere (another thread's share of a run). Only
    // sums: the result is the same in whatever order the shares come.
    void add(const SelfPlayStats& other);

    // The summary: a table for people, or one JSON object. `seconds` is the time
    // the matches took.
    std::string text(double seconds) const;
    std::string json(double seconds) const;

    long matches = 0;  // matches that reached their end
    long hands = 0;
    long wins = 0;
    long exhaustive_draws = 0;
    std::array<CharacterFigures, kCharacters> characters{};
    std::map<std::string, long, std::less<>> yaku;  // wins per yaku name
    std::array<long, mosaiq::kCardCount> cards_played{};
    std::array<long, kBattleKinds> chapter_matches{};
    std::array<long, kBattleKinds> chapter_met{};
    std::array<PlayerFigures, kPlayerKinds> players{};

private:
    CharacterFigures* figures_of(int seat);
    PlayerFigures* kind_of(int seat);
    std::array<int, 4> seat_kinds_{};
    std::array<int, 4> seat_characters_{};
    int battle_kind_ = 0;
};

}  // namespace match
