// Reads a match record back and checks its bookkeeping: the form of every line,
// the order of matches and hands, points and pot, the tiles of every hand, the
// wall's limits, the turn order and the cards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match {

namespace json {
struct Value;
class Document;
}

struct RecordViolation {
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string what;

    bool operator==(const RecordViolation&) const = default;
};

// "line N: what"
std::string describe(const RecordViolation& v);

// Feeds a record line by line; keeps the table as the record tells it.
class RecordChecker {
public:
    RecordChecker();
    ~RecordChecker();
    RecordChecker(const RecordChecker&) = delete;
    RecordChecker& operator=(const RecordChecker&) = delete;

    // A whole record from its first line. The checker starts again, keeping the memory it
    // grew for the records before: a fuzzer checks millions of short ones.
    void check(std::string_view text);

    // One line without its '\n'.
    void line(std::string_view text);
    // The record is complete: `terminated` says whether the text ended with '\n'.
    void finish(bool terminated = true);

    const std::vector<RecordViolation>& violations() const& { return violations_; }
    std::vector<RecordViolation> violations() && { return std::move(violations_); }
    int matches() const { return matches_; }
    int hands() const { return hands_; }

    // The table replayed so far; defined where the checker is.
    struct Table;

private:
    // Forgets the record read so far, keeping that memory.
    void restart();
    // A violation of the current line, its message the parts one after another: texts,
    // integers, and lists of integers written "[a,b]". Defined with the table.
    template <typename... Parts>
    void violation(const Parts&... parts);
    // The message of a new violation, empty, in a string a restart gave back.
    std::string& new_violation();
    // `kind` is the event's place in the checker's table of events.
    void event(std::size_t kind, const json::Value& v);
    bool form_ok(std::size_t kind, const json::Value& v);

    void on_match(const json::Value& v);
    void on_hand(const json::Value& v);
    void on_dealt(const json::Value& v);
    void on_draw(const json::Value& v);
    void on_discard(const json::Value& v);
    void on_reach(const json::Value& v);
    void on_pon(const json::Value& v);
    void on_broken(const json::Value& v);
    void on_card(const json::Value& v);
    void on_expire(const json::Value& v);
    void on_swap(const json::Value& v);
    void on_win(const json::Value& v);
    void on_settle(const json::Value& v);
    void on_exhaustive(const json::Value& v);
    void on_collect(const json::Value& v);
    void on_end(const json::Value& v);
    // Reports a kind out of the wall more often than the wall holds it.
    void check_wall();
    // Takes n tiles of a kind out of the seat's hand; false (reported) when it
    // does not hold them.
    bool from_hand(int seat, int tile, int n, std::string_view ev);

    std::vector<RecordViolation> violations_;
    std::vector<std::string> spare_texts_;  // the messages of the last record, for reuse
    std::string parse_error_;
    int line_no_ = 0;
    int matches_ = 0;
    int hands_ = 0;
    std::unique_ptr<Table> t_;
    std::unique_ptr<json::Document> json_;  // reads every line into the same storage
};

// The whole text of a record.
std::vector<RecordViolation> check_record(std::string_view text);
// A record file; a file that cannot be read is one violation of line 0.
std::vector<RecordViolation> check_record_file(const std::string& path);

}  // namespace match
