// Reading a record for a replay: the checker and the replay's table judge each line first.
#include "record/replay_record.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <utility>

#include "record/record_check.h"
#include "record/record_json.h"
#include "record/replay_table.h"

namespace match {
namespace {

using json::Value;

// Turns the text of a record into a ReplayRecord, one line at a time. Each line passes the record
// checker first, then is parsed again here, its event name looked up in this table and its fields
// flattened into a ReplayEvent. That event must also be accepted by a running ReplayTable before
// it is stored with its match. The first refusal by either judge ends the reading, and the matches
// gathered so far stay in the result beside the damage message.
constexpr std::array<std::pair<std::string_view, ReplayEv>, 16> kKinds{{
    {"match", ReplayEv::kMatch},     {"hand", ReplayEv::kHand},
    {"dealt", ReplayEv::kDealt},     {"draw", ReplayEv::kDraw},
    {"discard", ReplayEv::kDiscard}, {"reach", ReplayEv::kReach},
    {"pon", ReplayEv::kPon},         {"broken", ReplayEv::kBroken},
    {"card", ReplayEv::kCard},       {"expire", ReplayEv::kExpire},
    {"swap", ReplayEv::kSwap},       {"win", ReplayEv::kWin},
    {"settle", ReplayEv::kSettle},   {"exhaustive", ReplayEv::kExhaustive},
    {"collect", ReplayEv::kCollect}, {"end", ReplayEv::kEnd},
}};

// Readers of fields the checker has passed: absent or foreign ones read as 0 or empty.
int num(const Value& v, std::string_view key) {
    const Value* f = v.find(key);
    return f != nullptr && f->kind == Value::Kind::kNumber ? static_cast<int>(f->integer) : 0;
}
bool flag(const Value& v, std::string_view key) {
    const Value* f = v.find(key);
    return f != nullptr && f->kind == Value::Kind::kBool && f->boolean;
}
std::vector<int> ints(const Value& v, std::string_view key) {
    std::vector<int> out;
    const Value* f = v.find(key);
    // An object keeps its members in items too, so without the kind test its members would be read
    // as a list.
    if (f == nullptr || f->kind != Value::Kind::kArray) return out;
    out.reserve(f->items.size());
    // An item that is no number has integer 0, so it still takes its place and later items keep
    // their index.
    for (const Value& i : f->items) out.push_back(static_cast<int>(i.integer));
    return out;
}
std::array<int, 4> four(const Value& v, std::string_view key) {
    std::array<int, 4> out{};
    const std::vector<int> l = ints(v, key);
    for (std::size_t i = 0; i < 4 && i < l.size(); ++i) out[i] = l[i];
    return out;
}
void river(const Value& v, ReplayEvent& e) {
    const std::vector<int> l = ints(v, "river");
    // Anything but a pair leaves river_seat at -1, which means no place was named; [2,7] gives
    // seat 2, index 7.
    if (l.size() == 2) {
        e.river_seat = l[0];
        e.river_index = l[1];
    }
}

// Packs one line into the shared fields, whose meaning changes with the kind, so a change here
// needs the same change where the table applies that kind. A missing seat reads as 0, a real seat,
// and not as the struct's default 5, so the line must have passed the checker before.
ReplayEvent event_of(ReplayEv kind, const Value& v, int line) {
    ReplayEvent e;
    e.ev = kind;
    e.line = line;
    switch (kind) {
        // Reader::line handles match lines through match_of and returns before it gets here, so
        // there is nothing to read.
        case ReplayEv::kMatch:
            break;
        case ReplayEv::kHand:
            e.a = num(v, "cycle");
            e.b = num(v, "hand");
            e.seat = num(v, "dealer");
            e.four = four(v, "points");
            e.c = num(v, "pot");
            e.list = ints(v, "played");
            break;
        case ReplayEv::kDealt:
            e.seat = num(v, "seat");
            e.list = ints(v, "hand");
            break;
        case ReplayEv::kDraw: {
            e.seat = num(v, "seat");
            e.tile = num(v, "tile");
            e.a = num(v, "left");
            const Value* s = v.find("source");
            const std::string_view src = s != nullptr ? s->text : std::string_view();
            // 1 for a card, 2 for planned, 0 for any other source or none.
            e.b = src == "card" ? 1 : src == "planned" ? 2 : 0;
            break;
        }
        case ReplayEv::kDiscard:
            e.seat = num(v, "seat");
            e.tile = num(v, "tile");
            e.a = num(v, "index");
            e.b = num(v, "charge");
            break;
        case ReplayEv::kReach:
            e.seat = num(v, "seat");
            e.a = flag(v, "double") ? 1 : 0;
            e.b = num(v, "index");
            break;
        case ReplayEv::kPon:
            e.seat = num(v, "seat");
            e.a = num(v, "from");
            e.tile = num(v, "tile");
            e.b = num(v, "index");
            break;
        case ReplayEv::kBroken: {
            e.seat = num(v, "seat");
            const Value* c = v.find("call");
            e.a = c != nullptr && c->text == "win" ? 1 : 0;
            e.b = num(v, "from");
            break;
        }
        case ReplayEv::kCard:
            e.seat = num(v, "seat");
            e.a = num(v, "card");
            e.list = ints(v, "targets");
            e.list2 = ints(v, "absorbed_by");
            river(v, e);
            break;
        case ReplayEv::kExpire:
            e.seat = num(v, "seat");
            e.a = num(v, "card");
            break;
        case ReplayEv::kSwap: {
            e.seat = num(v, "seat");
            e.a = num(v, "index");
            e.b = num(v, "out");
            e.c = num(v, "in");
            const Value* s = v.find("source");
            const std::string_view src = s != nullptr ? s->text : std::string_view();
            // Here the fallback is 2, unlike a draw's source, where it is 0.
            e.d = src == "river" ? 0 : src == "wall" ? 1 : 2;
            river(v, e);
            break;
        }
        case ReplayEv::kWin: {
            e.seat = num(v, "seat");
            e.a = num(v, "from");
            e.list = ints(v, "held");
            e.list2 = ints(v, "tiles");
            const Value* y = v.find("yaku");
            // The value's text is a view into the document's storage, gone at the next parse, so
            // the event takes its own copy.
            if (y != nullptr) e.text = std::string(y->text);
            e.b = num(v, "value");
            break;
        }
        case ReplayEv::kSettle: {
            e.seat = num(v, "winner");
            e.a = num(v, "loser");
            e.b = num(v, "dealer");
            e.c = num(v, "hand_points");
            e.flags = {num(v, "open"), num(v, "one_shot"), num(v, "double_reach"),
                       num(v, "chips"), num(v, "bonus"), num(v, "kind")};
            const Value* m = v.find("multiplier");
            // Read as a double because num would cut the fraction: 1.5 would become 1. Without the
            // field the factor is a neutral 1.0.
            e.multiplier = m != nullptr ? m->number() : 1.0;
            e.four = four(v, "delta");
            e.four2 = four(v, "points");
            break;
        }
        case ReplayEv::kExhaustive:
            e.four = four(v, "points");
            e.a = num(v, "pot");
            break;
        case ReplayEv::kCollect:
            e.seat = num(v, "seat");
            e.list = ints(v, "cards");
            break;
        case ReplayEv::kEnd:
            e.four = four(v, "points");
            e.a = num(v, "placing");
            e.b = flag(v, "quota_met") ? 1 : 0;
            break;
    }
    return e;
}

// Fills only the match's heading; its events stay empty until Reader::line appends them.
ReplayMatch match_of(const Value& v) {
    ReplayMatch m;
    m.number = num(v, "match");
    m.battle_kind = num(v, "battle_kind");
    m.stage = num(v, "stage");
    m.characters = four(v, "characters");
    const Value* decks = v.find("decks");
    if (decks != nullptr && decks->kind == Value::Kind::kArray) {
        // Both loops stop at the smaller of the record's size and the array's: surplus entries are
        // ignored, missing ones stay 0.
        for (std::size_t s = 0; s < 4 && s < decks->items.size(); ++s) {
            const Value& deck = decks->items[s];
            for (std::size_t c = 0; c < mosaiq::kCardCount && c < deck.items.size(); ++c)
                m.decks[s][c] = static_cast<int>(deck.items[c].integer);
        }
    }
    return m;
}

// Feeds the checker and the table one line at a time.
class Reader {
public:
    explicit Reader(ReplayRecord& out) : out_(out) {}

