// Byte-level helpers shared by the CSV loaders: platform-compatible lines, fields, atoi.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace mosaiq::csv {


// A source of lines ending in CR LF, read until its end-of-file test says so.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual bool eof() = 0;
    // False on a read failure.
    virtual bool read(std::string& line) = 0;
    // The same line as a view, valid until the next call; sources that hold their bytes
    // already hand it out without a copy.
    virtual bool read_view(std::string_view& line);
    // False when the source could not be released cleanly.
    virtual bool close() { return true; }

private:
    std::string buffer_;
};

// Splits bytes exactly like the platform's read-line: CR LF ends a line, a lone CR stays,
// a Shift-JIS lead byte always takes the next byte with it.
class ByteLines final : public LineSource {
public:
    explicit ByteLines(std::string_view bytes) : bytes_(bytes) {}
    bool eof() override { return pos_ >= bytes_.size(); }
    bool read(std::string& line) override;
    bool read_view(std::string_view& line) override;

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A file of the data root read through the platform file layer; closes on destruction.
class PlatformFileLines final : public LineSource {
public:
    explicit PlatformFileLines(std::string_view path);
    ~PlatformFileLines() override;
    PlatformFileLines(const PlatformFileLines&) = delete;
    PlatformFileLines& operator=(const PlatformFileLines&) = delete;
    bool is_open() const { return handle_ != 0; }
    bool eof() override;
    bool read(std::string& line) override;
    bool close() override;

private:
    int handle_ = 0;
};

bool is_lead_byte(unsigned char c);

// Field `index` (0-based) of a comma-separated line; `present` is false when the line has
// fewer fields (the result is then empty).
std::string_view field(std::string_view line, int index, bool& present);
// The first out.size() fields in one pass over the line, each as field() gives it; returns
// how many of them the line has (the rest are left empty).
std::size_t split(std::string_view line, std::span<std::string_view> out);

// At most `max_bytes` bytes, never ending inside a double-byte character.
std::string_view cut(std::string_view text, std::size_t max_bytes);

// The C library's atoi rules (leading white space, optional sign, digits up to the first
// non-digit, 0 without digits); out-of-range values saturate instead of being undefined.
std::int32_t to_int(std::string_view text);

// Quotes a field for a message: UTF-8, cut to a readable length, control bytes as \xNN.
std::string quote(std::string_view cp932_field);
// The same quoted field added to the end of `out`.
void append_quoted(std::string& out, std::string_view cp932_field);

}  // namespace mosaiq::csv
