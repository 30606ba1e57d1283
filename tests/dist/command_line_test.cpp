// Command-line habits of the programs: help and version on stdout with status 0, mistakes on
// stderr with a failing status, and every option a program lists documented for people.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "process.h"

namespace {

namespace fs = std::filesystem;

// The path holds a folder, so execvp in disttest::run starts that very file and doesn't search
// PATH for an installed program of the same name.
std::string program(const std::string& name) {
    return (fs::path(MOSAIQ_BINARY_DIR) / name).string();
}

TEST(CommandLine, HelpGoesToStdoutWithStatusZero) {
    const struct {
        std::string program;
        std::string arg;
    } cases[] = {
        {"mosaiq", "--help"},      {"mosaiq", "-h"},
        {"mosaiq-data", "--help"}, {"mosaiq-data", "-h"},
        {"mosaiq-data", "help"},   {"mosaiq-selfplay", "--help"},
        {"mosaiq-selfplay", "-h"}, {"mosaiq-selfplay", "help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arg);
        const disttest::Run r = disttest::run({program(c.program), c.arg});
        EXPECT_EQ(r.status, 0) << r.err;
        // rfind with position 0 can match only at the very start of the output. The space after
        // the name matters: without it "usage: mosaiq" would also accept the help of mosaiq-data.
        EXPECT_EQ(r.out.rfind("usage: " + c.program + " ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--version"), std::string::npos) << "help names --version";
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, VersionIsTheProgramAndTheRelease) {
    for (const char* name : {"mosaiq", "mosaiq-data", "mosaiq-selfplay"}) {
        SCOPED_TRACE(name);
        const disttest::Run r = disttest::run({program(name), "--version"});
        EXPECT_EQ(r.status, 0) << r.err;
        // The whole output is compared, newline included, so an extra line or a path printed in
        // place of the bare name fails.
        EXPECT_EQ(r.out, std::string(name) + " " + MOSAIQ_VERSION + "\n");
        EXPECT_EQ(r.err, "");
    }
    // The number is written out here on purpose of comparison: a new MOSAIQ_VERSION fails this
    // line until the literal is changed with it.
    EXPECT_STREQ(MOSAIQ_VERSION, "1.04") << "the release the data set and the window name";
}

TEST(CommandLine, MistakesGoToStderrWithAFailingStatus) {
    const struct {
        std::string program;
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {"mosaiq-data", {}, 2, "usage: mosaiq-data"},
        {"mosaiq-data", {"--helpme"}, 2, "unknown command '--helpme'"},
        {"mosaiq-data", {"cards", "--help"}, 2, "usage: mosaiq-data"},
        {"mosaiq-selfplay", {"--versions"}, 2, "unknown option '--versions'"},
        {"mosaiq", {"--versions"}, 2, "unknown option '--versions'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{program(c.program)};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // front() on an empty vector is undefined, and the first case has no arguments, hence the
        // choice.
        SCOPED_TRACE(c.program + (c.args.empty() ? "" : " " + c.args.front()));
        const disttest::Run r = disttest::run(argv);
        // Run::status is 127 when the program could not start and -1 when a signal killed it, so
        // neither passes for the expected 2.
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Hyphen and underscore count as part of a word, which keeps "--data" apart from a longer
// "--data-dir". The cast is needed because the README holds UTF-8: its bytes can be negative as
// char, and isalnum is undefined for those.
bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The long options a program's help lists: "--name" wherever it stands.
std::set<std::string> listed_options(const std::string& help) {
    std::set<std::string> out;
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        // A "--" straight after a word character lies inside a word or a run of dashes and starts
        // no option.
        if (at > 0 && word_char(help[at - 1])) continue;
        std::size_t end = at + 2;
        while (end < help.size() && word_char(help[end])) ++end;
        // From "[--seed N]" this takes "--seed", stopping at the space; a bare "--" has nothing
        // after it and is left out.
        if (end > at + 2) out.insert(help.substr(at, end - at));
    }
    return out;
}

// The commands a program's help lists: the first word of a line indented by two spaces.
std::set<std::string> listed_commands(const std::string& help) {
    std::set<std::string> out;
    for (std::size_t at = help.find("\n  "); at != std::string::npos;
         at = help.find("\n  ", at + 1)) {
        // Skips the newline and the two spaces. On a line indented more deeply this is another
        // space, so no letters are read and the line is passed over.
        std::size_t end = at + 3;
        while (end < help.size() && std::islower(static_cast<unsigned char>(help[end]))) ++end;
        // The word must end in a space or a comma: "  yaku  text" gives "yaku", while "
        // mosaiq-data yaku" stops at the hyphen and gives nothing.
        if (end > at + 3 && end < help.size() && (help[end] == ' ' || help[end] == ',')) {
            out.insert(help.substr(at + 3, end - at - 3));
        }
    }
    return out;
}

// `word` stands alone in `text`: not the start of a longer option or command.
bool has_word(const std::string& text, const std::string& word) {
    // An occurrence inside a longer word doesn't settle the matter; the search goes on one
    // character later, since the word may still stand alone further down.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !word_char(text[at - 1])) &&
            (end == text.size() || !word_char(text[end]))) {
            return true;
        }
    }
    return false;
}

// A manual page's text as a reader sees the option names: roff's "\-" is a plain hyphen.
std::string page_text(const fs::path& page) {
    std::string text = disttest::slurp(page);
    // Erasing the backslash leaves the hyphen at the same index, so the search resumes there:
    // "\-\-data" becomes "--data", the form has_word looks for.
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
        text.erase(at, 1);
    }
    return text;
}

TEST(CommandLine, EveryListedOptionIsInTheManualPageAndTheReadme) {
    const std::string readme = disttest::slurp(fs::path(MOSAIQ_SOURCE_DIR) / "README.md");
    const struct {
        std::string program;
        std::string page;
        std::set<std::string> (*listed)(const std::string&);
    } cases[] = {
        {"mosaiq", "mosaiq.6.in", listed_options},
        {"mosaiq-selfplay", "mosaiq-selfplay.1.in", listed_options},
        {"mosaiq-data", "mosaiq-data.1.in", listed_commands},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const disttest::Run help = disttest::run({program(c.program), "--help"});
        const std::set<std::string> words = c.listed(help.out);
        // Guards the loop below, which would pass without checking a word if the help were empty
        // or its layout no longer suited the parser.
        EXPECT_GE(words.size(), 5u) << help.out;
        const std::string page = page_text(fs::path(MOSAIQ_SOURCE_DIR) / "man" / c.page);
        for (const std::string& w : words) {
            EXPECT_TRUE(has_word(page, w)) << w << " is missing from " << c.page;
            EXPECT_TRUE(has_word(readme, w)) << w << " is missing from README.md";
        }
    }
}

}  // namespace
