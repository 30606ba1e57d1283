// Reading and changing a record's lines as text in tests, field by field.
#pragma once

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace record_text {

// The first four integers of the list field "field":[...] on the line; none found: zeros.
inline std::array<int, 4> four(const std::string& line, const std::string& field) {
    std::array<int, 4> out{};
    std::size_t at = line.find("\"" + field + "\":[");
    if (at == std::string::npos) return out;
    const char* p = line.c_str() + at + field.size() + 4;
    for (int& v : out) {
        char* end = nullptr;
        v = static_cast<int>(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
    }
    return out;
}

// The line with the first integer of "field":[...] moved by `by`.
inline std::string bump_first(const std::string& line, const std::string& field, int by) {
    const std::size_t at = line.find("\"" + field + "\":[");
    if (at == std::string::npos) return line;
    const std::size_t start = at + field.size() + 4;
    const std::size_t end = line.find_first_of(",]", start);
    return line.substr(0, start) + std::to_string(std::stoi(line.substr(start, end - start)) + by) +
           line.substr(end);
}

// The event kind of a line, "" for none.
inline std::string ev_of(const std::string& line) {
    const std::string head = "{\"ev\":\"";
    if (line.rfind(head, 0) != 0) return {};
    return line.substr(head.size(), line.find('"', head.size()) - head.size());
}

// The keys of a line's object, in order (the record's strings hold no quotes).
inline std::vector<std::string> keys_of(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = line.find('"', at)) != std::string::npos) {
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string::npos) break;
        if (close + 1 < line.size() && line[close + 1] == ':') out.push_back(line.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return out;
}

// "match N: points ..." for every end line of the record.
inline std::string listing(const std::vector<std::string>& lines) {
    std::string out;
    int n = 0;
    for (const std::string& l : lines) {
        if (ev_of(l) != "end") continue;
        const std::array<int, 4> p = four(l, "points");
        out += "match " + std::to_string(++n) + ": points " + std::to_string(p[0]) + " " +
               std::to_string(p[1]) + " " + std::to_string(p[2]) + " " + std::to_string(p[3]) + "\n";
    }
    return out;
}

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace record_text
