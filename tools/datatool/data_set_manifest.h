// Every file the game loads from a data set, with how the game reads it.
#pragma once

#include <string>
#include <vector>

namespace mosaiq::datatool {

enum class FileKind {
    kTable,     // a CSV table, checked by its own loader
    kMarker,    // other\dummy.dat: its first line names the data-set version
    kPicture,   // decoded with the platform's image loader
    kCells,     // a picture the game splits into equal cells
    kMask,      // decoded with the platform's mask loader
    kSound,     // a sound effect
    kMusic,     // a music track
};

// A picture split into `count` cells of w x h, `columns` across.
struct CellGrid {
    int count = 0;
    int columns = 0;
    int rows = 0;
    int w = 0;
    int h = 0;
};

struct ManifestEntry {
    std::string path;   // backslash path under the data root, as the game names it
    FileKind kind = FileKind::kPicture;
    CellGrid cells{};   // kCells only
};

// Each file once, grouped by who loads it (start-up, common scene, battle screen, then the
// selection screens); a name shared between groups stays in the first.
std::vector<ManifestEntry> data_set_manifest();

// "graphic\a.png" -> "graphic/a.png", the spelling of the tool's messages.
std::string slash_path(const std::string& backslash_path);

}  // namespace mosaiq::datatool
