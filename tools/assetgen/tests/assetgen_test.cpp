// Tests of the data-set generator: recipe parsing, table checks, picture writers, audio rendering,
// and the shipped table sources.
#include "audio.h"
#include "canvas.h"
#include "job.h"
#include "recipe.h"
#include "text_util.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// A scratch assets/ and output folder; `run` generates one output of the given job family.
class GeneratorFixture : public ::testing::Test {
protected:
    // The process id and the test name together make the folder unique, so test processes running
    // side by side don't share files. An earlier run may have left a folder under the same id,
    // hence remove_all before the folders are made.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets");
        fs::create_directories(root_ / "out");
        ctx_.assets = (root_ / "assets").string();
        ctx_.out = (root_ / "out").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes one input file below the scratch assets folder. A second call with the same name
    // replaces the text, which the yaku test uses to try several tables in turn. The ASSERT leaves
    // only this helper when it fails, so the test body goes on.
    void source(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(write_bytes(ctx_.assets + "/" + rel, text));
    }
    // Runs the job that makes `output`; captures stderr so the message can be checked.
    bool run(const std::vector<Job>& jobs, const std::string& output) {
        // The output name is compared whole, so it must be spelt exactly as the job registers it,
        // folder included.
        for (const auto& j : jobs)
            if (j.output == output) {
                const std::string path = ctx_.out + "/" + output;
                // SetUp makes only the bare output folder. Subfolders such as music/ or data/ are
                // made here, before the job gets its path.
                make_parent_dirs(path);
                ::testing::internal::CaptureStderr();
                const bool ok = j.run(ctx_, path);
                // Ends the capture begun above. The text replaces that of the previous run, so
                // error_ speaks for the latest job only.
                error_ = ::testing::internal::GetCapturedStderr();
                return ok;
            }
        // A misspelt output name must not pass for a refusal: many tests expect false, and without
        // this failure they would succeed with no job run.
        ADD_FAILURE() << "no job makes " << output;
        return false;
    }
    // A file that can't be read comes back as an empty string, so callers have to check the size
    // or the content, not just compare two results.
    std::string output(const std::string& rel) { return read_text(ctx_.out + "/" + rel).value_or(""); }

    fs::path root_;
    Context ctx_;
    std::string error_;
};

// ---- recipes ----

TEST(RecipeParsing, SharpSignsInNotesAndChordsAreNotComments) {
    // A sharp inside a word belongs to the note or chord, while one that begins a word starts a
    // comment. F#m, C#dim and G#5 therefore survive, and "# a comment" is dropped.
    auto lines = parse_recipe("chords F#m C#dim  # a comment\n# whole-line comment\nmelody lead G#5:1\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].command, "chords");
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"F#m", "C#dim"}));
    // Line numbers count from one in the source text, including lines that yield nothing: the
    // melody is the second parsed line but the third written one.
    EXPECT_EQ(lines[1].number, 3u);
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"lead", "G#5:1"}));
}

TEST(RecipeParsing, NoteFrequencies) {
    struct Case {
        const char* name;
        bool ok;
        double hz;
    };
    // Equal temperament from A4 = 440 Hz: C4 lies 9 semitones below, 440 * 2^(-9/12) = 261.6256,
    // F#5 lies 9 above and Bb3 lies 11 below. The refused names have an unknown letter, no octave,
    // a second octave digit, trailing text, or nothing at all.
    const Case cases[] = {{"A4", true, 440.0},  {"C4", true, 261.6256}, {"F#5", true, 739.9888},
                          {"Bb3", true, 233.0819}, {"H4", false, 0},     {"C", false, 0},
                          {"C10", false, 0},     {"C4x", false, 0},     {"", false, 0}};
    for (const auto& c : cases) {
        // Reset for each name, so a frequency left by the previous case can't satisfy the check.
        double hz = 0;
        EXPECT_EQ(note_frequency(c.name, hz), c.ok) << c.name;
        if (c.ok) {
            EXPECT_NEAR(hz, c.hz, 0.01) << c.name;
        }
    }
}