    // False once the record is damaged.
    bool line(std::string_view text) {
        ++line_no_;
        // Violations pile up in the checker, so the count before the line tells whether this line
        // added one, and is also the index of the first it added.
        const std::size_t seen = checker_.violations().size();
        checker_.line(text);
        if (checker_.violations().size() > seen) return damaged(checker_.violations()[seen]);
        std::string error;
        const Value* v = doc_.parse(text, error);
        if (v == nullptr || v->kind != Value::Kind::kObject || v->items.empty()) return true;
        // The first member's value names the event, whatever its key, so the order of members
        // matters.
        const std::string_view ev = v->items[0].text;
        const auto kind = std::find_if(kKinds.begin(), kKinds.end(),
                                       [&](const auto& k) { return k.first == ev; });
        // Event kinds added later are passed over, as the checker does.
        if (kind == kKinds.end()) return true;
        if (kind->second == ReplayEv::kMatch) {
            out_.matches.push_back(match_of(*v));
            table_.start_match(out_.matches.back());
            return true;
        }
        // Besides giving a message, this guards the back() below, which needs at least one match.
        if (out_.matches.empty()) return damaged({line_no_, "an event before the first match"});
        ReplayEvent e = event_of(kind->second, *v, line_no_);
        std::string why;
        // The table judges the event before it is stored, so a refused one never reaches the
        // match. ReplayCursor relies on this: it applies stored events again without looking at
        // the result.
        if (!table_.apply(e, why)) return damaged({line_no_, why});
        ReplayMatch& m = out_.matches.back();
        if (e.ev == ReplayEv::kEnd) m.ended = true;
        m.events.push_back(std::move(e));
        return true;
    }

