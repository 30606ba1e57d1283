// The eight music tracks: note recipes in assets/music/NAME.txt rendered as seamless loops and
// encoded to MP3 with libmp3lame.
//
// Recipe words: "tempo BPM", "beats N" (per bar), "key ROOT major|minor", "section NAME", then in a
// section "chords C Am:2 G7/B ..." (one bar each unless :beats), "melody PART NOTE:beats ...",
// "form A A B A", and "voice NAME part=... wave=... vol=... oct=..." with parts melody:PART,
// bass:1|2|4|8|walk, pad, arp:8|16:up|down|updown, drums:STYLE, auto:SEED (a melody made from the
// chords).
#include "job.h"
#include "recipe.h"
#include "text_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

namespace assetgen {

namespace {

constexpr double kMinimumLoop = 60.0;   // s
constexpr double kMaximumLoop = 600.0;  // s, keeps a typo from allocating gigabytes

// Melodies from a recipe and those made by auto_melody both take this form, so one loop in
// render_song can play either.
struct Note {
    double beat = 0;    // from the start of the section
    double beats = 1;
    double midi = 60;   // < 0: rest
};

// G7/B is stored as root 7, tones 0, 4, 7, 10 and bass 11. Without a slash the bass equals the
// root.
struct Chord {
    double beat = 0;
    double beats = 4;
    int root = 0;                 // midi pitch class 0..11
    std::vector<int> tones;       // semitones above the root
    int bass = 0;                 // pitch class of the bass note
};

// `beats` grows with each chord read, so the chords set the length of the section and the melodies
// have to match it.
struct Section {
    std::vector<Chord> chords;
    std::map<std::string, std::vector<Note>> melodies;
    double beats = 0;
};

// "arp:16:updown" is stored as part arp, style 16 and extra updown. The line number is kept for
// errors that only show up while rendering.
struct Voice {
    std::string name;
    std::string part;     // melody, bass, pad, arp, drums, auto
    std::string style;    // part argument
    std::string extra;    // second part argument
    Tone tone;
    int octave = 0;
    std::size_t line = 0;
};

// The form lists section names in playing order and may repeat them; each section is stored once
// and rendered afresh at each place it appears.
struct Song {
    double tempo = 100;
    int beats_per_bar = 4;
    int key_root = 0;
    bool minor = false;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
    std::vector<Voice> voices;
};

// report returns false so that the parser can print a message and give up in a single return
// statement.
struct Failure {
    std::string src;
    bool report(std::size_t line, const std::string& why) const {
        std::fprintf(stderr, "%s:%zu: %s\n", src.c_str(), line, why.c_str());
        return false;
    }
};

// Reads a note letter with its sharps and flats and reports in `used` how many characters that
// took, so the caller can go on with the rest. The table starts at A, not C.
bool pitch_class(std::string_view s, std::size_t& used, int& pc) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return false;
    pc = base[s[0] - 'A'];
    used = 1;
    while (used < s.size() && (s[used] == '#' || s[used] == 'b')) pc += s[used++] == '#' ? 1 : -1;
    // Wraps into 0..11 on both sides: Cb is 0 - 1 = -1 and becomes 11, B# is 11 + 1 = 12 and
    // becomes 0.
    pc = (pc % 12 + 12) % 12;
    return true;
}

// Peels the symbol from both ends: the bass after the slash, then the root, and what remains must
// be a known quality. F#m7/C# gives root 6, quality m7 and bass 1.
bool parse_chord(const std::string& text, Chord& c) {
    std::string sym = text;
    std::string bass;
    if (auto slash = sym.find('/'); slash != std::string::npos) {
        bass = sym.substr(slash + 1);
        sym.erase(slash);
    }
    std::size_t used = 0;
    if (!pitch_class(sym, used, c.root)) return false;
    const std::string q = sym.substr(used);
    // Each entry starts with 0 and has at least three tones in rising order. The walking bass
    // reads the second tone and the arpeggio takes the first as its lowest note, so new entries
    // must keep this. 14 is a ninth, one octave above the second.
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"sus4", {0, 5, 7}},       {"sus2", {0, 2, 7}},     {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},       {"add9", {0, 4, 7, 14}},   {"m9", {0, 3, 7, 10, 14}}, {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},     {"dim7", {0, 3, 6, 9}},    {"7sus4", {0, 5, 7, 10}}, {"madd9", {0, 3, 7, 14}}};
    auto it = qualities.find(q);
    if (it == qualities.end()) return false;
    c.tones = it->second;
    c.bass = c.root;
    if (!bass.empty()) {
        std::size_t u2 = 0;
        // The bass must be a bare note name; something like C/Gm leaves a character over and is
        // refused.
        if (!pitch_class(bass, u2, c.bass) || u2 != bass.size()) return false;
    }
    return true;
}

