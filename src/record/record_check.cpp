// The record checker: the form of each line against the documented fields, then
// the table replayed from the events.
#include "record/record_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <numeric>

#include "data/score_settlement.h"
#include "data/spell_card_catalogue.h"
#include "data/tile_wall.h"
#include "record/record_check_table.h"
#include "record/record_json.h"
#include "players/seat_record.h"

namespace match {

using json::Value;
using namespace record_check_detail;

namespace {

// What a field may hold.
enum class F {
    kInt,         // any integer
    kCount,       // integer >= 0
    kSeed,        // 0..4294967295
    kSeat,        // 0..3
    kSeatOrNone,  // 0..3 or 5
    kTile,        // 0..9
    kTileOrNone,  // 0..9 or 255
    kCard,        // 0..23
    kBool,
    kText,
    kMultiplier,  // 0.5, 1.0 or 2.0 as written
    kFour,        // 4 integers
    kTiles,       // tiles 0..9
    kNine,        // 9 tiles 0..9
    kNineOrNone,  // 9 tiles 0..9 or 255
    kCardList,    // card ids
    kSeatList,    // seats 0..3
    kRiver,       // null or [seat, index >= 0]
    kDecks,       // 4 arrays of 24 counts >= 0
    kDrawSource,  // "wall", "card", "planned"
    kSwapSource,  // "river", "wall", "joker"
    kCall,        // "pon", "win"
};

struct FieldSpec {
    const char* name;
    F type;
};

struct EventSpec {
    const char* ev;
    std::vector<FieldSpec> fields;
};

// A kind is known by its place in this list. event() picks the handler by the same number from
// kHandlers, so an entry added, dropped or moved here must change there too. The list is built on
// the first call and kept.
const std::vector<EventSpec>& event_specs() {
    static const std::vector<EventSpec> specs = {
        {"match",
         {{"match", F::kCount},
          {"seed", F::kSeed},
          {"battle_kind", F::kInt},
          {"stage", F::kInt},
          {"characters", F::kFour},
          {"decks", F::kDecks}}},
        {"hand",
         {{"cycle", F::kInt},
          {"hand", F::kInt},
          {"dealer", F::kSeat},
          {"points", F::kFour},
          {"pot", F::kCount},
          {"played", F::kCardList}}},
        {"dealt", {{"seat", F::kSeat}, {"hand", F::kTiles}}},
        {"draw",
         {{"seat", F::kSeat}, {"tile", F::kTile}, {"left", F::kCount}, {"source", F::kDrawSource}}},
        {"discard",
         {{"seat", F::kSeat}, {"tile", F::kTile}, {"index", F::kCount}, {"charge", F::kCount}}},
        {"reach", {{"seat", F::kSeat}, {"double", F::kBool}, {"index", F::kCount}}},
        {"pon", {{"seat", F::kSeat}, {"from", F::kSeat}, {"tile", F::kTile}, {"index", F::kCount}}},
        {"broken", {{"seat", F::kSeat}, {"call", F::kCall}, {"from", F::kSeat}}},
        {"card",
         {{"seat", F::kSeat},
          {"card", F::kCard},
          {"targets", F::kSeatList},
          {"absorbed_by", F::kSeatList},
          {"river", F::kRiver}}},
        {"expire", {{"seat", F::kSeat}, {"card", F::kCard}}},
        {"swap",
         {{"seat", F::kSeat},
          {"index", F::kCount},
          {"out", F::kTile},
          {"in", F::kTile},
          {"source", F::kSwapSource},
          {"river", F::kRiver}}},
        {"win",
         {{"seat", F::kSeat},
          {"from", F::kSeatOrNone},
          {"held", F::kNine},
          {"tiles", F::kNineOrNone},
          {"yaku", F::kText},
          {"value", F::kCount}}},
        {"settle",
         {{"winner", F::kSeat},
          {"loser", F::kSeatOrNone},
          {"dealer", F::kSeat},
          {"kind", F::kInt},
          {"hand_points", F::kCount},
          {"open", F::kInt},
          {"one_shot", F::kInt},
          {"double_reach", F::kInt},
          {"chips", F::kCount},
          {"bonus", F::kInt},
          {"multiplier", F::kMultiplier},
          {"delta", F::kFour},
          {"points", F::kFour}}},
        {"exhaustive", {{"points", F::kFour}, {"pot", F::kCount}}},
        {"collect", {{"seat", F::kSeat}, {"cards", F::kCardList}}},
        {"end", {{"points", F::kFour}, {"placing", F::kInt}, {"quota_met", F::kBool}}},
    };
    return specs;
}

// The place of the event kind among event_specs(); none when unknown.
std::optional<std::size_t> kind_of(std::string_view ev) {
    const std::vector<EventSpec>& specs = event_specs();
    for (std::size_t k = 0; k < specs.size(); ++k) {
        if (ev == specs[k].ev) return k;
    }
    return std::nullopt;
}

bool int_in(const Value& v, long long lo, long long hi) {
    if (!v.is_integer()) return false;
    return v.integer >= lo && v.integer <= hi;
}

// An empty array passes, as a list of played cards may be empty; callers that need a length check
// it beside. or_none also lets in kNoTile, which lies outside the tile range.
bool all_items(const Value& v, long long lo, long long hi, bool or_none = false) {
    if (v.kind != Value::Kind::kArray) return false;
    return std::all_of(v.items.begin(), v.items.end(), [&](const Value& i) {
        return int_in(i, lo, hi) || (or_none && int_in(i, mosaiq::kNoTile, mosaiq::kNoTile));
    });
}

bool one_of(const Value& v, std::initializer_list<std::string_view> words) {
    return v.kind == Value::Kind::kString &&
           std::find(words.begin(), words.end(), v.text) != words.end();
}

bool fits(const Value& v, F type) {
    // Every integer the checker keeps fits an int.
    constexpr long long kBig = 1LL << 30;
    switch (type) {
        case F::kInt:
            return int_in(v, -kBig, kBig);
        case F::kCount:
            return int_in(v, 0, kBig);
        case F::kSeed:
            return int_in(v, 0, 4294967295LL);
        case F::kSeat:
            return int_in(v, 0, 3);
        case F::kSeatOrNone:
            return int_in(v, 0, 3) || int_in(v, kNone, kNone);
        case F::kTile:
            return int_in(v, 0, 9);
        case F::kTileOrNone:
            return int_in(v, 0, 9) || int_in(v, mosaiq::kNoTile, mosaiq::kNoTile);
        case F::kCard:
            return int_in(v, 0, kCards - 1);
        case F::kBool:
            return v.kind == Value::Kind::kBool;
        case F::kText:
            return v.kind == Value::Kind::kString;
        // Compared as text, so the form matters as well as the value: 2 and 2.00 are refused, as
        // the writer puts out 2.0.
        case F::kMultiplier:
            return v.kind == Value::Kind::kNumber &&
                   (v.text == "0.5" || v.text == "1.0" || v.text == "2.0");
        case F::kFour:
            return all_items(v, -kBig, kBig) && v.items.size() == 4;
        case F::kTiles:
            return all_items(v, 0, 9);
        case F::kNine:
            return all_items(v, 0, 9) && v.items.size() == 9;
        case F::kNineOrNone:
            return all_items(v, 0, 9, true) && v.items.size() == 9;
        case F::kCardList:
            return all_items(v, 0, kCards - 1);
        case F::kSeatList:
            return all_items(v, 0, 3);
        case F::kRiver:
            return v.kind == Value::Kind::kNull ||
                   (v.kind == Value::Kind::kArray && v.items.size() == 2 &&
                    int_in(v.items[0], 0, 3) && int_in(v.items[1], 0, kBig));
        case F::kDecks:
            return v.kind == Value::Kind::kArray && v.items.size() == 4 &&
                   std::all_of(v.items.begin(), v.items.end(), [&](const Value& d) {
                       return all_items(d, 0, kBig) && d.items.size() == at(kCards);
                   });
        case F::kDrawSource:
            return one_of(v, {"wall", "card", "planned"});
        case F::kSwapSource:
            return one_of(v, {"river", "wall", "joker"});
        case F::kCall:
            return one_of(v, {"pon", "win"});
    }
    return false;
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Eight ASCII bytes at a time: most of a record is ASCII.
        if (std::uint64_t word = 0; s.size() - i >= sizeof word) {
            std::memcpy(&word, s.data() + i, sizeof word);
            // The mask picks the top bit of each byte, which ASCII leaves clear; byte order does
            // not matter. If a bit is set, the code below steps over one character and the fast
            // path is tried again from there.
            if ((word & 0x8080808080808080u) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c < 0x80)
            n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4;
        else
            return false;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0u) != 0x80u) return false;
        }
        i += n;
    }
    return true;
}