TEST(RecipeParsing, ToneKeysRejectBadValuesWithTheirName) {
    struct Case {
        const char* line;
        const char* error_part;
    };
    // One bad word per line: a length that is no number, a negative volume, an unknown wave, an
    // unknown note and an unknown key. The second column is the part of the word the message has
    // to quote.
    const Case cases[] = {{"tone dur=abc", "dur=abc"}, {"tone vol=-1", "vol=-1"}, {"tone wave=organ", "organ"},
                          {"tone f=Q4", "Q4"},         {"tone colour=3", "colour"}};
    for (const auto& c : cases) {
        auto lines = parse_recipe(c.line);
        ASSERT_EQ(lines.size(), 1u);
        Tone t;
        std::string error;
        EXPECT_FALSE(apply_tone_keys(lines[0], t, error)) << c.line;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << c.line << " -> " << error;
    }
    // A slide from A4 to A5 is one octave, so f1 / f0 is 2. The negative pan is accepted here,
    // although a negative volume is refused above.
    auto ok = parse_recipe("tone t=0.5 f=A4>A5 wave=saw pan=-1");
    Tone t;
    std::string error;
    ASSERT_TRUE(apply_tone_keys(ok[0], t, error)) << error;
    EXPECT_DOUBLE_EQ(t.start, 0.5);
    EXPECT_NEAR(t.f1 / t.f0, 2.0, 1e-9);
}

// ---- audio ----

TEST(AudioRendering, WrappedToneContinuesAtTheStartOfTheLoop) {
    Stereo loop;
    // With a loop of 0.1 s, the tone from 0.09 s to 0.14 s overruns by 0.04 s, and wrapping puts
    // that rest at 0 to 0.04 s.
    loop.resize(kSampleRate / 10);   // 0.1 s
    Tone t;
    t.start = 0.09;
    t.duration = 0.05;   // rings 0.04 s past the end
    t.attack = 0;
    // The 1 ms release falls at the end of the wrapped rest, near 0.04 s, well outside the stretch
    // measured below.
    t.release = 0.001;
    add_tone(loop, t, true);
    float head = 0;
    // Looks at the first 1/50 s (0.02 s), half of the wrapped rest. The step of two stays on one
    // channel of the interleaved samples.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSampleRate) / 50; ++i) head = std::max(head, std::fabs(loop.s[2 * i]));
    EXPECT_GT(head, 0.1f);

    Stereo clipped;
    clipped.resize(kSampleRate / 10);
    // The same tone without wrapping stops at the end of the buffer. Nothing may be added at the
    // start, so the samples are compared with exactly zero.
    add_tone(clipped, t, false);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSampleRate) / 50; ++i) ASSERT_EQ(clipped.s[2 * i], 0.0f);
}

TEST_F(GeneratorFixture, MusicShorterThanAMinuteIsRefused) {
    // At tempo 120 a minute takes 120 beats, and a single pass of four chords without lengths
    // stays below that.
    source("music/00_title.txt",
           "tempo 120\nsection A\nchords C G Am F\nform A\nvoice lead part=melody:lead wave=tri\n");
    std::vector<Job> jobs;
    add_music_jobs(jobs);
    EXPECT_FALSE(run(jobs, "music/00_title.mp3"));
    EXPECT_NE(error_.find("at least 60 s"), std::string::npos) << error_;
}

TEST_F(GeneratorFixture, MelodyThatDoesNotFillItsSectionNamesTheSection) {
    // The chords last 32 + 32 = 64 beats, which is 64 s at tempo 60. The track thus meets the
    // one-minute rule, and the 4-beat melody is what gets it refused.
    source("music/01_battle.txt",
           "tempo 60\nsection A\nchords C:32 G:32\nmelody lead C5:4\nform A\nvoice lead part=melody:lead\n");
    std::vector<Job> jobs;
    add_music_jobs(jobs);
    EXPECT_FALSE(run(jobs, "music/01_battle.mp3"));
    EXPECT_NE(error_.find("section A: melody lead lasts 4"), std::string::npos) << error_;
}

