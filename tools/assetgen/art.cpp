// The picture list: every file of graphic/, its size, and how it is composed from assets/.
// Sizes follow where the game draws each picture (assets/README.md lists them).
#include "pictures.h"
#include "text_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace assetgen {

namespace {

// Character drawings share one layout (viewBox 0 0 400 600, head centred near (200, 150)), so the
// same crops cut the icon, the tile portrait, the bust and the cut-in figure from each of them.
constexpr Rect kIconCrop{112, 52, 176, 176};
// The height follows from the width, 164 / 32 * 34 = 174.25; the loading picture keeps the ratio
// too, with 42 wide by 44.6 high.
constexpr Rect kTileCrop{118, 58, 164, 174.25};    // 32 : 34
constexpr Rect kBustCrop{65, 22, 270, 360};        // 135 : 180
constexpr Rect kCutinCrop{40, 14, 300, 390};

// One row of characters.csv, its fields in column order. picture_list fills it by position, so a
// new column has to be added here, in the field count passed to read_table and in the fill.
struct Character {
    std::string key, name, main, light, dark, accent;
};
// One row of cards.csv. After the checks in picture_list, id equals the card's position in the
// list, and owner and key joined by "_" name its files. lasting decides whether the card also gets
// a 32 x 32 icon.
struct Card {
    int id = 0;
    std::string owner, key, name, glyph;
    bool lasting = false;
    std::string layout;   // the name with "/" where a line breaks on the card
};
struct Stage {
    std::string key, name, main, light, dark;
};

// Reads a comma-separated table, skipping blank lines and those starting with '#', and appends its
// trimmed rows. It does not empty rows first, so the caller clears it between tables. A comma
// cannot stand inside a field, as the row is cut at every comma. On a wrong field count it reports
// and returns false, with the rows before it already added.
bool read_table(const std::string& assets, const std::string& file, std::size_t fields,
                std::vector<std::vector<std::string>>& rows) {
    const std::string src = assets + "/" + file;
    auto text = read_text(src);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read\n", src.c_str());
        return false;
    }
    auto lines = split(*text, '\n');
    // Counts the file's lines, skipped ones included, so the n + 1 in the message matches what an
    // editor shows.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string row = trim(lines[n]);
        if (row.empty() || row[0] == '#') continue;
        auto f = split(row, ',');
        if (f.size() != fields) {
            std::fprintf(stderr, "%s:%zu: expected %zu fields, got %zu\n", src.c_str(), n + 1, fields, f.size());
            return false;
        }
        for (auto& x : f) x = trim(x);
        rows.push_back(f);
    }
    return true;
}

Vars character_vars(const Character& c) {
    return {{"KEY", c.key}, {"NAME", c.name}, {"MAIN", c.main}, {"LIGHT", c.light}, {"DARK", c.dark}, {"ACCENT", c.accent}};
}

Layer tpl(const std::string& file, Vars vars = {}) {
    Layer l;
    l.file = "templates/" + file;
    l.vars = std::move(vars);
    return l;
}

Layer crop(const std::string& key, Rect src, Rect dst, Clip clip = Clip::kRect, double radius = 0) {
    Layer l;
    l.file = "characters/" + key + ".svg";
    l.src = src;
    l.dst = dst;
    l.clip = clip;
    l.radius = radius;
    return l;
}

