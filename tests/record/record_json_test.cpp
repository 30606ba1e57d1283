// The record's JSON reader: one document reads line after line into storage it
// reuses, so nothing of an earlier line may show through, and what it returns must
// not depend on the caller's buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "record/record_json.h"

namespace {

using match::json::Document;
using match::json::Value;

// The value written back: strings raw (escapes decoded), numbers as written.
std::string show(const Value& v) {
    // Arrays and objects recurse through their items, so an item or key left from an earlier line
    // would show up in the text. Decoded quotes are not escaped again, so the result need not be
    // valid JSON: the key k\"ey comes back as "k"ey".
    switch (v.kind) {
        case Value::Kind::kNull:
            return "null";
        case Value::Kind::kBool:
            return v.boolean ? "true" : "false";
        case Value::Kind::kNumber:
            return std::string(v.text);
        case Value::Kind::kString:
            return "\"" + std::string(v.text) + "\"";
        case Value::Kind::kArray:
        case Value::Kind::kObject: {
            const bool object = v.kind == Value::Kind::kObject;
            std::string s = object ? "{" : "[";
            // Elements and members share one list, in source order; a member also carries its name
            // in key.
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0) s += ',';
                if (object) s += "\"" + std::string(v.items[i].key) + "\":";
                s += show(v.items[i]);
            }
            return s + (object ? "}" : "]");
        }
    }
    return "?";
}

// What a parse gives: the value written back, or "error: " and the message.
std::string read(Document& d, std::string_view text) {
    std::string error;
    // A null return means failure, and error is read in that case alone.
    const Value* v = d.parse(text, error);
    return v != nullptr ? show(*v) : "error: " + error;
}

// numbers(3, 5) gives [5,6,7], and n of 0 gives [].
std::string numbers(int n, int from) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + std::to_string(from + i);
    return s + "]";
}

TEST(RecordJson, ReadsEachTextWithTheSameDocument) {
    struct Case {
        std::string text;
        std::string read;
    };
    // The length is passed because construction from a plain literal would stop at the NUL; the
    // five bytes are quote, a, NUL, b, quote.
    const std::string nul_in_string("\"a\0b\"", 5);
    // The numbers run from 0 to 299 without repeats, so an item lost, left over or out of place
    // changes the text.
    const std::string big = "{\"a\":" + numbers(100, 0) + ",\"b\":" + numbers(100, 100) +
                            ",\"c\":" + numbers(100, 200) + "}";
    // In one document, in this order: a long line, then short ones, failures between.
    const std::vector<Case> cases = {
        {big, big},
        {R"({"ev":"draw","seat":1})", R"({"ev":"draw","seat":1})"},
        {R"( [[1,2],[3,[4,5]],{},[],6] )", "[[1,2],[3,[4,5]],{},[],6]"},
        {R"({"a":[1,2,{"b":)", "error: unexpected character at byte 15"},
        {R"({"c":3})", R"({"c":3})"},
        {R"({"k\"ey":"x\ny","t":"\u00e9\ud83c\udc04\/"})",
         "{\"k\"ey\":\"x\ny\",\"t\":\"\xC3\xA9\xF0\x9F\x80\x84/\"}"},
        {R"(["plain","a\tb","\\\\"])", "[\"plain\",\"a\tb\",\"\\\\\"]"},
        {R"({"n":null,"t":true,"f":false,"e":""})", R"({"n":null,"t":true,"f":false,"e":""})"},
        {R"("abc)", "error: unterminated string at byte 4"},
        {R"("ab\)", "error: bad escape at byte 5"},
        {R"("\u12)", "error: bad \\u escape at byte 3"},
        {R"("\u12x4")", "error: bad \\u escape at byte 6"},
        {R"("\ud800x")", "error: lone surrogate at byte 7"},
        {R"("\udc00")", "error: lone surrogate at byte 7"},
        {nul_in_string, "error: control character in a string at byte 2"},
        {"[1,2", "error: expected , or ] at byte 4"},
        {R"({"a" 1})", "error: expected : at byte 5"},
        {R"({"a":1 "b":2})", "error: expected , or } at byte 7"},
        {"{1:2}", "error: expected a key at byte 1"},
        {"-", "error: bad number at byte 1"},
        {"1.e5", "error: bad number at byte 2"},
        {"tru", "error: unexpected character at byte 0"},
        {"", "error: unexpected character at byte 0"},
        {"1 2", "error: text after the value at byte 2"},
        {std::string(33, '[') + std::string(33, ']'), std::string(33, '[') + std::string(33, ']')},
        {std::string(40, '['), "error: nested too deeply at byte 33"},
        {big, big},
        {"[7]", "[7]"},
    };
    // Declared outside the loop so that each case meets the storage left by the one before,
    // including parses that failed halfway.
    Document d;
    for (const Case& c : cases) EXPECT_EQ(read(d, c.text), c.read) << c.text;
}

