// Which story chapters the player has cleared, kept in progress.ini between runs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace flow {

inline constexpr int kProgressChapters = 5;
// Larger files are not read: this one holds one line.
inline constexpr std::size_t kProgressFileLimit = 4 * 1024;

struct StoryProgress {
    std::array<bool, kProgressChapters> cleared{};

    int cleared_count() const;
    // The first chapter not cleared yet; kProgressChapters when all are.
    int next_chapter() const;
    friend bool operator==(const StoryProgress&, const StoryProgress&) = default;
};

struct ProgressRead {
    StoryProgress progress;   // nothing cleared unless the file was found and sound
    bool found = false;
    std::string problem;      // "FILE:LINE: why" for a damaged file
};

// $XDG_DATA_HOME/mosaiq/progress.ini, else ~/.local/share/mosaiq/progress.ini; "" without a
// home to keep it in.
std::string progress_path();
ProgressRead parse_progress(std::string_view text, const std::string& file_name);
ProgressRead read_progress(const std::string& path);
std::string format_progress(const StoryProgress& progress);
// A temporary file beside `path`, renamed over it: a crash never leaves half a file. The
// folder is made private (0700), the file 0600. False with `error` on failure.
bool write_progress(const std::string& path, const StoryProgress& progress, std::string& error);

// The progress of one run: read at the first use; a damaged file is told once and left as it
// is for the rest of the run, and so is a file that could not be written.
class ProgressStore {
public:
    using Warn = std::function<void(const std::string&)>;
    ProgressStore(std::string path, Warn warn);

    const StoryProgress& progress();
    // Marks the chapter cleared and saves when it was not already.
    void mark_cleared(int chapter);
    bool writable();

private:
    void read_once();

    std::string path_;
    Warn warn_;
    bool read_ = false;
    bool writable_ = false;
    StoryProgress progress_;
};

// The game's store over progress_path(), telling its problems on stderr.
ProgressStore& run_progress();

}  // namespace flow
