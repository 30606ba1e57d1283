// Fuzzes the zip side of the file layer: arbitrary bytes as a packed data set's graphic.zip.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

// Names a packed data set holds, and a few a hostile archive might aim at.
constexpr const char* kNames[] = {
    "graphic\\a.txt", "graphic\\x.png", "graphic\\sub\\b.csv", "graphic\\..\\graphic.zip",
    "graphic",        "graphic\\",      "graphic\\\\a.txt",
};

void read_lines(std::string_view path, std::int64_t size) {
    const int file = platform::file_open(path);
    if (file == 0) return;
    std::string line;
    std::int64_t count = 0;
    while (!platform::file_eof(file)) {
        if (platform::file_read_line(file, line) != 0) break;
        if (++count > size + 1) __builtin_trap();   // a line consumes at least one byte
    }
    platform::file_close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The archive is mounted from memory as a packed data set's graphic.zip is from its file:
    // the same zip reader, with no file to write and no folder around it to walk.
    const bool mounted = platform::mount_archive_bytes(
        "graphic", std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* name : kNames) {
        const bool exists = platform::file_exists(name);
        // Bytes no reader takes leave nothing behind, not even the last input's archive.
        if (exists && !mounted) __builtin_trap();
        const std::int64_t bytes = platform::file_size(name);
        if (exists != (bytes >= 0)) __builtin_trap();
        const auto whole = platform::read_file(name);
        // A broken entry may fail to read, but never yields more than it declares.
        if (whole && bytes >= 0 && static_cast<std::int64_t>(whole->size()) > bytes) __builtin_trap();
        if (exists) read_lines(name, bytes);
    }
    platform::unmount_data_root();
    return 0;
}
