// The match record writer: JSON Lines, fields in the documented order, flushed
// at the end of every hand and of the match.
#include "record/match_record.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace match {
namespace {

bool valid_seat(int seat) { return seat >= 0 && seat < 4; }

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
    // Both values are exact in binary, so == can be relied on. The text is fixed because the
    // checker compares the written characters: "2" or "1" would be refused.
    if (m == 0.5) return "0.5";
    if (m == 2.0) return "2.0";
    return "1.0";
}

void append_number(std::string& out, long long v) {
    // The longest long long takes 20 characters with its sign, so to_chars cannot run out of room
    // and its error code needs no look.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could start nothing but overlong forms of ASCII, so the range begins at 0xC2;
    // a stray continuation byte (0x80 to 0xBF) ends in the last branch.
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
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    // The shape alone is not enough: E0 80 80 has a lead and two continuation bytes but decodes to
    // 0, below the 0x800 a three-byte form must reach. Surrogates and anything above 0x10FFFF are
    // refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                    break;
            }
            ++i;
        } else {
            const std::size_t n = utf8_length(text, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
        }
    }
    out += '"';
}

MatchRecordWriter::MatchRecordWriter(std::ostream& out, std::uint32_t seed)
    : out_(&out), seed_(seed) {}

// file_ is declared before out_ and so is initialised first; out_ can then take its pointer from
// the member, the parameter having been moved from. Swapping the two declarations would break
// this.
MatchRecordWriter::MatchRecordWriter(std::unique_ptr<std::ofstream> file, std::string path,
                                     std::uint32_t seed)
    : file_(std::move(file)), out_(file_.get()), path_(std::move(path)), seed_(seed) {}

std::unique_ptr<MatchRecordWriter> MatchRecordWriter::open(const std::string& path,
                                                           std::uint32_t seed, std::string& error) {
    if (path.empty()) {
        error = "the match record needs a file name";
        return nullptr;
    }
    // A stream need not set errno, so it is cleared first: a value left by an earlier call must
    // not be reported as the reason. If it stays 0, the message goes without one.
    errno = 0;
    // Binary mode keeps each '\n' a single byte on Windows, where text mode would write "\r\n" and
    // leave a '\r' at the end of the line.
    auto file =
        std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file->is_open()) {
        const int e = errno;
        error = "cannot open the match record " + path +
                (e != 0 ? std::string(": ") + std::strerror(e) : std::string());
        return nullptr;
    }
    return std::unique_ptr<MatchRecordWriter>(new MatchRecordWriter(std::move(file), path, seed));
}

// The members are still alive in this body, so an owned file is open here. A failure can no longer
// be told to anyone; a caller who needs to know calls flush() first.
MatchRecordWriter::~MatchRecordWriter() {
    if (!buffer_.empty()) flush();
}

// The first failure is final: error_ stays set, and later calls return false without touching the
// stream.
bool MatchRecordWriter::flush() {
    if (!error_.empty()) return false;
    errno = 0;
    out_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_->flush();
    // Emptied whether or not the write worked, so a failed batch is dropped and not written twice.
    buffer_.clear();
    if (!out_->good()) {
        const int e = errno;
        error_ = "cannot write the match record" + (path_.empty() ? std::string() : " " + path_) +
                 (e != 0 ? std::string(": ") + std::strerror(e) : std::string());
        return false;
    }
    return true;
}

bool MatchRecordWriter::write_lines(std::string_view lines) {
    if (!error_.empty()) return false;
    // Appended behind any lines still waiting here, so the order of the two is kept. The text must
    // end in a newline, or the next event would run on in the same line.
    buffer_ += lines;
    return flush();
}

// The brace stays open for key(), which puts a comma before each field; so no field needs to know
// whether it is the last. Kind and field names go in unescaped and must be plain words without
// quotes or backslashes.
void MatchRecordWriter::begin(std::string_view kind) {
    buffer_ += "{\"ev\":\"";
    buffer_ += kind;
    buffer_ += '"';
}

void MatchRecordWriter::key(std::string_view name) {
    buffer_ += ",\"";
    buffer_ += name;
    buffer_ += "\":";
}

