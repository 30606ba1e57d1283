// The process-wide handle tables behind the music and sound-effect managers.
#include "audio/sound_handles.h"

namespace audio {

std::array<platform::Handle, kMusicTrackCount>& music_handles() {
    static std::array<platform::Handle, kMusicTrackCount> handles = [] {
        std::array<platform::Handle, kMusicTrackCount> h{};
        h.fill(platform::kInvalidHandle);
        return h;
    }();
    return handles;
}

std::array<platform::Handle, kSoundEffectCount>& effect_handles() {
    static std::array<platform::Handle, kSoundEffectCount> handles = [] {
        std::array<platform::Handle, kSoundEffectCount> h{};
        h.fill(platform::kInvalidHandle);
        return h;
    }();
    return handles;
}

std::array<bool, kMusicTrackCount>& music_load_failed() {
    static std::array<bool, kMusicTrackCount> failed{};
    return failed;
}

std::array<bool, kSoundEffectCount>& effect_load_failed() {
    static std::array<bool, kSoundEffectCount> failed{};
    return failed;
}

bool release_all_sound_handles() {
    if (platform::release_all_sounds() != 0) return false;
    // The platform may hand the same numbers out again; stale ones must not play.
    music_handles().fill(platform::kInvalidHandle);
    effect_handles().fill(platform::kInvalidHandle);
    music_load_failed().fill(false);
    effect_load_failed().fill(false);
    return true;
}

}  // namespace audio
