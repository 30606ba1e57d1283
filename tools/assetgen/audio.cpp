// Oscillators, envelopes and filters for the effects and music; WAV and MP3 writers.
#include "audio.h"

#include "text_util.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace assetgen {

// Synthesises tones into a shared stereo float buffer, levels the mix and encodes it as 16-bit WAV
// or MP3. Names are first turned into a waveform or a frequency, which the caller puts into a
// Tone. add_tone then runs each sample through oscillator, one-pole filters, envelope and pan, and
// sums it into the buffer, so tones can overlap in any order. Nothing limits the sum while mixing,
// so set_peak or master belongs after the last tone and before a writer. Both writers convert
// through to16, which clips whatever still exceeds full scale.
bool parse_wave(const std::string& name, Wave& out) {
    if (name == "sine") out = Wave::kSine;
    else if (name == "tri") out = Wave::kTriangle;
    else if (name == "square") out = Wave::kSquare;
    else if (name == "saw") out = Wave::kSaw;
    else if (name == "noise") out = Wave::kNoise;
    else return false;
    return true;
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
double midi_frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

bool note_frequency(const std::string& name, double& hz) {
    if (name.size() < 2) return false;
    // Semitones above C within one octave, indexed from the letter A.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semis = base[letter - 'A'];
    std::size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) semis += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) return false;
    char* end = nullptr;
    const long octave = std::strtol(name.c_str() + i, &end, 10);
    if (*end != '\0' || octave < 0 || octave > 9) return false;
    // The octave starts at C and C0 is note 12. "Bb3" gives 11 - 1 + 12 * 4 = 58, "A4" gives 9 +
    // 12 * 5 = 69.
    hz = midi_frequency(static_cast<double>(semis + 12 * (octave + 1)));
    return true;
}

namespace {

double osc(Wave w, double phase, double duty, std::uint32_t& rng) {
    // Keeps only the fraction of a cycle, so callers can let the phase grow without wrapping it.
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::kSine: return std::sin(2 * std::numbers::pi * p);
        case Wave::kTriangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::kSquare: return p < duty ? 1.0 : -1.0;
        case Wave::kSaw: return 2 * p - 1;
        case Wave::kNoise:
            // Noise ignores the phase and steps the generator on each call. The upper 24 bits are
            // scaled to the range -1 up to just below 1.
            rng = rng * 1664525u + 1013904223u;
            return static_cast<double>(rng >> 8) / 8388608.0 - 1.0;
    }
    return 0;
}

}  // namespace

void add_tone(Stereo& buf, const Tone& t, bool wrap) {
    const std::size_t frames = buf.frames();
    if (frames == 0) return;
    const double sr = kSampleRate;
    const long start = std::lround(t.start * sr);
    // At least one sample each, because held and rel are divisors below.
    const long held = std::max(1L, std::lround(t.duration * sr));
    const long rel = std::max(1L, std::lround(t.release * sr));
    const long total = held + rel;
    // Equal-power panning: centre gives both sides about 0.707, and -1 gives left 1 and right 0.
    const double gl = std::cos((t.pan + 1) * std::numbers::pi / 4);
    const double gr = std::sin((t.pan + 1) * std::numbers::pi / 4);
    std::uint32_t rng = t.seed * 2654435761u + 12345u;
    double phase = 0, phase2 = 0.37;
    double lp = 0, hp_prev_in = 0, hp = 0;
    // With the filter off the factor is 1, so lp simply follows the input.
    const double lp_a = t.lowpass > 0 ? 1 - std::exp(-2 * std::numbers::pi * t.lowpass / sr) : 1;
    const double hp_a = t.highpass > 0 ? std::exp(-2 * std::numbers::pi * t.highpass / sr) : 0;
    const double ratio = t.f1 / t.f0;
    const bool glide = std::fabs(ratio - 1.0) > 1e-9;
    // Per-sample factor that brings the level to 1/e after t.decay seconds.
    const double decay_step = t.decay > 0 ? std::exp(-1.0 / (t.decay * sr)) : 1.0;
    double decay_level = 1.0;
    double level_at_release = 0;
    for (long i = 0; i < total; ++i) {
        long at = start + i;
        if (at < 0) continue;
        if (static_cast<std::size_t>(at) >= frames) {
            if (!wrap) break;
            // In a loop of 44100 frames, position 44200 lands on frame 100 and is added to what is
            // there.
            at %= static_cast<long>(frames);
        }
        const double time = i / sr;
        // Reaches 1 at the end of the hold and stays there, so the release keeps sounding at f1. A
        // glide from 440 to 880 Hz passes about 622 Hz halfway.
        const double u = std::min(1.0, static_cast<double>(i) / held);
        double f = glide ? t.f0 * std::pow(ratio, u) : t.f0;
        if (t.vibrato_hz > 0) f *= 1 + t.vibrato_depth * std::sin(2 * std::numbers::pi * t.vibrato_hz * time);
        // Phase is accumulated rather than computed from time, so glides and vibrato change the
        // pitch without a jump in the waveform.
        phase += f / sr;
        phase2 += f * (1 + t.detune) / sr;
        double v = osc(t.wave, phase, t.duty, rng);
        if (t.detune > 0) v = 0.5 * (v + osc(t.wave, phase2, t.duty, rng));
        lp += lp_a * (v - lp);
        v = lp;
        if (t.highpass > 0) {
            hp = hp_a * (hp + v - hp_prev_in);
            hp_prev_in = v;
            v = hp;
        }
        double env;
        if (i < held) {
            const double att = t.attack * sr;
            env = att > 0 && i < att ? i / att : 1.0;
            env *= decay_level;
            decay_level *= decay_step;
            // The release fades from this level, so a note let go during its attack or decay does
            // not jump.
            level_at_release = env;
        } else {
            env = level_at_release * (1.0 - static_cast<double>(i - held) / rel);
        }
        const double out = v * env * t.volume;
        buf.s[2 * static_cast<std::size_t>(at)] += static_cast<float>(out * gl);
        buf.s[2 * static_cast<std::size_t>(at) + 1] += static_cast<float>(out * gr);
    }
}

