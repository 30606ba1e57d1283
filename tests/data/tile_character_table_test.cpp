// Tile table: keywords, loading edge cases, lookups and masks.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_test_support.h"

namespace mosaiq::test {
namespace {

using TileTableTest = RulesTest;

// Parsing needs no loaded file, so the table is left empty. A match takes every byte and the exact
// length: case, a blank on either side, a prefix such as AO or one byte too many all give
// kInvalidCharacter.
TEST_F(TileTableTest, KeywordsAreExactByteComparisons) {
    // The field is a std::string rather than a char pointer so that a NUL can be part of it. With
    // its length of 4 given, "AOI\0" stays distinct from AOI; read as a C string it would match.
    const struct {
        std::string field;
        CharacterId expected;
    } cases[] = {
        {"AOI", kAoi},         {"KURUMI", kKurumi},   {"TSUBAKI", kTsubaki},
        {"NINA", kNina},       {"ROSALIE", kRosalie}, {"ELISE", kElise},
        {"HONOKA", kHonoka},   {"SHIORI", kShiori},   {"ORCHID", kOrchid},
        {"RANDOM", kRandomCharacter},
        {"-", kNoCharacter},   {"\x81\x7C", kNoCharacter}, {"\x81\x5B", kNoCharacter},
        {" AOI", kInvalidCharacter}, {"aoi", kInvalidCharacter}, {"AOI ", kInvalidCharacter},
        {"", kInvalidCharacter}, {"AO", kInvalidCharacter}, {"--", kInvalidCharacter},
        {std::string("AOI\0", 4), kInvalidCharacter},
        // A keyword's length and first byte with other bytes after them.
        {"AOJ", kInvalidCharacter}, {"RANDOX", kInvalidCharacter}, {"ROSALIX", kInvalidCharacter},
        {"TSUBAKII", kInvalidCharacter}, {"\x81\x7D", kInvalidCharacter},
        {"\x81-", kInvalidCharacter}, {std::string(300, 'A'), kInvalidCharacter},
    };
    const TileCharacterTable table;
    for (const auto& c : cases) {
        EXPECT_EQ(table.parse_character(c.field), c.expected) << '"' << c.field << '"';
    }
    // The UTF-8 spellings of the hyphens reach the same bytes through CP932.
    EXPECT_EQ(table.parse_character(cp932("－")), kNoCharacter);
    EXPECT_EQ(table.parse_character(cp932("ー")), kNoCharacter);
}

// A row's position decides its kind: the first row becomes kind 1, the ninth kind 9, and kind 0 is
// left to the joker.
TEST_F(TileTableTest, StandardFileLoadsEveryKind) {
    TileCharacterTable table;
    const LoadReport r = table.load_bytes(standard_tiles_csv());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows, 9);
    EXPECT_EQ(table.character_of(1), kAoi);
    EXPECT_EQ(table.character_of(4), kRosalie);
    EXPECT_EQ(table.value_of(9), 9);
    EXPECT_EQ(table.tile_of(kShiori), 5);
    // No row carries the hyphen, so there is no tile for it. RANDOM without a row of its own gives
    // back its character id instead, and the unassigned character finds the joker, whose entry
    // holds it.
    EXPECT_EQ(table.tile_of(kNoCharacter), kNoTile);
    EXPECT_EQ(table.tile_of(kRandomCharacter), kRandomCharacter);
    EXPECT_EQ(table.tile_of(kUnassignedCharacter), kJoker);
}

// The lookup without a table must answer what a table made at that moment answers, also
// when the joker's entry was written over or two kinds carry one character.
TEST_F(TileTableTest, TileCarryingAnswersAsAFreshTable) {
    // The temporary accessor is gone after this line, but its rows stay in the shared rules state,
    // which the static lookup reads.
    ASSERT_TRUE(TileCharacterTable{}.load_bytes(standard_tiles_csv()).ok);
    auto& tiles = rules_state().tiles;
    for (const int round : {0, 1, 2}) {
        SCOPED_TRACE(round);
        // In round 1 a plain search from kind 0 would answer the joker for Shiori, where a fresh
        // table answers 5. In round 2 kinds 1 and 7 both carry Aoi and the lower one has to win.
        if (round == 1) tiles[kJoker].character = kShiori;   // before the kind that has it
        if (round == 2) tiles[7].character = kAoi;           // a second kind with Aoi
        // The answers are collected before the table below is built, because building one clears
        // the joker's entry and would undo round 1's change before the lookup met it.
        std::array<TileId, 16> carrying{};
        for (CharacterId c = 0; c < 16; ++c) carrying[c] = TileCharacterTable::tile_carrying(c);
        const TileCharacterTable table;
        for (CharacterId c = 0; c < 16; ++c) EXPECT_EQ(carrying[c], table.tile_of(c)) << c;
    }
}

TEST_F(TileTableTest, RowCases) {
    // Rows before the first bad line stay stored even when the load fails, so ok and rows are
    // checked apart. In the lone LF case only CR LF ends a line: the value field is "1\nKURUMI",
    // read as 1, and the 2 is an ignored third field.
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        int rows;         // kinds stored
        int kind;         // a kind to look at
        CharacterId character;
        int value;
    } cases[] = {
        {"keyword only", "AOI\r\n", true, 1, 1, kAoi, 0},
        {"value with letters", "AOI,12abc\r\n", true, 1, 1, kAoi, 12},
        {"empty value", "AOI,,7\r\n", true, 1, 1, kAoi, 0},
        {"blanks and sign", "AOI, \t-42\r\n", true, 1, 1, kAoi, -42},
        {"third field ignored", "AOI,3,ORCHID,x\r\n", true, 1, 1, kAoi, 3},
        {"no final CR LF", "AOI,1\r\nKURUMI,2", true, 2, 2, kKurumi, 2},
        {"value beyond 32 bits saturates", "AOI,99999999999999\r\n", true, 1, 1, kAoi,
         2147483647},
        {"lone LF stays in the line", "AOI,1\nKURUMI,2\r\n", true, 1, 1, kAoi, 1},
        {"leading blank fails", "AOI,1\r\n AOI,2\r\n", false, 1, 1, kAoi, 1},
        {"lower case fails", "aoi,1\r\n", false, 0, 1, kUnassignedCharacter, 0},
        {"blank line fails", "AOI,1\r\n\r\nKURUMI,2\r\n", false, 1, 2, kUnassignedCharacter, 0},
        {"empty last line fails after earlier rows", "AOI,1\r\nKURUMI,2\r\n\r\n", false, 2, 2,
         kKurumi, 2},
        {"empty file", "", true, 0, 1, kUnassignedCharacter, 0},
        {"RANDOM kind", "RANDOM,4\r\n", true, 1, 1, kRandomCharacter, 4},
        {"hyphen kind", "\x81\x5B,4\r\n", true, 1, 1, kNoCharacter, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads write to shared state, so without this a case that stores nothing would still see
        // the rows of the case before it.
        reset_rules_state();
        TileCharacterTable table;
        const LoadReport r = table.load_bytes(c.bytes);
        EXPECT_EQ(r.ok, c.ok);
        // A load succeeds exactly when it reports no problem.
        EXPECT_EQ(r.ok, r.problems.empty());
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(table.character_of(c.kind), c.character);
        EXPECT_EQ(table.value_of(c.kind), c.value);
    }
}

TEST_F(TileTableTest, ProblemsNameTheirLines) {
    TileCharacterTable table;
    const LoadReport r = table.load_bytes("AOI,1\r\nfoo,2\r\nKURUMI,3\r\n\r\n");
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].line, 2);
    EXPECT_NE(r.problems[0].message.find("\"foo\""), std::string::npos);
    EXPECT_EQ(r.problems[1].line, 4);
    // Rows after the first problem are not stored.
    EXPECT_EQ(table.character_of(3), kUnassignedCharacter);
}

