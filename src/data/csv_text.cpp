// Byte-level helpers shared by the CSV loaders.
#include "data/csv_text.h"

#include <limits>

#include "platform/platform.h"

namespace mosaiq::csv {

bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool ByteLines::read(std::string& line) {
    line.clear();
    if (pos_ >= bytes_.size()) return false;
    // The line is copied whole once its end is found, not a byte at a time.
    std::size_t i = pos_;
    while (i < bytes_.size()) {
        const auto c = static_cast<unsigned char>(bytes_[i]);
        if (c == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n') {
            line.assign(bytes_.data() + pos_, i - pos_);
            pos_ = i + 2;
            return true;
        }
        // A lone CR stays in the line; a lead byte takes the next byte with it, CR or not.
        i += is_lead_byte(c) && i + 1 < bytes_.size() ? 2 : 1;
    }
    line.assign(bytes_.data() + pos_, bytes_.size() - pos_);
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
        const std::size_t comma = line.find(',', start);
        out[count++] = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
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

std::string quote(std::string_view cp932_field) {
    // A damaged file can hold any byte; a line feed or an escape sequence would break the one
    // line a problem gets on the terminal.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : platform::cp932_to_utf8(cut(cp932_field, 40))) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace mosaiq::csv
