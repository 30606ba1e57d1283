// The story's progress file.
#include "flow/story_progress.h"

#include <cstdlib>
#include <iostream>

#include "platform/private_files.h"

namespace flow {

namespace {

// Loads, checks and saves the small text file of cleared chapters, and keeps the run's copy of it.
// Reading goes from read_progress to parse_progress and parse_cleared, which refuse the whole file
// at the first problem; saving goes from format_progress to write_progress. ProgressStore joins
// the two: it reads on first use, answers from memory afterwards, and stops saving once the file
// proves damaged, read-only or unwritable. An environment path counts only when it is absolute; a
// relative one is treated as unset.
std::string absolute_env(const char* name) {
    const char* v = std::getenv(name);
    const std::string s = v != nullptr ? std::string(v) : std::string();
    return !s.empty() && s.front() == '/' ? s : std::string();
}


std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "0,1,3": chapter numbers, each once. The first problem, or "".
std::string parse_cleared(std::string_view value, StoryProgress& out) {
    // Filled apart from `out`, so a bad list leaves the caller's progress untouched.
    StoryProgress read;
    // An empty value is valid: format_progress writes one when nothing is cleared.
    if (value.empty()) {
        out = read;
        return {};
    }
    while (true) {
        const std::size_t comma = value.find(',');
        const std::string_view item = trim(value.substr(0, comma));
        // Exactly one digit, '0' to '4'. "01" fails on its length, and so does the empty item that
        // "1,,3" or a trailing comma leaves.
        if (item.size() != 1 || item[0] < '0' || item[0] >= '0' + kProgressChapters) {
            return "cleared needs chapter numbers 0 to 4, not '" + std::string(item.substr(0, 20)) + "'";
        }
        bool& slot = read.cleared[static_cast<std::size_t>(item[0] - '0')];
        if (slot) return "chapter " + std::string(item) + " is listed twice";
        slot = true;
        if (comma == std::string_view::npos) break;
        value = value.substr(comma + 1);
    }
    out = read;
    return {};
}

}  // namespace

int StoryProgress::cleared_count() const {
    int n = 0;
    for (bool c : cleared) n += c ? 1 : 0;
    return n;
}

// Gaps count: with 0, 1 and 3 cleared the answer is 2, not 4.
int StoryProgress::next_chapter() const {
    for (int c = 0; c < kProgressChapters; ++c) {
        if (!cleared[static_cast<std::size_t>(c)]) return c;
    }
    return kProgressChapters;
}

std::string progress_path() {
    std::string base = absolute_env("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = absolute_env("HOME");
        if (home.empty()) return {};
        base = home + "/.local/share";
    }
    return base + "/mosaiq/progress.ini";
}

ProgressRead parse_progress(std::string_view text, const std::string& file_name) {
    ProgressRead out;
    out.found = true;
    if (text.size() > kProgressFileLimit) {
        out.problem = file_name + ": larger than " + std::to_string(kProgressFileLimit) + " bytes";
        return out;
    }
    // Copied into the result only after the last line has passed, so a problem on any line leaves
    // nothing cleared.
    StoryProgress read;
    bool seen = false;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Files with CRLF line ends are accepted. The '\r' has to go before the byte check, which
        // would refuse it as a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string why;
        // Comment lines are checked too, so non-ASCII text is refused even after '#'. The unsigned
        // type matters: as signed chars, bytes from 0x80 up would be negative and be taken for
        // control characters.
        for (unsigned char c : line) {
            if ((c < 0x20 && c != '\t') || c >= 0x7F) why = "unexpected byte in the file";
        }
        line = trim(line);
        if (why.empty() && !line.empty() && line.front() != '#' && line.front() != ';') {
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                why = "expected key = value";
            } else if (trim(line.substr(0, eq)) != "cleared") {
                why = "unknown key '" + std::string(trim(line.substr(0, eq)).substr(0, 40)) + "'";
            } else if (seen) {
                why = "cleared is given twice";
            } else {
                seen = true;
                why = parse_cleared(trim(line.substr(eq + 1)), read);
            }
        }
        if (!why.empty()) {
            out.problem = file_name + ":" + std::to_string(line_number) + ": " + why;
            return out;
        }
    }
    // A file without a cleared line gets here with no problem and simply means nothing is cleared.
    out.progress = read;
    return out;
}

ProgressRead read_progress(const std::string& path) {
    ProgressRead out;
    std::string text;
    switch (platform::read_small_file(path, kProgressFileLimit, text, out.problem)) {
        case platform::SmallFileRead::kMissing:
            return out;
        case platform::SmallFileRead::kFailed:
            out.found = true;
            return out;
        case platform::SmallFileRead::kRead:
            break;
    }
    return parse_progress(text, path);
}

// The chapters come out in rising order in the form parse_cleared takes back: 0, 1 and 3 give
// "cleared = 0,1,3".
std::string format_progress(const StoryProgress& progress) {
    std::string list;
    for (int c = 0; c < kProgressChapters; ++c) {
        if (!progress.cleared[static_cast<std::size_t>(c)]) continue;
        if (!list.empty()) list += ",";
        list += std::to_string(c);
    }
    return "# Mosaiq story progress: the chapters cleared. The game rewrites this file.\n"
           "cleared = " + list + "\n";
}

bool write_progress(const std::string& path, const StoryProgress& progress, std::string& error) {
    if (path.empty()) {
        error = "no folder for the story progress (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    // A read-only file stays as it is: the player made it so.
    if (platform::marked_read_only(path)) {
        error = "cannot write " + path + ": the file is read-only";
        return false;
    }
    return platform::write_file_atomically(path, format_progress(progress), error);
}

ProgressStore::ProgressStore(std::string path, Warn warn) : path_(std::move(path)), warn_(std::move(warn)) {}

void ProgressStore::read_once() {
    if (read_) return;
    read_ = true;
    const ProgressRead r = read_progress(path_);
    progress_ = r.progress;
    // A missing file still counts as writable, so the first cleared chapter creates it.
    writable_ = !path_.empty() && r.problem.empty();
    if (!r.problem.empty()) {
        if (warn_) warn_(r.problem + " (story progress ignored and not saved this run)");
    } else if (r.found && platform::marked_read_only(path_)) {
        writable_ = false;
        if (warn_) warn_(path_ + ": read-only (story progress not saved this run)");
    }
}

const StoryProgress& ProgressStore::progress() {
    read_once();
    return progress_;
}

bool ProgressStore::writable() {
    read_once();
    return writable_;
}

// The file must be read first, because saving rewrites the whole list and would otherwise drop the
// chapters already in it. The chapter is marked in memory even when nothing can be saved, so the
// rest of the run still sees it.
void ProgressStore::mark_cleared(int chapter) {
    read_once();
    if (chapter < 0 || chapter >= kProgressChapters) return;
    bool& slot = progress_.cleared[static_cast<std::size_t>(chapter)];
    if (slot) return;
    slot = true;
    if (!writable_) return;
    std::string error;
    if (!write_progress(path_, progress_, error)) {
        writable_ = false;   // said once
        if (warn_) warn_("cannot save the story progress: " + error);
    }
}

ProgressStore& run_progress() {
    // Built at the first call, so the path is worked out once, from the environment at that
    // moment.
    static ProgressStore store(progress_path(),
                               [](const std::string& line) { std::cerr << "mosaiq: " << line << '\n'; });
    return store;
}

}  // namespace flow
