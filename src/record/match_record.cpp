// The match record writer: JSON Lines, fields in the documented order, flushed
// at the end of every hand and of the match.
#include "record/match_record.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace match {
namespace {

// Room a line is given before it is written: its words and keys, then each number's digits and
// the comma after it. A word of the record's own is a few letters.
constexpr std::size_t kLineRoom = 320;
constexpr std::size_t kNumberRoom = 20;   // the digits and sign of any long long
// Also the cap field_word cuts a word to, so a word cannot outgrow the room begin made.
constexpr std::size_t kWordRoom = 16;
constexpr std::size_t kGrowStep = 4096;   // room added at a time, beyond what a line asks

bool valid_seat(int seat) { return seat >= 0 && seat < 4; }

// The wall is answered after the switch, so every path returns a word.
const char* source_word(DrawSource s) {
    switch (s) {
        case DrawSource::kCard:
            return "card";
        case DrawSource::kPlanned:
            return "planned";
        case DrawSource::kWall:
            break;
    }
    return "wall";
}

const char* source_word(SwapSource s) {
    switch (s) {
        case SwapSource::kWall:
            return "wall";
        case SwapSource::kJoker:
            return "joker";
        case SwapSource::kRiver:
            break;
    }
    return "river";
}

// The settlement treats anything but exactly 0.5 and 2.0 as 1.0, and so does
// the record.
const char* multiplier_text(double m) {
    // The comparison is exact, with no tolerance. Each text is three characters long, and
    // on_settle relies on that when it writes them.
    if (m == 0.5) return "0.5";
    if (m == 2.0) return "2.0";
    return "1.0";
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start an overlong form of an ASCII character;
    // F5 and above would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is refused and not read past.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts with 0x2, then gives 0x82, then
        // 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    // Refuses well-shaped sequences that are still not UTF-8: overlong ones (E0 80 80 gives 0,
    // below 0x800), surrogates (ED A0 80 gives 0xD800) and values past the last code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

namespace {

// The escaped text between its quotes, written from `out` on; at most six bytes a byte of
// text. Returns the end.
char* escape_json(char* out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Copies without a bounds check and moves the end on; the caller must have set aside
    // escaped_room bytes.
    const auto put = [&](std::string_view s) {
        std::memcpy(out, s.data(), s.size());
        out += s.size();
    };
    *out++ = '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            switch (c) {
                case '\n':
                    put("\\n");
                    break;
                case '\r':
                    put("\\r");
                    break;
                case '\t':
                    put("\\t");
                    break;
                default:
                    put("\\u00");
                    *out++ = kHex[c >> 4];
                    *out++ = kHex[c & 0xF];
                    break;
            }
            ++i;
        } else {
            const std::size_t n = utf8_length(text, i);
            if (n == 0) {
                // Only one byte is skipped, so reading resumes at the very next one and each bad
                // byte gets its own mark. A text ending in E2 82 gives two marks.
                put("\\ufffd");
                ++i;
            } else {
                put(text.substr(i, n));
                i += n;
            }
        }
    }
    *out++ = '"';
    return out;
}

constexpr std::size_t escaped_room(std::size_t n) { return 6 * n + 2; }

}  // namespace

// Grows the string to the worst case, writes in place, then cuts it to what was written. A letter
// and a newline get 14 bytes and keep 5. The pointer is taken after the first resize, which may
// move the text.
void append_json_string(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + escaped_room(text.size()));
    char* const from = out.data() + at;
    out.resize(at + static_cast<std::size_t>(escape_json(from, text) - from));
}

MatchRecordWriter::MatchRecordWriter(std::ostream& out, std::uint32_t seed)
    : out_(&out), seed_(seed) {}

// Leaving out_ null is what selects keeping: flush then leaves the lines in place and take_lines
// hands them over.
MatchRecordWriter::MatchRecordWriter(std::uint32_t seed) : seed_(seed) {}

// Members are initialised in the order they are declared, so file_ already holds the stream when
// out_ takes its pointer. Declaring out_ before file_ would break this.
MatchRecordWriter::MatchRecordWriter(std::unique_ptr<std::ofstream> file, std::string path,
                                     std::uint32_t seed)
    : file_(std::move(file)), out_(file_.get()), path_(std::move(path)), seed_(seed) {}

std::unique_ptr<MatchRecordWriter> MatchRecordWriter::open(const std::string& path,
                                                           std::uint32_t seed, std::string& error) {
    if (path.empty()) {
        error = "the match record needs a file name";
        return nullptr;
    }
    // Cleared so that an error left by an earlier call is not reported as the reason; if the
    // opening sets none, the message goes without one.
    errno = 0;
    auto file =
        std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file->is_open()) {
        const int e = errno;
        error = "cannot open the match record " + path +
                (e != 0 ? std::string(": ") + std::strerror(e) : std::string());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<MatchRecordWriter>(new MatchRecordWriter(std::move(file), path, seed));
}

