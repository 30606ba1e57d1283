// The match record: every event at the table as one JSON line (RECORD.md).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "match/match_events.h"

namespace match {

class MatchRecordWriter final : public MatchObserver {
public:
    // Writes into `out`, which must outlive the writer (tests, tools).
    explicit MatchRecordWriter(std::ostream& out, std::uint32_t seed = 0);
    // Keeps the lines for its owner to take (a match played on another thread): flushing
    // writes nothing out.
    explicit MatchRecordWriter(std::uint32_t seed);
    // Opens `path` for writing, emptying it. Null when it cannot be opened; `error`
    // then says why in one line.
    static std::unique_ptr<MatchRecordWriter> open(const std::string& path, std::uint32_t seed,
                                                   std::string& error);
    // Writes out the lines of a hand still going on (a program closed mid-match).
    ~MatchRecordWriter() override;
    MatchRecordWriter(const MatchRecordWriter&) = delete;
    MatchRecordWriter& operator=(const MatchRecordWriter&) = delete;

    // The run's seed, written into every match line.
    void set_seed(std::uint32_t seed) { seed_ = seed; }
    // The seed the next match plays on, written at the end of its match line; the run's seed
    // until told otherwise.
    void set_match_seed(std::uint32_t seed) { match_seed_ = seed; }
    // Matches begun so far in this file.
    int matches() const { return match_count_; }
    // The next match begun is match n + 1 of the file (a run split over several writers).
    void set_matches(int n) { match_count_ = n; }
    // False once a write failed; nothing more is written after that.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Writes out what is buffered; false when the write failed (now or before).
    bool flush();
    // Whole lines from another writer (a match played on another thread), written out as
    // they are; false when the write failed (now or before).
    bool write_lines(std::string_view lines);
    // The lines kept so far, handed over; the writer goes on with none.
    std::string take_lines();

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
    MatchRecordWriter(std::unique_ptr<std::ofstream> file, std::string path, std::uint32_t seed);
    // Hands `lines` to the stream and flushes it; false (and the error kept) when it failed.
    bool write_out(std::string_view lines);

    // A field's name as written, `,"name":`, made once at compile time.
    template <std::size_t N>
    struct Key {
        std::array<char, N + 3> text{};
        constexpr Key(const char (&name)[N]) {   // NOLINT: built from a literal
            text[0] = ',';
            text[1] = '"';
            for (std::size_t i = 0; i + 1 < N; ++i) text[i + 2] = name[i];
            text[N + 1] = '"';
            text[N + 2] = ':';
        }
    };

    // One line: `{"ev":"<kind>"` is started by begin, which makes room for the line, fields
    // are added, end closes it. `numbers` bounds the numbers the line holds.
    template <std::size_t N>
    void begin(const char (&kind)[N], std::size_t numbers);
    // Room for n more bytes behind the lines.
    void make_room(std::size_t n) {
        if (buffer_.size() - used_ < n) grow(n);
    }
    void grow(std::size_t n);
    template <std::size_t N>
    void put(const char (&literal)[N]) {
        put(literal, N - 1);
    }
    void put(const char* text, std::size_t n) {
        std::memcpy(buffer_.data() + used_, text, n);
        used_ += n;
    }
    void put(char c) { buffer_[used_++] = c; }
    void number(long long v);
    template <Key K>
    void key() {
        put(K.text.data(), K.text.size());
    }
    template <Key K>
    void field(long long value) {
        key<K>();
        number(value);
    }
    template <Key K>
    void field_bool(bool value) {
        key<K>();
        value ? put("true") : put("false");
    }
    // A word of the record's own (ASCII, a few letters, nothing to escape), quoted.
    template <Key K>
    void field_word(std::string_view word);
    template <Key K>
    void field_text(std::string_view text);
    template <Key K>
    void seat_field(int seat);  // 5 for anything but 0..3
    template <Key K, typename Range>
    void field_list(const Range& values);
    template <Key K>
    void river_field(const std::optional<RiverPlace>& river);
    // Card ids only; the empty slots of the match's lists are left out.
    template <Key K>
    void card_list(std::span<const CardId> cards);
    void end(bool flush_now);

    std::unique_ptr<std::ofstream> file_;  // owned when the writer opened the file
    std::ostream* out_ = nullptr;   // null: the lines are kept for the owner
    std::string path_;
    // The lines not yet handed on are buffer_[0, used_); the rest is room for the next ones.
    std::string buffer_;
    std::size_t used_ = 0;
    std::string error_;
    std::uint32_t seed_ = 0;
    std::optional<std::uint32_t> match_seed_;
    int match_count_ = 0;
};

// A string as a JSON string literal: quotes, backslashes and control characters
// escaped; bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace match
