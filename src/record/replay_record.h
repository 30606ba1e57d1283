// A match record read back for a replay: its events, match by match, checked line by line.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/spell_card_catalogue.h"

namespace match {

enum class ReplayEv : unsigned char {
    kMatch, kHand, kDealt, kDraw, kDiscard, kReach, kPon, kBroken, kCard, kExpire,
    kSwap, kWin, kSettle, kExhaustive, kCollect, kEnd,
};

// One line of the record, its fields in plain integers. Which field holds what depends on the
// kind; replay_record.cpp reads them and replay_table.cpp applies them, each saying so.
struct ReplayEvent {
    ReplayEv ev = ReplayEv::kMatch;
    int line = 0;   // 1-based line of the file
    int seat = 5;
    int tile = 0;
    int a = 0, b = 0, c = 0, d = 0;
    std::array<int, 4> four{};    // points, characters or delta
    std::array<int, 4> four2{};   // points after a settle
    std::array<int, 6> flags{};   // settle: open, one_shot, double_reach, chips, bonus, kind
    double multiplier = 1.0;
    int river_seat = -1;          // a river place named by the line; -1 none
    int river_index = 0;
    std::vector<int> list;        // tiles, cards or targets
    std::vector<int> list2;       // absorbed_by, evaluated tiles
    std::string text;             // yaku name
};

struct ReplayMatch {
    int number = 0;               // within the file, from 1
    int battle_kind = 0;
    int stage = 0;
    std::array<int, 4> characters{};
    std::array<std::array<int, mosaiq::kCardCount>, 4> decks{};
    std::vector<ReplayEvent> events;   // after the match line
    bool ended = false;                // its end line was read
};

struct ReplayRecord {
    std::string name;                  // the file, as it is named in messages
    std::vector<ReplayMatch> matches;  // every match begun before any damage
    // "FILE:LINE: why" for the first damaged line; empty for a sound record. The matches hold
    // what came before it.
    std::string damage;
    int damaged_line = 0;
    bool ok() const { return damage.empty(); }
};

// Records larger than this are refused whole: a kept record of a long evening is a few MB.
inline constexpr std::size_t kReplayFileLimit = std::size_t{1} << 30;

// Reads the text of a record: every line goes through the record checker and the replay's own
// table (replay_table.h); reading stops at the first line either refuses.
ReplayRecord read_replay_record(std::string_view text, const std::string& name);
// The same from a file; a file that cannot be read is damage at line 0.
ReplayRecord load_replay_record(const std::string& path);

}  // namespace match