// A damaged file can hold any byte; its problem must still print as one plain line.
TEST_F(TileTableTest, ControlBytesInAKeywordAreShownEscaped) {
    // Control bytes and 0x7F come out as a backslash, x and two upper-case hex digits, so the
    // newline in the first keyword is shown as \x0A.
    const struct {
        std::string keyword;
        const char* shown;
    } cases[] = {
        {"AO\nI", "\"AO\\x0AI\""},
        {"\x1b[2J", "\"\\x1B[2J\""},
        {std::string("A\0B", 3), "\"A\\x00B\""},
        {"\x7f\t", "\"\\x7F\\x09\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TileCharacterTable table;
        const LoadReport r = table.load_bytes(c.keyword + ",1\r\n");
        // One problem also proves that the bare newline did not split the row: "AO" and "I,1" as
        // separate lines would give two.
        ASSERT_EQ(r.problems.size(), 1u);
        const std::string& m = r.problems[0].message;
        EXPECT_NE(m.find(c.shown), std::string::npos) << m;
        // The cast matters where char is signed: a byte from 0x80 up would otherwise compare as
        // negative and fail.
        for (const char ch : m) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << m;
    }
}

// The extra row has a valid keyword, so only its place after the ninth kind can make it fail.
TEST_F(TileTableTest, TenthRowIsRejectedAndNeverStored) {
    TileCharacterTable table;
    const LoadReport r = table.load_bytes(standard_tiles_csv() + "AOI,77\r\n");
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].line, 10);
    EXPECT_EQ(r.rows, 9);
    // The standard file gives each kind its own number as value, so a 77 written over any of them
    // would show. The joker's entry is checked next, in case the row wrapped round to kind 0.
    for (TileId t = 1; t <= 9; ++t) EXPECT_EQ(table.value_of(t), t);
    EXPECT_EQ(table.character_of(kJoker), kUnassignedCharacter);
    EXPECT_EQ(table.value_of(kJoker), 0);
}

