// Existence and decoding of every file of a data set, through the game's own platform layer.
#include "data_set_check.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define MOSAIQ_HAVE_UNISTD 1
#endif

#include "app/shell.h"
#include "platform/platform.h"

namespace mosaiq::datatool {

namespace {

constexpr int kSoundBuffers = 3;   // as the sound managers load them

// Some decoders (libpng) print their own complaint to the process's stderr; the tool's
// stderr carries one `FILE: message` line per problem, so they are silenced while it lasts.
class QuietStderr {
public:
    QuietStderr() {
#ifdef MOSAIQ_HAVE_UNISTD
        std::cerr.flush();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#ifdef MOSAIQ_HAVE_UNISTD
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The decoder's reason for the last failure on `path`, when the platform gave one for it.
std::string decode_detail(const std::string& path) {
    const std::string& error = platform::last_error();
    const std::string prefix = "cannot decode " + path + ": ";
    if (error.compare(0, prefix.size(), prefix) != 0 || error.size() == prefix.size()) return {};
    return " (" + error.substr(prefix.size()) + ")";
}

std::optional<std::string> check_marker(const std::string& path) {
    const int file = platform::file_open(path);
    if (file == 0) return "cannot be opened";
    std::string line;
    const int read = platform::file_read_line(file, line);
    platform::file_close(file);
    // The whole first line must match, as at start-up.
    if (read != 0 || line != app::kDataSetMarker) {
        return std::string("does not begin with the line \"") + app::kDataSetMarker + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> check_picture(const std::string& path) {
    const platform::Handle image = platform::load_image(path);
    if (image == platform::kInvalidHandle) {
        return "does not decode as a picture" + decode_detail(path);
    }
    platform::delete_image(image);
    return std::nullopt;
}

std::optional<std::string> check_cells(const ManifestEntry& entry) {
    if (auto problem = check_picture(entry.path)) return problem;
    const CellGrid& g = entry.cells;
    std::vector<platform::Handle> cells;
    const int split =
        platform::load_split_image(entry.path, g.count, g.columns, g.rows, g.w, g.h, cells);
    for (const platform::Handle c : cells) {
        if (c != platform::kInvalidHandle) platform::delete_image(c);
    }
    if (split != 0) {
        return "is smaller than its " + std::to_string(g.columns) + " x " +
               std::to_string(g.rows) + " cells of " + std::to_string(g.w) + " x " +
               std::to_string(g.h);
    }
    return std::nullopt;
}

std::optional<std::string> check_mask(const std::string& path) {
    if (platform::load_mask(path) == platform::kInvalidHandle) {
        return "does not decode as a mask picture" + decode_detail(path);
    }
    return std::nullopt;   // masks have no release of their own; shutdown frees them
}

std::optional<std::string> check_sound(const std::string& path, const char* what) {
    const platform::Handle sound = platform::load_sound(path, kSoundBuffers);
    // One sound at a time: the music would otherwise stay in memory until the end.
    platform::release_all_sounds();
    if (sound == platform::kInvalidHandle) {
        return std::string("does not decode as ") + what + decode_detail(path);
    }
    return std::nullopt;
}

std::optional<std::string> check_one(const ManifestEntry& entry) {
    if (!platform::file_exists(entry.path)) return "missing";
    switch (entry.kind) {
        case FileKind::kTable: return std::nullopt;
        case FileKind::kMarker: return check_marker(entry.path);
        case FileKind::kPicture: return check_picture(entry.path);
        case FileKind::kCells: return check_cells(entry);
        case FileKind::kMask: return check_mask(entry.path);
        case FileKind::kSound: return check_sound(entry.path, "a sound");
        case FileKind::kMusic: return check_sound(entry.path, "music");
    }
    return std::nullopt;
}

}  // namespace

bool check_data_files(const std::vector<ManifestEntry>& files, std::vector<FileProblem>& problems,
                      std::string& error) {
    platform::Options options;
    options.headless = true;   // the decoders need a renderer and a mixer, not a window
    platform::configure(options);
    if (platform::init() != 0) {
        error = "cannot start the platform to decode the files: " + platform::last_error();
        return false;
    }
    platform::set_transparent_colour(0, 255, 0);
    platform::set_archive_key(platform::archive_key());
    {
        const QuietStderr quiet;
        for (const ManifestEntry& entry : files) {
            if (entry.kind == FileKind::kTable) continue;
            if (auto message = check_one(entry)) {
                problems.push_back({slash_path(entry.path), *message});
            }
        }
    }
    platform::shutdown();
    return true;
}

}  // namespace mosaiq::datatool