// The placing the quota chapters ask for; 0 for a battle without a quota.
int quota_rank(int battle_kind) {
    // Indexed by battle kind: kind 2 asks for second place or better, kind 4 for first. Placings
    // count from 1, so 0 is free to mean no quota.
    constexpr std::array<int, 5> kRanks{3, 3, 2, 2, 1};
    return battle_kind >= 0 && battle_kind <= 4 ? kRanks[at(battle_kind)] : 0;
}

}  // namespace

std::string describe(const RecordViolation& v) {
    return "line " + std::to_string(v.line) + ": " + v.what;
}

RecordChecker::RecordChecker()
    : t_(std::make_unique<Table>()), json_(std::make_unique<json::Document>()) {
    violations_.reserve(32);  // a faulty record seldom has only one or two
}
RecordChecker::~RecordChecker() = default;

// Starts a violation for the current line and hands back its empty text for the caller to fill.
// The reference holds until the next violation is added, as the list may then move. Texts kept by
// restart() are used first, so their memory serves again.
std::string& RecordChecker::new_violation() {
    std::string what;
    if (!spare_texts_.empty()) {
        what = std::move(spare_texts_.back());
        spare_texts_.pop_back();
        what.clear();
    }
    violations_.push_back({line_no_, std::move(what)});
    return violations_.back().what;
}