TEST_F(TileTableTest, LongFieldsAreCutAndNeverMatch) {
    TileCharacterTable table;
    EXPECT_FALSE(table.load_bytes("AOI" + std::string(300, ' ') + ",1\r\n").ok);
    // A long value field is read from its first 254 bytes.
    reset_rules_state();
    // 253 blanks and the digit make 254 bytes, so the 5 is the last byte read. One more blank, in
    // the load below, pushes it to byte 255, and the blanks that remain read as 0.
    EXPECT_TRUE(table.load_bytes("AOI," + std::string(253, ' ') + "5" + "\r\n").ok);
    EXPECT_EQ(table.value_of(1), 5);
    reset_rules_state();
    EXPECT_TRUE(table.load_bytes("AOI," + std::string(254, ' ') + "5" + "\r\n").ok);
    EXPECT_EQ(table.value_of(1), 0);
}

// With two KURUMI rows the lower kind answers. RANDOM now has a row, so its kind 4 is returned and
// not the character id.
TEST_F(TileTableTest, DuplicateAndRandomRowsDecideTileOf) {
    TileCharacterTable table;
    ASSERT_TRUE(table.load_bytes("KURUMI,1\r\nAOI,2\r\nKURUMI,3\r\nRANDOM,4\r\n").ok);
    EXPECT_EQ(table.tile_of(kKurumi), 1);
    EXPECT_EQ(table.tile_of(kRandomCharacter), 4);
    EXPECT_EQ(table.tile_of(kOrchid), kNoTile);
}