void set_peak(Stereo& buf, float peak) {
    float m = 0;
    for (float v : buf.s) m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (m <= 0) return;
    const float g = peak / m;
    for (float& v : buf.s) v *= g;
}

void master(Stereo& buf, float peak) {
    float m = 0;
    for (float v : buf.s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float drive = 1.6f;
    const float norm = std::tanh(drive);
    // Dividing by norm maps the loudest sample exactly to peak, while a sample at half that level
    // comes out at about 0.72 of peak.
    for (float& v : buf.s) v = std::tanh(drive * v / m) / norm * peak;
}

namespace {

std::int16_t to16(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool write_wav(const std::string& path, const Stereo& buf, bool mono) {
    const std::uint16_t channels = mono ? 1 : 2;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(buf.frames() * channels * 2);
    std::string b;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes - 8 = 36, plus the
    // samples.
    put(36 + data_bytes, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(kSampleRate, 4);
    put(kSampleRate * channels * 2u, 4);
    put(channels * 2u, 2);
    put(16, 2);
    b += "data";
    put(data_bytes, 4);
    for (std::size_t i = 0; i < buf.frames(); ++i) {
        if (mono) {
            put(static_cast<std::uint16_t>(to16(0.5f * (buf.s[2 * i] + buf.s[2 * i + 1]))), 2);
        } else {
            put(static_cast<std::uint16_t>(to16(buf.s[2 * i])), 2);
            put(static_cast<std::uint16_t>(to16(buf.s[2 * i + 1])), 2);
        }
    }
    return write_bytes(path, b);
}

bool write_mp3(const std::string& path, const Stereo& buf, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 2);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 7);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_bWriteVbrTag(gf, 1);   // LAME tag: decoders that honour it drop the encoder delay
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    const std::size_t frames = buf.frames();
    std::vector<short> left(frames), right(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = to16(buf.s[2 * i]);
        right[i] = to16(buf.s[2 * i + 1]);
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200. The extra space is for the flush,
    // which writes behind the encoded data.
    std::vector<unsigned char> mp3(frames * 5 / 4 + 7200 + 16384);
    const int n = lame_encode_buffer(gf, left.data(), right.data(), static_cast<int>(frames), mp3.data(),
                                     static_cast<int>(mp3.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    std::size_t used = static_cast<std::size_t>(n);
    const int tail = lame_encode_flush(gf, mp3.data() + used, static_cast<int>(mp3.size() - used));
    if (tail < 0) {
        lame_close(gf);
        return false;
    }
    used += static_cast<std::size_t>(tail);
    // The LAME tag goes into the first frame, which the encoder left empty for it.
    unsigned char tag[2880];
    const std::size_t tag_size = lame_get_lametag_frame(gf, tag, sizeof tag);
    // The tag is fetched after the flush, when the totals are known, and before lame_close frees
    // the encoder.
    if (tag_size > 0 && tag_size <= used) std::memcpy(mp3.data(), tag, tag_size);
    lame_close(gf);
    return write_bytes(path, std::string_view(reinterpret_cast<const char*>(mp3.data()), used));
}

}  // namespace assetgen
