// Fuzzes the match-record checker with arbitrary record files: it reads any bytes without
// crashing, and every violation it reports names a line of the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "match/record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // find, that is memchr: a loop here would add a traced comparison for every byte.
    long lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++lines;
    for (const match::RecordViolation& v : match::check_record(text)) {
        if (v.line < 0 || v.line > lines || v.what.empty()) __builtin_trap();
    }
    return 0;
}
