// A recursive-descent JSON reader, strict enough to catch a malformed record.
#include "record/record_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace match::json {

namespace {

// Turns one line of JSON text into a tree of Values kept in storage that a Document uses again for
// the next line. parse resets that storage, copies the text and runs a Reader over the copy, which
// descends through value, array and object with p_ as the shared cursor. Finished children wait on
// the open_ stack until their container closes, and close then moves them into a block obtained
// from take. When value or one of the methods it returns through gives false, the fault is already
// recorded, and callers pass the false up to document, which writes the message.
constexpr int kMaxDepth = 32;
// Values per block: most record lines hold a few dozen.
constexpr std::size_t kBlock = 64;

}  // namespace

// Reads the document's copy of the text, which ends in a '\0' that no rule takes:
// the scanning loops stop there without counting. Escaped strings are decoded in
// place, as decoding never takes more bytes than it reads.
class Document::Reader {
public:
    // The pointers go into line_, so line_ must not be assigned or resized while the Reader lives.
    // Decoding only overwrites characters in place.
    explicit Reader(Document& d)
        : d_(d), begin_(d.line_.data()), end_(begin_ + d.line_.size()), p_(d.line_.data()) {}

    bool document(std::string& error) {
        skip_blanks();
        if (value(0, d_.root_)) {
            // value stops right behind the root, so only blanks may remain: `1 2` fails here at
            // byte 2.
            skip_blanks();
            if (p_ != end_) fail("text after the value");
        }
        if (error_ != nullptr) {
            // The offset is where the cursor stood when reading stopped: `{"a" 1}` gives byte 5,
            // the 1 found in place of the colon.
            const std::string at = " at byte " + std::to_string(p_ - begin_);
            error.reserve(error.size() + std::strlen(error_) + at.size());
            error.append(error_).append(at);
            return false;
        }
        return true;
    }

private:
    // Plain char may be signed. Without the cast a byte from 0x80 up would turn into a huge index
    // into the 256-entry tables.
    static std::size_t byte(char c) { return static_cast<unsigned char>(c); }
    // Characters below '0' wrap round to large values, so one comparison checks both ends: '/'
    // gives 255 and ':' gives 10.
    static bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    // The first fault is kept and later ones are ignored. Only the pointer is stored, so `what`
    // must be a literal or live as long as the Reader.
    void fail(const char* what) {
        if (error_ == nullptr) error_ = what;
    }
    void skip_blanks() {
        static constexpr std::array<bool, 256> kBlank = [] {
            std::array<bool, 256> t{};
            t[' '] = t['\t'] = t['\n'] = t['\r'] = true;
            return t;
        }();
        // Scanning loops keep the cursor in a local: every use of a member is one more
        // check and traced comparison in the fuzz build.
        char* p = p_;
        while (kBlank[byte(*p)]) ++p;
        p_ = p;
    }
    // Past the run of plain string characters: neither a quote, a backslash nor a
    // control character (the final '\0' among them).
    void skip_plain() {
        // Bytes from 0x80 up count as plain, so multi-byte UTF-8 characters pass through as they
        // are.
        static constexpr std::array<bool, 256> kPlain = [] {
            std::array<bool, 256> t{};
            for (std::size_t c = 0x20; c < t.size(); ++c) t[c] = c != '"' && c != '\\';
            return t;
        }();
        char* p = p_;
        while (kPlain[byte(*p)]) ++p;
        p_ = p;
    }
    // On a mismatch the cursor stays where it was, so the fault is reported at the start of the
    // word. The length is tested first, as the view must not reach past the text.
    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
            return false;
        p_ += w.size();
        return true;
    }

    // `v` comes fresh.
    bool value(int depth, Value& v) {
        // The root has depth 0 and each container adds one, so depths 0 to 32 pass and 33 fails.
        // This bounds the recursion between value, array and object, and with it the use of the
        // stack.
        if (depth > kMaxDepth) {
            fail("nested too deeply");
            return false;
        }
        // At the end of the text this reads the final '\0', which lands in the default case and
        // fails as an unexpected character.
        switch (*p_) {
            case '{':
                return object(depth, v);
            case '[':
                return array(depth, v);
            case '"':
                v.kind = Value::Kind::kString;
                return string(v.text);
            case 't':
                // What follows the word is left to the caller: in `truex` the word is taken, and
                // the x then fails as text after the value or as a missing comma.
                if (!word("true")) break;
                v.kind = Value::Kind::kBool;
                v.boolean = true;
                return true;
            case 'f':
                if (!word("false")) break;
                // A fresh Value already has boolean false, and kind kNull for the case below, so
                // neither is set again.
                v.kind = Value::Kind::kBool;
                return true;
            case 'n':
                if (!word("null")) break;
                return true;
            default:
                if (*p_ == '-' || is_digit(*p_)) return number(v);
                break;
        }
        fail("unexpected character");
        return false;
    }

    // Checks the grammar by hand first, then converts the accepted characters. A leading 0 ends
    // the whole part, so `01` yields 0 and leaves the 1 for the caller to reject.
    bool number(Value& v) {
        const char* const start = p_;
        const auto digits = [&] {
            char* p = p_;
            while (is_digit(*p)) ++p;
            const std::ptrdiff_t n = p - p_;
            p_ = p;
            return n;
        };
        if (*p_ == '-') ++p_;
        if (*p_ == '0') {
            ++p_;
        } else if (digits() == 0) {
            fail("bad number");
            return false;
        }
        bool fraction = false;  // a decimal point or an exponent
        if (*p_ == '.') {
            fraction = true;
            ++p_;
            if (digits() == 0) {
                fail("bad number");
                return false;
            }
        }
        if (*p_ == 'e' || *p_ == 'E') {
            fraction = true;
            ++p_;
            if (*p_ == '+' || *p_ == '-') ++p_;
            if (digits() == 0) {
                fail("bad number");
                return false;
            }
        }
        v.kind = Value::Kind::kNumber;
        const std::string_view written(start, static_cast<std::size_t>(p_ - start));
        v.text = written;
        const char* first = written.data();
        const char* last = first + written.size();
        const bool minus = written[0] == '-';
        // The largest 18-digit number is below LLONG_MAX, which has 19 digits. For `-42` the sign
        // is skipped, n becomes 4 and then 42, and is negated at the end.
        if (!fraction && written.size() - (minus ? 1 : 0) <= 18) {
            // Digits only, too few to overflow: the common case, read here.
            long long n = 0;
            for (const char* c = minus ? first + 1 : first; c != last; ++c) n = n * 10 + (*c - '0');
            v.integer = minus ? -n : n;
            v.digits = true;
        } else if (const auto [end, ec] = std::from_chars(first, last, v.integer);
                   ec == std::errc::result_out_of_range) {
            // from_chars leaves its result alone when the number is out of range, so the clamped
            // value is set by hand. The exact digits remain in text.
            v.integer = minus ? LLONG_MIN : LLONG_MAX;
            v.digits = !fraction;
        } else {
            // from_chars stops at a point or an exponent: `1.5` leaves integer 1 with end short of
            // last, so digits is false.
            v.digits = ec == std::errc() && end == last;
        }
        return true;
    }

    static char* put_utf8(char* out, unsigned cp) {
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return out;
    }

    // After a bad digit the cursor is left part way through, so a caller must give up on false, as
    // both do.
    bool hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = *p_++;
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

    // A string's content, decoded where it stands when it holds escapes: what is
    // written never passes what has been read.
    bool string(std::string_view& out) {
        ++p_;  // the opening quote
        char* const start = p_;
        skip_plain();
        // The place for the next decoded character. It equals p_ until the first escape, so a
        // string without escapes is returned with nothing copied.
        char* to = p_;
        while (p_ != end_) {
            const char c = *p_;
            if (c == '"') {
                ++p_;
                out = std::string_view(start, static_cast<std::size_t>(to - start));
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
                return false;
            }
            if (c != '\\') {
                // Plain characters get here only after an escape, so `to` lies before `from` and a
                // front-to-back copy of the overlapping ranges is right. In `a\nbc` the newline
                // lands at index 1 and bc moves from 3 and 4 to 2 and 3.
                const char* const from = p_;
                skip_plain();
                to = std::copy(from, static_cast<const char*>(p_), to);
                continue;
            }
            ++p_;
            const char e = *p_;  // the final '\0' when the text ends here
            // At the end of the text this steps past end_, where the loop's test would no longer
            // stop it. The '\0' must therefore go on failing in the default case.
            ++p_;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    *to++ = e;
                    break;
                case 'b':
                    *to++ = '\b';
                    break;
                case 'f':
                    *to++ = '\f';
                    break;
                case 'n':
                    *to++ = '\n';
                    break;
                case 'r':
                    *to++ = '\r';
                    break;
                case 't':
                    *to++ = '\t';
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
                    to = put_utf8(to, cp);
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
        // Inner containers have already closed and removed their own children, so what lies from
        // `first` on is exactly this container's children, in order.
        std::vector<Value>& open = d_.open_;
        const std::span<Value> room = d_.take(open.size() - first);
        std::copy(open.begin() + static_cast<std::ptrdiff_t>(first), open.end(), room.begin());
        open.resize(first);
        return room;
    }

    bool array(int depth, Value& v) {
        v.kind = Value::Kind::kArray;
        ++p_;
        skip_blanks();
        // Only an empty array may close here. After a comma a value must follow, so `[1,]` fails
        // at the bracket.
        if (*p_ == ']') {
            ++p_;
            return true;
        }
        const std::size_t first = d_.open_.size();
        while (true) {
            skip_blanks();
            // A local, not a slot in open_: reading a nested container pushes onto open_ and may
            // move its contents.
            Value item;
            if (!value(depth + 1, item)) return false;
            d_.open_.push_back(item);
            skip_blanks();
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                v.items = close(first);
                return true;
            }
            fail("expected , or ]");
            return false;
        }
    }

    bool object(int depth, Value& v) {
        v.kind = Value::Kind::kObject;
        ++p_;
        skip_blanks();
        if (*p_ == '}') {
            ++p_;
            return true;
        }
        const std::size_t first = d_.open_.size();
        while (true) {
            skip_blanks();
            if (*p_ != '"') {
                fail("expected a key");
                return false;
            }
            std::string_view key;
            if (!string(key)) return false;
            skip_blanks();
            if (*p_ != ':') {
                fail("expected :");
                return false;
            }
            ++p_;
            skip_blanks();
            Value item;
            if (!value(depth + 1, item)) return false;
            // The key still views the right characters after the value is read, since decoding
            // writes only inside the string being read. Repeated keys are all kept.
            item.key = key;
            d_.open_.push_back(item);
            skip_blanks();
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                v.items = close(first);
                return true;
            }
            fail("expected , or }");
            return false;
        }
    }

    Document& d_;
    // Must be declared before end_, whose initializer uses it: members are initialized in order of
    // declaration.
    const char* const begin_;
    const char* const end_;  // the final '\0'
    char* p_;
    const char* error_ = nullptr;
};

