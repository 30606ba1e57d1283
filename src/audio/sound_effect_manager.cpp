// Access by index to the process-wide table of the eighteen sound effects.
#include "audio/sound_effect_manager.h"

#include "audio/sound_handles.h"

namespace audio {

platform::Handle SoundEffectManager::handle(int effect) {
    if (effect < 0 || effect >= kSoundEffectCount) return platform::kInvalidHandle;
    return effect_handles()[static_cast<std::size_t>(effect)];
}

bool SoundEffectManager::load_all() {
    platform::set_archive_key(platform::archive_key());
    auto& handles = effect_handles();
    bool all_valid = true;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        handles[i] = platform::load_sound(kSoundEffectFiles[i], kSoundBufferCount);
        if (handles[i] == platform::kInvalidHandle) all_valid = false;
    }
    return all_valid;
}

bool SoundEffectManager::release_all() { return release_all_sound_handles(); }

bool SoundEffectManager::play(int effect) {
    const platform::Handle h = handle(effect);
    if (h == platform::kInvalidHandle) return false;
    return platform::play_sound(h, platform::PlayMode::kOnce) == 0;
}

bool SoundEffectManager::stop(int effect) {
    const platform::Handle h = handle(effect);
    if (h == platform::kInvalidHandle) return false;
    return platform::stop_sound(h) == 0;
}

bool SoundEffectManager::is_last_playing() { return platform::last_sound_playing() == 1; }

}  // namespace audio
