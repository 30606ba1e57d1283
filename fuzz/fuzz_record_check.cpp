// Fuzzes the match-record checker and the replay's table with arbitrary record files: they
// read any bytes without crashing, every violation names a line of the input, and the replay
// shows only lines before the damage, arriving at the same table however it moves.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "match/match_screens.h"
#include "record/record_check.h"
#include "record/replay_cursor.h"
#include "record/replay_record.h"
#include "replay/replay_player.h"

namespace {

// The replay of the record: forward through each match, back by hands and events, with the
// table compared at both ends; the player draws it to a screen that shows nothing.
void replay_all(std::string_view text, long lines) {
    const auto record = std::make_shared<match::ReplayRecord>(match::read_replay_record(text, "f"));
    if (record->damaged_line < 0 || record->damaged_line > lines) __builtin_trap();
    if (record->ok() != record->damage.empty()) __builtin_trap();
    for (const match::ReplayMatch& m : record->matches) {
        for (const match::ReplayEvent& e : m.events) {
            if (e.line < 1 || e.line > lines) __builtin_trap();
            if (!record->ok() && e.line >= record->damaged_line) __builtin_trap();
        }
    }
    if (match::final_points(*record).size() != record->matches.size()) __builtin_trap();
    match::ReplayCursor c(*record);
    for (int m = 0; m < c.match_count(); ++m) {
        c.select_match(m);
        while (c.next_event()) {
        }
        const match::ReplayTable end = c.table();
        while (c.previous_hand()) {
        }
        if (c.position() != 0) __builtin_trap();
        while (c.next_hand()) {
        }
        if (!c.at_end() || !(c.table() == end)) __builtin_trap();
        for (int i = 0; i < 3 && c.previous_event(); ++i) {
        }
    }
    if (record->matches.empty()) return;
    match::NullMatchScreen screen;
    replay::ReplayPlayer player(record, screen);
    if (!player.start(0)) return;
    const replay::ReplayCommand script[] = {
        replay::ReplayCommand::kToggleView, replay::ReplayCommand::kNextHand,
        replay::ReplayCommand::kPrevEvent, replay::ReplayCommand::kFaster,
        replay::ReplayCommand::kFaster, replay::ReplayCommand::kFaster};
    int now = 0;
    for (const replay::ReplayCommand command : script) player.update({&command, 1}, now += 16);
    for (int frame = 0; frame < 200; ++frame) player.update({}, now += 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // find, that is memchr: a loop here would add a traced comparison for every byte.
    long lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++lines;
    // One checker for every run, as a tool checking many records would keep it: each run
    // starts it again, and the memory it grew stays.
    static match::RecordChecker checker;
    checker.check(text);
    for (const match::RecordViolation& v : checker.violations()) {
        if (v.line < 0 || v.line > lines || v.what.empty()) __builtin_trap();
    }
    replay_all(text, lines);
    return 0;
}
