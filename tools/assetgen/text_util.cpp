// File I/O, hashing and string helpers for the generators.
#include "text_util.h"

#include <iconv.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

// Returns nullopt when the file can't be opened. An empty file gives an empty string instead,
// because str() still works after inserting an empty buffer has set the stream's failbit.
std::optional<std::string> read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool make_parent_dirs(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no folder part, so there is nothing to create.
    if (parent.empty()) return true;
    std::filesystem::create_directories(parent, ec);
    // A folder that already exists sets no error, so repeated calls succeed.
    return !ec;
}

bool write_bytes(const std::string& path, std::string_view bytes) {
    if (!make_parent_dirs(path)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Passing an earlier result as the seed continues the hash: hashing "a" and then "b" that way
// equals hashing "ab". Bytes are read as unsigned so that values from 0x80 up are not
// sign-extended.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Empty parts are kept: "a,,b" gives "a", "", "b", a trailing separator gives a last empty part,
// and empty text gives one empty part. The result is never empty.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string trim(std::string_view text) {
    const char* ws = " \t\r\n";
    auto b = text.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = text.find_last_not_of(ws);
    return std::string(text.substr(b, e - b + 1));
}

std::string substitute(std::string text, const std::vector<std::pair<std::string, std::string>>& vars) {
    for (const auto& [name, value] : vars) {
        const std::string key = "{{" + name + "}}";
        // The search resumes behind the inserted value, so a value containing its own key can't
        // loop forever. Variables later in the list do see values inserted earlier.
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

// Apostrophes pass unchanged, so attribute values built from this text need double quotes.
std::string xml_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool to_cp932(std::string_view utf8, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in(utf8);
    char* src = in.data();
    std::size_t left = in.size();
    // iconv advances the pointers and counts down the space left, so the size minus the remaining
    // room is the length written. On failure the output stays empty, with no partial text.
    std::string buf(in.size() * 2 + 16, '\0');
    char* dst = buf.data();
    std::size_t room = buf.size();
    bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return false;
    out.assign(buf.data(), buf.size() - room);
    return true;
}

}  // namespace assetgen
