// The command line's replay: the file it names and the headless listing of points.
#include "app/replay_start.h"

#include "app/kept_records.h"
#include "record/replay_cursor.h"

namespace app {

// Finds the file a replay reads and lists the points of its matches without a window. run_game
// calls replay_path first, loads the record from the result, and prints the listing only when
// headless without a frame count.
std::string replay_path(const std::string& argument, std::string& error) {
    if (argument != "last") return argument;
    const std::string folder = records_folder();
    const std::string newest = newest_kept_record(folder);
    if (newest.empty()) {
        error = folder.empty() ? "no folder for the kept records (neither XDG_DATA_HOME nor HOME is set)"
                               : "no kept record in " + folder;
    }
    return newest;
}

int print_replay_points(const match::ReplayRecord& record, int only, std::ostream& out,
                        std::ostream& err) {
    const std::vector<std::array<int, 4>> points = match::final_points(record);
    // The size is cast to int so that the default -1 compares as a negative number and not as a
    // huge unsigned one.
    if (only > static_cast<int>(points.size())) {
        err << "mosaiq: " << record.name << " holds " << points.size() << " matches, not "
            << only << '\n';
        return 2;
    }
    for (std::size_t m = 0; m < points.size(); ++m) {
        // only counts from 1 and m from 0: with only at 2, just index 1 is printed.
        if (only > 0 && static_cast<int>(m) + 1 != only) continue;
        // A match cut short by the damage has no points to give.
        if (!record.ok() && m + 1 == points.size() && !record.matches[m].ended) continue;
        const std::array<int, 4>& p = points[m];
        out << "match " << m + 1 << ": points " << p[0] << ' ' << p[1] << ' ' << p[2] << ' '
            << p[3] << '\n';
    }
    // Flushed before the damage line so that the points come first where both streams share a
    // terminal.
    out.flush();
    if (!record.ok()) {
        err << "mosaiq: " << record.damage << '\n';
        return 2;
    }
    return 0;
}

}  // namespace app