void MatchRecordWriter::field(std::string_view name, long long value) {
    key(name);
    append_number(buffer_, value);
}

void MatchRecordWriter::field_bool(std::string_view name, bool value) {
    key(name);
    buffer_ += value ? "true" : "false";
}

void MatchRecordWriter::field_text(std::string_view name, std::string_view text) {
    key(name);
    append_json_string(buffer_, text);
}

void MatchRecordWriter::seat_field(std::string_view name, int seat) {
    field(name, valid_seat(seat) ? seat : 5);
}

template <typename Range>
void MatchRecordWriter::field_list(std::string_view name, const Range& values) {
    key(name);
    buffer_ += '[';
    bool first = true;
    for (const auto v : values) {
        if (!first) buffer_ += ',';
        first = false;
        append_number(buffer_, static_cast<long long>(v));
    }
    buffer_ += ']';
}

// Written as [seat, index] or as null, so the field is present even when no river tile was
// involved: the checker wants each field at its fixed place.
void MatchRecordWriter::river_field(std::string_view name, const std::optional<RiverPlace>& river) {
    key(name);
    if (!river) {
        buffer_ += "null";
        return;
    }
    buffer_ += '[';
    append_number(buffer_, river->first);
    buffer_ += ',';
    append_number(buffer_, river->second);
    buffer_ += ']';
}

// After a failed write the finished line is thrown away, or the buffer would grow for the rest of
// the run. Otherwise it waits in the buffer until a caller passes true, which writes the lines of
// a hand in one go.
void MatchRecordWriter::end(bool flush_now) {
    buffer_ += "}\n";
    if (!error_.empty()) {
        buffer_.clear();
        return;
    }
    if (flush_now) flush();
}

void MatchRecordWriter::on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                                 const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) {
    // Counted before it is written, so the first match is 1; after set_matches(4) the next line
    // says 5.
    ++match_count_;
    begin("match");
    field("match", match_count_);
    field("seed", seed_);
    field("battle_kind", battle_kind);
    field("stage", stage);
    field_list("characters", characters);
    key("decks");
    buffer_ += '[';
    for (std::size_t s = 0; s < decks.size(); ++s) {
        if (s != 0) buffer_ += ',';
        buffer_ += '[';
        for (std::size_t c = 0; c < decks[s].size(); ++c) {
            if (c != 0) buffer_ += ',';
            append_number(buffer_, decks[s][c]);
        }
        buffer_ += ']';
    }
    buffer_ += ']';
    // Added last because the checker wants the listed fields at fixed places and tolerates more
    // after them. The value is not cleared, so a later match without a new set_match_seed()
    // repeats it.
    field("match_seed", match_seed_.value_or(seed_));
    end(false);
}

namespace {

// Only card ids lie on the table; empty slots of the match's lists are left out.
std::string card_list(std::span<const CardId> cards) {
    std::string out = "[";
    bool first = true;
    for (const CardId c : cards) {
        // For example {3, -1, 7} is written as [3,7]. The comma depends on first and not on the
        // position, so a skipped leading slot leaves no stray comma.
        if (c < 0 || c >= mosaiq::kCardCount) continue;
        if (!first) out += ',';
        first = false;
        append_number(out, c);
    }
    out += ']';
    return out;
}

}  // namespace

void MatchRecordWriter::on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points,
                                int pot, std::span<const CardId> played) {
    begin("hand");
    field("cycle", cycle);
    field("hand", hand);
    seat_field("dealer", dealer);
    field_list("points", points);
    field("pot", pot);
    key("played");
    buffer_ += card_list(played);
    // This flush also writes out what came after the last hand's settle line, such as a collect,
    // and the match line before a first hand.
    end(true);
}

void MatchRecordWriter::on_dealt(int seat, std::span<const TileId> hand) {
    begin("dealt");
    seat_field("seat", seat);
    field_list("hand", hand);
    end(false);
}

void MatchRecordWriter::on_draw(int seat, TileId tile, int left, DrawSource source) {
    begin("draw");
    seat_field("seat", seat);
    field("tile", tile);
    field("left", left);
    field_text("source", source_word(source));
    end(false);
}

