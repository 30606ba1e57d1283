// A recursive-descent JSON reader, strict enough to catch a malformed record.
#include "match/record_json.h"

#include <charconv>
#include <climits>
#include <cstdlib>

namespace match::json {
namespace {

constexpr int kMaxDepth = 32;

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    std::optional<Value> document(std::string& error) {
        skip_blanks();
        std::optional<Value> v = value(0);
        if (v) {
            skip_blanks();
            if (i_ != s_.size()) fail("text after the value");
        }
        if (!error_.empty()) {
            error = error_ + " at byte " + std::to_string(i_);
            return std::nullopt;
        }
        return v;
    }

private:
    void fail(const char* what) {
        if (error_.empty()) error_ = what;
    }
    bool more() const { return i_ < s_.size(); }
    char peek() const { return more() ? s_[i_] : '\0'; }
    void skip_blanks() {
        while (more() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

    std::optional<Value> value(int depth) {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
            return std::nullopt;
        }
        Value v;
        const char c = peek();
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            v.kind = Value::Kind::kString;
            if (!string(v.text)) return std::nullopt;
            return v;
        }
        if (word("true")) {
            v.kind = Value::Kind::kBool;
            v.boolean = true;
            return v;
        }
        if (word("false")) {
            v.kind = Value::Kind::kBool;
            return v;
        }
        if (word("null")) return v;
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        fail("unexpected character");
        return std::nullopt;
    }

    std::optional<Value> number() {
        const std::size_t start = i_;
        const auto digits = [&] {
            const std::size_t from = i_;
            while (more() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ - from;
        };
        if (peek() == '-') ++i_;
        if (peek() == '0') {
            ++i_;
        } else if (digits() == 0) {
            fail("bad number");
            return std::nullopt;
        }
        if (peek() == '.') {
            ++i_;
            if (digits() == 0) {
                fail("bad number");
                return std::nullopt;
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            if (digits() == 0) {
                fail("bad number");
                return std::nullopt;
            }
        }
        Value v;
        v.kind = Value::Kind::kNumber;
        const std::string_view written = s_.substr(start, i_ - start);
        v.text = std::string(written);
        const char* first = written.data();
        const char* last = first + written.size();
        // from_chars, not strtoll and strtod: the checker reads every number of a record.
        const auto [end, ec] = std::from_chars(first, last, v.integer);
        if (ec == std::errc::result_out_of_range) {
            v.integer = written[0] == '-' ? LLONG_MIN : LLONG_MAX;
            v.digits = written.find_first_of(".eE") == std::string_view::npos;
        } else {
            v.digits = ec == std::errc() && end == last;
        }
        constexpr long long kExact = 1LL << 53;  // every integer up to here is a double
        if (v.digits && v.integer > -kExact && v.integer < kExact) {
            v.number = static_cast<double>(v.integer);
        } else if (std::from_chars(first, last, v.number).ec != std::errc()) {
            v.number = std::strtod(v.text.c_str(), nullptr);  // out of range: as strtod has it
        }
        return v;
    }

    static void put_utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool hex4(unsigned& out) {
        if (i_ + 4 > s_.size()) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            out <<= 4;
            if (h >= '0' && h <= '9')
                out |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                out |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                out |= static_cast<unsigned>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    bool string(std::string& out) {
        ++i_;  // the opening quote
        while (more()) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20) {
                fail("control character in a string");
                return false;
            }
            if (c != '\\') {
                // A run of plain characters goes in at once.
                std::size_t end = i_ + 1;
                while (end < s_.size()) {
                    const auto d = static_cast<unsigned char>(s_[end]);
                    if (d == '"' || d == '\\' || d < 0x20) break;
                    ++end;
                }
                out.append(s_.substr(i_, end - i_));
                i_ = end;
                continue;
            }
            ++i_;
            const char e = peek();
            ++i_;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) {
                        fail("bad \\u escape");
                        return false;
                    }
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            fail("lone surrogate");
                            return false;
                        }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        fail("lone surrogate");
                        return false;
                    }
                    put_utf8(out, cp);
                    break;
                }
                default:
                    fail("bad escape");
                    return false;
            }
        }
        fail("unterminated string");
        return false;
    }

    std::optional<Value> array(int depth) {
        Value v;
        v.kind = Value::Kind::kArray;
        ++i_;
        skip_blanks();
        if (peek() == ']') {
            ++i_;
            return v;
        }
        v.items.reserve(8);  // one allocation for most of a record's lists
        while (true) {
            skip_blanks();
            std::optional<Value> item = value(depth + 1);
            if (!item) return std::nullopt;
            v.items.push_back(std::move(*item));
            skip_blanks();
            if (peek() == ',') {
                ++i_;
                continue;
            }
            if (peek() == ']') {
                ++i_;
                return v;
            }
            fail("expected , or ]");
            return std::nullopt;
        }
    }

    std::optional<Value> object(int depth) {
        Value v;
        v.kind = Value::Kind::kObject;
        ++i_;
        skip_blanks();
        if (peek() == '}') {
            ++i_;
            return v;
        }
        v.members.reserve(16);  // a record line has at most 14 fields
        while (true) {
            skip_blanks();
            if (peek() != '"') {
                fail("expected a key");
                return std::nullopt;
            }
            std::string key;
            if (!string(key)) return std::nullopt;
            skip_blanks();
            if (peek() != ':') {
                fail("expected :");
                return std::nullopt;
            }
            ++i_;
            skip_blanks();
            std::optional<Value> item = value(depth + 1);
            if (!item) return std::nullopt;
            v.members.push_back({std::move(key), std::move(*item)});
            skip_blanks();
            if (peek() == ',') {
                ++i_;
                continue;
            }
            if (peek() == '}') {
                ++i_;
                return v;
            }
            fail("expected , or }");
            return std::nullopt;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string error_;
};

}  // namespace

const Value* Value::find(std::string_view key) const {
    for (const Member& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

std::optional<Value> parse(std::string_view text, std::string& error) {
    return Reader(text).document(error);
}

}  // namespace match::json