// Reads the lines in order, then makes the checks that need the whole song. `song` is filled in as
// it goes, so its content counts only when this returns true. The beats line has to come before
// the chords that rely on it, because a chord without a length takes the bar length known at that
// point.
bool parse_song(const std::string& src, const std::string& text, Song& song) {
    Failure f{src};
    // Points into a std::map, whose elements stay in place when others are inserted, so it remains
    // valid as sections are added.
    Section* current = nullptr;
    for (const auto& line : parse_recipe(text)) {
        const auto& w = line.words;
        double d = 0;
        if (line.command == "tempo") {
            if (w.size() != 1 || !parse_double(w[0], d) || d < 30 || d > 300) return f.report(line.number, "tempo wants 30..300");
            song.tempo = d;
        } else if (line.command == "beats") {
            if (w.size() != 1 || !parse_double(w[0], d) || d < 2 || d > 8) return f.report(line.number, "beats wants 2..8");
            song.beats_per_bar = static_cast<int>(d);
        } else if (line.command == "key") {
            std::size_t used = 0;
            // The root must use up its whole word, so "Am minor" is refused.
            if (w.size() != 2 || !pitch_class(w[0], used, song.key_root) || used != w[0].size() ||
                (w[1] != "major" && w[1] != "minor"))
                return f.report(line.number, "key wants ROOT major|minor");
            song.minor = w[1] == "minor";
        } else if (line.command == "section") {
            if (w.size() != 1) return f.report(line.number, "section wants a name");
            // Creates the section on first use; naming it again reopens it, and further chords are
            // added at its end.
            current = &song.sections[w[0]];
        } else if (line.command == "chords") {
            if (!current) return f.report(line.number, "chords outside a section");
            for (const auto& word : w) {
                Chord c;
                auto parts = split(word, ':');
                c.beats = song.beats_per_bar;
                if (parts.size() > 2 || !parse_chord(parts[0], c) ||
                    (parts.size() == 2 && (!parse_double(parts[1], c.beats) || c.beats <= 0)))
                    return f.report(line.number, "bad chord " + word);
                // Chords are laid end to end. In four-beat bars "C Am:2 G7/B" starts at beats 0, 4
                // and 6, and the section comes to 10 beats.
                c.beat = current->beats;
                current->beats += c.beats;
                current->chords.push_back(c);
            }
        } else if (line.command == "melody") {
            if (!current) return f.report(line.number, "melody outside a section");
            if (w.empty()) return f.report(line.number, "melody wants a part name");
            auto& notes = current->melodies[w[0]];
            // A second melody line for the same part goes on where the last one stopped, so long
            // tunes can be spread over several lines.
            double at = notes.empty() ? 0 : notes.back().beat + notes.back().beats;
            for (std::size_t i = 1; i < w.size(); ++i) {
                // Bar marks are for the reader of the recipe and take no time.
                if (w[i] == "|") continue;
                auto parts = split(w[i], ':');
                Note n;
                n.beat = at;
                if (parts.size() != 2 || !parse_double(parts[1], n.beats) || n.beats <= 0)
                    return f.report(line.number, "bad note " + w[i] + " (NOTE:beats or r:beats)");
                if (parts[0] == "r") {
                    // A rest is stored as a note, so it still moves the following notes along and
                    // counts in the length check below.
                    n.midi = -1;
                } else {
                    double hz = 0;
                    if (!note_frequency(parts[0], hz)) return f.report(line.number, "bad note " + w[i]);
                    // Turns the frequency back into a note number: 440 Hz gives 69, and 880 Hz
                    // gives 69 + 12 = 81.
                    n.midi = 69 + 12 * std::log2(hz / 440.0);
                }
                at += n.beats;
                notes.push_back(n);
            }
        } else if (line.command == "form") {
            song.form = w;
        } else if (line.command == "voice") {
            Voice v;
            v.line = line.number;
            if (w.size() != 1) return f.report(line.number, "voice wants a name");
            v.name = w[0];
            auto part = line.keys.find("part");
            if (part == line.keys.end()) return f.report(line.number, "voice needs part=");
            // The split always has to leave a part name in front; style and extra stay empty when
            // the recipe leaves them out, and the renderer then uses its default for that part.
            auto bits = split(part->second, ':');
            v.part = bits[0];
            if (bits.size() > 1) v.style = bits[1];
            if (bits.size() > 2) v.extra = bits[2];
            static const std::array<std::string_view, 6> parts = {"melody", "bass", "pad", "arp", "drums", "auto"};
            if (std::find(parts.begin(), parts.end(), v.part) == parts.end())
                return f.report(line.number, "unknown part " + v.part);
            std::string error;
            // The part and oct keys pass through here untouched, and this function reads them
            // itself.
            if (!apply_tone_keys(line, v.tone, error)) return f.report(line.number, error);
            if (auto o = line.keys.find("oct"); o != line.keys.end()) {
                if (!parse_double(o->second, d) || d < -4 || d > 4) return f.report(line.number, "oct wants -4..4");
                v.octave = static_cast<int>(d);
            }
            song.voices.push_back(v);
        } else {
            return f.report(line.number, "unknown command " + line.command);
        }
    }
    if (song.form.empty()) return f.report(1, "no form line");
    for (const auto& name : song.form) {
        auto it = song.sections.find(name);
        if (it == song.sections.end()) return f.report(1, "form names unknown section " + name);
        for (const auto& [part, notes] : it->second.melodies) {
            const double len = notes.empty() ? 0 : notes.back().beat + notes.back().beats;
            // The tolerance absorbs rounding when fractional beats are summed. A melody of another
            // length would leave a gap or run into the next section.
            if (std::fabs(len - it->second.beats) > 1e-6)
                return f.report(1, "section " + name + ": melody " + part + " lasts " + std::to_string(len) +
                                       " beats, the chords " + std::to_string(it->second.beats));
        }
    }
    if (song.voices.empty()) return f.report(1, "no voices");
    return true;
}

