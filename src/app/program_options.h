// The command line of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace app {

struct ProgramOptions {
    std::string data_root;             // --data; empty: look it up
    bool windowed = true;
    bool headless = false;
    std::optional<std::uint32_t> seed;
    long frames = -1;                  // --frames: shut down normally after this many; -1 never
    std::string screenshot;            // --screenshot: PNG of the back buffer at exit
    std::string battle_preview;        // --battle-preview: draw a sample table to this PNG, end
    std::string record;                // --record: the match record (JSON Lines)
    bool autoplay = false;             // --autoplay: a built-in player plays whole games
    int matches = 1;                   // --matches: how many matches autoplay plays
    int stage = -1;                    // --stage: the stage autoplay chooses; -1 any
    bool monkey = false;               // --monkey: random input on every screen
    bool story = false;                // --story or --chapter: story mode from the start
    int chapter = 0;                   // --chapter: the chapter story mode starts with, 0..4
    // For this run only; the settings file keeps the player's own choices.
    std::optional<int> music_volume;    // --music-volume 0..100
    std::optional<int> effects_volume;  // --effects-volume 0..100
    bool mute = false;                  // --mute
    bool no_focus_mute = false;         // --no-focus-mute: music plays on without the focus
    // Who plays: 0 the game's own computer players, 1 the strong ones (match::kStrongPlayer).
    std::optional<int> opponents;       // --opponents: seats 1..3 for this run, not saved
    std::optional<int> autopilot;       // --autopilot: seat 0 under --autoplay; strong unless told
    std::string replay;                 // --replay: a record file, or "last" (newest kept)
    int replay_match = -1;              // --match: 1-based match of the replay; -1 all
    bool no_keep_records = false;       // --no-keep-records
    std::optional<platform::Renderer> renderer;  // --renderer: over the settings file's, this run
};

// "normal" 0, "strong" 1; false for anything else.
bool parse_player_kind(const std::string& text, int& kind);

enum class ParseOutcome { kRun, kHelp, kVersion, kError };

ParseOutcome parse_command_line(const std::vector<std::string>& args, ProgramOptions& out,
                                std::string& error);
const char* usage_text();

}  // namespace app
