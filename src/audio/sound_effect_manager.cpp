// Access by index to the process-wide table of the eighteen sound effects.
#include "audio/sound_effect_manager.h"

#include "audio/sound_handles.h"

namespace audio {

namespace {

// Plays and stops effects by index through handle and failure tables shared by the whole process,
// so an effect loaded through one instance can be played through another. load_all fills both
// tables and the problem list; play and stop look the handle up and pass it to the platform.
// Before load_all, or after a successful release_all, no handle is valid and both return false.
std::vector<std::string>& problems() {
    static std::vector<std::string> list;
    return list;
}

bool valid_effect(int effect) { return effect >= 0 && effect < kSoundEffectCount; }

}  // namespace

platform::Handle SoundEffectManager::handle(int effect) {
    if (!valid_effect(effect)) return platform::kInvalidHandle;
    return effect_handles()[static_cast<std::size_t>(effect)];
}

bool SoundEffectManager::load_all() {
    return load_sound_table(kSoundEffectFiles, effect_handles(), effect_load_failed(), problems());
}

const std::vector<std::string>& SoundEffectManager::load_problems() { return problems(); }

bool SoundEffectManager::load_failed(int effect) {
    return valid_effect(effect) && effect_load_failed()[static_cast<std::size_t>(effect)];
}

bool SoundEffectManager::release_all() { return release_all_sound_handles(); }

bool SoundEffectManager::play(int effect) {
    const platform::Handle h = handle(effect);
    // A file that failed to load counts as success; an index outside 0..17 gives false.
    if (h == platform::kInvalidHandle) return load_failed(effect);  // silence
    return platform::play_sound(h, platform::PlayMode::kOnce) == 0;
}

bool SoundEffectManager::stop(int effect) {
    const platform::Handle h = handle(effect);
    if (h == platform::kInvalidHandle) return load_failed(effect);
    return platform::stop_sound(h) == 0;
}

bool SoundEffectManager::is_last_playing() { return platform::last_sound_playing() == 1; }

}  // namespace audio
