// Every run of matches a person plays is kept as a record under the data home, newest 100.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "match/match_events.h"
#include "record/match_record.h"

namespace app {

inline constexpr int kKeptRecordLimit = 100;

// $XDG_DATA_HOME/mosaiq/records, else ~/.local/share/mosaiq/records; "" without a home.
std::string records_folder();
// The kept records of the folder, oldest first (their names are their start times).
std::vector<std::string> kept_records(const std::string& folder);
// The newest kept record, "" when there is none.
std::string newest_kept_record(const std::string& folder);
// YYYYMMDD-HHMMSS.jsonl in local time, -2, -3, ... when taken.
std::string kept_record_name(const std::string& folder, std::time_t when);
// Removes the oldest until at most `keep` remain; false with `error` when one cannot go.
bool prune_kept_records(const std::string& folder, int keep, std::string& error);

// This run's kept record: the file is made when the first match is set up (a run that only
// visits the title leaves nothing), and every event goes to its writer. A file that cannot be
// made or written is told once through `failure()`; the game goes on without it.
class KeptRecord final : public match::MatchObserver {
public:
    KeptRecord(std::string folder, std::time_t started, std::uint32_t run_seed);
    ~KeptRecord() override;

    // The file written; "" before the first match or after a failure to make it.
    const std::string& path() const { return path_; }
    // One line when the record could not be made or stopped being written; "" otherwise.
    std::string failure() const;
    void flush();

    void on_setup() override;
    void on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                  const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) override;
    void on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points, int pot,
                 std::span<const mosaiq::CardId> played) override;
    void on_dealt(int seat, std::span<const mosaiq::TileId> hand) override;
    void on_draw(int seat, mosaiq::TileId tile, int left, match::DrawSource source) override;
    void on_discard(int seat, mosaiq::TileId tile, int index, int charge) override;
    void on_reach(int seat, bool double_reach, int index) override;
    void on_pon(int seat, int from, mosaiq::TileId tile, int index) override;
    void on_broken(int seat, match::BrokenCall call, int from) override;
    void on_card(int seat, mosaiq::CardId card, std::span<const int> targets,
                 std::span<const int> absorbed_by, std::optional<match::RiverPlace> river) override;
    void on_expire(int seat, mosaiq::CardId card) override;
    void on_swap(int seat, int index, mosaiq::TileId out, mosaiq::TileId in,
                 match::SwapSource source, std::optional<match::RiverPlace> river) override;
    void on_win(int seat, int from, const std::array<mosaiq::TileId, 9>& held,
                const std::array<mosaiq::TileId, 9>& tiles, std::string_view yaku,
                int value) override;
    void on_settle(const match::SettleEvent& settle) override;
    void on_exhaustive(const std::array<int, 4>& points, int pot) override;
    void on_collect(int seat, std::span<const mosaiq::CardId> cards) override;
    void on_end(const std::array<int, 4>& points, int placing, bool quota_met) override;

private:
    // Makes the folder (0700), prunes it to make room and opens a new file (0600).
    bool open_file();
    // The writer while it is sound.
    match::MatchRecordWriter* live();

    std::string folder_;
    std::time_t started_;
    std::uint32_t run_seed_;
    long matches_ = 0;
    std::string path_;
    std::string open_error_;
    std::unique_ptr<match::MatchRecordWriter> writer_;
};

}  // namespace app
