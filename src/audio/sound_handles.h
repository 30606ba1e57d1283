// The process-wide handle tables behind the music and sound-effect managers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "audio/music_manager.h"
#include "audio/sound_effect_manager.h"
#include "platform/platform.h"

namespace audio {

inline constexpr int kSoundBufferCount = 3;

std::array<platform::Handle, kMusicTrackCount>& music_handles();
std::array<platform::Handle, kSoundEffectCount>& effect_handles();

// Sounds whose file failed to load: they keep an invalid handle but play as silence, so a
// missing file costs its sound and not the game.
std::array<bool, kMusicTrackCount>& music_load_failed();
std::array<bool, kSoundEffectCount>& effect_load_failed();

// Loads every file of `files` into `handles`; each failure marks `failed` and adds the
// platform's words for it to `problems`. True when all loaded.
template <std::size_t N>
bool load_sound_table(const std::array<std::string_view, N>& files,
                      std::array<platform::Handle, N>& handles, std::array<bool, N>& failed,
                      std::vector<std::string>& problems) {
    platform::set_archive_key(platform::archive_key());
    problems.clear();
    bool all_valid = true;
    for (std::size_t i = 0; i < N; ++i) {
        platform::clear_last_error();
        handles[i] = platform::load_sound(files[i], kSoundBufferCount);
        failed[i] = handles[i] == platform::kInvalidHandle;
        if (failed[i]) {
            all_valid = false;
            const std::string& why = platform::last_error();
            problems.push_back(why.empty() ? "cannot load " + std::string(files[i]) : why);
        }
    }
    platform::clear_last_error();
    return all_valid;
}

// Releasing every platform sound leaves both tables without a valid handle.
bool release_all_sound_handles();

}  // namespace audio