void RecordChecker::restart() {
    // A fresh table, but with the rivers and the played cards in the memory they had.
    Table& t = *t_;
    // The vectors are moved out before the table is replaced, since assigning Table{} would give
    // up their memory; clear() afterwards empties them but keeps the capacity.
    std::array<std::vector<Table::RiverTile>, 4> rivers;
    for (std::size_t s = 0; s < rivers.size(); ++s) rivers[s] = std::move(t.seats[s].river);
    std::vector<int> played = std::move(t.played);
    t = Table{};
    for (std::size_t s = 0; s < rivers.size(); ++s) {
        rivers[s].clear();
        t.seats[s].river = std::move(rivers[s]);
    }
    played.clear();
    t.played = std::move(played);
    // Last first, so that each message of the next record takes the string of the same
    // message of this one: checking the same record again then takes no memory at all.
    for (auto v = violations_.rbegin(); v != violations_.rend(); ++v)
        spare_texts_.push_back(std::move(v->what));
    violations_.clear();
    line_no_ = matches_ = hands_ = 0;
}

// A checker can be used again: each call starts from a fresh table. Text ending in '\n' leaves the
// loop and passes true to finish(); for "a\nb" the tail b is checked as a line of its own and
// finish(false) reports the lacking line end. Empty text does not enter the loop, and finish()
// reports it.
void RecordChecker::check(std::string_view text) {
    restart();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            line(text.substr(start));
            finish(false);
            return;
        }
        line(text.substr(start, end - start));
        start = end + 1;
    }
    finish(true);
}

// Takes one line without its '\n'. The tests run from the outside in, and a line that fails one is
// reported and goes no further, so event() sees just lines whose fields have the right names,
// types and ranges. Blank and broken lines count too, to keep the reported numbers in step with
// the file.
void RecordChecker::line(std::string_view text_line) {
    ++line_no_;
    if (text_line.empty()) {
        violation("blank line");
        return;
    }
    if (!valid_utf8(text_line)) {
        violation("not UTF-8");
        return;
    }
    parse_error_.assign("not JSON: ");
    const Value* v = json_->parse(text_line, parse_error_);
    if (v == nullptr) {
        violation(parse_error_);
        return;
    }
    if (v->kind != Value::Kind::kObject || v->items.empty() || v->items[0].key != "ev" ||
        v->items[0].kind != Value::Kind::kString) {
        violation("not an object starting with \"ev\"");
        return;
    }
    const std::string_view ev = v->items[0].text;
    // Event kinds added later are not this checker's business.
    const std::optional<std::size_t> kind = kind_of(ev);
    // Returning before prev_ev is set makes an unknown line invisible: one between settle and
    // collect does not put the collect out of place.
    if (!kind) return;
    // The handlers index arrays and look fields up without checking, so a line with a bad form
    // must not reach them. The table then stays as it was, and later lines may be reported because
    // of it.
    if (!form_ok(*kind, *v)) return;
    event(*kind, *v);
    t_->prev_ev = ev;
}