    void finish(bool terminated) {
        // damaged overwrites the message, so a record that already has one keeps its first.
        if (!out_.ok()) return;
        const std::size_t seen = checker_.violations().size();
        checker_.finish(terminated);
        if (checker_.violations().size() > seen) damaged(checker_.violations()[seen]);
    }

private:
    // Returns false so that line can return its result directly. The message is never empty, even
    // with an empty reason, and that is what makes ok() false.
    bool damaged(const RecordViolation& v) {
        out_.damaged_line = v.line;
        out_.damage = out_.name + ":" + std::to_string(v.line) + ": " + v.what;
        return false;
    }

    ReplayRecord& out_;
    RecordChecker checker_;
    json::Document doc_;
    ReplayTable table_;
    int line_no_ = 0;
};

}  // namespace

ReplayRecord read_replay_record(std::string_view text, const std::string& name) {
    ReplayRecord out;
    out.name = name;
    Reader reader(out);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // The last piece has no newline, and the checker is told so. "a\nb" gives lines "a" and
        // "b", then finish(false); "a\nb\n" leaves start at the text's size, so no empty third
        // line is read and finish(true) follows.
        if (end == std::string_view::npos) {
            if (reader.line(text.substr(start))) reader.finish(false);
            return out;
        }
        if (!reader.line(text.substr(start, end - start))) return out;
        start = end + 1;
    }
    reader.finish(true);
    return out;
}

ReplayRecord load_replay_record(const std::string& path) {
    // Binary mode keeps the bytes as they are; newline translation could make the count read
    // differ from the size measured.
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // The limit is tested before the resize, so an oversized file costs no memory. A failed
        // tellg gives -1 and falls through to the last return.
        if (size >= 0 && static_cast<std::size_t>(size) <= kReplayFileLimit) {
            text.resize(static_cast<std::size_t>(size));
            in.read(text.data(), size);
            // A short read is not parsed as if it were whole.
            if (in.gcount() == size) return read_replay_record(text, path);
        } else if (size >= 0) {
            ReplayRecord out;
            out.name = path;
            out.damage = path + ":0: larger than " + std::to_string(kReplayFileLimit) + " bytes";
            return out;
        }
    }
    // Reached when the file did not open, its size could not be told, or fewer bytes came than
    // expected.
    ReplayRecord out;
    out.name = path;
    out.damage = path + ":0: cannot be read";
    return out;
}

}  // namespace match
