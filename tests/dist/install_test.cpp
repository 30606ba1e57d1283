// An installed copy: `cmake --install` into a scratch prefix, then the programs run from
// there with no options pointing back at the build, and the desktop files pass their checkers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "process.h"

namespace {

namespace fs = std::filesystem;

// Installs the build once into a temporary prefix and checks the result: the files, the data set,
// the programs started from an unrelated folder, and the desktop entry, metainfo and manual pages
// put through outside checkers. SetUpTestSuite stores the outcome of the install, and SetUp skips
// or fails each InstalledCopy test by it. These tests share one tree, so a test that moves
// something has to put it back. The Metainfo test needs no install: it runs the CMake script that
// writes the metadata and looks at its output.
const std::string kId = MOSAIQ_APP_ID;

// Width and height from a PNG's header; 0 × 0 when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& file) {
    const std::string b = disttest::slurp(file);
    // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
    // so the width is at 16 and the height at 20. The 24 bytes asked for end just after the
    // height.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    const auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // PNG numbers put the high byte first: 00 00 03 20 gives 800. The cast stops a byte above
        // 0x7f from being sign-extended over the bytes already gathered.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

std::size_t files_under(const fs::path& dir) {
    std::size_t n = 0;
    // The iterator enters subfolders but does not follow links to folders, and it throws when dir
    // does not exist. Folders themselves are not counted.
    for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

// Fixture for everything that looks at the installed tree. The prefix and the install's result
// belong to the suite, while elsewhere_ is new for each test.
class InstalledCopy : public ::testing::Test {
protected:
    // The install runs once for the whole suite. Its result is only kept here; SetUp asserts on
    // it, so a failed install is reported with its output in each test.
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<testutil::TempDir>();
        install_ = disttest::run(
            {MOSAIQ_CMAKE_COMMAND, "--install", MOSAIQ_BINARY_DIR, "--prefix", prefix_->str()});
    }
    // Ends the TempDir with the suite instead of leaving it to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { prefix_.reset(); }
    void SetUp() override {
        // This comes before the check of the install, so a build without a data set skips whatever
        // the install returned.
        if (!MOSAIQ_INSTALLABLE) GTEST_SKIP() << "this build has no data set to install";
        ASSERT_EQ(install_.status, 0) << install_.out << install_.err;
    }

    // The argument must be relative: joining an absolute path would replace the prefix and look at
    // the real system. The install folders from the build are held to the same rule.
    static fs::path at(const std::string& relative) { return prefix_->path() / relative; }
    static std::string bin(const std::string& name) {
        return (prefix_->path() / MOSAIQ_INSTALL_BINDIR / name).string();
    }
    static fs::path data() { return prefix_->path() / MOSAIQ_INSTALL_DATADIR; }

    // A folder unrelated to the build and the prefix, to start programs from.
    testutil::TempDir elsewhere_;

    // Static because GoogleTest makes a new fixture object for each test, and the installed tree
    // has to outlast them.
    static std::unique_ptr<testutil::TempDir> prefix_;
    static disttest::Run install_;
};

std::unique_ptr<testutil::TempDir> InstalledCopy::prefix_;
disttest::Run InstalledCopy::install_;

TEST_F(InstalledCopy, InstallsEveryPiece) {
    const std::string share = MOSAIQ_INSTALL_DATADIR;
    const std::string doc = MOSAIQ_INSTALL_DOCDIR;
    const std::string man = MOSAIQ_INSTALL_MANDIR;
    const struct {
        std::string path;
        std::uint32_t png_side;  // 0: not a square picture
    } cases[] = {
        {std::string(MOSAIQ_INSTALL_BINDIR) + "/mosaiq", 0},
        {std::string(MOSAIQ_INSTALL_BINDIR) + "/mosaiq-data", 0},
        {std::string(MOSAIQ_INSTALL_BINDIR) + "/mosaiq-selfplay", 0},
        {share + "/mosaiq/other/dummy.dat", 0},
        {share + "/mosaiq/data/yaku.csv", 0},
        {share + "/applications/" + kId + ".desktop", 0},
        {share + "/metainfo/" + kId + ".metainfo.xml", 0},
        {share + "/icons/hicolor/scalable/apps/" + kId + ".svg", 0},
        {share + "/icons/hicolor/48x48/apps/" + kId + ".png", 48},
        {share + "/icons/hicolor/128x128/apps/" + kId + ".png", 128},
        {share + "/icons/hicolor/256x256/apps/" + kId + ".png", 256},
        {man + "/man6/mosaiq.6", 0},
        {man + "/man1/mosaiq-data.1", 0},
        {man + "/man1/mosaiq-selfplay.1", 0},
        {doc + "/README.md", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Asserted rather than expected, because file_size throws for a path that is not there.
        ASSERT_TRUE(fs::is_regular_file(at(c.path)));
        EXPECT_GT(fs::file_size(at(c.path)), 0u);
        if (c.png_side != 0) {
            // An icon must be as large as the folder it lies in says, for example 48 × 48 under
            // 48x48/apps.
            EXPECT_EQ(png_size(at(c.path)), std::make_pair(c.png_side, c.png_side));
        }
    }
    // The README shows the table picture from beside it, as in the sources.
    EXPECT_NE(disttest::slurp(at(doc + "/README.md")).find("](docs/table.png)"), std::string::npos);
    EXPECT_EQ(png_size(at(doc + "/docs/table.png")), std::make_pair(800u, 600u));
}

TEST_F(InstalledCopy, DataSetIsACopyOfTheBuildsNotALink) {
    const fs::path installed = data() / "mosaiq";
    // A link would look right here but would stop working once the build folder is gone.
    EXPECT_FALSE(fs::is_symlink(installed));
    EXPECT_EQ(files_under(installed), files_under(fs::path(MOSAIQ_BINARY_DIR) / "data"));
}

TEST_F(InstalledCopy, GamePlaysAMatchFromItsPrefixWithNoOptions) {
    // Started in elsewhere_ and, through disttest::run, without MOSAIQ_DATA, so neither the
    // current folder nor the environment points to a data set. The seed is fixed so that each run
    // gets the same arguments.
    const disttest::Run r =
        disttest::run({bin("mosaiq"), "--headless", "--autoplay", "--matches", "1", "--seed", "1"},
                      elsewhere_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_empty(elsewhere_.path())) << "the game wrote into the folder it ran in";
}

TEST_F(InstalledCopy, ToolsFindTheInstalledDataSet) {
    const disttest::Run check = disttest::run({bin("mosaiq-data"), "check"}, elsewhere_.path());
    EXPECT_EQ(check.status, 0) << check.err;
    // The build's own tool is told which data set to check, while the installed one has to find
    // its own. Equal reports tie the installed set to the test data.
    const disttest::Run build = disttest::run(
        {(fs::path(MOSAIQ_BINARY_DIR) / "mosaiq-data").string(), "check", MOSAIQ_TEST_DATA_DIR});
    EXPECT_EQ(check.out, build.out);
    const disttest::Run play =
        disttest::run({bin("mosaiq-selfplay"), "--matches", "1", "--seed", "3"}, elsewhere_.path());
    EXPECT_EQ(play.status, 0) << play.err;
}

// With its data set moved away the installed game must fail at start-up, naming where it
// looked, rather than find the build's: so the runs above used the prefix's own copy.
TEST_F(InstalledCopy, GameLooksBesideItselfNotInTheBuild) {
    // With a set at the fixed install path as well, the game may have another place to find data,
    // so a failure could not be expected.
    if (fs::exists(MOSAIQ_INSTALL_DATA_DIR)) {
        GTEST_SKIP() << MOSAIQ_INSTALL_DATA_DIR << " exists on this machine";
    }
    const fs::path set = data() / "mosaiq";
    const fs::path aside = data() / "mosaiq-aside";
    // The new name is in the same folder, so this is a plain rename and not a copy across file
    // systems.
    fs::rename(set, aside);
    const disttest::Run r =
        disttest::run({bin("mosaiq"), "--headless", "--frames", "1"}, elsewhere_.path());
    // Put back before the checks, since the other tests use the same tree.
    fs::rename(aside, set);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(set.string()), std::string::npos) << r.err;
}

TEST_F(InstalledCopy, DesktopEntryPassesItsChecker) {
    const fs::path entry = data() / "applications" / (kId + ".desktop");
    const disttest::Run r = disttest::run({"desktop-file-validate", entry.string()});
    // disttest::run gives 127 when a program cannot be started, which separates a missing checker
    // from a rejected file.
    ASSERT_NE(r.status, 127) << "desktop-file-validate missing (package desktop-file-utils)";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // A checker can print hints and still end with 0, so the output has to be empty too.
    EXPECT_EQ(r.out + r.err, "") << "hints and warnings count too";
    const std::string text = disttest::slurp(entry);
    // The newlines on both sides make each search match a whole line: Exec=mosaiq followed by
    // arguments would not pass.
    EXPECT_NE(text.find("\nIcon=" + kId + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nCategories=Game;BoardGame;\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=mosaiq\n"), std::string::npos);
}

TEST_F(InstalledCopy, MetainfoPassesItsCheckerAndMatchesTheProgram) {
    const fs::path metainfo = data() / "metainfo" / (kId + ".metainfo.xml");
    const disttest::Run r =
        disttest::run({"appstreamcli", "validate", "--no-net", metainfo.string()});
    ASSERT_NE(r.status, 127) << "appstreamcli missing (package appstream)";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string text = disttest::slurp(metainfo);
    EXPECT_NE(text.find("<id>" + kId + "</id>"), std::string::npos);
    EXPECT_NE(text.find(">" + kId + ".desktop</launchable>"), std::string::npos);
    // The macro is joined to the literals around it at compile time, so with version 1.04 the text
    // looked for is <release version="1.04".
    EXPECT_NE(text.find("<release version=\"" MOSAIQ_VERSION "\""), std::string::npos)
        << "the newest release is the program's version";
    // Addresses are the packager's: by default the metadata name none, so none can be dead.
    const std::string homepage = MOSAIQ_HOMEPAGE;
    const std::string screenshot = MOSAIQ_SCREENSHOT_URL;
    if (homepage.empty() && screenshot.empty()) {
        EXPECT_EQ(text.find("://"), std::string::npos) << "a web address nobody set";
    }
    EXPECT_EQ(text.find("<url"), homepage.empty() ? std::string::npos : text.find("<url"));
    // Two truths are compared: the screenshots block is absent exactly when no screenshot address
    // is set.
    EXPECT_EQ(text.find("<screenshots>") == std::string::npos, screenshot.empty());
}

// The metadata a packager's addresses give: taken only as plain https addresses.
TEST(Metainfo, CarriesOnlyTheAddressesAPackagerSets) {
    const struct {
        const char* name;
        std::string homepage;
        std::string screenshot;
        bool accepted;
    } cases[] = {
        {"none", "", "", true},
        {"both", "https://example.org/mosaiq", "https://example.org/mosaiq/table.png", true},
        {"homepage only", "https://example.org/", "", true},
        {"not https", "http://example.org/", "", false},
        {"markup in the address", "", "https://example.org/a.png</image><x>", false},
        {"a quote", "https://example.org/\"x", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a file written by an accepted case cannot be mistaken for
        // the output of a refused one.
        testutil::TempDir dir;
        const fs::path out = dir.path() / (kId + ".metainfo.xml");
        // CMake's script mode reads the definitions in order, so every -D has to stand before -P.
        const disttest::Run made = disttest::run(
            {MOSAIQ_CMAKE_COMMAND, "-DTEMPLATE=" MOSAIQ_METAINFO_IN, "-DOUTPUT=" + out.string(),
             "-DHOMEPAGE=" + c.homepage, "-DSCREENSHOT=" + c.screenshot, "-P",
             MOSAIQ_METAINFO_SCRIPT});
        // Works in both directions: an accepted case must end with 0 and a refused one must not.
        ASSERT_EQ(made.status == 0, c.accepted) << made.out << made.err;
        if (!c.accepted) {
            // A refused address must leave no metadata behind, not even a partial file.
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        const std::string text = disttest::slurp(out);
        EXPECT_EQ(text.find('@'), std::string::npos) << "a value left unfilled";
        // With no homepage the text looked for is an empty url element, which must be absent as
        // well. The screenshot check below works the same way.
        EXPECT_EQ(text.find("<url type=\"homepage\">" + c.homepage + "</url>") != std::string::npos,
                  !c.homepage.empty());
        EXPECT_EQ(text.find(">" + c.screenshot + "</image>") != std::string::npos,
                  !c.screenshot.empty());
        if (c.homepage.empty() && c.screenshot.empty()) {
            EXPECT_EQ(text.find("://"), std::string::npos);
        }
        const disttest::Run checked =
            disttest::run({"appstreamcli", "validate", "--no-net", out.string()});
        ASSERT_NE(checked.status, 127) << "appstreamcli missing (package appstream)";
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    }
}

TEST_F(InstalledCopy, ManualPagesFormatWithoutWarnings) {
    const std::string man = MOSAIQ_INSTALL_MANDIR;
    for (const std::string page :
         {"/man6/mosaiq.6", "/man1/mosaiq-data.1", "/man1/mosaiq-selfplay.1"}) {
        SCOPED_TRACE(page);
        const std::string text = disttest::slurp(at(man + page));
        EXPECT_EQ(text.find('@'), std::string::npos) << "a value left unfilled";
        // -ww turns on all of groff's warnings and -z drops the formatted page, so only the
        // complaints on stderr remain.
        const disttest::Run r =
            disttest::run({"groff", "-man", "-ww", "-z", at(man + page).string()});
        // Unlike the desktop checkers, a missing groff skips the test. The skip returns from the
        // whole test, so the remaining pages are not read either.
        if (r.status == 127) GTEST_SKIP() << "groff is not installed";
        EXPECT_EQ(r.status, 0);
        // groff can warn and still end with 0, so stderr is checked besides the status.
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
