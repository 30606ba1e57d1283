// Bounded reads and atomic writes of the player's own small files.
#include "platform/private_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

// Loads a small file into memory up to a bound, replaces one through a temporary file beside it,
// and tests a file's owner-write bit. The three functions share no state. Filesystem errors come
// back through error_code, and reading and writing turn a failure into a message for the caller. A
// missing file is told apart from a failed read and leaves `text` and `problem` untouched.
SmallFileRead read_small_file(const std::string& path, std::size_t limit, std::string& text,
                              std::string& problem) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return SmallFileRead::kMissing;
    if (!fs::is_regular_file(path, ec)) {
        problem = path + ": not a regular file";
        return SmallFileRead::kFailed;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = path + ": cannot be read";
        return SmallFileRead::kFailed;
    }
    // One byte past the limit is enough to know it is too large.
    text.assign(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // With limit 100, a 40-byte file leaves 40 bytes here and a 5000-byte one 101, which the
    // caller sees as too large.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Reaching the end early sets failbit too, so testing !in would refuse every file within the
    // limit.
    if (in.bad()) {
        problem = path + ": cannot be read";
        return SmallFileRead::kFailed;
    }
    return SmallFileRead::kRead;
}

bool write_file_atomically(const std::string& path, std::string_view text, std::string& error) {
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return false;
        }
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    // In the same folder, so the rename stays on one file system; the process id keeps two running
    // programs off each other's temporary file.
    const fs::path temp =
        folder / (target.filename().string() + ".tmp-" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Buffered bytes may fail only on their way to the system, so they are pushed out before
        // the check.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    ec);
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

bool marked_read_only(const std::string& path) {
    std::error_code ec;
    const fs::perms p = fs::status(path, ec).permissions();
    // Mode 0444 gives true, 0644 false; a file whose status cannot be had counts as not marked.
    return !ec && (p & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace platform
