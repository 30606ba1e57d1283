// Shared fixture and CSV helpers for the rules-table tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "data/yaku_table.h"
#include "platform/platform.h"

namespace mosaiq::test {

// Every test starts from the program-start state and leaves nothing behind.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_rules_state(); }
    void TearDown() override {
        platform::testing::script_random(nullptr);
        reset_rules_state();
    }
};

inline std::string cp932(std::string_view utf8) { return platform::utf8_to_cp932(utf8); }

// Rows joined with CR LF, each row given in UTF-8 and stored as CP932; a final CR LF follows.
inline std::string csv(std::initializer_list<std::string_view> rows) {
    std::string out;
    for (std::string_view r : rows) out += cp932(r) + "\r\n";
    return out;
}

// Kinds 1..9 carry the characters in keyword order, worth 1..9 points.
inline std::string standard_tiles_csv() {
    return csv({"AOI,1", "KURUMI,2", "TSUBAKI,3", "ROSALIE,4", "SHIORI,5", "NINA,6",
                "HONOKA,7", "ELISE,8", "ORCHID,9"});
}

// A nine-tile hand from a compact text: digits are kinds, J the joker, anything else skipped.
inline std::array<TileId, 9> hand9(std::string_view text) {
    std::array<TileId, 9> h{};
    h.fill(kNoTile);
    std::size_t n = 0;
    for (char c : text) {
        if (n == h.size()) break;
        if (c >= '0' && c <= '9') h[n++] = c - '0';
        if (c == 'J') h[n++] = kJoker;
    }
    return h;
}

inline std::array<TileId, 8> hand8(std::string_view text) {
    std::array<TileId, 8> h{};
    h.fill(kNoTile);
    std::size_t n = 0;
    for (char c : text) {
        if (n == h.size()) break;
        if (c >= '0' && c <= '9') h[n++] = c - '0';
        if (c == 'J') h[n++] = kJoker;
    }
    return h;
}

}  // namespace mosaiq::test