double Value::number() const {
    if (kind != Kind::kNumber) return 0.0;
    constexpr long long kExact = 1LL << 53;  // every integer up to here is a double
    // Fractions, exponents and integers of 2^53 or more in size, clamped ones included, are read
    // again from the text.
    if (digits && integer > -kExact && integer < kExact) return static_cast<double>(integer);
    double n = 0.0;
    if (std::from_chars(text.data(), text.data() + text.size(), n).ec != std::errc()) {
        // Out of range: as strtod has it. The text is a view into a line that goes on.
        n = std::strtod(std::string(text).c_str(), nullptr);
    }
    return n;
}

// A linear search in written order, so the first of repeated keys wins.
const Value* Value::find(std::string_view name) const {
    if (kind != Kind::kObject) return nullptr;
    for (const Value& m : items) {
        if (m.key == name) return &m;
    }
    return nullptr;
}

Document::Document() { open_.reserve(kBlock); }
Document::~Document() = default;

// Room left in a block that is too full is passed over until the next parse: with 60 of 64 used, a
// request for 10 moves on to the next block. A request above 64 that fits nowhere gets a new block
// of exactly its size.
std::span<Value> Document::take(std::size_t n) {
    while (block_ < blocks_.size() && blocks_[block_].size() - used_ < n) {
        ++block_;
        used_ = 0;
    }
    if (block_ == blocks_.size()) blocks_.emplace_back(std::max(n, kBlock));
    const std::span<Value> room(blocks_[block_].data() + used_, n);
    used_ += n;
    return room;
}

const Value* Document::parse(std::string_view text, std::string& error) {
    // Rewinding keeps the blocks allocated, but their values are overwritten, which is why earlier
    // results end here. line_ must be filled before the Reader is built, as that takes pointers
    // into it.
    block_ = 0;
    used_ = 0;
    open_.clear();
    line_.assign(text);
    root_ = Value{};
    return Reader(*this).document(error) ? &root_ : nullptr;
}

}  // namespace match::json