// Deterministic generator for the small variations (velocity, generated melodies).
struct Rng {
    // Xorshift state, which must not be zero, since zero would only ever produce zero. The +1 in
    // auto_melody makes seed 0 start from 1.
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the upper 24 bits and divides by 2^24, giving a value from 0 up to but not including
    // 1.
    double unit() { return (next() >> 8) / 16777216.0; }
    // Gives 0..n-1; n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// Turns beats into seconds and adds tones to the shared buffer. It keeps references, so the song
// and the buffer must outlive it, and the buffer may be resized after construction but has to have
// its full size before the first tone. At tempo 120 a beat lasts 0.5 s.
class Renderer {
public:
    Renderer(const Song& song, Stereo& out) : song_(song), out_(out), spb_(60.0 / song.tempo) {}

    // `beat` counts from the start of the whole loop, not of the section. The voice's tone is
    // copied and only timing, pitch and volume are replaced. At tempo 120, beat 8 for 1 beat
    // starts at 4 s and lasts 0.5 s.
    void note(const Voice& v, double beat, double beats, double midi, double velocity) {
        Tone t = v.tone;
        t.start = beat * spb_;
        // Very short notes are stretched to 20 ms.
        t.duration = std::max(0.02, beats * spb_);
        t.f0 = t.f1 = midi_frequency(midi + 12 * v.octave);
        t.volume *= velocity;
        add_tone(out_, t, true);
    }

