// Small helpers shared by the generators: file I/O, hashing, string handling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

std::optional<std::string> read_text(const std::string& path);
bool write_bytes(const std::string& path, std::string_view bytes);
bool make_parent_dirs(const std::string& path);

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ULL);

std::vector<std::string> split(std::string_view text, char sep);
std::string trim(std::string_view text);
// Replaces every {{NAME}} with its value; unknown names stay as they are.
std::string substitute(std::string text, const std::vector<std::pair<std::string, std::string>>& vars);
std::string xml_escape(std::string_view text);

// UTF-8 to CP932 through iconv; false (with `bad` set to the offending text) when a character
// has no CP932 form.
bool to_cp932(std::string_view utf8, std::string& out);

}  // namespace assetgen