bool RecordChecker::form_ok(std::size_t kind, const Value& v) {
    const EventSpec& spec = event_specs()[kind];
    const std::string_view ev = spec.ev;
    bool ok = true;
    for (std::size_t i = 0; i < spec.fields.size(); ++i) {
        const FieldSpec& f = spec.fields[i];
        // Item 0 is "ev", so field i stands at i + 1. The message counts from one with "ev" as
        // field 1, so a wrong name at i = 0 is called field 2.
        const std::size_t m = i + 1;
        if (m >= v.items.size() || v.items[m].key != f.name) {
            violation(ev, ": field ", m + 1, " should be \"", f.name, "\"");
            // One wrong name may shift whatever follows, so further messages would be noise; a bad
            // value, below, does not stop the search.
            return false;
        }
        if (!fits(v.items[m], f.type)) {
            violation(ev, ": \"", f.name, "\" holds a value out of its range");
            ok = false;
        }
    }
    // Fields added later come after the listed ones; older records go without them.
    if (ev == "match") {
        // The match line has six listed fields, in items 1 to 6, so the extras begin at item 7.
        // Just match_seed is checked among them; other names pass unread.
        for (std::size_t m = spec.fields.size() + 1; m < v.items.size(); ++m) {
            if (v.items[m].key == "match_seed" && !fits(v.items[m], F::kSeed)) {
                violation(ev, ": \"match_seed\" holds a value out of its range");
                ok = false;
            }
        }
    }
    return ok;
}

void RecordChecker::event(std::size_t kind, const Value& v) {
    using Handler = void (RecordChecker::*)(const Value&);
    // In the order of event_specs().
    static const std::array<std::pair<std::string_view, Handler>, 16> kHandlers{{
        {"match", &RecordChecker::on_match},
        {"hand", &RecordChecker::on_hand},
        {"dealt", &RecordChecker::on_dealt},
        {"draw", &RecordChecker::on_draw},
        {"discard", &RecordChecker::on_discard},
        {"reach", &RecordChecker::on_reach},
        {"pon", &RecordChecker::on_pon},
        {"broken", &RecordChecker::on_broken},
        {"card", &RecordChecker::on_card},
        {"expire", &RecordChecker::on_expire},
        {"swap", &RecordChecker::on_swap},
        {"win", &RecordChecker::on_win},
        {"settle", &RecordChecker::on_settle},
        {"exhaustive", &RecordChecker::on_exhaustive},
        {"collect", &RecordChecker::on_collect},
        {"end", &RecordChecker::on_end},
    }};
    const std::string_view ev = kHandlers.at(kind).first;
    const Handler handler = kHandlers.at(kind).second;
    using P = Table::Phase;
    const P phase = t_->phase;
    // Match is exempt from this test and the next, as on_match() judges its own place and then
    // starts a new match whatever came before.
    if (ev != "match" && phase == P::kBeforeMatch) {
        violation(ev, " before the first match line");
        return;
    }
    if (ev != "match" && phase == P::kEnded) {
        violation(ev, " after the match ended");
        return;
    }
    const bool in_hand = phase == P::kPlay;
    // Tells which phase admits which event. Cards may be played or expire before the deal as well
    // as during play; events not named here, such as draw or win, need the hand in play. A refused
    // event does not reach its handler, so the replayed table stays unchanged.
    const bool ok_here = [&] {
        if (ev == "match") return true;
        if (ev == "hand") return phase == P::kMatchSet || phase == P::kHandOver;
        if (ev == "dealt") return phase == P::kPreDeal || phase == P::kDealing;
        if (ev == "card") return phase == P::kPreDeal || in_hand;
        if (ev == "expire") return phase == P::kPreDeal || in_hand;
        if (ev == "settle") return phase == P::kWon;
        // prev_ev ties the collect to the line right after settle: a second collect finds
        // "collect" there and is refused, and so is one after an exhaustive hand.
        if (ev == "collect") return phase == P::kHandOver && t_->prev_ev == "settle";
        if (ev == "end") return phase == P::kHandOver;
        return in_hand;
    }();
    if (!ok_here) {
        violation(ev, " out of place (after \"", t_->prev_ev, "\")");
        return;
    }
    (this->*handler)(v);
}

void RecordChecker::finish(bool terminated) {
    if (!terminated) violation("the last line has no line end");
    if (line_no_ == 0) violation("empty record");
}

// ---- match structure ----

