// A small JSON reader for the match record's lines: values keep their key order
// and numbers keep their text, so the record's form can be checked, not only its
// content.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match::json {

struct Member;

struct Value {
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    bool boolean = false;
    double number = 0.0;
    std::string text;  // a string's content, or a number as written
    // A number's leading integer, read as strtoll would (clamped when too long); 0 otherwise.
    long long integer = 0;
    bool digits = false;  // a number written as digits only, with an optional minus
    std::vector<Value> items;
    std::vector<Member> members;  // in the order written

    bool is_integer() const { return kind == Kind::kNumber && digits; }
    // The member `key`; null when absent or not an object.
    const Value* find(std::string_view key) const;
};

struct Member {
    std::string key;
    Value value;
};

// One complete JSON text (surrounding blanks allowed). On failure `error` names
// the fault and its byte offset.
std::optional<Value> parse(std::string_view text, std::string& error);

}  // namespace match::json
