// Fuzzes sound loading: arbitrary bytes as a sound effect (WAV) or a music track (MP3).
// SDL sizes a WAV's buffer from its data chunk header, so run with ASAN_OPTIONS=
// allocator_may_return_null=1 and expect out-of-memory reports from -rss_limit_mb.
#include <cstddef>
#include <cstdint>

#include "fuzz_platform_files.h"
#include "platform/platform.h"

namespace {

bool started() {
    static const bool ok = [] {
        platform::Options options;
        options.headless = true;
        return platform::configure(options) && platform::init() == 0;
    }();
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!started()) __builtin_trap();
    const bool music = size > 0 && (data[0] & 1) != 0;
    if (!fuzzfiles::put(music ? "music" : "sound", music ? "x.mp3" : "x.wav", data, size)) {
        __builtin_trap();
    }
    const platform::Handle sound = platform::load_sound(music ? "music\\x.mp3" : "sound\\x.wav", 1);
    if (sound != platform::kInvalidHandle && platform::sound_playing(sound) != 0) __builtin_trap();
    if (platform::release_all_sounds() != 0) __builtin_trap();
    return 0;
}
