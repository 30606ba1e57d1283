// Byte-level helpers shared by the CSV loaders.
#include "data/csv_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/platform.h"

namespace mosaiq::csv {

bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool LineSource::read_view(std::string_view& line) {
    if (!read(buffer_)) {
        line = {};
        return false;
    }
    line = buffer_;
    return true;
}

bool ByteLines::read(std::string& line) {
    std::string_view view;
    const bool ok = read_view(view);
    line.assign(view);
    return ok;
}

bool ByteLines::read_view(std::string_view& line) {
    line = {};
    if (pos_ >= bytes_.size()) return false;
    const std::string_view rest = bytes_.substr(pos_);
    // Jumps from one CR LF to the next instead of walking every byte. A CR right after a lead
    // byte is that byte's trail, and lead-range bytes pair up from the last byte outside that
    // range (or the line's start): an odd run of them before the CR takes it.
    for (std::size_t from = 0;;) {
        const std::size_t cr = rest.find("\r\n", from);
        if (cr == std::string_view::npos) break;
        std::size_t leads = 0;
        while (leads < cr && is_lead_byte(static_cast<unsigned char>(rest[cr - 1 - leads]))) {
            ++leads;
        }
        if (leads % 2 == 0) {
            line = rest.substr(0, cr);
            pos_ += cr + 2;
            return true;
        }
        from = cr + 1;
    }
    line = rest;
    pos_ = bytes_.size();
    return true;
}

PlatformFileLines::PlatformFileLines(std::string_view path) : handle_(platform::file_open(path)) {}

PlatformFileLines::~PlatformFileLines() { close(); }

bool PlatformFileLines::eof() { return handle_ == 0 || platform::file_eof(handle_); }

bool PlatformFileLines::read(std::string& line) {
    return handle_ != 0 && platform::file_read_line(handle_, line) == 0;
}

bool PlatformFileLines::close() {
    if (handle_ == 0) return true;
    const bool ok = platform::file_close(handle_) == 0;
    handle_ = 0;
    return ok;
}

std::string_view field(std::string_view line, int index, bool& present) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            present = false;
            return {};
        }
        start = comma + 1;
    }
    present = true;
    const std::size_t end = line.find(',', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::size_t split(std::string_view line, std::span<std::string_view> out) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < out.size()) {
        const char* from = line.data() + start;
        const std::size_t left = line.size() - start;
        const auto* comma =
            left > 0 ? static_cast<const char*>(std::memchr(from, ',', left)) : nullptr;
        const std::size_t length = comma == nullptr ? left : static_cast<std::size_t>(comma - from);
        out[count++] = std::string_view(from, length);
        if (comma == nullptr) break;
        start += length + 1;
    }
    for (std::size_t i = count; i < out.size(); ++i) out[i] = {};
    return count;
}

std::string_view cut(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    std::size_t i = 0;
    while (i < max_bytes) {
        const std::size_t step = is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > max_bytes) break;
        i += step;
    }
    return text.substr(0, i);
}

std::int32_t to_int(std::string_view text) {
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value >= kLimit ? kLimit - 1 : value);
}

void append_quoted(std::string& out, std::string_view cp932_field) {
    // A damaged file can hold any byte; a line feed or an escape sequence would break the one
    // line a problem gets on the terminal.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string_view cp932 = cut(cp932_field, 40);
    // ASCII reads the same in UTF-8: most fields need no converted copy.
    std::string converted;
    std::string_view utf8 = cp932;
    if (!std::all_of(cp932.begin(), cp932.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        converted = platform::cp932_to_utf8(cp932);
        utf8 = converted;
    }
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    // Printable stretches are added whole, not a byte at a time.
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x20 && b != 0x7F) continue;
        out.append(utf8.substr(from, i - from));
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
        from = i + 1;
    }
    out.append(utf8.substr(from));
    out += '"';
}

std::string quote(std::string_view cp932_field) {
    std::string out;
    append_quoted(out, cp932_field);
    return out;
}

}  // namespace mosaiq::csv
