// Fuzzes the CP932 <-> UTF-8 conversions with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

// Well-formed UTF-8 by structure (lead byte and continuation count), enough to catch a torn
// sequence written out by the converter.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

bool is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Shift-JIS by structure: a lead byte is always followed by a trail byte.
bool whole_cp932(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (is_lead(static_cast<unsigned char>(s[i]))) {
            if (i + 1 >= s.size()) return false;
            ++i;
        }
    }
    return true;
}

bool ascii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = platform::cp932_to_utf8(bytes);
    if (!valid_utf8(utf8)) __builtin_trap();
    // Each input byte yields at most one character of at most three bytes (U+FFFD included).
    if (utf8.size() > 3 * size) __builtin_trap();

    const std::string cp932 = platform::utf8_to_cp932(bytes);
    if (!whole_cp932(cp932)) __builtin_trap();
    if (cp932.size() > 2 * size) __builtin_trap();
    if (platform::cp932_length(bytes) != cp932.size()) __builtin_trap();

    // Text decoded from CP932 encodes back into whole characters.
    const std::string again = platform::utf8_to_cp932(utf8);
    if (!whole_cp932(again)) __builtin_trap();

    if (ascii(bytes)) {
        if (utf8 != bytes || cp932 != bytes) __builtin_trap();
        if (platform::cp932_length(bytes) != size) __builtin_trap();
    }
    return 0;
}