TEST(RecordJson, WhatItReturnsOutlivesTheCallersText) {
    Document d;
    std::string line = R"({"ev":"win","yaku":"\u5f79 plain","tiles":[1,2]})";
    std::string error;
    const Value* v = d.parse(line, error);
    ASSERT_NE(v, nullptr) << error;
    // Overwriting at the same length keeps the buffer in place, so a value that still pointed into
    // it would now read as a run of x.
    line.assign(line.size(), 'x');
    EXPECT_EQ(show(*v), "{\"ev\":\"win\",\"yaku\":\"\xE5\xBD\xB9 plain\",\"tiles\":[1,2]}");
    ASSERT_NE(v->find("yaku"), nullptr);
    EXPECT_EQ(v->find("yaku")->text, "\xE5\xBD\xB9 plain");
    // The addresses are compared: find returns the item in the list, not a copy, and tiles is the
    // third member.
    EXPECT_EQ(v->find("tiles"), &v->items[2]);
    EXPECT_EQ(v->find("missing"), nullptr);
    EXPECT_EQ(v->find("tiles")->find("tiles"), nullptr) << "an array has no members";
}

TEST(RecordJson, NumbersKeepTheirTextAndLeadingInteger) {
    struct Case {
        const char* text;
        // The digits before any fraction or exponent, so -3e2 gives -3 and not -300. Values beyond
        // long long stop at its limits.
        long long integer;
        // Expected from is_integer(). It tells how the number is written, not whether it fits:
        // 9223372036854775808 is still true although integer was clamped.
        bool digits;
        // The nearest double. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
        // becomes 9007199254740992; 1E400 overflows to infinity.
        double number;
    };
    const Case cases[] = {
        {"0", 0, true, 0.0},
        {"-0", 0, true, 0.0},
        {"42", 42, true, 42.0},
        {"999999999999999999", 999999999999999999LL, true, 1e18},
        {"-999999999999999999", -999999999999999999LL, true, -1e18},
        {"9223372036854775807", LLONG_MAX, true, 9223372036854775807.0},
        {"9223372036854775808", LLONG_MAX, true, 9223372036854775808.0},
        {"-9223372036854775809", LLONG_MIN, true, -9223372036854775809.0},
        {"9007199254740993", 9007199254740993LL, true, 9007199254740992.0},
        {"12.5", 12, false, 12.5},
        {"-3e2", -3, false, -300.0},
        {"1E400", 1, false, HUGE_VAL},
    };
    Document d;
    for (const Case& c : cases) {
        // Inside an array the number is followed by a bracket, so the text kept for it must end
        // exactly at its last character.
        const std::string text = std::string("[") + c.text + "]";
        std::string error;
        const Value* v = d.parse(text, error);
        ASSERT_NE(v, nullptr) << c.text << ": " << error;
        ASSERT_EQ(v->items.size(), 1u);
        const Value& n = v->items[0];
        EXPECT_EQ(n.text, c.text);
        EXPECT_EQ(n.integer, c.integer) << c.text;
        EXPECT_EQ(n.is_integer(), c.digits) << c.text;
        // Compared without a tolerance, so the conversion must round correctly to the last bit.
        // The sign of -0 goes unchecked, since -0.0 equals 0.0.
        EXPECT_EQ(n.number(), c.number) << c.text;
    }
}

}  // namespace
