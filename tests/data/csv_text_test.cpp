// Lines of table bytes split the way the platform's line reader splits a file.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/csv_text.h"

namespace {

std::vector<std::string> lines_of(const std::string& bytes) {
    mosaiq::csv::ByteLines lines(bytes);
    mosaiq::csv::ByteLines views(bytes);   // the same lines without copies
    std::vector<std::string> out;
    std::string line;
    std::string_view view;
    while (!lines.eof()) {
        if (!lines.read(line)) break;
        out.push_back(line);
        EXPECT_FALSE(views.eof());
        EXPECT_TRUE(views.read_view(view));
        EXPECT_EQ(view, line);
    }
    EXPECT_FALSE(lines.read(line)) << "nothing after the end";
    EXPECT_TRUE(views.eof());
    EXPECT_FALSE(views.read_view(view));
    return out;
}

// Splitting a line in one pass gives each field exactly as asking for it by number does.
TEST(Fields, SplitAgreesWithField) {
    const std::vector<std::string> lines = {
        "",
        "A",
        "A,1",
        "A,1,",
        ",,,",
        "A,1,B,C,D,E,F,G,H,I,J",
        "A,1,B,C,D,E,F,G,H,I,J,K,L",
        std::string("\x81,\x82,1"),
        "no commas at all here",
    };
    for (const std::string& line : lines) {
        std::array<std::string_view, 11> out{};
        const std::size_t count = mosaiq::csv::split(line, out);
        for (int i = 0; i < 11; ++i) {
            bool present = false;
            const std::string_view want = mosaiq::csv::field(line, i, present);
            EXPECT_EQ(out[static_cast<std::size_t>(i)], want) << line << " field " << i;
            EXPECT_EQ(static_cast<std::size_t>(i) < count, present) << line << " field " << i;
        }
    }
}

TEST(ByteLines, SplitAtCrLfOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"no line end", "AOI,1", {"AOI,1"}},
        {"last line ended", "AOI,1\r\nNINA,2\r\n", {"AOI,1", "NINA,2"}},
        {"empty lines", "\r\n\r\nx", {"", "", "x"}},
        {"lone CR and LF stay", "a\rb\nc\r\n", {"a\rb\nc"}},
        {"CR before CR LF", "a\r\r\nb", {"a\r", "b"}},
        {"CR at the end", "a\r", {"a\r"}},
        // The trail byte of a double-byte character is never a line end.
        {"trail byte CR", std::string("\x82\r\nx\r\ny"), {std::string("\x82\r\nx"), "y"}},
        {"lead byte before CR LF", std::string("\x83\x41\r\nz"), {std::string("\x83\x41"), "z"}},
        {"lead byte at the end", std::string("ab\x81"), {std::string("ab\x81")}},
        // Lead-range bytes pair up from the line's start or the last byte outside the range.
        {"even lead run before CR LF", std::string("\x81\x81\r\nx"),
         {std::string("\x81\x81"), "x"}},
        {"odd lead run before CR LF", std::string("a\x81\xE0\x9F\r\nx\r\ny"),
         {std::string("a\x81\xE0\x9F\r\nx"), "y"}},
        {"trail outside the lead range", std::string("\x81" "A\x81\r\nx\r\ny"),
         {std::string("\x81" "A\x81\r\nx"), "y"}},
        {"trail CR then a real one", std::string("\x82\r\r\nx"), {std::string("\x82\r"), "x"}},
        {"bytes next to the lead range", std::string("\x80\xA0\xFD\r\nx"),
         {std::string("\x80\xA0\xFD"), "x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines_of(c.bytes), c.lines) << c.name;
    }
}

}  // namespace
