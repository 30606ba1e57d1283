// Sample buffers, the small synthesiser shared by effects and music, and the WAV / MP3 writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Stereo float samples, interleaved L R.
struct Stereo {
    std::vector<float> s;
    std::size_t frames() const { return s.size() / 2; }
    void resize(std::size_t frames) { s.assign(frames * 2, 0.0f); }
};

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };
bool parse_wave(const std::string& name, Wave& out);

// Frequency of a note name such as "C4", "F#5", "Bb3" (A4 = 440 Hz); false if malformed.
bool note_frequency(const std::string& name, double& hz);
double midi_frequency(double midi);

// One synthesised tone added into a buffer.
struct Tone {
    double start = 0;          // s
    double duration = 0.1;     // s the note is held; the release follows
    Wave wave = Wave::kSine;
    double f0 = 440, f1 = 440; // Hz, glides exponentially from f0 to f1 over the duration
    double volume = 0.5;
    double attack = 0.005;     // s
    double decay = 0;          // s, exponential fall time while held (0: sustain flat)
    double release = 0.05;     // s
    double duty = 0.5;         // square wave
    double lowpass = 0;        // Hz, one-pole; 0 off
    double highpass = 0;       // Hz, one-pole; 0 off
    double vibrato_hz = 0, vibrato_depth = 0;   // depth as a frequency ratio
    double pan = 0;            // -1 left .. 1 right
    double detune = 0;         // ratio; > 0 adds a second detuned oscillator
    std::uint32_t seed = 1;    // noise
};
// Adds the tone; with `wrap` the part past the end continues at the start (seamless loops).
void add_tone(Stereo& buf, const Tone& t, bool wrap = false);

// Scales the buffer so its peak is `peak`.
void set_peak(Stereo& buf, float peak);
// Brings a mix to a common loudness: peak to full scale, a gentle tanh saturation that lifts the
// quieter voices against the drum hits, then the final peak.
void master(Stereo& buf, float peak);

bool write_wav(const std::string& path, const Stereo& buf, bool mono);
bool write_mp3(const std::string& path, const Stereo& buf, int kbps);

}  // namespace assetgen
