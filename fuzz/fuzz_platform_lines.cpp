// Fuzzes the line reader of the file layer with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_platform_files.h"
#include "platform/platform.h"

namespace {

bool is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A line may hold CR LF only as the trail byte of a double-byte character and what follows it.
bool has_bare_crlf(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (is_lead(c)) {
            ++i;
            continue;
        }
        if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzzfiles::put("data", "f.csv", data, size)) __builtin_trap();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (platform::file_size("data\\f.csv") != static_cast<std::int64_t>(size)) __builtin_trap();
    const auto whole = platform::read_file("data\\f.csv");
    if (!whole || *whole != input) __builtin_trap();

    const int file = platform::file_open("data\\f.csv");
    if (file == 0) __builtin_trap();
    // Only the CR LF separators are dropped: the lines put back together are the file. Each
    // line is matched against the input where it must start, so none is copied.
    std::size_t lines = 0;
    std::size_t at = 0;   // where the next line (or the separator before it) starts
    std::string line;
    while (!platform::file_eof(file)) {
        if (platform::file_read_line(file, line) != 0) break;
        // Every call consumes at least one byte, so more lines than bytes means a hang.
        if (++lines > size + 1) __builtin_trap();
        if (has_bare_crlf(line)) __builtin_trap();
        if (lines > 1) {
            if (input.substr(at, 2) != "\r\n") __builtin_trap();
            at += 2;
        }
        if (input.substr(at, line.size()) != line) __builtin_trap();
        at += line.size();
    }
    if (!platform::file_eof(file)) __builtin_trap();
    if (platform::file_read_line(file, line) != -1 || !line.empty()) __builtin_trap();
    if (platform::file_close(file) != 0) __builtin_trap();
    if (at != size && input.substr(at) != "\r\n") __builtin_trap();
    return 0;
}
