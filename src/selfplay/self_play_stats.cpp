// Gathering and printing the self-play figures.
#include "selfplay/self_play_stats.h"

#include <cstdio>

#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "match/match_settings.h"
#include "record/match_record.h"

namespace match {

// Every field is a running sum, never an average, so two sets of figures merge by plain addition
// and the rates are worked out only when they are printed. A field added to the struct needs its
// line here too, or merged runs would lose its count.
CharacterFigures& CharacterFigures::operator+=(const CharacterFigures& o) {
    seats += o.seats;
    hands += o.hands;
    wins += o.wins;
    deal_ins += o.deal_ins;
    reaches += o.reaches;
    pons += o.pons;
    final_points += o.final_points;
    placings += o.placings;
    return *this;
}

// Sums the public totals only. The seat kinds, seat characters and battle kind belong to the match
// being heard and stay as they are here. A yaku name new to this side starts at zero through the
// map's operator[] and then takes the other's count.
void SelfPlayStats::add(const SelfPlayStats& other) {
    matches += other.matches;
    hands += other.hands;
    wins += other.wins;
    exhaustive_draws += other.exhaustive_draws;
    for (std::size_t i = 0; i < characters.size(); ++i) characters[i] += other.characters[i];
    for (const auto& [name, count] : other.yaku) yaku[name] += count;
    for (std::size_t i = 0; i < cards_played.size(); ++i) cards_played[i] += other.cards_played[i];
    for (std::size_t i = 0; i < chapter_matches.size(); ++i) {
        chapter_matches[i] += other.chapter_matches[i];
        chapter_met[i] += other.chapter_met[i];
    }
    for (std::size_t i = 0; i < players.size(); ++i) players[i] += other.players[i];
}
namespace {

// Turns an int into an array index. A negative value would become a huge index, so callers holding
// a seat, character or card from an event check its range first.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

const char* kind_name(int kind) { return kind == kStrongPlayer ? "strong" : "normal"; }

// An empty whole gives 0 instead of a division by zero, so a character with hands but no finished
// seat still prints. The division is done in double: 1 win in 4 hands is 0.25, not 0.
double ratio(long part, long whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Rounds to the given number of decimals: 33.333 with one decimal becomes "33.3". The buffer
// bounds the text to 63 characters.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Pads by bytes, which equals columns only for ASCII text such as numbers; names go through
// name_column instead. With `right` set the spaces come first, so numbers line up at their last
// digit. Text already as wide as the column is returned uncut.
std::string padded(std::string s, std::size_t width, bool right = true) {
    if (s.size() >= width) return s;
    const std::string pad(width - s.size(), ' ');
    return right ? pad + s : s + pad;
}

// Display width of a UTF-8 text where every non-ASCII character takes two columns.
std::size_t columns(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        // A UTF-8 continuation byte has the form 10xxxxxx and adds nothing, so a character counts
        // once, at its lead byte. The bytes E6 97 A5 give 2 + 0 + 0 = 2 columns.
        if (c < 0x80)
            n += 1;
        else if ((c & 0xC0) != 0x80)
            n += 2;
    }
    return n;
}

// Left-aligns by display width, not by byte count, so that names with multi-byte characters keep
// the columns after them in line.
std::string name_column(const std::string& name, std::size_t width) {
    const std::size_t w = columns(name);
    return w >= width ? name : name + std::string(width - w, ' ');
}

std::string character_label(int c) {
    const char* name = mosaiq::TileCharacterTable::character_name(c);
    return std::to_string(c) + " " + (name != nullptr ? name : "?");
}

}  // namespace

// Merges the nested figures through their own operator, then the totals kept only per kind of
// player.
PlayerFigures& PlayerFigures::operator+=(const PlayerFigures& o) {
    figures += o.figures;
    first_places += o.first_places;
    decisions += o.decisions;
    decision_ns += o.decision_ns;
    return *this;
}

// Null for a seat outside 0..3 or a kind without a row; callers test the result and then count
// nothing. The kinds come from set_kinds and stay from match to match, so they must be set before
// the events they apply to.
PlayerFigures* SelfPlayStats::kind_of(int seat) {
    if (seat < 0 || seat > 3) return nullptr;
    const int k = seat_kinds_[at(seat)];
    return k >= 0 && k < kPlayerKinds ? &players[at(k)] : nullptr;
}

// Seats of the same kind add into one row, so the average printed later is weighted by decisions,
// not by seats.
void SelfPlayStats::add_decision_times(const DecisionTimes& times) {
    for (int s = 0; s < 4; ++s) {
        if (PlayerFigures* p = kind_of(s)) {
            p->decisions += times.decisions[at(s)];
            p->decision_ns += times.estimated_ns(s);
        }
    }
}

// Null until on_match has named the characters: the seats start with id 0, which lies outside
// 1..10. The pointer leads into `characters`, so counting through it changes the totals directly.
CharacterFigures* SelfPlayStats::figures_of(int seat) {
    if (seat < 0 || seat > 3) return nullptr;
    const int c = seat_characters_[at(seat)];
    return c >= 1 && c < kCharacters ? &characters[at(c)] : nullptr;
}

// Remembers who sits where for the events that follow, and so must arrive before the match's
// hands. The match itself is counted only in on_end, so one that is cut short leaves hands but no
// seats in the figures.
void SelfPlayStats::on_match(int battle_kind, int, const std::array<int, 4>& chars,
                             const std::array<std::array<int, mosaiq::kCardCount>, 4>&) {
    seat_characters_ = chars;
    battle_kind_ = battle_kind;
}

void SelfPlayStats::on_hand(int, int, int, const std::array<int, 4>&, int,
                            std::span<const CardId>) {
    ++hands;
    // One hand adds a hand for each seat, so a character sitting in two seats gains two. The
    // per-hand rates are therefore per seat and hand: with four normal players, one win in one
    // hand gives a win rate of 25 %.
    for (int s = 0; s < 4; ++s) {
        if (CharacterFigures* f = figures_of(s)) ++f->hands;
        if (PlayerFigures* p = kind_of(s)) ++p->figures.hands;
    }
}

void SelfPlayStats::on_reach(int seat, bool, int) {
    if (CharacterFigures* f = figures_of(seat)) ++f->reaches;
    if (PlayerFigures* p = kind_of(seat)) ++p->figures.reaches;
}

void SelfPlayStats::on_pon(int seat, int, TileId, int) {
    if (CharacterFigures* f = figures_of(seat)) ++f->pons;
    if (PlayerFigures* p = kind_of(seat)) ++p->figures.pons;
}

void SelfPlayStats::on_card(int, CardId card, std::span<const int>, std::span<const int>,
                            std::optional<RiverPlace>) {
    if (card >= 0 && card < mosaiq::kCardCount) ++cards_played[at(card)];
}

void SelfPlayStats::on_win(int seat, int from, const std::array<TileId, 9>&,
                           const std::array<TileId, 9>&, std::string_view name, int) {
    ++wins;
    // Found without making a string; a name is made once, at its first win.
    if (const auto it = yaku.find(name); it != yaku.end())
        ++it->second;
    else
        yaku.emplace(name, 1);
    // The winner and the seat `from` are looked up separately. When `from` is no seat in 0..3 both
    // lookups give null and no deal-in is counted.
    if (CharacterFigures* f = figures_of(seat)) ++f->wins;
    if (CharacterFigures* f = figures_of(from)) ++f->deal_ins;
    if (PlayerFigures* p = kind_of(seat)) ++p->figures.wins;
    if (PlayerFigures* p = kind_of(from)) ++p->figures.deal_ins;
}

void SelfPlayStats::on_exhaustive(const std::array<int, 4>&, int) { ++exhaustive_draws; }

void SelfPlayStats::on_end(const std::array<int, 4>& points, int, bool quota_met) {
    ++matches;
    for (int s = 0; s < 4; ++s) {
        // The placing is one more than the number of seats with strictly more points, so ties
        // share the better place: 30, 30, 20 and 10 points give 1, 1, 3 and 4, and both leaders
        // count as first. It is worked out here for all four seats, as the event carries a single
        // placing.
        int placing = 1;
        for (int o = 0; o < 4; ++o) placing += points[at(o)] > points[at(s)] ? 1 : 0;
        if (PlayerFigures* p = kind_of(s)) {
            ++p->figures.seats;
            p->figures.final_points += points[at(s)];
            p->figures.placings += placing;
            if (placing == 1) ++p->first_places;
        }
        CharacterFigures* f = figures_of(s);
        if (f == nullptr) continue;
        ++f->seats;
        f->final_points += points[at(s)];
        f->placings += placing;
    }
    if (battle_kind_ >= 0 && battle_kind_ < kBattleKinds) {
        ++chapter_matches[at(battle_kind_)];
        if (quota_met) ++chapter_met[at(battle_kind_)];
    }
}

std::string SelfPlayStats::text(double seconds) const {
    std::string out;
    // A time of zero or less is replaced by 1 in the division, so the rate then equals the number
    // of matches. ratio(matches, 1) serves only to turn the count into a double.
    out += "matches " + std::to_string(matches) + ", hands " + std::to_string(hands) + ", " +
           fixed(seconds, 3) + " s, " + fixed(ratio(matches, 1) / (seconds > 0 ? seconds : 1), 1) +
           " matches/s\n";
    out += "exhaustive draws " + std::to_string(exhaustive_draws) + " (" +
           fixed(100 * ratio(exhaustive_draws, hands), 1) + " % of hands)\n\n";

    out += name_column("character", 14) +
           "  seats   hands   win %  deal-in %  reach %   pon %  avg points  avg placing\n";
    for (int c = 1; c < kCharacters; ++c) {
        const CharacterFigures& f = characters[at(c)];
        // Both counts are tested because hands come in during a match and seats at its end; a
        // character with hands only is still listed, with zero averages.
        if (f.hands == 0 && f.seats == 0) continue;
        out += name_column(character_label(c), 14) + padded(std::to_string(f.seats), 7) +
               padded(std::to_string(f.hands), 8) +
               padded(fixed(100 * ratio(f.wins, f.hands), 1), 8) +
               padded(fixed(100 * ratio(f.deal_ins, f.hands), 1), 11) +
               padded(fixed(100 * ratio(f.reaches, f.hands), 1), 9) +
               padded(fixed(100 * ratio(f.pons, f.hands), 1), 8) +
               padded(fixed(ratio(f.final_points, f.seats), 1), 12) +
               padded(fixed(ratio(f.placings, f.seats), 2), 13) + "\n";
    }

    // The comparison by kind is printed only once a strong player has taken part; with normal
    // players alone it would repeat the overall picture. The JSON lists the kinds without this
    // condition.
    if (players[at(kStrongPlayer)].figures.seats > 0 || players[at(kStrongPlayer)].figures.hands > 0) {
        out += "\nplayer   seats  first %  avg placing   win %  deal-in %  avg points  decision us\n";
        for (int k = 0; k < kPlayerKinds; ++k) {
            const PlayerFigures& p = players[at(k)];
            const CharacterFigures& f = p.figures;
            if (f.hands == 0 && f.seats == 0) continue;
            // The time is an average in nanoseconds turned into microseconds: 3,000,000 ns over
            // 1,500 decisions is 2,000 ns, printed as 2.00.
            out += name_column(kind_name(k), 6) + padded(std::to_string(f.seats), 8) +
                   padded(fixed(100 * ratio(p.first_places, f.seats), 1), 9) +
                   padded(fixed(ratio(f.placings, f.seats), 2), 13) +
                   padded(fixed(100 * ratio(f.wins, f.hands), 1), 8) +
                   padded(fixed(100 * ratio(f.deal_ins, f.hands), 1), 11) +
                   padded(fixed(ratio(f.final_points, f.seats), 1), 12) +
                   padded(fixed(ratio(p.decision_ns, p.decisions) / 1000.0, 2), 13) + "\n";
        }
    }

    out += "\n" + name_column("yaku", 24) + "   wins   share\n";
    // The map keeps its names sorted, so rows come in byte order of the name and not by number of
    // wins. The share is of all wins at the table.
    for (const auto& [name, n] : yaku) {
        out += name_column(name, 24) + padded(std::to_string(n), 7) +
               padded(fixed(100 * ratio(n, wins), 1), 7) + " %\n";
    }

    out += "\ncard                       played\n";
    const mosaiq::SpellCardCatalogue catalogue;
    for (int c = 0; c < mosaiq::kCardCount; ++c) {
        if (cards_played[at(c)] == 0) continue;
        const char* name = catalogue.card_name_by_id(c);
        out +=
            name_column(padded(std::to_string(c), 2) + " " + (name != nullptr ? name : "?"), 26) +
            padded(std::to_string(cards_played[at(c)]), 7) + "\n";
    }

    bool any_quota = false;
    // Only kinds 0..4 have a quota to report. Free battle, kind 5, is counted in the same arrays
    // but left out here, and a run of free battles alone prints no quota section.
    for (int k = 0; k < 5; ++k) any_quota = any_quota || chapter_matches[at(k)] > 0;
    if (any_quota) {
        out += "\nquota met\n";
        for (int k = 0; k < 5; ++k) {
            if (chapter_matches[at(k)] == 0) continue;
            out += "  chapter " + std::to_string(k) + ": " + std::to_string(chapter_met[at(k)]) +
                   " of " + std::to_string(chapter_matches[at(k)]) + " (" +
                   fixed(100 * ratio(chapter_met[at(k)], chapter_matches[at(k)]), 1) + " %)\n";
        }
    }
    return out;
}

std::string SelfPlayStats::json(double seconds) const {
    std::string out = "{";
    // Appends one member with its value unquoted, so the value must already be a JSON number;
    // strings go through append_json_string. The first member of an object passes false for
    // `comma`, the later ones rely on the default.
    const auto num = [&](const char* key, const std::string& value, bool comma = true) {
        out += std::string(comma ? "," : "") + "\"" + key + "\":" + value;
    };
    num("matches", std::to_string(matches), false);
    num("hands", std::to_string(hands));
    num("seconds", fixed(seconds, 3));
    num("matches_per_second", fixed(ratio(matches, 1) / (seconds > 0 ? seconds : 1), 1));
    num("exhaustive_draws", std::to_string(exhaustive_draws));
    num("exhaustive_rate", fixed(ratio(exhaustive_draws, hands), 4));

    out += ",\"characters\":[";
    // `first` decides whether an entry needs a comma before it. It is cleared by entries actually
    // written, not by skipped ones, and must be set again before each array.
    bool first = true;
    for (int c = 1; c < kCharacters; ++c) {
        const CharacterFigures& f = characters[at(c)];
        if (f.hands == 0 && f.seats == 0) continue;
        out += first ? "{" : ",{";
        first = false;
        const char* name = mosaiq::TileCharacterTable::character_name(c);
        num("id", std::to_string(c), false);
        out += ",\"name\":";
        append_json_string(out, name != nullptr ? name : "");
        num("seats", std::to_string(f.seats));
        num("hands", std::to_string(f.hands));
        num("wins", std::to_string(f.wins));
        // Rates are fractions here, not percentages as in the table: 1 win in 4 hands is 0.2500,
        // where the table shows 25.0.
        num("win_rate", fixed(ratio(f.wins, f.hands), 4));
        num("deal_ins", std::to_string(f.deal_ins));
        num("deal_in_rate", fixed(ratio(f.deal_ins, f.hands), 4));
        num("reaches", std::to_string(f.reaches));
        num("reach_rate", fixed(ratio(f.reaches, f.hands), 4));
        num("pons", std::to_string(f.pons));
        num("pon_rate", fixed(ratio(f.pons, f.hands), 4));
        num("average_points", fixed(ratio(f.final_points, f.seats), 2));
        num("average_placing", fixed(ratio(f.placings, f.seats), 3));
        out += "}";
    }
    out += "],\"yaku\":[";
    first = true;
    for (const auto& [name, n] : yaku) {
        out += first ? "{\"name\":" : ",{\"name\":";
        first = false;
        append_json_string(out, name);
        num("wins", std::to_string(n));
        num("share", fixed(ratio(n, wins), 4));
        out += "}";
    }
    out += "],\"cards_played\":[";
    first = true;
    for (int c = 0; c < mosaiq::kCardCount; ++c) {
        if (cards_played[at(c)] == 0) continue;
        out += first ? "{" : ",{";
        first = false;
        num("card", std::to_string(c), false);
        num("count", std::to_string(cards_played[at(c)]));
        out += "}";
    }
    out += "],\"players\":[";
    first = true;
    for (int k = 0; k < kPlayerKinds; ++k) {
        const PlayerFigures& p = players[at(k)];
        const CharacterFigures& f = p.figures;
        if (f.hands == 0 && f.seats == 0) continue;
        out += first ? "{\"kind\":" : ",{\"kind\":";
        first = false;
        append_json_string(out, kind_name(k));
        num("seats", std::to_string(f.seats));
        num("hands", std::to_string(f.hands));
        num("average_placing", fixed(ratio(f.placings, f.seats), 3));
        num("first_place_share", fixed(ratio(p.first_places, f.seats), 4));
        num("win_rate", fixed(ratio(f.wins, f.hands), 4));
        num("deal_in_rate", fixed(ratio(f.deal_ins, f.hands), 4));
        num("reach_rate", fixed(ratio(f.reaches, f.hands), 4));
        num("pon_rate", fixed(ratio(f.pons, f.hands), 4));
        num("average_points", fixed(ratio(f.final_points, f.seats), 2));
        num("decisions", std::to_string(p.decisions));
        num("decision_us", fixed(ratio(p.decision_ns, p.decisions) / 1000.0, 2));
        out += "}";
    }
    out += "],\"quota\":[";
    first = true;
    // The same five quota chapters as in the table, but the array is written even when it is
    // empty, so the key is always present.
    for (int k = 0; k < 5; ++k) {
        if (chapter_matches[at(k)] == 0) continue;
        out += first ? "{" : ",{";
        first = false;
        num("battle_kind", std::to_string(k), false);
        num("matches", std::to_string(chapter_matches[at(k)]));
        num("met", std::to_string(chapter_met[at(k)]));
        out += "}";
    }
    out += "]}\n";
    return out;
}

}  // namespace match
