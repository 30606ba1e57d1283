// A small data set with every picture the battle screen and the common scene load, at the
// sizes the layout assumes: plain coloured blocks, so tests need not wait for the real art.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/spell_card_catalogue.h"
#include "view/scene_view.h"

namespace battle_test {

namespace fs = std::filesystem;

// Fills a fresh temporary directory with small flat-coloured BMP pictures and one tile table. The
// FakeDataSet constructor picks a directory name no other live set uses, makes the folders and
// then writes the files. A picture goes from its backslash path through file(), which maps it into
// the directory, to write_bmp, which builds the bytes in memory and stores them. Unless a fill is
// given, colour_for derives it from the path, so a picture looks the same in each run. The
// destructor deletes the directory, so the object must outlive any reading from root().
struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline constexpr Rgb kFelt{4, 123, 31};

// Writes a 24-bit BMP; the platform decodes by content, so any extension serves.
inline void write_bmp(const fs::path& path, int w, int h, Rgb fill, Rgb border) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 38 gives 114 bytes of colour and a
    // row of 116.
    const int row_bytes = (w * 3 + 3) / 4 * 4;
    const std::uint32_t data_size = static_cast<std::uint32_t>(row_bytes * h);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Zero filling also
    // covers the row padding and the header fields left unset, such as compression, where 0 means
    // plain pixels.
    std::vector<std::uint8_t> out(54 + data_size, 0);
    // Stores the low byte first whatever the host's byte order, so 54 becomes the bytes 54, 0, 0,
    // 0.
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    // A positive height declares the bottom row to be first in the file, which the pixel loop has
    // to match.
    put32(22, static_cast<std::uint32_t>(h));
    out[26] = 1;
    out[28] = 24;
    put32(34, data_size);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const Rgb c = edge ? border : fill;
            // Rows are stored bottom-up.
            const std::size_t at = 54 + static_cast<std::size_t>((h - 1 - y) * row_bytes + x * 3);
            // The format wants blue, green, red, the reverse of the order in Rgb.
            out[at] = static_cast<std::uint8_t>(c.b);
            out[at + 1] = static_cast<std::uint8_t>(c.g);
            out[at + 2] = static_cast<std::uint8_t>(c.r);
        }
    }
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read as soon as
    // the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

// A colour of its own for each file, never the key green.
inline Rgb colour_for(std::string_view name) {
    // FNV-1a in 32 bits. Unlike std::hash it is fixed by its definition, so colours do not change
    // with the standard library.
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Green lies between 64 and 191, while red and blue take the whole byte range.
    Rgb c{static_cast<int>(h & 0xFF), static_cast<int>((h >> 8) & 0x7F) + 64, static_cast<int>((h >> 16) & 0xFF)};
    // With red and blue both 0 the result would be a pure green, so red is nudged to 1.
    if (c.r == 0 && c.b == 0) c.r = 1;
    return c;
}

class FakeDataSet {
public:
    // Tile values: kind 1 shows one digit, kind 2 two digits, kind 3 none (100).
    static constexpr std::string_view kTileCsv =
        "AOI,5\r\nKURUMI,12\r\nTSUBAKI,100\r\nROSALIE,3\r\nSHIORI,4\r\nNINA,6\r\n"
        "HONOKA,7\r\nELISE,8\r\nORCHID,9\r\n";

