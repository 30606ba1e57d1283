// Starting a replay from the command line: which file, and the headless points listing.
#pragma once

#include <ostream>
#include <string>

#include "record/replay_record.h"

namespace app {

// The record `--replay` names: a path, or "last" for the newest kept record ("" with
// `error` when there is none).
std::string replay_path(const std::string& argument, std::string& error);

// `match N: points P0 P1 P2 P3` for every match read (or only match `only`, 1-based, when
// positive); a damaged record's line goes to `err` after them. The exit status: 0, or 2 for a
// damaged record or a match it does not hold.
int print_replay_points(const match::ReplayRecord& record, int only, std::ostream& out,
                        std::ostream& err);

}  // namespace app