// UTF-8 code points of a text.
std::vector<std::string> glyphs(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: below 0x80 one byte, below 0xe0 two, below 0xf0 three,
        // else four. The text must be valid UTF-8 for this to stay in step; 'ー' starts with 0xe3
        // and takes three bytes, so 'Aー' has four bytes and two entries.
        const std::size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// SVG text set top to bottom, one character per step; the long-vowel mark turns upright, small
// kana move to the upper right as in vertical print.
std::string vertical_text(const std::string& text, double cx, double top, double size) {
    const auto g = glyphs(text);
    std::string out;
    double y = top;
    for (const auto& ch : g) {
        const bool small = ch == "ッ" || ch == "ィ" || ch == "ャ" || ch == "ュ" || ch == "ョ" || ch == "ァ" || ch == "ェ";
        char buf[256];
        // These marks are turned a quarter about the middle of their cell: the origin moves to
        // (cx, y + size / 2) first, and dy then shifts the baseline by 0.35 of the size so that
        // the stroke sits near the centre.
        if (ch == "ー" || ch == "～" || ch == "－") {
            std::snprintf(buf, sizeof buf, "<text x='0' y='0' transform='translate(%.1f %.1f) rotate(90)' text-anchor='middle' dy='%.1f'>%s</text>",
                          cx, y + size * 0.5, size * 0.35, ch.c_str());
        } else {
            // y is the top of the cell, while SVG places text by its baseline, hence the 0.86. At
            // size 20 with top 6 the first full character has its baseline at 23.2 and the next
            // cell starts at 26; a small kana there sits 2.4 to the right with its baseline at
            // 41.6.
            std::snprintf(buf, sizeof buf, "<text x='%.1f' y='%.1f' text-anchor='middle'>%s</text>", cx + (small ? size * 0.12 : 0),
                          y + size * (small ? 0.78 : 0.86), xml_escape(ch).c_str());
        }
        out += buf;
        // Small kana take 0.85 of a step, so a text with them ends up shorter than size times its
        // character count, never longer.
        y += small ? size * 0.85 : size;
    }
    return out;
}

// The card's name as SVG text lines centred at cx, one per "/" part of its layout, at the largest
// size (at most 12 px) at which the longest line fits the width.
std::string card_name_lines(const std::string& layout, double cx, double top, double width, double height) {
    const auto lines = split(layout, '/');
    std::size_t longest = 1;
    for (const auto& l : lines) longest = std::max(longest, glyphs(l).size());
    // The size is the smallest of three limits: 12, the width per character of the longest line,
    // and 0.92 of the height per line. For the card's 54 x 31 box, two lines of at most five
    // characters give min(12, 10.8, 14.26) = 10.8.
    double size = std::min({12.0, width / static_cast<double>(longest), height / static_cast<double>(lines.size()) * 0.92});
    std::string out;
    const double block = size * static_cast<double>(lines.size());
    // Centres the block in the box and steps down to the first baseline. Continuing the example
    // with top 45: 45 + (31 - 21.6) / 2 + 9.288 is about 59.0, and the second line follows 11.34
    // lower at about 70.3.
    double y = top + (height - block) / 2 + size * 0.86;
    for (const auto& l : lines) {
        char buf[320];
        std::snprintf(buf, sizeof buf, "<text x='%.1f' y='%.1f' font-size='%.1f' text-anchor='middle'>%s</text>", cx, y, size,
                      xml_escape(l).c_str());
        out += buf;
        y += size * 1.05;
    }
    return out;
}

// 5 x 5 digits 0-9 and a plus sign, as rows of '#'.
constexpr std::array<std::array<const char*, 5>, 11> kDigits = {{
    {".###.", "#..##", "#.#.#", "##..#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", ".###."},
    {"####.", "....#", ".###.", "#....", "#####"},
    {"####.", "....#", ".###.", "....#", "####."},
    {"#..#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "####."},
    {".###.", "#....", "####.", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", "..#.."},
    {".###.", "#...#", ".###.", "#...#", ".###."},
    {".###.", "#...#", ".####", "....#", ".###."},
    {".....", "..#..", ".###.", "..#..", "....."},
}};

// Draws each '#' of kDigits as a 1 x 1 square. Eleven cells of five columns make up the 55 x 5
// strip: digit d starts at x = 5 * d, so 7 covers columns 35 to 39 and the plus sign 50 to 54.
std::string digit_strip_svg() {
    std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='55' height='5' viewBox='0 0 55 5' shape-rendering='crispEdges'>";
    for (std::size_t d = 0; d < kDigits.size(); ++d)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (kDigits[d][static_cast<std::size_t>(y)][x] == '#')
                    s += "<rect x='" + std::to_string(5 * d + static_cast<std::size_t>(x)) + "' y='" + std::to_string(y) +
                         "' width='1' height='1' fill='#a3162e'/>";
    return s + "</svg>";
}

std::string solid_svg(int w, int h, const char* fill) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "'><rect width='100%' height='100%' fill='" + fill + "'/></svg>";
}

// Adds the folder, so callers pass the bare file name. vars belong to the picture as a whole,
// apart from the vars each Layer carries.
Picture pic(const std::string& out, int w, int h, Finish finish, std::vector<Layer> layers, Vars vars = {}) {
    return Picture{"graphic/" + out, w, h, finish, std::move(layers), std::move(vars)};
}

}  // namespace

// Checks the three tables first, then fills out. Each failure is reported on stderr and returns
// before the first push_back, so out is untouched when the result is false; on success the
// pictures are appended to what out already held. Besides the tables, the lists of names written
// here fix which files come out, so a new card, stage or character needs changes in both.
bool picture_list(const std::string& assets, std::vector<Picture>& out) {
    std::vector<std::vector<std::string>> rows;
    if (!read_table(assets, "characters.csv", 6, rows)) return false;
    std::map<std::string, Character> chars;
    // Keyed by the first column; a later row with the same key replaces the earlier one.
    for (const auto& r : rows) chars[r[0]] = {r[0], r[1], r[2], r[3], r[4], r[5]};
    rows.clear();
    if (!read_table(assets, "cards.csv", 7, rows)) return false;
    std::vector<Card> cards;
    for (const auto& r : rows) cards.push_back({std::atoi(r[0].c_str()), r[1], r[2], r[3], r[4], r[5] == "1", r[6]});
    rows.clear();
    if (!read_table(assets, "stages.csv", 5, rows)) return false;
    std::vector<Stage> stages;
    for (const auto& r : rows) stages.push_back({r[0], r[1], r[2], r[3], r[4]});
    // The arrays below are indexed by these positions, so the counts must be settled before the
    // loops run.
    if (cards.size() != 24 || stages.size() != 4) {
        std::fprintf(stderr, "%s: cards.csv needs 24 cards and stages.csv 4 stages\n", assets.c_str());
        return false;
    }
    // The game loads these exact names by card id and by stage; a typo here would leave a hole.
    static const std::array<const char*, 24> kCardStems = {
        "common_reach", "common_pon", "aoi_kourin_san", "aoi_kourin_shuu", "kurumi_silt_drift",
        "kurumi_tile_harvest", "tsubaki_time_pivot", "tsubaki_sleeve_trick", "rosalie_blood_siphon",
        "rosalie_fate_call", "shiori_silent_tax", "shiori_bannounokagi", "nina_string_dance",
        "nina_puppet_eye", "honoka_futaiten", "honoka_lockdown", "elise_catastrophe", "elise_rainbow_snap",
        "orchid_melancholia", "orchid_double_horn", "orchid_noise_canon", "orchid_trio_finale",
        "player_doubleup_reach", "player_snatch_reach"};
    // Ids of the cards that get a lasting icon; the table's own flag must agree, so neither can
    // change alone.
    static const std::array<int, 14> kLasting = {5, 8, 9, 10, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const bool lasting = std::find(kLasting.begin(), kLasting.end(), static_cast<int>(i)) != kLasting.end();
        // The position, the id and the file stem have to agree, which fixes the order of the rows.
        // The row number in the message counts cards, not lines of the file, unlike the one from
        // read_table.
        if (cards[i].id != static_cast<int>(i) || cards[i].owner + "_" + cards[i].key != kCardStems[i] ||
            cards[i].lasting != lasting) {
            std::fprintf(stderr, "%s/cards.csv: row %zu must be card %zu, %s, lasting %d\n", assets.c_str(), i + 1, i,
                         kCardStems[i], lasting ? 1 : 0);
            return false;
        }
        // A "/" is a line break; it may take the place of a space of the name.
        std::string joined, spaceless;
        // The name 'A B' can be laid out as 'A /B', which joins back to the name itself, or as
        // 'A/B', which joins to the name without its space.
        for (const auto& part : split(cards[i].layout, '/')) joined += part;
        for (char ch : cards[i].name)
            if (ch != ' ') spaceless += ch;
        if (joined != cards[i].name && joined != spaceless) {
            std::fprintf(stderr, "%s/cards.csv: row %zu: the layout %s does not spell the name %s\n", assets.c_str(), i + 1,
                         cards[i].layout.c_str(), cards[i].name.c_str());
            return false;
        }
    }
    static const std::array<const char*, 4> kStageKeys = {"sakakijinja", "kurosagikanmae", "kurosagikannai", "kurumitaku"};
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].key != kStageKeys[i]) {
            std::fprintf(stderr, "%s/stages.csv: row %zu must be stage %s\n", assets.c_str(), i + 1, kStageKeys[i]);
            return false;
        }
    const std::array<const char*, 9> cast = {"aoi", "kurumi", "tsubaki", "rosalie", "shiori", "nina", "honoka", "elise", "orchid"};
    const std::array<const char*, 12> scene_keys = {"no_select", "aoi",  "kurumi", "tsubaki", "rosalie", "shiori",
                                                    "nina",      "honoka", "elise", "orchid",  "player",  "random"};
    // chars is read with operator[] further down, which would quietly create an empty character
    // for a missing key. These checks make sure that the listed rows exist before that.
    for (const char* k : scene_keys)
        if (!chars.count(k)) {
            std::fprintf(stderr, "%s/characters.csv: no row for %s\n", assets.c_str(), k);
            return false;
        }
    // These four get no icon or standing picture, so scene_keys does not cover them: the first
    // three appear in cut-ins, and common lends its colours to the cards it owns.
    for (const char* k : {"roka", "miyu", "sena", "common"})
        if (!chars.count(k)) {
            std::fprintf(stderr, "%s/characters.csv: no row for %s\n", assets.c_str(), k);
            return false;
        }

    // ---- shared scene: loading picture, faces, standing pictures, cards, frames, masks ----
    {
        // The nine faces on tiles in a gentle arc under the logo.
        std::vector<Layer> layers = {tpl("loading.svg")};
        // The fifth face (i = 4) is centred at x 400 with y 400. Each step outwards moves 64
        // sideways and 6 down, so the ends lie at x 144 and 656, y 424; with tiles 54 wide, 10
        // pixels stay free between neighbours.
        for (std::size_t i = 0; i < cast.size(); ++i) {
            const double x = 400 + (static_cast<double>(i) - 4) * 64;
            const double y = 400 + std::abs(static_cast<double>(i) - 4) * 6;
            layers.push_back(tpl("loading_tile.svg"));
            layers.back().dst = Rect{x - 27, y - 36, 54, 72};
            layers.push_back(crop(cast[i], kTileCrop, {x - 21, y - 22, 42, 44.6}, Clip::kEllipse));
        }
        out.push_back(pic("loading.jpg", 800, 600, Finish::kOpaque, layers));
    }
    for (const char* k : scene_keys) {
        const Character& c = chars[k];
        const Vars v = character_vars(c);
        // The same layers serve the coloured icon and the grey one; only the finish differs.
        std::vector<Layer> icon = {tpl("icon_bg.svg"), crop(k, kIconCrop, {3, 3, 42, 42}, Clip::kRound, 9), tpl("icon_frame.svg")};
        out.push_back(pic(std::string("face_icon_") + k + ".bmp", 48, 48, Finish::kKeyed, icon, v));
        out.push_back(pic(std::string("face_icon_") + k + "_g.bmp", 48, 48, Finish::kGrey, icon, v));
        out.push_back(pic(std::string("face_graphic_") + k + ".png", 135, 180, Finish::kOpaque,
                          {tpl("portrait_bg.svg"), crop(k, kBustCrop, {0, 0, 135, 180}), tpl("portrait_frame.svg")}, v));
        out.push_back(pic(std::string("stand_") + k + ".png", 300, 450, Finish::kKeyed,
                          {crop(k, {0, 0, 400, 600}, {0, 0, 300, 450})}, v));
    }
    for (const auto& card : cards) {
        const Character& c = chars[card.owner];
        Vars v = character_vars(c);
        v.emplace_back("GLYPH", card.glyph);
        // The value is ready SVG markup, not plain text. Its box is 54 x 31 with the top at 45 and
        // centred at x 30, the middle of the 60-wide card, so it spans x 3 to 57 and y 45 to 76.
        v.emplace_back("CARDNAME", card_name_lines(card.layout, 30, 45, 54, 31));
        const std::string stem = card.owner + "_" + card.key;
        out.push_back(pic("spel_card_" + stem + ".png", 60, 80, Finish::kOpaque, {tpl("card.svg")}, v));
        if (card.lasting) out.push_back(pic("spel_icon_" + stem + ".png", 32, 32, Finish::kKeyed, {tpl("card_icon.svg")}, v));
    }
    // Sets one of HL0 to HL3 to 1 and the others to 0: lit(2) gives 0, 0, 1, 0. The stage frames
    // and the stage select pictures share it.
    auto lit = [](std::size_t which) {
        Vars v;
        for (std::size_t k = 0; k < 4; ++k) v.emplace_back("HL" + std::to_string(k), k == which ? "1" : "0");
        return v;
    };
    for (std::size_t si = 0; si < stages.size(); ++si) {
        const Stage& s = stages[si];
        Vars v = {{"STAGE", s.key}, {"STAGENAME", s.name}, {"MAIN", s.main}, {"LIGHT", s.light}, {"DARK", s.dark}};
        const Vars hl = lit(si);
        v.insert(v.end(), hl.begin(), hl.end());
        Layer scene = tpl("stage_scene.svg");
        // 308 : 231 is 4 : 3, the shape of the 800 x 600 picture, so scaling the one to the other
        // keeps the proportions.
        scene.src = Rect{6, 6, 308, 231};
        out.push_back(pic("frame_story_" + s.key + ".png", 800, 600, Finish::kOpaque, {scene, tpl("frame_story.svg")}, v));
        out.push_back(pic("frame_battle_" + s.key + ".png", 800, 600, Finish::kOpaque, {tpl("frame_battle.svg")}, v));
    }
    Layer black;
    black.inline_svg = solid_svg(8, 8, "#000000");
    Layer white;
    white.inline_svg = solid_svg(8, 8, "#ffffff");
    out.push_back(pic("mask1_black.bmp", 8, 8, Finish::kOpaque, {black}));
    out.push_back(pic("mask1_white.bmp", 8, 8, Finish::kOpaque, {white}));

    // ---- battle screen ----
    out.push_back(pic("battle_bg_main.png", 640, 480, Finish::kOpaque, {tpl("battle_bg_main.svg")}));
    out.push_back(pic("battle_bg_player.png", 640, 110, Finish::kOpaque, {tpl("battle_bg_player.svg")}));
    out.push_back(pic("battle_bg_status_1p.png", 136, 106, Finish::kOpaque, {tpl("status_1p.svg")}));
    out.push_back(pic("battle_bg_status_com.png", 70, 232, Finish::kOpaque, {tpl("status_com.svg")}));
    out.push_back(pic("battle_bg_sub.png", 150, 110, Finish::kOpaque, {tpl("battle_bg_sub.svg")}));
    struct Body {
        const char* name;
        int w, h;
        const char* kind;
    };
    // Several bodies share a template, and FH, the height less 10, adapts it: 42 for 52 high, 30
    // for 40 and 66 for 76. The two cursors further down, 38 x 42 and 46 x 30, have exactly those
    // heights for the same widths.
    const std::array<Body, 8> bodies = {{{"pai_head", 38, 52, "head"},
                                         {"pai_head_rota_reverse", 38, 52, "lying"},
                                         {"pai_head_rota_side", 46, 40, "lying"},
                                         {"pai_tail", 38, 52, "tail_head"},
                                         {"pai_tail_rota_reverse", 38, 52, "tail_lying"},
                                         {"pai_tail_rota_side", 46, 40, "tail_lying"},
                                         {"pai_head_left", 14, 76, "edge_left"},
                                         {"pai_head_right", 14, 76, "edge_right"}}};
    for (const auto& b : bodies)
        out.push_back(pic(std::string(b.name) + ".png", b.w, b.h, Finish::kKeyed,
                          {tpl(std::string("tile_") + b.kind + ".svg")}, {{"FH", std::to_string(b.h - 10)}}));
    for (const char* k : cast) {
        out.push_back(pic(std::string("pai_char_") + k + ".png", 32, 34, Finish::kKeyed,
                          {tpl("tile_medallion.svg"), crop(k, kTileCrop, {2, 2, 28, 30}, Clip::kEllipse), tpl("tile_ring.svg")},
                          character_vars(chars[k])));
    }
    out.push_back(pic("pai_char_all.png", 32, 34, Finish::kKeyed, {tpl("tile_joker.svg")}));
    Layer digits;
    digits.inline_svg = digit_strip_svg();
    out.push_back(pic("battle_pai_score_number.png", 55, 5, Finish::kKeyed, {digits}));
    out.push_back(pic("pai_cursor_head.png", 38, 42, Finish::kKeyed, {tpl("tile_cursor.svg")}));
    out.push_back(pic("pai_cursor_head_rota_side.png", 46, 30, Finish::kKeyed, {tpl("tile_cursor.svg")}));
    // Looks up its character in chars, so key must be among the rows checked above. The figure
    // starts 12 from the left and takes the full height of 400.
    auto cutin = [&](const std::string& out_name, const std::string& key) {
        out.push_back(pic(out_name, 640, 400, Finish::kOpaque,
                          {tpl("cutin_bg.svg"), crop(key, kCutinCrop, {12, 0, 307.7, 400}, Clip::kNone), tpl("cutin_fg.svg")},
                          character_vars(chars[key])));
    };
    cutin("dummy.png", "player");
    for (const char* k : {"aoi", "kurumi", "tsubaki", "rosalie", "shiori", "nina", "honoka", "elise", "roka", "miyu", "sena", "orchid"})
        cutin(std::string("battle_cutin_") + k + ".png", k);
    struct Banner {
        const char* name;
        const char* text;
        const char* sub;
        const char* colour;
    };
    for (const Banner& b : {Banner{"tsumo", "ツモ", "TSUMO", "#e8453c"}, Banner{"ron", "ロン", "RON", "#e8453c"},
                            Banner{"pon", "ポン", "PON", "#2f8fd8"}, Banner{"reach", "リーチ", "REACH", "#e89b1c"},
                            Banner{"ron_break", "ロン破り", "RON BREAK", "#7a4fc8"},
                            Banner{"pon_break", "ポン破り", "PON BREAK", "#7a4fc8"}})
        out.push_back(pic(std::string("battle_act_") + b.name + ".png", 240, 100, Finish::kKeyed, {tpl("banner.svg")},
                          {{"TEXT", b.text}, {"SUB", b.sub}, {"COLOUR", b.colour}}));
    const std::array<std::pair<const char*, const char*>, 4> poppets = {
        {{"player", "#4d6fa8"}, {"com1", "#d8435b"}, {"com2", "#3f8f5a"}, {"com3", "#d9a52c"}}};
    for (const auto& [who, colour] : poppets)
        out.push_back(pic(std::string("string_dance_poppet_") + who + ".png", 30, 40, Finish::kKeyed,
                          {tpl("poppet.svg")}, {{"COLOUR", colour}}));
    out.push_back(pic("battle_reach_chip.png", 16, 40, Finish::kKeyed, {tpl("reach_chip.svg")}));
    out.push_back(pic("battle_dealer_icon.png", 36, 20, Finish::kKeyed, {tpl("dealer.svg")}));
    struct Button {
        const char* name;
        const char* text;
        const char* colour;
    };
    for (const Button& b : {Button{"next", "次へ", "#4d6fa8"}, Button{"reach", "リーチ", "#e89b1c"},
                            Button{"pon", "ポン", "#2f8fd8"}, Button{"agari", "あがり", "#e8453c"}}) {
        // The two pictures of a button must keep the same text, colour and size; only FOCUS and
        // the _f in the name tell them apart.
        out.push_back(pic(std::string("battle_button_") + b.name + ".png", 60, 20, Finish::kKeyed, {tpl("button.svg")},
                          {{"TEXT", b.text}, {"COLOUR", b.colour}, {"FOCUS", "0"}}));
        out.push_back(pic(std::string("battle_button_") + b.name + "_f.png", 60, 20, Finish::kKeyed, {tpl("button.svg")},
                          {{"TEXT", b.text}, {"COLOUR", b.colour}, {"FOCUS", "1"}}));
    }
    out.push_back(pic("battle_frame_yaku.png", 480, 240, Finish::kKeyed, {tpl("frame_yaku.svg")}));
    out.push_back(pic("battle_frame_score.png", 272, 164, Finish::kKeyed, {tpl("frame_score.svg")}));
    for (const auto& [name, text] : {std::pair{"yes", "はい"}, std::pair{"no", "いいえ"}}) {
        out.push_back(pic(std::string("battle_retry_") + name + ".png", 80, 50, Finish::kKeyed, {tpl("retry.svg")},
                          {{"TEXT", text}, {"FILL", "#5a4f8a"}, {"RING", "#ffffff"}}));
        out.push_back(pic(std::string("battle_retry_") + name + "_f.png", 80, 50, Finish::kKeyed, {tpl("retry.svg")},
                          {{"TEXT", text}, {"FILL", "#f27aa0"}, {"RING", "#ffd04a"}}));
    }

    // ---- title screen: the plain picture and one with each item highlighted ----
    const std::array<std::pair<const char*, int>, 5> titles = {{{"title_no_cursor", -1},
                                                                {"title_free_battle_mode___", 0},
                                                                {"title_window_fullscreen___", 1},
                                                                {"title_quit___", 2},
                                                                {"title_story_mode___", 3}}};
    // -1 matches no item, so title_no_cursor gets 0 for all four HL values. The three whole
    // figures go into boxes of 2 : 3 like the 400 x 600 drawings, at scales 0.5, 0.6 and 0.55.
    for (const auto& [name, item] : titles)
        out.push_back(pic(std::string(name) + ".png", 800, 600, Finish::kOpaque,
                          {tpl("title_bg.svg"), crop("elise", {0, 0, 400, 600}, {600, 170, 200, 300}),
                           crop("aoi", {0, 0, 400, 600}, {470, 230, 240, 360}), crop("tsubaki", {0, 0, 400, 600}, {610, 260, 220, 330}),
                           tpl("title.svg")},
                          {{"HL0", item == 0 ? "1" : "0"}, {"HL1", item == 1 ? "1" : "0"}, {"HL2", item == 2 ? "1" : "0"},
                           {"HL3", item == 3 ? "1" : "0"}}));

    // ---- story mode: the chapter list's backdrop and its plaques ----
    out.push_back(pic("story_chapters.png", 800, 600, Finish::kOpaque, {tpl("title_bg.svg"), tpl("story_chapters.svg")}));
    // Exactly one of PLAIN, LIT and LOCKED is 1 for each plaque.
    for (const auto& [name, which] : {std::pair{"plain", 0}, std::pair{"lit", 1}, std::pair{"locked", 2}})
        out.push_back(pic(std::string("story_plaque_") + name + ".png", 400, 64, Finish::kKeyed, {tpl("story_plaque.svg")},
                          {{"PLAIN", which == 0 ? "1" : "0"}, {"LIT", which == 1 ? "1" : "0"}, {"LOCKED", which == 2 ? "1" : "0"}}));

    {
        // The staff roll's night with the cast's faces along the bottom, the protagonist first.
        std::vector<Layer> layers = {tpl("staff_roll.svg")};
        const std::array<const char*, 10> faces = {"player", "aoi", "kurumi", "tsubaki", "rosalie",
                                                   "shiori", "nina", "honoka", "elise", "orchid"};
        // Ten faces 64 wide at steps of 76 leave 12 between them: the first starts at x 22, the
        // last at 706 and ends at 770.
        for (std::size_t i = 0; i < faces.size(); ++i)
            layers.push_back(crop(faces[i], kIconCrop, {22 + 76 * static_cast<double>(i), 520, 64, 64}, Clip::kRound, 14));
        out.push_back(pic("story_staff_roll.png", 800, 600, Finish::kOpaque, layers));
    }

    // ---- stage select: the map with one stage highlighted ----
    for (std::size_t s = 0; s < stages.size(); ++s) {
        Layer scene = tpl("stage_scene.svg");
        scene.dst = Rect{32, 290, 320, 270};
        out.push_back(pic("stage_select_" + stages[s].key + ".png", 800, 600, Finish::kOpaque, {tpl("stage_map.svg"), scene}, lit(s)));
    }
    // The opponents' strength beside the map's label: plain like the name box, lit in the
    // gate's purple (ふつう) or a camellia red (つよい), gold-ringed like the other lit buttons.
    for (const auto& [name, text, lit_fill] : {std::tuple{"normal", "ふつう", "#5a4f8a"}, std::tuple{"strong", "つよい", "#c8405a"}}) {
        // lit_fill plays no part in the plain picture, which is the same for both strengths apart
        // from its text.
        out.push_back(pic(std::string("stage_select_opponents_") + name + ".png", 96, 36, Finish::kKeyed, {tpl("opponent_button.svg")},
                          {{"TEXT", text}, {"FILL", "#fffdf6"}, {"RING", "#c8b88a"}, {"INK", "#7a5aa8"}, {"GLOW", "0"}}));
        out.push_back(pic(std::string("stage_select_opponents_") + name + "_f.png", 96, 36, Finish::kKeyed, {tpl("opponent_button.svg")},
                          {{"TEXT", text}, {"FILL", lit_fill}, {"RING", "#ffd04a"}, {"INK", "#ffffff"}, {"GLOW", "1"}}));
    }

    // ---- character select ----
    // Two rows taller than the screen: the card panels of seats 0 and 3 are cut at y 412 with a
    // height of 190, and the pieces must lie inside the picture.
    out.push_back(pic("char_select_background.png", 800, 602, Finish::kOpaque, {tpl("char_select_bg.svg")}));
    for (const auto& [file, text] : {std::pair{"player", "１Ｐ"}, std::pair{"com1", "ＣＯＭ１"}, std::pair{"com2", "ＣＯＭ２"},
                                     std::pair{"com3", "ＣＯＭ３"}})
        out.push_back(pic(std::string("char_select_") + file + ".bmp", 80, 24, Finish::kOpaque, {tpl("seat_label.svg")},
                          {{"TEXT", text}}));
    // random has an icon and a standing picture but no name strip, so this list is one shorter
    // than scene_keys.
    for (const char* k : {"no_select", "aoi", "kurumi", "tsubaki", "rosalie", "shiori", "nina", "honoka", "elise", "orchid", "player"}) {
        const Character& c = chars[k];
        Vars v = character_vars(c);
        const std::size_t n = glyphs(c.name).size();
        // Long names shrink to fit 168 of the strip's 180, and short ones stop at 30. Four
        // characters give size 30 and top 30; eight give size 21 and top 6, the smallest margin
        // that can occur.
        const double size = std::min(30.0, 168.0 / static_cast<double>(n));
        v.emplace_back("VTEXT", vertical_text(c.name, 20, (180 - size * static_cast<double>(n)) / 2, size));
        // The positions in VTEXT were worked out for this size, so both have to be handed over
        // together.
        v.emplace_back("SIZE", std::to_string(size));
        out.push_back(pic(std::string("char_select_name_") + k + ".png", 40, 180, Finish::kKeyed, {tpl("name_strip.svg")}, v));
    }
    // Five frames of a pulse: the frame warms from gold to rose and back, its outer ring widening.
    const std::array<const char*, 5> pulse = {"#ffd04a", "#ffaa4a", "#ff7a6a", "#ff4f7b", "#ff7a6a"};
    // f counts from 1 for the file names, hence f - 1 for the colour. Frame 4 is the peak with
    // ring 2; frames 3 and 5 share their colour and ring 1.5, so they differ in PHASE alone.
    for (int f = 1; f <= 5; ++f)
        out.push_back(pic("face_icon_cursol_" + std::to_string(f) + ".png", 50, 50, Finish::kKeyed, {tpl("cursor_frame.svg")},
                          {{"PHASE", std::to_string(f)}, {"COLOUR", pulse[static_cast<std::size_t>(f - 1)]},
                           {"RING", f == 4 ? "2" : f == 3 || f == 5 ? "1.5" : "1"}}));
    return true;
}

}  // namespace assetgen