// A writer that keeps its lines writes nothing here: what the owner has not taken goes with it. A
// failure at this point is reported to nobody, so a caller who needs to know calls flush first.
MatchRecordWriter::~MatchRecordWriter() {
    if (out_ != nullptr && used_ > 0) flush();
}

// An earlier failure is final and is answered before anything else. On success only used_ goes
// back to 0; the buffer keeps its size, so the next lines reuse the room.
bool MatchRecordWriter::flush() {
    if (!error_.empty()) return false;
    if (out_ == nullptr) return true;   // the owner takes the lines
    if (!write_out(std::string_view(buffer_.data(), used_))) return false;
    used_ = 0;
    return true;
}

bool MatchRecordWriter::write_out(std::string_view lines) {
    errno = 0;
    out_->write(lines.data(), static_cast<std::streamsize>(lines.size()));
    out_->flush();
    // Tested after the flush, because the stream may hold the bytes back and meet the error only
    // then.
    if (!out_->good()) {
        const int e = errno;
        error_ = "cannot write the match record" + (path_.empty() ? std::string() : " " + path_) +
                 (e != 0 ? std::string(": ") + std::strerror(e) : std::string());
        // The unwritten lines are dropped. With error_ set, every later flush and write_lines
        // returns false without touching the stream.
        used_ = 0;
        return false;
    }
    return true;
}

// The lines are not parsed, so the matches in them do not change match_count_; set_matches does
// that.
bool MatchRecordWriter::write_lines(std::string_view lines) {
    if (!error_.empty()) return false;
    if (out_ == nullptr) {
        make_room(lines.size());
        put(lines.data(), lines.size());
        return true;
    }
    // Whatever was held back goes first; the lines themselves need no copy.
    if (used_ > 0 && !flush()) return false;
    return write_out(lines);
}

// The unused room is cut off first, so the owner gets exactly the lines. The clear puts the
// moved-from string into a known state; the next line then finds no room and grows the buffer
// afresh.
std::string MatchRecordWriter::take_lines() {
    buffer_.resize(used_);
    std::string lines = std::move(buffer_);
    buffer_.clear();
    used_ = 0;
    return lines;
}

void MatchRecordWriter::grow(std::size_t n) {
    // The room is filled once and used again after every flush. Capacity grows by doubling,
    // the room filled in steps: a match's lines are zeroed about once, not twice.
    const std::size_t want = used_ + n + kGrowStep;
    // With 4500 bytes of capacity, 4200 used and 404 asked for, want is 8700: 9000 are reserved
    // and the size becomes 8700. The buffer may move, so pointers into it must be taken again
    // after any make_room.
    if (want > buffer_.capacity()) buffer_.reserve(std::max(2 * buffer_.capacity(), want));
    buffer_.resize(want);
}

// Writes at the end of the lines without checking for room; begin or field_text must have made it.
void MatchRecordWriter::number(long long v) {
    // Nearly every number of a record is a tile, a seat, an index or points below 1000.
    char* at = buffer_.data() + used_;
    if (v >= 0 && v < 10) {
        at[0] = static_cast<char>('0' + v);
        used_ += 1;
    } else if (v >= 10 && v < 100) {
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
        used_ += 2;
    } else {
        // Takes negative numbers and those from 100 up. kNumberRoom holds any long long, so the
        // conversion cannot run out of space, and the returned pointer gives the length.
        used_ += static_cast<std::size_t>(std::to_chars(at, at + kNumberRoom, v).ptr - at);
    }
}

template <std::size_t N>
void MatchRecordWriter::begin(const char (&kind)[N], std::size_t numbers) {
    // The puts and numbers that follow are not checked, so `numbers` must be an upper bound: a
    // draw asks for 320 + 3 * 21 = 383 bytes. Raise the count in the caller when a number is added
    // to a line; keys and words come out of kLineRoom.
    make_room(kLineRoom + numbers * (kNumberRoom + 1));
    put("{\"ev\":\"");
    put(kind);
    put('"');
}

template <MatchRecordWriter::Key K>
void MatchRecordWriter::field_word(std::string_view word) {
    key<K>();
    put('"');
    put(word.data(), std::min(word.size(), kWordRoom));
    put('"');
}