void MatchRecordWriter::on_discard(int seat, TileId tile, int index, int charge) {
    begin("discard");
    seat_field("seat", seat);
    field("tile", tile);
    field("index", index);
    field("charge", charge);
    end(false);
}

void MatchRecordWriter::on_reach(int seat, bool double_reach, int index) {
    begin("reach");
    seat_field("seat", seat);
    field_bool("double", double_reach);
    field("index", index);
    end(false);
}

void MatchRecordWriter::on_pon(int seat, int from, TileId tile, int index) {
    begin("pon");
    seat_field("seat", seat);
    seat_field("from", from);
    field("tile", tile);
    field("index", index);
    end(false);
}

void MatchRecordWriter::on_broken(int seat, BrokenCall call, int from) {
    begin("broken");
    seat_field("seat", seat);
    field_text("call", call == BrokenCall::kWin ? "win" : "pon");
    seat_field("from", from);
    end(false);
}

void MatchRecordWriter::on_card(int seat, CardId card, std::span<const int> targets,
                                std::span<const int> absorbed_by, std::optional<RiverPlace> river) {
    begin("card");
    seat_field("seat", seat);
    field("card", card);
    field_list("targets", targets);
    field_list("absorbed_by", absorbed_by);
    river_field("river", river);
    end(false);
}

void MatchRecordWriter::on_expire(int seat, CardId card) {
    begin("expire");
    seat_field("seat", seat);
    field("card", card);
    end(false);
}

void MatchRecordWriter::on_swap(int seat, int index, TileId out, TileId in, SwapSource source,
                                std::optional<RiverPlace> river) {
    begin("swap");
    seat_field("seat", seat);
    field("index", index);
    field("out", out);
    field("in", in);
    field_text("source", source_word(source));
    // A place passed along with another source is dropped, so none stands beside "wall" or
    // "joker".
    river_field("river", source == SwapSource::kRiver ? river : std::nullopt);
    end(false);
}

void MatchRecordWriter::on_win(int seat, int from, const std::array<TileId, 9>& held,
                               const std::array<TileId, 9>& tiles, std::string_view yaku,
                               int value) {
    begin("win");
    seat_field("seat", seat);
    seat_field("from", from);
    field_list("held", held);
    field_list("tiles", tiles);
    field_text("yaku", yaku);
    field("value", value);
    end(false);
}

void MatchRecordWriter::on_settle(const SettleEvent& s) {
    const mosaiq::SettlementInput& in = s.input;
    const bool self_drawn = in.win_kind == mosaiq::kWinSelfDrawn;
    begin("settle");
    seat_field("winner", in.winner_seat);
    // On a self-drawn win loser_seat is not looked at; the record says 5 whatever it holds.
    seat_field("loser", self_drawn ? 5 : in.loser_seat);
    seat_field("dealer", in.dealer_seat);
    field("kind", in.win_kind);
    field("hand_points", in.hand_points);
    field("open", in.open_hand);
    field("one_shot", in.one_shot);
    field("double_reach", in.double_reach);
    field("chips", in.chip_count);
    field("bonus", in.first_turn_bonus);
    key("multiplier");
    buffer_ += multiplier_text(in.multiplier);
    field_list("delta", s.delta);
    field_list("points", s.points);
    end(true);
}

void MatchRecordWriter::on_exhaustive(const std::array<int, 4>& points, int pot) {
    begin("exhaustive");
    field_list("points", points);
    field("pot", pot);
    end(true);
}

void MatchRecordWriter::on_collect(int seat, std::span<const CardId> cards) {
    begin("collect");
    seat_field("seat", seat);
    key("cards");
    buffer_ += card_list(cards);
    // Left in the buffer, since settle has already flushed; the next hand or end line takes it
    // along.
    end(false);
}

void MatchRecordWriter::on_end(const std::array<int, 4>& points, int placing, bool quota_met) {
    begin("end");
    field_list("points", points);
    field("placing", placing);
    field_bool("quota_met", quota_met);
    end(true);
}

}  // namespace match
