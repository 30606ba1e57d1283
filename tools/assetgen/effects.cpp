// The eighteen sound effects, each synthesised from assets/sound/NAME.txt.
#include "job.h"
#include "recipe.h"
#include "text_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace assetgen {

// Accepts text only when strtod consumes all of it, so "0.5" passes while "0.5s" stops at the s
// and fails. The finite test also turns away "inf", "nan" and values too large for a double. On
// empty text `out` keeps its old value; on other failures it may already have been overwritten.
bool parse_double(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Splits each line into a command, KEY=VALUE pairs and plain words. For example "tone f=C5>G5
// vol=0.5" gives the command "tone" and two keys, f and vol. Lines holding nothing but blanks or a
// comment yield no entry, so callers can rely on a non-empty command.
std::vector<RecipeLine> parse_recipe(const std::string& text) {
    std::vector<RecipeLine> lines;
    auto raw = split(text, '\n');
    for (std::size_t n = 0; n < raw.size(); ++n) {
        std::string line = raw[n];
        // '#' opens a comment at the start of a line or after a blank; "F#m" and "C#5" stay whole.
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        std::istringstream in(line);
        RecipeLine r;
        // Counted over the raw lines, including those dropped below, so that error messages point
        // at the right place in the text.
        r.number = n + 1;
        std::string word;
        // Extraction skips all white space, including the carriage return of a CRLF line ending.
        while (in >> word) {
            if (r.command.empty()) {
                r.command = word;
            } else if (auto eq = word.find('='); eq != std::string::npos) {
                // Cut at the first '=', so a further '=' stays in the value. A key given twice
                // keeps the last value.
                r.keys[word.substr(0, eq)] = word.substr(eq + 1);
            } else {
                r.words.push_back(word);
            }
        }
        if (!r.command.empty()) lines.push_back(std::move(r));
    }
    return lines;
}

namespace {

// A frequency: Hz, or a note name.
bool parse_frequency(const std::string& text, double& hz) {
    // Text that reads as a number is judged as Hz and never retried as a note, so "0" and "-5" are
    // refused here.
    if (parse_double(text, hz)) return hz > 0;
    return note_frequency(text, hz);
}

}  // namespace

// Overwrites just the fields of `t` whose keys are present and leaves the caller's defaults
// elsewhere. It stops at the first bad key with `error` set, and `t` may then be half changed, so
// a caller must drop it on false. The keys do not depend on one another, so their order is free.
bool apply_tone_keys(const RecipeLine& line, Tone& t, std::string& error) {
    for (const auto& [k, v] : line.keys) {
        double d = 0;
        // Both bounds are inclusive, and the field is assigned only after the value has passed.
        auto number = [&](double& field, double lo, double hi) {
            if (!parse_double(v, d) || d < lo || d > hi) {
                error = k + "=" + v + " is not a number in " + std::to_string(lo) + ".." + std::to_string(hi);
                return false;
            }
            field = d;
            return true;
        };
        bool ok = true;
        if (k == "t") ok = number(t.start, 0, 600);
        else if (k == "dur") ok = number(t.duration, 0.001, 600);
        else if (k == "vol") ok = number(t.volume, 0, 4);
        else if (k == "attack") ok = number(t.attack, 0, 10);
        else if (k == "decay") ok = number(t.decay, 0, 60);
        else if (k == "release") ok = number(t.release, 0.001, 10);
        else if (k == "duty") ok = number(t.duty, 0.01, 0.99);
        else if (k == "lp") ok = number(t.lowpass, 0, 20000);
        else if (k == "hp") ok = number(t.highpass, 0, 20000);
        else if (k == "pan") ok = number(t.pan, -1, 1);
        else if (k == "detune") ok = number(t.detune, 0, 0.1);
        else if (k == "seed") {
            // Read through a double to share the range check; the 1e9 limit fits in 32 bits, and a
            // fraction is cut off.
            double s = 0;
            ok = number(s, 0, 1e9);
            t.seed = static_cast<std::uint32_t>(s);
        } else if (k == "vib") {
            auto parts = split(v, ':');
            ok = parts.size() == 2 && parse_double(parts[0], t.vibrato_hz) && parse_double(parts[1], t.vibrato_depth);
            if (!ok) error = "vib wants HZ:DEPTH";
        } else if (k == "wave") {
            ok = parse_wave(v, t.wave);
            if (!ok) error = "unknown wave " + v + " (sine, tri, square, saw, noise)";
        } else if (k == "f") {
            // "880>440" sets f0 to 880 and f1 to 440. Without '>' the position is npos, substr
            // takes the whole text, and f1 stays equal to f0.
            auto arrow = v.find('>');
            ok = parse_frequency(v.substr(0, arrow), t.f0);
            t.f1 = t.f0;
            if (ok && arrow != std::string::npos) ok = parse_frequency(v.substr(arrow + 1), t.f1);
            if (!ok) error = "bad frequency " + v;
        } else if (k == "oct" || k == "part" || k == "gap" || k == "notes" || k == "step") {
            // read by the caller
        } else {
            ok = false;
            error = "unknown key " + k;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {

// Each name serves both as recipe and as output name. The array size must follow the list: too few
// names would leave empty entries, which add_effect_jobs would still turn into jobs.
constexpr std::array<std::string_view, 18> kEffects = {
    "exist_pon",    "exist_ron",   "exist_reach",   "exist_spel",       "exist_yaku",       "not_select_spel",
    "pai_close",    "pai_open",    "pai_sute",      "pai_tsumo",        "reach_chip",       "score_calc",
    "spel_effect",  "spel_get",    "spel_siphon",   "spel_catastrophe", "spel_rainbow",     "panpakapan"};

// Reads the whole recipe before making any sound, because the buffer length can depend on the tone
// that ends last. Problems are printed with file and line, and nothing is written until all checks
// have passed.
bool make_effect(const std::string& name, const Context& ctx, const std::string& path) {
    const std::string src = ctx.assets + "/sound/" + name + ".txt";
    auto text = read_text(src);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read\n", src.c_str());
        return false;
    }
    std::vector<Tone> tones;
    // Zero stands for "no length line"; a given length must be above zero, so the two cannot be
    // confused.
    double length = 0, end = 0;
    double peak = 0.75;   // every effect is brought to this peak, so loudness is set by the recipe
    for (const auto& line : parse_recipe(*text)) {
        std::string error;
        if (line.command == "length") {
            if (line.words.size() != 1 || !parse_double(line.words[0], length) || length <= 0 || length > 10) {
                std::fprintf(stderr, "%s:%zu: length wants seconds in 0..10\n", src.c_str(), line.number);
                return false;
            }
        } else if (line.command == "peak") {
            if (line.words.size() != 1 || !parse_double(line.words[0], peak) || peak <= 0 || peak > 0.95) {
                std::fprintf(stderr, "%s:%zu: peak wants a level in 0..0.95\n", src.c_str(), line.number);
                return false;
            }
        } else if (line.command == "tone" || line.command == "notes") {
            Tone t;
            if (!apply_tone_keys(line, t, error)) {
                std::fprintf(stderr, "%s:%zu: %s\n", src.c_str(), line.number, error.c_str());
                return false;
            }
            if (line.command == "tone") {
                tones.push_back(t);
            } else {
                // notes=C5,E5,G5 step=0.08: the same tone on each note, one step apart.
                double step = 0.1;
                auto it = line.keys.find("step");
                if (it != line.keys.end() && !parse_double(it->second, step)) {
                    std::fprintf(stderr, "%s:%zu: bad step\n", src.c_str(), line.number);
                    return false;
                }
                auto notes = line.keys.find("notes");
                if (notes == line.keys.end()) {
                    std::fprintf(stderr, "%s:%zu: notes needs notes=A,B,C\n", src.c_str(), line.number);
                    return false;
                }
                // With t=0 and step=0.08, C5,E5,G5 start at 0, 0.08 and 0.16 s.
                double at = t.start;
                for (const auto& n : split(notes->second, ',')) {
                    Tone k = t;
                    if (!note_frequency(n, k.f0)) {
                        std::fprintf(stderr, "%s:%zu: bad note %s\n", src.c_str(), line.number, n.c_str());
                        return false;
                    }
                    // Each note holds its pitch, so an f= key on a notes line has no effect.
                    k.f1 = k.f0;
                    k.start = at;
                    at += step;
                    tones.push_back(k);
                }
            }
        } else {
            std::fprintf(stderr, "%s:%zu: unknown command %s (length, peak, tone, notes)\n", src.c_str(), line.number,
                         line.command.c_str());
            return false;
        }
    }
    if (tones.empty()) {
        std::fprintf(stderr, "%s: no tones\n", src.c_str());
        return false;
    }
    for (const auto& t : tones) end = std::max(end, t.start + t.duration + t.release);
    // A tone with t=0.2, dur=0.3 and release=0.1 ends at 0.6 s, which gives 0.61 s with the
    // margin.
    if (length <= 0) length = end + 0.01;
    // A length line was already limited above; this catches a length derived from late or long
    // tones, before the buffer is allocated.
    if (length > 10) {
        std::fprintf(stderr, "%s: the effect lasts %.1f s; effects are kept under 10 s\n", src.c_str(), length);
        return false;
    }
    Stereo buf;
    buf.resize(static_cast<std::size_t>(length * kSampleRate));
    for (const auto& t : tones) add_tone(buf, t);
    // Set before the fade, which only multiplies by factors below one and so cannot lift a sample
    // over the peak.
    set_peak(buf, static_cast<float>(peak));
    // Short fade at the very end so a cut tail never clicks.
    const std::size_t fade = std::min<std::size_t>(buf.frames(), 220);
    // Runs backwards from the last frame, where g is 0, so the effect ends on exact silence. Both
    // interleaved channels get the same factor.
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        const std::size_t at = buf.frames() - 1 - i;
        buf.s[2 * at] *= g;
        buf.s[2 * at + 1] *= g;
    }
    return write_wav(path, buf, true);
}

}  // namespace

void add_effect_jobs(std::vector<Job>& jobs) {
    for (auto name : kEffects) {
        std::string n(name);
        // The recipe string is empty because all parameters live in the text file listed as input.
        // The lambda holds its own copy of the name, since it runs long after this loop has ended.
        jobs.push_back({"sound/" + n + ".wav", {"sound/" + n + ".txt"}, "", 2,
                        [n](const Context& c, const std::string& p) { return make_effect(n, c, p); }});
    }
}

}  // namespace assetgen