template <MatchRecordWriter::Key K>
void MatchRecordWriter::field_text(std::string_view text) {
    key<K>();
    // A text of any length: room for it, and for the rest of the line behind it.
    make_room(escaped_room(text.size()) + kLineRoom);
    // Taken only after make_room, which may have moved the buffer. Afterwards used_ advances by
    // the bytes really written, not by the worst case.
    char* const from = buffer_.data() + used_;
    used_ += static_cast<std::size_t>(escape_json(from, text) - from);
}

template <MatchRecordWriter::Key K>
void MatchRecordWriter::seat_field(int seat) {
    field<K>(valid_seat(seat) ? seat : 5);
}

// Commas go before each value but the first, so an empty range gives [] and no comma is left
// trailing, which JSON does not allow.
template <MatchRecordWriter::Key K, typename Range>
void MatchRecordWriter::field_list(const Range& values) {
    key<K>();
    put('[');
    bool first = true;
    for (const auto v : values) {
        if (!first) put(',');
        first = false;
        number(static_cast<long long>(v));
    }
    put(']');
}

// The key is written even without a place, with null as its value, so the line has the same fields
// either way.
template <MatchRecordWriter::Key K>
void MatchRecordWriter::river_field(const std::optional<RiverPlace>& river) {
    key<K>();
    if (!river) {
        put("null");
        return;
    }
    put('[');
    number(river->first);
    put(',');
    number(river->second);
    put(']');
}

template <MatchRecordWriter::Key K>
void MatchRecordWriter::card_list(std::span<const CardId> cards) {
    key<K>();
    put('[');
    // The flag follows what was written, not the position: for -1, 3, 7, with 3 and 7 valid ids,
    // the list is [3,7]. Testing for the first position would put a comma before the 3.
    bool first = true;
    for (const CardId c : cards) {
        if (c < 0 || c >= mosaiq::kCardCount) continue;
        if (!first) put(',');
        first = false;
        number(c);
    }
    put(']');
}

void MatchRecordWriter::end(bool flush_now) {
    put("}\n");
    // After a failed write the finished line is discarded, so a match that plays on does not pile
    // up lines that can never be written.
    if (!error_.empty()) {
        used_ = 0;
        return;
    }
    // The result is not passed on to the event's caller; a failure stays in error_, where ok()
    // shows it.
    if (flush_now) flush();
}

void MatchRecordWriter::on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                                 const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) {
    // Counted before the line is written, so the first match is 1, and after set_matches(4) the
    // next is 5.
    ++match_count_;
    // Four single numbers, four characters, every seat's deck, and the match seed.
    begin("match", 4 + 4 + 4 * mosaiq::kCardCount + 1);
    field<"match">(match_count_);
    field<"seed">(seed_);
    field<"battle_kind">(battle_kind);
    field<"stage">(stage);
    field_list<"characters">(characters);
    key<"decks">();
    // One inner list for each seat, in seat order; a value's place in it is the card index.
    put('[');
    for (std::size_t s = 0; s < decks.size(); ++s) {
        if (s != 0) put(',');
        put('[');
        for (std::size_t c = 0; c < decks[s].size(); ++c) {
            if (c != 0) put(',');
            number(decks[s][c]);
        }
        put(']');
    }
    put(']');
    // The match seed is not cleared after use, so a later match repeats it unless set_match_seed
    // is called again.
    field<"match_seed">(match_seed_.value_or(seed_));
    end(false);
}

void MatchRecordWriter::on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points,
                                int pot, std::span<const CardId> played) {
    // The played cards are counted with their empty slots; card_list may write fewer, never more.
    begin("hand", 4 + 4 + played.size());
    field<"cycle">(cycle);
    field<"hand">(hand);
    seat_field<"dealer">(dealer);
    field_list<"points">(points);
    field<"pot">(pot);
    card_list<"played">(played);
    // Flushing here also sends out the match line, which on_match left in the buffer.
    end(true);
}

void MatchRecordWriter::on_dealt(int seat, std::span<const TileId> hand) {
    begin("dealt", 1 + hand.size());
    seat_field<"seat">(seat);
    field_list<"hand">(hand);
    end(false);
}

void MatchRecordWriter::on_draw(int seat, TileId tile, int left, DrawSource source) {
    // Three numbers only; the source is a word and fits in the line's general room.
    begin("draw", 3);
    seat_field<"seat">(seat);
    field<"tile">(tile);
    field<"left">(left);
    field_word<"source">(source_word(source));
    end(false);
}

void MatchRecordWriter::on_discard(int seat, TileId tile, int index, int charge) {
    begin("discard", 4);
    seat_field<"seat">(seat);
    field<"tile">(tile);
    field<"index">(index);
    field<"charge">(charge);
    end(false);
}