TEST_F(GeneratorFixture, MusicIsWrittenAsMp3OfTheLoopLength) {
    // Chords and melody both last 64 + 64 = 128 beats. At tempo 120 that is 64 s: long enough, and
    // the melody fills its section.
    source("music/00_title.txt",
           "tempo 120\nsection A\nchords C:64 G:64\nmelody lead C5:64 G4:64\nform A\n"
           "voice lead part=melody:lead wave=tri\nvoice drums part=drums:rock vol=0.3\n");
    std::vector<Job> jobs;
    add_music_jobs(jobs);
    ASSERT_TRUE(run(jobs, "music/00_title.mp3")) << error_;
    const std::string mp3 = output("music/00_title.mp3");
    ASSERT_GT(mp3.size(), 4u);
    // The cast matters where char is signed: the byte 0xff would otherwise read as -1. A sync byte
    // at offset 0 also means that no ID3 tag stands before the audio.
    EXPECT_EQ(static_cast<unsigned char>(mp3[0]), 0xff);   // MPEG frame sync
    EXPECT_NE(mp3.find("LAME"), std::string::npos);        // gapless tag in the first frame
    // 128 kbit/s is 16000 bytes a second, so 64 s come to about 1,024,000 bytes. The 2 s of
    // tolerance, 32000 bytes, leave room for encoder padding and the tag frame.
    EXPECT_NEAR(static_cast<double>(mp3.size()) / 16000.0, 64.0, 2.0);   // 128 kbit/s
}

TEST_F(GeneratorFixture, EffectLongerThanTenSecondsIsRefused) {
    // The limit applies to the end of the sound, start plus length: 9 + 5 = 14 s, although neither
    // number alone reaches 10.
    source("sound/pai_sute.txt", "tone t=9 dur=5\n");
    std::vector<Job> jobs;
    add_effect_jobs(jobs);
    EXPECT_FALSE(run(jobs, "sound/pai_sute.wav"));
    EXPECT_NE(error_.find("under 10 s"), std::string::npos) << error_;
}

// ---- tables ----

TEST_F(GeneratorFixture, TileTableMustListTheCharactersInIdOrder) {
    source("tables/pai_to_char.csv", "AOI,5\nTSUBAKI,6\nKURUMI,7\n");
    std::vector<Job> jobs;
    add_table_jobs(jobs);
    EXPECT_FALSE(run(jobs, "data/pai_to_char.csv"));
    EXPECT_NE(error_.find("pai_to_char.csv:2: kind 2 must carry KURUMI"), std::string::npos) << error_;
}

TEST_F(GeneratorFixture, YakuFieldsAreCheckedInCp932Bytes) {
    std::vector<Job> jobs;
    add_table_jobs(jobs);
    // Nine places: two characters three times each and RANDOM three times. With the name and the
    // points that makes a valid row of 11 fields, so the length of the name decides the first two
    // cases.
    const std::string places = ",AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,RANDOM,RANDOM,RANDOM\n";
    // 14 full-width characters are 28 bytes, 15 are 30: the game keeps 29.
    source("tables/yaku.csv", "あいうえおかきくけこさしすせ,50" + places);
    EXPECT_TRUE(run(jobs, "data/yaku.csv")) << error_;
    source("tables/yaku.csv", "# comment\nあいうえおかきくけこさしすせそ,50" + places);
    EXPECT_FALSE(run(jobs, "data/yaku.csv"));
    EXPECT_NE(error_.find("yaku.csv:2: field longer than 29"), std::string::npos) << error_;
    // Five AOI and four RANDOM fill the nine places, so the number of fields is right and the
    // count of RANDOM is what breaks the rule.
    source("tables/yaku.csv", "四つ,50,AOI,AOI,AOI,AOI,AOI,RANDOM,RANDOM,RANDOM,RANDOM\n");
    EXPECT_FALSE(run(jobs, "data/yaku.csv"));
    EXPECT_NE(error_.find("threes or sixes"), std::string::npos) << error_;
    // Only eight places, one short of nine. This case checks the refusal alone, not its message.
    source("tables/yaku.csv", "八つ,50,AOI,AOI,AOI,AOI,AOI,AOI,AOI,AOI\n");
    EXPECT_FALSE(run(jobs, "data/yaku.csv"));
}