    // Builds each drum sound from fixed settings; the voice mainly contributes its volume, plus
    // its pan for kick and snare. An unknown kind makes no sound.
    void drum(const Voice& v, double beat, char kind, double velocity) {
        Tone t = v.tone;
        t.start = beat * spb_;
        // Cleared so that vibrato or detune set on the voice does not reach the drums.
        t.vibrato_hz = 0;
        t.detune = 0;
        t.volume = v.tone.volume * velocity;
        switch (kind) {
            case 'k':   // kick: falling sine
                t.wave = Wave::kSine;
                t.f0 = 150;
                t.f1 = 42;
                t.duration = 0.14;
                t.attack = 0.002;
                t.decay = 0.09;
                t.release = 0.05;
                t.lowpass = 0;
                t.highpass = 0;
                add_tone(out_, t, true);
                break;
            case 's': {   // snare: noise plus a short body
                // Copied before the body settings below are made, so both layers share start and
                // base volume, and then take 0.55 and 0.45 of it.
                Tone n = t;
                n.wave = Wave::kNoise;
                n.duration = 0.12;
                n.attack = 0.001;
                n.decay = 0.05;
                n.release = 0.04;
                n.highpass = 900;
                n.lowpass = 7000;
                n.volume *= 0.55;
                // Derived from the beat, so each snare hit gets its own seed yet every run repeats
                // it: beat 1 gives 108, beat 3 gives 302.
                n.seed = static_cast<std::uint32_t>(beat * 97 + 11);
                add_tone(out_, n, true);
                t.wave = Wave::kTriangle;
                t.f0 = 210;
                t.f1 = 160;
                t.duration = 0.06;
                t.attack = 0.001;
                t.decay = 0.04;
                t.release = 0.03;
                t.lowpass = 0;
                t.highpass = 0;
                t.volume *= 0.45;
                add_tone(out_, t, true);
                break;
            }
            case 'h':   // closed hat
            case 'o':   // open hat
                t.wave = Wave::kNoise;
                t.duration = kind == 'h' ? 0.03 : 0.16;
                t.attack = 0.001;
                t.decay = kind == 'h' ? 0.015 : 0.08;
                t.release = 0.02;
                t.highpass = 7000;
                t.lowpass = 0;
                t.volume *= 0.22;
                t.pan = 0.25;
                // A different factor from the snare's keeps the two seeds apart when they fall on
                // the same beat: 138 against 108 on beat 1.
                t.seed = static_cast<std::uint32_t>(beat * 131 + 7);
                add_tone(out_, t, true);
                break;
            case 'c':   // soft shaker / rim
                t.wave = Wave::kNoise;
                t.duration = 0.05;
                t.attack = 0.01;
                t.decay = 0.03;
                t.release = 0.02;
                t.highpass = 4000;
                t.lowpass = 9000;
                t.volume *= 0.15;
                // Replaces the voice's pan and places this sound on the opposite side from the
                // hats.
                t.pan = -0.3;
                t.seed = static_cast<std::uint32_t>(beat * 53 + 3);
                add_tone(out_, t, true);
                break;
            default:
                break;
        }
    }

    double spb() const { return spb_; }

private:
    const Song& song_;
    Stereo& out_;
    double spb_;
};

// Drum patterns over one bar of four beats in sixteenths ('.' silent); three-beat bars use the
// first twelve steps.
struct DrumStyle {
    // Rows are read by sixteenth step. Kick, snare and hat are marked 'x', while the extra row
    // uses 'o' for an open hat and 'c' for the shaker. A row needs a character for each step the
    // bar reads, so the twelve-character waltz rows suit bars of up to three beats.
    std::string_view name;
    std::string_view kick, snare, hat, extra;
};
constexpr std::array<DrumStyle, 6> kDrumStyles = {{
    {"rock", "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"},
    {"drive", "x..x..x.x..x..x.", "....x.......x...", "xxxxxxxxxxxxxxxx", "..............o."},
    {"soft", "x.........x.....", "................", "..x...x...x...x.", "....c.......c..."},
    {"waltz", "x...........", "................", "....x...x...", "................"},
    {"march", "x.......x.......", "....x..x....x.xx", "x...x...x...x...", "................"},
    {"shuffle", "x.....x.x.......", "....x.......x...", "x..x.xx..x.xx..x", "................"},
}};

// Turns a scale step into semitones above C, with step 0 as the tonic and 7 as the octave. In C
// major, step 9 is octave 1, index 2, so 4 + 12 = 16.
int scale_degree_pitch(const Song& song, int degree) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[] = {0, 2, 3, 5, 7, 8, 10};
    const int* s = song.minor ? minor : major;
    // Rounds down for negative steps, where plain division would round towards zero: -1 gives
    // octave -1 and index 6, the note just below the tonic.
    const int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int idx = degree - oct * 7;
    return song.key_root + s[idx] + 12 * oct;
}

// Compares pitch classes only, so the octave does not matter. A negative difference works too,
// because the remainder of a multiple of 12 is 0 with either sign.
bool chord_has(const Chord& c, int midi) {
    for (int t : c.tones)
        if (((c.root + t) - midi) % 12 == 0) return true;
    return false;
}

