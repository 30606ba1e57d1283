// Start-up, the frame loop, the window / full-screen toggle and shutdown.
#pragma once

#include <functional>
#include <string>

#include "app/program_options.h"

namespace view {
class SceneView;
}
namespace flow {
class FlowController;
}

namespace app {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitStartupFailed = -1;
// The match record named on the command line cannot be opened or written.
inline constexpr int kExitRecordFailed = 2;
// A mistake on the command line: an unknown option, a missing or bad value.
inline constexpr int kExitBadCommandLine = 2;
// Autoplay could not meet a story chapter's quota in the tries it has.
inline constexpr int kExitAutoplayGaveUp = 1;

// First line "other\dummy.dat" must carry for the data set to belong to this program.
inline constexpr const char* kDataSetMarker = "MOSAIQ DATA 1.04";
inline constexpr const char* kDataSetMarkerFile = "other\\dummy.dat";
inline constexpr const char* kWindowCaption = "Mosaiq 体験版 ver 1.04";

// Opens the marker file through the file layer (archive key set first) and compares its first
// line; on failure `what_failed` says why.
bool check_data_set(std::string& what_failed);

// The whole program after the command line: returns the exit code.
int run_game(const ProgramOptions& options, const char* argv0);

// Asked for by the flow controller from inside its update. The old flow controller is
// destroyed once that update has returned, before anything else runs.
int toggle_window_mode();
bool window_mode();   // true while windowed

// The process-wide common scene; null outside the frame loop.
view::SceneView* common_scene();
// The flow the frame loop runs; null outside it. For drivers and tests that watch the game.
const flow::FlowController* current_flow();

// Called at the start of every frame with its number, before the input is read: lets a
// driver (tests, scripted players) produce the frame's keys and mouse.
void set_frame_hook(std::function<void(long frame)> hook);

}  // namespace app
