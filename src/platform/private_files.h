// The player's own small files (settings, story progress): read within a size bound, written
// whole or not at all, in a folder only the player may enter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class SmallFileRead { kMissing, kRead, kFailed };

// Reads at most `limit` + 1 bytes of the regular file at `path` into `text`, so that a caller
// can tell a file over its limit; kFailed names the file and the reason in `problem`.
SmallFileRead read_small_file(const std::string& path, std::size_t limit, std::string& text,
                              std::string& problem);

// Makes the folder of `path` (mode 0700) when it is missing, writes `text` to a file beside
// `path`, sets it to 0600 and renames it over `path`, so that a reader sees the old file or
// the new one, never a part. False with the reason in `error`.
bool write_file_atomically(const std::string& path, std::string_view text, std::string& error);

// The player's own "read-only", by the file's mode: the game keeps off a file so marked, also
// where the system would let it write (as for root).
bool marked_read_only(const std::string& path);

}  // namespace platform