TEST_F(TileTableTest, AccessorsShareOneTableAndKeepTheLoad) {
    {
        TileCharacterTable loader;
        ASSERT_TRUE(loader.load_bytes(standard_tiles_csv()).ok);
    }
    rules_state().tiles[kJoker].value = 99;   // only a new accessor clears the joker
    const TileCharacterTable later;
    // Only the joker is cleared when an accessor is made; kind 7 keeps what the earlier, already
    // destroyed accessor loaded.
    EXPECT_EQ(later.value_of(kJoker), 0);
    EXPECT_EQ(later.character_of(7), kHonoka);
    EXPECT_EQ(later.value_of(7), 7);
}

// Kind t has bit t - 1 in a mask, so kind 1 is 0x0001 and kind 9 is 0x0100, while the joker is
// tested against 0x1000. An id outside the table has no bit and is not found even in 0xFFFF.
TEST_F(TileTableTest, LookupsOutsideTheTable) {
    const TileCharacterTable table;
    EXPECT_EQ(table.character_of(10), kInvalidCharacter);
    EXPECT_EQ(table.character_of(-1), kInvalidCharacter);
    EXPECT_EQ(table.value_of(255), 0);
    EXPECT_EQ(table.mask_of(-1), 0);
    EXPECT_EQ(table.mask_of(10), 0);
    EXPECT_EQ(table.mask_of(1), 0x0001);
    EXPECT_EQ(table.mask_of(9), 0x0100);
    EXPECT_TRUE(table.tile_in_mask(kJoker, 0x1000));
    EXPECT_TRUE(table.tile_in_mask(3, 0x0004));
    EXPECT_FALSE(table.tile_in_mask(3, 0x0003));
    EXPECT_FALSE(table.tile_in_mask(255, 0xFFFF));
}

TEST_F(TileTableTest, DisplayNames) {
    EXPECT_STREQ(TileCharacterTable::character_name(kAoi), "アオイ");
    EXPECT_STREQ(TileCharacterTable::character_name(kElise), "エリーゼ");
    EXPECT_STREQ(TileCharacterTable::character_name(kOrchid), "オーキッド");
    EXPECT_STREQ(TileCharacterTable::character_name(kProtagonist), "主人公");
    // Ids without a display name give a null pointer, not an empty string, so a caller has to test
    // before printing.
    for (CharacterId c : {0, 11, 13, 14, -1}) {
        EXPECT_EQ(TileCharacterTable::character_name(c), nullptr) << c;
    }
}

// The game's own path: data\pai_to_char.csv through the platform file layer.
TEST_F(TileTableTest, LoadsThroughThePlatformFileLayer) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() /
                      ("mosaiq_tiles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    {
        // The inner block closes the stream, so the bytes are on disk before load reads the file.
        std::ofstream f(root / "data" / "pai_to_char.csv", std::ios::binary);
        f << "ORCHID,5\r\nAOI,7\r\n";
    }
    ASSERT_TRUE(platform::mount_data_root(root.string()));
    TileCharacterTable table;
    EXPECT_TRUE(table.load());
    EXPECT_EQ(table.character_of(1), kOrchid);
    EXPECT_EQ(table.value_of(2), 7);
    // An empty file loads nothing and succeeds; what was loaded stays.
    std::ofstream(root / "data" / "pai_to_char.csv", std::ios::binary | std::ios::trunc).close();
    EXPECT_TRUE(table.load());
    EXPECT_EQ(table.character_of(1), kOrchid);
    // A blank last line fails through the game's path too.
    {
        std::ofstream f(root / "data" / "pai_to_char.csv", std::ios::binary | std::ios::trunc);
        f << "KURUMI,3\r\n\r\n";
    }
    EXPECT_FALSE(table.load());
    EXPECT_EQ(table.character_of(1), kKurumi);
    std::filesystem::remove(root / "data" / "pai_to_char.csv");
    platform::unmount_data_root();
    ASSERT_TRUE(platform::mount_data_root(root.string()));
    // A missing file is a failure, unlike the empty file above.
    EXPECT_FALSE(table.load());
    // The root is unmounted before its directory is deleted, so later tests do not inherit a mount
    // on a path that is gone.
    platform::unmount_data_root();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace mosaiq::test