TEST_F(GeneratorFixture, TablesAreWrittenAsCp932WithCrLf) {
    // The last two places use different characters, the long vowel mark and the full-width hyphen.
    // Each must keep its own CP932 code instead of being folded into one.
    source("tables/yaku.csv", "黒鷺館,100,ELISE,TSUBAKI,ELISE,ROSALIE,ROSALIE,ELISE,TSUBAKI,ー,－\n");
    source("other/dummy.dat.txt", "MOSAIQ DATA 1.04\nsecond line\n");
    std::vector<Job> jobs;
    add_table_jobs(jobs);
    ASSERT_TRUE(run(jobs, "data/yaku.csv")) << error_;
    const std::string yaku = output("data/yaku.csv");
    // Three characters of two bytes each make the six bytes compared. A hex escape runs on as long
    // as hex digits follow, so text starting with 0-9 or a-f can't be appended straight to such a
    // literal.
    EXPECT_EQ(yaku.substr(0, 6), "\x8d\x95\x8d\xeb\x8a\xd9");   // 黒鷺館
    EXPECT_NE(yaku.find(",\x81\x5b,\x81\x7c\r\n"), std::string::npos);   // ー and － at the end
    ASSERT_TRUE(run(jobs, "other/dummy.dat")) << error_;
    // The source has bare line feeds, so each carriage return in the result was added by the job.
    EXPECT_EQ(output("other/dummy.dat"), "MOSAIQ DATA 1.04\r\nsecond line\r\n");
}

// The shipped sources: every rule the game and the story chapters rely on.
TEST(ShippedTables, YakuTableHoldsTheQuotaYakuAndEveryKindOfPlace) {
    // Reads the real source table, not a scratch copy, so an edit to the shipped table can fail
    // this test.
    auto text = read_text(std::string(MOSAIQ_ASSETS_DIR) + "/tables/yaku.csv");
    ASSERT_TRUE(text);
    std::vector<std::vector<std::string>> rows;
    // Splitting at the line feed alone keeps a carriage return on the last field. A table saved
    // with CRLF would then fail the comparison of the final place.
    for (const auto& line : split(*text, '\n'))
        if (!line.empty() && line[0] != '#') rows.push_back(split(line, ','));
    EXPECT_GE(rows.size(), 30u);
    EXPECT_LE(rows.size(), 60u);
    struct Quota {
        const char* name;
        std::vector<std::string> places;
    };
    // Seven places are fixed for each of these yaku, in table order. The remaining two of the nine
    // must be free, which is checked separately below.
    const Quota quotas[] = {
        {"七色大好き", {"ORCHID", "HONOKA", "HONOKA", "NINA", "ORCHID", "NINA", "NINA"}},
        {"黒鷺館", {"ELISE", "TSUBAKI", "ELISE", "ROSALIE", "ROSALIE", "ELISE", "TSUBAKI"}},
        {"今日は厄日", {"KURUMI", "ELISE", "SHIORI", "ELISE", "KURUMI", "SHIORI", "KURUMI"}},
        {"魔女っ娘", {"NINA", "NINA", "KURUMI", "SHIORI", "SHIORI", "KURUMI", "NINA"}}};
    // The table may spell a free place in three ways: ASCII hyphen, full-width hyphen, or long
    // vowel mark.
    auto is_free = [](const std::string& k) { return k == "-" || k == "－" || k == "ー"; };
    for (const auto& q : quotas) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == q.name; });
        // Has to be fatal, as the next lines dereference the iterator.
        ASSERT_NE(row, rows.end()) << q.name;
        // Name, points and nine places. Also fatal, since the checks below index up to field 10.
        ASSERT_EQ(row->size(), 11u);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ((*row)[2 + i], q.places[i]) << q.name << " place " << i;
        EXPECT_TRUE(is_free((*row)[9]) && is_free((*row)[10])) << q.name;
    }
    // Gathered over the whole table: each spelling of a free place, and rows with exactly three
    // and exactly six RANDOM places, must occur at least once.
    bool ascii = false, fullwidth = false, long_vowel = false, three = false, six = false;
    for (const auto& r : rows) {
        int any = 0;
        for (std::size_t i = 2; i < r.size(); ++i) {
            ascii |= r[i] == "-";
            fullwidth |= r[i] == "－";
            long_vowel |= r[i] == "ー";
            any += r[i] == "RANDOM";
        }
        three |= any == 3;
        six |= any == 6;
        // The comparison is strict, so 37 is the lowest value that passes. A field that is no
        // number reads as 0 and fails too.
        EXPECT_GT(std::atoi(r[1].c_str()), 36) << r[0] << " must beat the best plain hand (3 x 12)";
    }
    EXPECT_TRUE(ascii && fullwidth && long_vowel && three && six);
}