    FakeDataSet() {
        // The process id separates test programs running side by side, and the counter separates
        // several sets within one program.
        static std::atomic<int> serial{0};
        root_ = fs::temp_directory_path() /
                ("mosaiq_battle_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(root_ / "graphic");
        // The table is written through a plain ofstream, which makes no folders, so this one must
        // exist before write_all runs.
        fs::create_directories(root_ / "data");
        write_all();
    }
    ~FakeDataSet() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A copy would share the directory, and the first of the two to be destroyed would delete it
    // under the other.
    FakeDataSet(const FakeDataSet&) = delete;
    FakeDataSet& operator=(const FakeDataSet&) = delete;

    std::string root() const { return root_.string(); }
    // Maps a game path into the directory: "graphic\dummy.png" becomes root/graphic/dummy.png.
    // Here a backslash is an ordinary file name character, so without the swap no folder would be
    // entered.
    fs::path file(std::string_view game_path) const {
        std::string p(game_path);
        for (char& c : p) {
            if (c == '\\') c = '/';
        }
        return root_ / p;
    }
    void image(std::string_view game_path, int w, int h) {
        image(game_path, w, h, colour_for(game_path));
    }
    // The border has half the fill's brightness, so {200, 0, 0} is edged with {100, 0, 0}. An
    // existing file is replaced.
    void image(std::string_view game_path, int w, int h, Rgb fill) {
        write_bmp(file(game_path), w, h, fill, Rgb{fill.r / 2, fill.g / 2, fill.b / 2});
    }

private:
    void write_all() {
        using view::kCharacterKeys;
        using view::kStageKeys;
        // The common scene's tables.
        image("graphic\\loading.jpg", 800, 600);
        image("graphic\\mask1_black.bmp", 8, 8, Rgb{0, 0, 0});
        image("graphic\\mask1_white.bmp", 8, 8, Rgb{255, 255, 255});
        for (const auto key : kCharacterKeys) {
            const std::string k(key);
            image("graphic\\face_icon_" + k + ".bmp", 48, 48);
            image("graphic\\face_icon_" + k + "_g.bmp", 48, 48);
            image("graphic\\face_graphic_" + k + ".png", 124, 200);
            image("graphic\\stand_" + k + ".png", 20, 40);
        }
        for (const auto file : view::kSpellCardFiles) image(file, 56, 80);
        for (const auto key : kStageKeys) {
            const std::string k(key);
            image("graphic\\frame_story_" + k + ".png", 800, 600);
            image("graphic\\frame_battle_" + k + ".png", 800, 600);
        }

        // The battle screen's own pictures.
        image("graphic\\battle_bg_main.png", 640, 480, kFelt);
        image("graphic\\battle_bg_player.png", 640, 110);
        image("graphic\\battle_bg_status_1p.png", 140, 105);
        image("graphic\\battle_bg_status_com.png", 70, 230);
        image("graphic\\battle_bg_sub.png", 145, 105);
        image("graphic\\pai_head.png", 38, 52);
        image("graphic\\pai_head_rota_reverse.png", 38, 52);
        image("graphic\\pai_head_rota_side.png", 46, 40);
        image("graphic\\pai_tail.png", 38, 52);
        image("graphic\\pai_tail_rota_reverse.png", 38, 52);
        image("graphic\\pai_tail_rota_side.png", 46, 40);
        image("graphic\\pai_head_left.png", 14, 76);
        image("graphic\\pai_head_right.png", 14, 76);
        image("graphic\\pai_char_all.png", 30, 38);
        // The index is the tile kind, so entry 0 of the keys is passed over.
        for (int k = 1; k <= 9; ++k) {
            image("graphic\\pai_char_" + std::string(kCharacterKeys[static_cast<std::size_t>(k)]) + ".png",
                  30, 38);
        }
        // Eleven cells of 5 by 5 pixels in one strip, hence 11 * 5 = 55 wide.
        image("graphic\\battle_pai_score_number.png", 55, 5, Rgb{200, 0, 0});
        image("graphic\\pai_cursor_head.png", 38, 42);
        image("graphic\\pai_cursor_head_rota_side.png", 46, 40);
        image("graphic\\dummy.png", 4, 4);
        for (int owner = 1; owner <= 8; ++owner) {
            image("graphic\\battle_cutin_" + std::string(kCharacterKeys[static_cast<std::size_t>(owner)]) +
                      ".png",
                  640, 400);
        }
        for (const char* member : {"roka", "miyu", "sena", "orchid"}) {
            image("graphic\\battle_cutin_" + std::string(member) + ".png", 640, 400);
        }
        for (const char* act : {"tsumo", "ron", "pon", "reach", "ron_break", "pon_break"}) {
            image("graphic\\battle_act_" + std::string(act) + ".png", 240, 80);
        }
        for (const char* who : {"player", "com1", "com2", "com3"}) {
            image("graphic\\string_dance_poppet_" + std::string(who) + ".png", 30, 40);
        }
        image("graphic\\battle_reach_chip.png", 24, 8);
        image("graphic\\battle_dealer_icon.png", 36, 20);
        for (mosaiq::CardId c = 0; c < mosaiq::kCardCount; ++c) {
            const std::string icon = mosaiq::SpellCardCatalogue::icon_image_path(c);
            // An empty path means the card has no icon; passed on, it would name the root
            // directory itself.
            if (!icon.empty()) image(icon, 32, 32);
        }
        for (const char* b : {"next", "reach", "pon", "agari"}) {
            image("graphic\\battle_button_" + std::string(b) + ".png", 60, 22);
            image("graphic\\battle_button_" + std::string(b) + "_f.png", 60, 22);
        }
        image("graphic\\battle_frame_yaku.png", 480, 240);
        image("graphic\\battle_frame_score.png", 272, 164);
        for (const char* r : {"yes", "yes_f", "no", "no_f"}) {
            image("graphic\\battle_retry_" + std::string(r) + ".png", 80, 50);
        }
        // Binary mode keeps the CR LF line ends of kTileCsv as they are written.
        std::ofstream(root_ / "data" / "pai_to_char.csv", std::ios::binary) << kTileCsv;
    }

    fs::path root_;
};

}  // namespace battle_test
