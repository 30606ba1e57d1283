// CP932 <-> UTF-8 through iconv.
#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/platform.h"

namespace platform {

namespace {

// One converter per direction and thread, opened on first use: opening one looks up and
// loads the conversion tables, which costs far more than converting a line of a table.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts with iconv; each unit it cannot convert is skipped and replaced, its width guessed
// from the encoding it came in.
std::string convert(const Converter& converter, std::string_view in, std::string_view replacement,
                    bool from_cp932) {
    if (!converter.ok()) return std::string(in);
    iconv_t cd = converter.get();
    // Back to the initial shift state, whatever the last conversion left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one bad unit and carry on.
        out.append(replacement);
        std::size_t skip = 1;
        if (!from_cp932) {
            // One bad character: its lead byte and the continuation bytes that follow it, so a
            // stray byte never swallows the valid text after it.
            const auto c = static_cast<unsigned char>(*src);
            const std::size_t expected = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            skip = 1;
            while (skip < expected && skip < src_left &&
                   (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) {
                ++skip;
            }
        } else {
            const auto c = static_cast<unsigned char>(*src);
            const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
            const auto t = src_left >= 2 ? static_cast<unsigned char>(src[1]) : 0;
            const bool trail = t >= 0x40 && t <= 0xFC && t != 0x7F;
            skip = lead && trail ? 2 : 1;
        }
        if (skip > src_left) skip = src_left;
        src += skip;
        src_left -= skip;
    }
    {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        iconv(cd, nullptr, nullptr, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
    }
    return out;
}

}  // namespace

std::string cp932_to_utf8(std::string_view cp932) {
    // Bytes below 0x80 are the same characters in both: most table fields need no converter.
    if (std::all_of(cp932.begin(), cp932.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(cp932);
    }
    thread_local const Converter converter("UTF-8", "CP932");
    return convert(converter, cp932, "\xEF\xBF\xBD", true);
}

std::string utf8_to_cp932(std::string_view utf8) {
    thread_local const Converter converter("CP932", "UTF-8");
    return convert(converter, utf8, "?", false);
}

std::size_t cp932_length(std::string_view utf8) { return utf8_to_cp932(utf8).size(); }

}  // namespace platform