// A singable line over the chords: chord tones on strong beats, steps between, phrases of two bars.
std::vector<Note> auto_melody(const Song& song, const Section& sec, std::uint32_t seed) {
    // The same seed and section always give the same line. The multiplier spreads neighbouring
    // seeds far apart.
    Rng rng{seed * 2654435761u + 1};
    // Each row adds up to four beats and is stretched to the chord's length below; a new row must
    // keep that sum or the notes would not fill the chord.
    static const std::vector<std::vector<double>> rhythms = {
        {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {2, 1, 1}, {1, 0.5, 0.5, 2}, {3, 1}, {1, 1, 2}};
    std::vector<Note> notes;
    int degree = 7 + 2;   // start near the fifth above the tonic, middle register
    for (std::size_t ci = 0; ci < sec.chords.size(); ++ci) {
        const Chord& c = sec.chords[ci];
        const auto& r = rhythms[static_cast<std::size_t>(rng.below(static_cast<int>(rhythms.size())))];
        double at = c.beat;
        double scale = c.beats / 4.0;
        // Phrases are counted in chords, so the second, fourth and so on close one, whatever their
        // length.
        const bool phrase_end = ci % 2 == 1;
        for (std::size_t k = 0; k < r.size(); ++k) {
            double len = r[k] * scale;
            // One time in three, the last note of a phrase becomes a rest, a breath before the
            // next phrase.
            if (phrase_end && k + 1 == r.size() && rng.below(3) == 0) {
                notes.push_back({at, len, -1});
                at += len;
                continue;
            }
            int step = rng.below(5) - 2;
            // Half of the zero steps are turned into a move up or down, so a note is repeated by
            // choice about once in ten instead of once in five.
            if (step == 0 && rng.below(2)) step = rng.below(2) ? 1 : -1;
            // Holds the line to ten scale steps; in C major that is 67 to 83.
            degree = std::clamp(degree + step, 4, 13);
            int midi = 60 + scale_degree_pitch(song, degree);
            // The first note of a chord and those written as two beats or more should belong to
            // the chord. The test uses the unscaled pattern length, so it acts alike on short
            // chords.
            if (k == 0 || r[k] >= 2) {
                // Looks for a chord tone in at most three steps, moving towards the middle of the
                // range, which also keeps the degree within 4..13. If none is found, the last
                // pitch tried is used.
                for (int tries = 0; tries < 3 && !chord_has(c, midi); ++tries) {
                    degree += (degree > 9) ? -1 : 1;
                    midi = 60 + scale_degree_pitch(song, degree);
                }
            }
            notes.push_back({at, len, static_cast<double>(midi)});
            at += len;
        }
    }
    return notes;
}

// Walks through the form and, for each section, lets every voice add its notes to the same buffer.
// It relies on the checks in parse_song, above all that each name in the form has a section. All
// variation comes from fixed seeds, so the same recipe gives the same notes on each run.
bool render_song(const std::string& src, const Song& song, Stereo& out) {
    double total_beats = 0;
    for (const auto& name : song.form) total_beats += song.sections.at(name).beats;
    Renderer r(song, out);
    const double seconds = total_beats * r.spb();
    // Both limits are tested before the buffer is allocated. 240 beats at tempo 120 last 120 s and
    // pass.
    if (seconds > kMaximumLoop) {
        std::fprintf(stderr, "%s: the loop lasts %.1f s, more than %.0f s\n", src.c_str(), seconds, kMaximumLoop);
        return false;
    }
    if (seconds < kMinimumLoop) {
        std::fprintf(stderr, "%s: the loop lasts %.1f s, at least %.0f s are wanted\n", src.c_str(), seconds,
                     kMinimumLoop);
        return false;
    }
    out.resize(static_cast<std::size_t>(std::lround(seconds * kSampleRate)));
    // One sequence serves all voices in turn, so adding or reordering voices also shifts the
    // velocities of the notes that follow.
    Rng rng{0x9e3779b9u};
    double base = 0;
    for (std::size_t si = 0; si < song.form.size(); ++si) {
        const Section& sec = song.sections.at(song.form[si]);
        // For the form A A B this is false, true, true. The final section always counts, as the
        // loop goes back to the start after it.
        const bool last_of_run = si + 1 == song.form.size() || song.form[si + 1] != song.form[si];
        for (const auto& v : song.voices) {
            if (v.part == "melody" || v.part == "auto") {
                std::vector<Note> generated;
                const std::vector<Note>* notes = nullptr;
                if (v.part == "melody") {
                    auto it = sec.melodies.find(v.style);
                    if (it == sec.melodies.end()) continue;   // the part rests in this section
                    notes = &it->second;
                } else {
                    // A plain "auto" keeps seed 1, because parse_double leaves its output alone on
                    // empty text.
                    double seed = 1;
                    parse_double(v.style, seed);
                    // Odd places in the form use the next seed, so A A gets two different tunes,
                    // while an A at places 0 and 2 repeats its own.
                    generated = auto_melody(song, sec, static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(si % 2));
                    notes = &generated;
                }
                // Rests are skipped. Notes sound for 92% of their length, which leaves a small gap
                // between them, at a velocity between 0.85 and 1.
                for (const auto& n : *notes)
                    if (n.midi >= 0) r.note(v, base + n.beat, n.beats * 0.92, n.midi, 0.85 + 0.15 * rng.unit());
            } else if (v.part == "bass") {
                for (const auto& c : sec.chords) {
                    const double root = 36 + c.bass;
                    // The fifth belongs to the root, not the bass, and goes up an octave if it
                    // would fall below the bass note. For C it is 43; for G, (7 + 7) % 12 = 2 lies
                    // under 7, so it becomes 36 + 2 + 12 = 50.
                    const double fifth = 36 + (c.root + 7) % 12 + (((c.root + 7) % 12) < c.bass ? 12 : 0);
                    if (v.style == "walk") {
                        for (int b = 0; b < static_cast<int>(c.beats); ++b) {
                            double m = root;
                            // The second chord tone, usually the third, folded into the octave
                            // from 36, so it can lie below the root: A major gives 37 under a root
                            // of 45.
                            if (b % 4 == 1) m = 36 + (c.root + c.tones[1]) % 12;
                            if (b % 4 == 2) m = fifth;
                            if (b % 4 == 3) m = root + (rng.below(2) ? 2 : -1);   // lead into the next bar
                            r.note(v, base + c.beat + b, 0.9, m, 0.9 + 0.1 * rng.unit());
                        }
                    } else {
                        // A style that is missing or not listed here plays one note every four
                        // beats.
                        double step = 4;
                        if (v.style == "1") step = c.beats;
                        else if (v.style == "2") step = 2;
                        else if (v.style == "4") step = 1;
                        else if (v.style == "8") step = 0.5;
                        int k = 0;
                        // The small margin prevents an extra note of almost no length when
                        // rounding leaves `b` just short of the chord's end.
                        for (double b = 0; b < c.beats - 1e-9; b += step, ++k) {
                            // In eighths every fourth note jumps up an octave; in half notes every
                            // second one is the fifth.
                            const double m = (v.style == "8" && k % 4 == 3) ? root + 12 : (v.style == "2" && k % 2) ? fifth : root;
                            // The last note is cut at the end of the chord: style 2 on a
                            // three-beat chord plays two beats and then one. Off-steps are softer.
                            r.note(v, base + c.beat + b, std::min(step, c.beats - b) * 0.9, m,
                                   (k % 2 ? 0.8 : 1.0) * (0.92 + 0.08 * rng.unit()));
                        }
                    }
                }
            } else if (v.part == "pad") {
                for (const auto& c : sec.chords)
                    for (int t : c.tones) {
                        int m = 60 + (c.root + t) % 12;
                        // Folding keeps each pad tone within 56..67, so the pad stays in one
                        // register and moves little from chord to chord. F major becomes 65, 57
                        // (69 lowered) and 60.
                        if (m > 67) m -= 12;
                        r.note(v, base + c.beat, c.beats, m, 1.0);
                    }
            } else if (v.part == "arp") {
                const double step = v.style == "16" ? 0.25 : 0.5;
                for (const auto& c : sec.chords) {
                    std::vector<int> up;
                    for (int t : c.tones) up.push_back(60 + c.root % 12 + t);
                    std::sort(up.begin(), up.end());
                    // Closes the figure with the octave: C major climbs 60, 64, 67, 72.
                    up.push_back(up.front() + 12);
                    std::vector<int> seq = up;
                    if (v.extra == "down") std::reverse(seq.begin(), seq.end());
                    // Adds the inner notes on the way down without repeating top or bottom, so C
                    // major cycles through 60, 64, 67, 72, 67, 64.
                    if (v.extra == "updown")
                        for (std::size_t i = up.size() - 2; i > 0; --i) seq.push_back(up[i]);
                    // Restarts at each chord, so each one begins on the first note of its figure.
                    int k = 0;
                    for (double b = 0; b < c.beats - 1e-9; b += step, ++k)
                        r.note(v, base + c.beat + b, step * 0.8, seq[static_cast<std::size_t>(k) % seq.size()],
                               (k % 2 ? 0.75 : 1.0));
                }
            } else if (v.part == "drums") {
                auto style = std::find_if(kDrumStyles.begin(), kDrumStyles.end(),
                                          [&](const DrumStyle& d) { return d.name == v.style; });
                // Style names are first checked here, which is why the voice carries its line
                // number.
                if (style == kDrumStyles.end()) {
                    std::fprintf(stderr, "%s:%zu: unknown drum style %s\n", src.c_str(), v.line, v.style.c_str());
                    return false;
                }
                const int steps = song.beats_per_bar * 4;
                // A section of 32 beats in four-beat bars gives 8 bars.
                const int bars = static_cast<int>(std::lround(sec.beats / song.beats_per_bar));
                for (int bar = 0; bar < bars; ++bar) {
                    // The last bar before a new section ends on a snare fill.
                    const bool fill = last_of_run && bar == bars - 1 && v.style != "soft" && v.style != "waltz";
                    for (int s = 0; s < steps; ++s) {
                        const double beat = base + bar * song.beats_per_bar + s * 0.25;
                        // Bars longer than four beats start the pattern again: in a five-beat bar,
                        // steps 16 to 19 repeat steps 0 to 3.
                        const auto at = static_cast<std::size_t>(s % 16);
                        // The fill takes up the last four sixteenths, which is the final beat of
                        // the bar.
                        const bool in_fill = fill && s >= steps - 4;
                        if (style->kick[at] == 'x' && !in_fill) r.drum(v, beat, 'k', s % 8 == 0 ? 1.0 : 0.85);
                        // The fill grows louder over its four hits, 0.6, 0.7, 0.8 and 0.9, and
                        // replaces the kick and the written snare; hats carry on.
                        if (in_fill) r.drum(v, beat, 's', 0.6 + 0.1 * (s - (steps - 4)));
                        else if (style->snare[at] == 'x') r.drum(v, beat, 's', s % 4 == 0 ? 1.0 : 0.5);
                        if (style->hat[at] == 'x') r.drum(v, beat, 'h', s % 4 == 0 ? 1.0 : 0.6);
                        if (style->extra[at] == 'o') r.drum(v, beat, 'o', 0.8);
                        if (style->extra[at] == 'c') r.drum(v, beat, 'c', 1.0);
                    }
                }
            }
        }
        // Moved on only after all voices have played, since they share the same starting beat.
        base += sec.beats;
    }
    // Called once on the finished mix, after the last section has been added.
    master(out, 0.89f);
    return true;
}

// The names are used for both recipe and output, so renaming a track means renaming its text file
// as well.
constexpr std::array<std::string_view, 8> kTracks = {
    "00_title",
    "01_battle",
    "02_battle_final",
    "03_story_sakakijinja",
    "04_story_kurosagikan_mae",
    "05_story_kurosagikan_nai",
    "06_story_kurumitaku",
    "07_story_staffroll"};

// Parses, renders and then encodes, stopping at the first step that fails. The output is not
// touched until the complete loop is in memory.
bool make_track(const std::string& name, const Context& ctx, const std::string& path) {
    const std::string src = ctx.assets + "/music/" + name + ".txt";
    auto text = read_text(src);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read\n", src.c_str());
        return false;
    }
    Song song;
    if (!parse_song(src, *text, song)) return false;
    Stereo buf;
    if (!render_song(src, song, buf)) return false;
    return write_mp3(path, buf, 128);
}

}  // namespace

void add_music_jobs(std::vector<Job>& jobs) {
    for (auto name : kTracks) {
        std::string n(name);
        // The high cost makes the tracks start ahead of the effects, which have cost 2. The name
        // is captured by value because the job runs after this function has returned.
        jobs.push_back({"music/" + n + ".mp3", {"music/" + n + ".txt"}, "", 40,
                        [n](const Context& c, const std::string& p) { return make_track(n, c, p); }});
    }
}

}  // namespace assetgen