void RecordChecker::on_match(const Value& v) {
    Table& t = *t_;
    using P = Table::Phase;
    // Reported, but the match begins all the same, so its lines are checked against its own table
    // and not against the unfinished one.
    if (t.phase != P::kBeforeMatch && t.phase != P::kEnded)
        violation("match ", num(v, "match"), " began before the last one ended");
    ++matches_;
    // matches_ follows the lines read and not the numbers in them: a file starting at match 3
    // gives "match number 3, expected 1".
    if (num(v, "match") != matches_)
        violation("match number ", num(v, "match"), ", expected ", matches_);
    const long long seed = v.find("seed")->integer;
    // A seed read from a line is at least 0, so a negative t.seed means no match came before.
    // match_seed is not compared, as it may differ from match to match.
    if (t.seed >= 0 && seed != t.seed) violation("the seed changed within the file");
    t.seed = seed;
    t.battle_kind = num(v, "battle_kind");
    t.reset_match();
    const Value& decks = *v.find("decks");
    for (int s = 0; s < 4; ++s) {
        for (int c = 0; c < kCards; ++c)
            t.seats[at(s)].deck[at(c)] = static_cast<int>(decks.items[at(s)].items[at(c)].integer);
    }
    for (const Value& c : items_of(v, "characters")) {
        if (c.integer < 1 || c.integer > 10) violation("character ", c.integer, " is not 1..10");
    }
    t.phase = P::kMatchSet;
}

void RecordChecker::on_hand(const Value& v) {
    Table& t = *t_;
    ++hands_;
    if (num(v, "cycle") < 1 || num(v, "hand") < 1) violation("hand: cycle and hand count from 1");
    // The line's points, pot and played cards are compared with what the replay has reached, and
    // not taken over: after a mismatch the replay goes on with its own figures. The comparisons
    // come before reset_hand(), which readies the table for the new hand.
    if (four(v, "points") != t.points())
        violation("hand: points ", four(v, "points"), ", expected ", t.points());
    if (num(v, "pot") != t.pot) violation("hand: pot ", num(v, "pot"), ", expected ", t.pot);
    if (const std::span<const Value> played = items_of(v, "played"); !same(played, t.played))
        violation("hand: played ", played, ", expected ", t.played);
    t.reset_hand();
    t.dealer = num(v, "dealer");
    t.phase = Table::Phase::kPreDeal;
}

void RecordChecker::on_end(const Value& v) {
    Table& t = *t_;
    const std::array<int, 4> p = four(v, "points");
    if (p != t.points()) violation("end: points ", p, ", expected ", t.points());
    int placing = 1;
    // Seat 0 is the one placed, and just seats with strictly more points push it down: 300, 300,
    // 200, 400 gives placing 2, the tie going to seat 0. The points of the line itself are used,
    // so a total already reported as wrong does not cause a second message.
    for (int s = 1; s < 4; ++s) placing += p[at(s)] > p[0] ? 1 : 0;
    if (num(v, "placing") != placing)
        violation("end: placing ", num(v, "placing"), ", the points say ", placing);
    const int rank = quota_rank(t.battle_kind);
    // Without a quota the record must say true. With one, true is refused when the placing is
    // worse than the rank: kind 2 has rank 2, so placing 3 cannot have met it. A false at a good
    // placing draws no message.
    if (rank == 0 && !flag(v, "quota_met")) violation("end: a battle without a quota missed it");
    if (rank != 0 && flag(v, "quota_met") && placing > rank)
        violation("end: quota met at placing ", placing);
    t.phase = Table::Phase::kEnded;
}

std::vector<RecordViolation> check_record(std::string_view text) {
    RecordChecker checker;
    checker.check(text);
    return std::move(checker).violations();
}

// Read in blocks, line by line: a record of ten thousand matches is 140 MB.
std::vector<RecordViolation> check_record_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{0, "cannot read " + path}};
    RecordChecker checker;
    std::vector<char> block(std::size_t{1} << 16);
    std::string pending;  // the start of a line the next block ends
    // The last block is usually short: read() then fails although bytes arrived, and the gcount()
    // test keeps them from being lost. The read after it brings nothing and ends the loop.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        std::string_view rest(block.data(), static_cast<std::size_t>(in.gcount()));
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
             end = rest.find('\n')) {
            // A line that lies whole within the block is checked in place; just one that crosses
            // the border is copied. If a block ends in {"ev":"ha and the next starts with nd",
            // pending joins the two before line() sees them.
            if (pending.empty()) {
                checker.line(rest.substr(0, end));
            } else {
                pending.append(rest.substr(0, end));
                checker.line(pending);
                pending.clear();
            }
            rest.remove_prefix(end + 1);
        }
        pending.append(rest);
    }
    if (!pending.empty()) checker.line(pending);
    // pending is not cleared after the line above, so it still tells whether the file ended
    // without a line end, the same case check() reports with finish(false).
    checker.finish(pending.empty());
    return std::move(checker).violations();
}

}  // namespace match
