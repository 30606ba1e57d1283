// Fuzzes the match-record checker with arbitrary record files: it reads any bytes without
// crashing, and every violation it reports names a line of the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record/record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // find, that is memchr: a loop here would add a traced comparison for every byte.
    long lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        ++lines;
    // One checker for every run, as a tool checking many records would keep it: each run
    // starts it again, and the memory it grew stays.
    static match::RecordChecker checker;
    checker.check(text);
    for (const match::RecordViolation& v : checker.violations()) {
        if (v.line < 0 || v.line > lines || v.what.empty()) __builtin_trap();
    }
    return 0;
}