void MatchRecordWriter::on_reach(int seat, bool double_reach, int index) {
    begin("reach", 2);
    seat_field<"seat">(seat);
    field_bool<"double">(double_reach);
    field<"index">(index);
    end(false);
}

void MatchRecordWriter::on_pon(int seat, int from, TileId tile, int index) {
    begin("pon", 4);
    seat_field<"seat">(seat);
    seat_field<"from">(from);
    field<"tile">(tile);
    field<"index">(index);
    end(false);
}

void MatchRecordWriter::on_broken(int seat, BrokenCall call, int from) {
    begin("broken", 2);
    seat_field<"seat">(seat);
    // Any call other than a win is written as a pon.
    field_word<"call">(call == BrokenCall::kWin ? "win" : "pon");
    seat_field<"from">(from);
    end(false);
}

void MatchRecordWriter::on_card(int seat, CardId card, std::span<const int> targets,
                                std::span<const int> absorbed_by, std::optional<RiverPlace> river) {
    // Seat and card, the two lists, and the two numbers of a river place.
    begin("card", 2 + targets.size() + absorbed_by.size() + 2);
    seat_field<"seat">(seat);
    field<"card">(card);
    field_list<"targets">(targets);
    field_list<"absorbed_by">(absorbed_by);
    river_field<"river">(river);
    end(false);
}

void MatchRecordWriter::on_expire(int seat, CardId card) {
    begin("expire", 2);
    seat_field<"seat">(seat);
    field<"card">(card);
    end(false);
}

void MatchRecordWriter::on_swap(int seat, int index, TileId out, TileId in, SwapSource source,
                                std::optional<RiverPlace> river) {
    begin("swap", 6);
    seat_field<"seat">(seat);
    field<"index">(index);
    field<"out">(out);
    field<"in">(in);
    field_word<"source">(source_word(source));
    // A place passed along with another source is ignored and written as null.
    river_field<"river">(source == SwapSource::kRiver ? river : std::nullopt);
    end(false);
}

void MatchRecordWriter::on_win(int seat, int from, const std::array<TileId, 9>& held,
                               const std::array<TileId, 9>& tiles, std::string_view yaku,
                               int value) {
    // Seat, from and value, then two lists of nine tiles. The yaku text makes its own room in
    // field_text, however long it is.
    begin("win", 3 + 18);
    seat_field<"seat">(seat);
    seat_field<"from">(from);
    field_list<"held">(held);
    field_list<"tiles">(tiles);
    field_text<"yaku">(yaku);
    field<"value">(value);
    end(false);
}

void MatchRecordWriter::on_settle(const SettleEvent& s) {
    const mosaiq::SettlementInput& in = s.input;
    const bool self_drawn = in.win_kind == mosaiq::kWinSelfDrawn;
    // Ten single numbers and two lists of four; the multiplier is text and not counted.
    begin("settle", 10 + 8);
    seat_field<"winner">(in.winner_seat);
    // A self-drawn win has no loser, so 5 is written whatever the input's loser seat holds.
    seat_field<"loser">(self_drawn ? 5 : in.loser_seat);
    seat_field<"dealer">(in.dealer_seat);
    field<"kind">(in.win_kind);
    field<"hand_points">(in.hand_points);
    field<"open">(in.open_hand);
    field<"one_shot">(in.one_shot);
    field<"double_reach">(in.double_reach);
    field<"chips">(in.chip_count);
    field<"bonus">(in.first_turn_bonus);
    key<"multiplier">();
    // The text comes as a bare pointer, so its length is given here; a multiplier text of another
    // length would need this 3 changed too.
    put(multiplier_text(in.multiplier), 3);
    field_list<"delta">(s.delta);
    field_list<"points">(s.points);
    end(true);
}

void MatchRecordWriter::on_exhaustive(const std::array<int, 4>& points, int pot) {
    begin("exhaustive", 5);
    field_list<"points">(points);
    field<"pot">(pot);
    // A hand without a winner ends here and not in on_settle, so this line flushes as that one
    // does.
    end(true);
}

void MatchRecordWriter::on_collect(int seat, std::span<const CardId> cards) {
    // An upper bound again, since card_list leaves out empty slots.
    begin("collect", 1 + cards.size());
    seat_field<"seat">(seat);
    card_list<"cards">(cards);
    end(false);
}

void MatchRecordWriter::on_end(const std::array<int, 4>& points, int placing, bool quota_met) {
    begin("end", 6);
    field_list<"points">(points);
    field<"placing">(placing);
    field_bool<"quota_met">(quota_met);
    // Flushed because no later hand may follow to send out the last lines, such as those of
    // on_collect.
    end(true);
}

}  // namespace match