// ---- picture writers ----

TEST(PictureWriters, KeyingLeavesNoStrayPureGreen) {
    Canvas c(4, 1);
    cairo_t* cr = c.cr();
    // SOURCE stores colour and alpha as given instead of blending them with what is there, so the
    // pixels below hold exactly the coverage they are meant to test.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 1, 0, 1);   // opaque pure green drawn by the art
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.4);   // under half covered
    cairo_rectangle(cr, 1, 0, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.6);   // over half covered
    cairo_rectangle(cr, 2, 0, 1, 1);
    cairo_fill(cr);
    // Pure green is the transparent key. Art that is really that green moves one step to 0x00fe00
    // and stays visible, coverage of 0.4 becomes the key, and 0.6 becomes opaque. The blue must
    // return to full 0xff, although cairo stores it premultiplied as about 153.
    c.key_transparent();
    EXPECT_EQ(c.pixel(0, 0), 0xff00fe00u);
    EXPECT_EQ(c.pixel(1, 0), 0xff00ff00u);
    EXPECT_EQ(c.pixel(2, 0), 0xff0000ffu);
    EXPECT_EQ(c.pixel(3, 0), 0xff00ff00u);   // never drawn
}

TEST(PictureWriters, BmpRowsArePaddedAndBottomUp) {
    const fs::path path = fs::temp_directory_path() / "assetgen-test.bmp";
    Canvas c(3, 2);   // 9 bytes a row, padded to 12
    cairo_t* cr = c.cr();
    // Red on top and blue below: a picture stored upside down, or with red and blue swapped, gives
    // the wrong colours at the end.
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 3, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 1, 3, 1);
    cairo_fill(cr);
    ASSERT_TRUE(c.save(path.string()));
    // 14 bytes of file header and 40 of info header, then two rows of 12 bytes: 78 in all.
    EXPECT_EQ(fs::file_size(path), 54u + 2 * 12);
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // The loader picks its own surface format. Converting to 32 bits a pixel lets the lambda below
    // read whole Uint32 values.
    SDL_Surface* a = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(a, nullptr);
    auto px = [&](int x, int y) {
        // The pitch counts bytes, so the row is found through a byte pointer before the cast to
        // pixels. The mask drops the alpha byte.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch)[x] & 0xffffff;
    };
    EXPECT_EQ(a->w, 3);
    EXPECT_EQ(a->h, 2);
    // The last pixel of the top row and the first of the bottom row lie on either side of a row
    // change, where an error in padding would show.
    EXPECT_EQ(px(2, 0), 0xff0000u);
    EXPECT_EQ(px(0, 1), 0x0000ffu);
    SDL_FreeSurface(a);
    SDL_FreeSurface(s);
    fs::remove(path);
}

}  // namespace
}  // namespace assetgen
