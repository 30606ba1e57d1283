// A small JSON reader for the match record's lines: values keep their key order
// and numbers keep their text, so the record's form can be checked, not only its
// content. A checker reads hundreds of thousands of lines, so a Document reads
// them into storage it keeps: no allocation per value once it has seen a line as
// big, and strings and numbers are views of its copy of the line.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace match::json {

// Kept to 64 bytes: the address sanitizer checks a copy that size at a few bytes, and a
// longer one in full, which was a tenth of a fuzzed record's run.
struct Value {
    enum class Kind : unsigned char { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    bool boolean = false;
    bool digits = false;  // a number written as digits only, with an optional minus
    // A number's leading integer, read as strtoll would (clamped when too long); 0 otherwise.
    long long integer = 0;
    std::string_view text;  // a string's content, or a number as written
    std::string_view key;   // the member's name, when this is a member of an object
    // An array's items, or an object's members (each with its key) in the order written.
    std::span<const Value> items;

    bool is_integer() const { return kind == Kind::kNumber && digits; }
    // A number's value as strtod reads it; 0 for anything else.
    double number() const;
    // The member `key`; null when absent or not an object.
    const Value* find(std::string_view key) const;
};
static_assert(sizeof(Value) <= 64);

// Reads JSON texts one after another. What parse returns views the document's
// own storage: it stays valid until the next parse.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // One complete JSON text (surrounding blanks allowed); null on failure, with
    // the fault and its byte offset appended to `error`.
    const Value* parse(std::string_view text, std::string& error);

private:
    // A block's values never move, so spans into it stay valid as the document grows.
    std::vector<std::vector<Value>> blocks_;
    std::size_t block_ = 0;    // the block being filled
    std::size_t used_ = 0;     // values used in it
    std::vector<Value> open_;  // finished values whose array or object is still open
    std::string line_;         // the text read; strings with escapes are decoded in it
    Value root_;

    class Reader;
    // Room for n values that stays where it is.
    std::span<Value> take(std::size_t n);
};

}  // namespace match::json
