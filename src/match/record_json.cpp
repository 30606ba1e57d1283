// A recursive-descent JSON reader, strict enough to catch a malformed record.
#include "match/record_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace match::json {

namespace {

// The root is depth 0, so values down to depth 32 are read and one at depth 33 fails. The limit
// bounds the recursion of value, array and object on hostile or broken nesting.
constexpr int kMaxDepth = 32;
// Values per block: most record lines hold a few dozen.
constexpr std::size_t kBlock = 64;

}  // namespace

// Reads the text once from front to back with the cursor i_. Each reading method returns false
// after a failure, and the callers unwind at once. Finished children wait on the document's open_
// stack until their container closes. Strings, keys and number texts are views into the input or
// into unescaped_, so the input must outlive the parsed values.
class Document::Reader {
public:
    Reader(Document& d, std::string_view s) : d_(d), s_(s) {}

    bool document(std::string& error) {
        skip_blanks();
        if (value(0, d_.root_)) {
            skip_blanks();
            if (i_ != s_.size()) fail("text after the value");
        }
        if (error_ != nullptr) {
            // i_ is where reading stopped, which can be a little past the start of the faulty
            // piece.
            error.append(error_).append(" at byte ").append(std::to_string(i_));
            return false;
        }
        return true;
    }

private:
    void fail(const char* what) {
        // Keeps the first message, the one nearest to the cause.
        if (error_ == nullptr) error_ = what;
    }
    bool more() const { return i_ < s_.size(); }
    // Gives '\0' at the end of the text. No token begins with it, so callers can compare without
    // testing the length first.
    char peek() const { return more() ? s_[i_] : '\0'; }
    void skip_blanks() {
        // A record line has no blanks: most calls end at the first test.
        while (more() && static_cast<unsigned char>(s_[i_]) <= ' ' &&
               (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

    bool value(int depth, Value& v) {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
            return false;
        }
        // The reset matters for null, which sets nothing further, and for false, which sets only
        // the kind.
        v = Value{};
        const char c = peek();
        if (c == '{') return object(depth, v);
        if (c == '[') return array(depth, v);
        if (c == '"') {
            v.kind = Value::Kind::kString;
            return string(v.text);
        }
        if (c == '-' || is_digit(c)) return number(v);
        if (c == 't' && word("true")) {
            v.kind = Value::Kind::kBool;
            v.boolean = true;
            return true;
        }
        if (c == 'f' && word("false")) {
            v.kind = Value::Kind::kBool;
            return true;
        }
        if (c == 'n' && word("null")) return true;
        fail("unexpected character");
        return false;
    }

    // The cast makes characters below '0' wrap to large values: '/' becomes 255, so one comparison
    // tests both ends.
    static bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    bool number(Value& v) {
        const std::size_t start = i_;
        const auto digits = [&] {
            const std::size_t from = i_;
            while (more() && is_digit(s_[i_])) ++i_;
            return i_ - from;
        };
        if (peek() == '-') ++i_;
        // A leading zero stands alone. For 012 the number ends after the 0, and the 1 is then
        // refused by whoever called value.
        if (peek() == '0') {
            ++i_;
        } else if (digits() == 0) {
            fail("bad number");
            return false;
        }
        bool fraction = false;  // a decimal point or an exponent
        if (peek() == '.') {
            fraction = true;
            ++i_;
            if (digits() == 0) {
                fail("bad number");
                return false;
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            fraction = true;
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            if (digits() == 0) {
                fail("bad number");
                return false;
            }
        }
        v.kind = Value::Kind::kNumber;
        const std::string_view written = s_.substr(start, i_ - start);
        v.text = written;
        const char* first = written.data();
        const char* last = first + written.size();
        const bool minus = written[0] == '-';
        // The largest value with 18 digits is 10^18 - 1, well below the limit of about 9.22 *
        // 10^18, so the loop needs no overflow test. The sign is not counted as a digit.
        if (!fraction && written.size() - (minus ? 1 : 0) <= 18) {
            // Digits only, too few to overflow: the common case, read here.
            long long n = 0;
            for (std::size_t k = minus ? 1 : 0; k < written.size(); ++k)
                n = n * 10 + (written[k] - '0');
            v.integer = minus ? -n : n;
            v.digits = true;
        } else if (const auto [end, ec] = std::from_chars(first, last, v.integer);
                   ec == std::errc::result_out_of_range) {
            // Out of range, integer is clamped to the nearer end. digits still tells whether the
            // number was written without a fraction or exponent.
            v.integer = minus ? LLONG_MIN : LLONG_MAX;
            v.digits = written.find_first_of(".eE") == std::string_view::npos;
        } else {
            // For 1.5 the integer read stops at the point: integer is 1, but end is not last, so
            // digits is false and marks it as not a whole number.
            v.digits = ec == std::errc() && end == last;
        }
        constexpr long long kExact = 1LL << 53;  // every integer up to here is a double
        // Within this range the cast loses nothing and a second parse is saved. Everything else,
        // fractions included, is parsed from its text.
        if (v.digits && v.integer > -kExact && v.integer < kExact) {
            v.number = static_cast<double>(v.integer);
        } else if (std::from_chars(first, last, v.number).ec != std::errc()) {
            // Out of range: as strtod has it. The line goes on past the number.
            v.number = std::strtod(std::string(written).c_str(), nullptr);
        }
        return true;
    }

    void put(char c) { d_.unescaped_ += c; }

    // Writes one to four bytes by size of the code point. U+20AC takes the three-byte branch and
    // becomes E2 82 AC.
    void put_utf8(unsigned cp) {
        if (cp < 0x80) {
            put(static_cast<char>(cp));
        } else if (cp < 0x800) {
            put(static_cast<char>(0xC0 | (cp >> 6)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            put(static_cast<char>(0xE0 | (cp >> 12)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            put(static_cast<char>(0xF0 | (cp >> 18)));
            put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool hex4(unsigned& out) {
        // All four digits must be present before any is read, so the loop needs no bounds test of
        // its own.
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

    // The end of the run of plain characters from `from`: neither a quote, a
    // backslash nor a control character.
    std::size_t plain_run(std::size_t from) const {
        static constexpr std::array<bool, 256> kPlain = [] {
            std::array<bool, 256> t{};
            for (std::size_t c = 0x20; c < t.size(); ++c) t[c] = c != '"' && c != '\\';
            return t;
        }();
        while (from < s_.size() && kPlain[static_cast<unsigned char>(s_[from])]) ++from;
        return from;
    }

    // A string without escapes is a view of the text; one with escapes is decoded
    // into the document. Decoding never takes more bytes than it reads, so with room
    // for the whole text the decoded strings never move.
    bool string(std::string_view& out) {
        ++i_;  // the opening quote
        const std::size_t start = i_;
        // If the plain run ends at the closing quote, the string is returned without a copy.
        // Otherwise the run read so far is copied and decoding goes on from there.
        i_ = plain_run(i_);
        if (peek() == '"') {
            out = s_.substr(start, i_ - start);
            ++i_;
            return true;
        }
        std::string& u = d_.unescaped_;
        // Reserved only while the buffer is empty: growing it later would move bytes that views
        // handed out earlier still point to.
        if (u.empty() && u.capacity() < s_.size()) u.reserve(s_.size());
        const std::size_t from = u.size();
        u.append(s_.substr(start, i_ - start));
        while (more()) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                out = std::string_view(u).substr(from);
                return true;
            }
            if (c < 0x20) {
                fail("control character in a string");
                return false;
            }
            if (c != '\\') {
                // The character at i_ is already known to be plain, so the run can start one
                // further and is copied in one piece.
                const std::size_t end = plain_run(i_ + 1);
                u.append(s_.substr(i_, end - i_));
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
                    put(e);
                    break;
                case 'b':
                    put('\b');
                    break;
                case 'f':
                    put('\f');
                    break;
                case 'n':
                    put('\n');
                    break;
                case 'r':
                    put('\r');
                    break;
                case 't':
                    put('\t');
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) {
                        fail("bad \\u escape");
                        return false;
                    }
                    // Code points above FFFF come as two escapes, high half first. D83D followed
                    // by DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hex. Either half
                    // alone is refused, as it has no valid UTF-8 form.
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
                    put_utf8(cp);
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

    // Moves the values opened since `first` into a block of their own.
    std::span<const Value> close(std::size_t first) {
        // Inner containers close before their parent gets them, so everything from first on
        // belongs to this one. For [1,[2,3]] the inner array moves out 2 and 3, is pushed itself,
        // and the outer array then moves out two values.
        std::vector<Value>& open = d_.open_;
        const std::span<Value> room = d_.take(open.size() - first);
        std::copy(open.begin() + static_cast<std::ptrdiff_t>(first), open.end(), room.begin());
        // Shrinking keeps the capacity, so the stack is reused by the next container.
        open.resize(first);
        return room;
    }

    bool array(int depth, Value& v) {
        v.kind = Value::Kind::kArray;
        ++i_;
        skip_blanks();
        if (peek() == ']') {
            ++i_;
            return true;
        }
        const std::size_t first = d_.open_.size();
        while (true) {
            skip_blanks();
            // Read into a local and pushed afterwards, because reading a nested value pushes to
            // open_ too and may move its elements.
            Value item;
            // After a comma a value must follow, so [1,] fails here on the bracket.
            if (!value(depth + 1, item)) return false;
            d_.open_.push_back(item);
            skip_blanks();
            const char next = peek();
            if (next == ',') {
                ++i_;
                continue;
            }
            if (next == ']') {
                ++i_;
                v.items = close(first);
                return true;
            }
            fail("expected , or ]");
            return false;
        }
    }

    bool object(int depth, Value& v) {
        v.kind = Value::Kind::kObject;
        ++i_;
        skip_blanks();
        if (peek() == '}') {
            ++i_;
            return true;
        }
        const std::size_t first = d_.open_.size();
        while (true) {
            skip_blanks();
            // This also refuses a comma before the closing brace.
            if (peek() != '"') {
                fail("expected a key");
                return false;
            }
            std::string_view key;
            if (!string(key)) return false;
            skip_blanks();
            if (peek() != ':') {
                fail("expected :");
                return false;
            }
            ++i_;
            skip_blanks();
            Value item;
            if (!value(depth + 1, item)) return false;
            // Set after value has run, since value begins by resetting the whole item and would
            // wipe the key.
            item.key = key;
            d_.open_.push_back(item);
            skip_blanks();
            const char next = peek();
            if (next == ',') {
                ++i_;
                continue;
            }
            if (next == '}') {
                ++i_;
                v.items = close(first);
                return true;
            }
            fail("expected , or }");
            return false;
        }
    }

    Document& d_;
    std::string_view s_;
    std::size_t i_ = 0;
    const char* error_ = nullptr;
};

const Value* Value::find(std::string_view name) const {
    if (kind != Kind::kObject) return nullptr;
    // A linear search in written order. Repeated keys are not refused while reading, and the first
    // one is found.
    for (const Value& m : items) {
        if (m.key == name) return &m;
    }
    return nullptr;
}

Document::Document() { open_.reserve(kBlock); }
Document::~Document() = default;

std::span<Value> Document::take(std::size_t n) {
    // Goes on to the next block when the rest of this one is too small; the places left behind
    // stay unused until the next parse. A block's size is fixed when it is made, so spans given
    // out earlier remain in place.
    while (block_ < blocks_.size() && blocks_[block_].size() - used_ < n) {
        ++block_;
        used_ = 0;
    }
    // A container with 100 values gets a block of 100, while smaller ones share blocks of kBlock.
    if (block_ == blocks_.size()) blocks_.emplace_back(std::max(n, kBlock));
    const std::span<Value> room(blocks_[block_].data() + used_, n);
    used_ += n;
    return room;
}

const Value* Document::parse(std::string_view text, std::string& error) {
    // Blocks and buffers are rewound, not freed, so parsing line after line soon needs no new
    // memory. It also means that the values and decoded strings of the previous parse are
    // overwritten, and the returned pointer is good only until the next call.
    block_ = 0;
    used_ = 0;
    open_.clear();
    unescaped_.clear();
    root_ = Value{};
    return Reader(*this, text).document(error) ? &root_ : nullptr;
}

}  // namespace match::json
