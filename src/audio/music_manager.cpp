// Access by index to the process-wide table of the eight music tracks.
#include "audio/music_manager.h"

#include "audio/sound_handles.h"

namespace audio {

namespace {
bool valid_track(int track) { return track >= 0 && track < kMusicTrackCount; }
}  // namespace

platform::Handle MusicManager::handle(int track) {
    if (!valid_track(track)) return platform::kInvalidHandle;
    return music_handles()[static_cast<std::size_t>(track)];
}

bool MusicManager::load_all() {
    platform::set_archive_key(platform::archive_key());
    auto& handles = music_handles();
    bool all_valid = true;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        handles[i] = platform::load_sound(kMusicFiles[i], kSoundBufferCount);
        if (handles[i] == platform::kInvalidHandle) all_valid = false;
    }
    return all_valid;
}

bool MusicManager::release_all() { return release_all_sound_handles(); }

bool MusicManager::play(int track) {
    const platform::Handle h = handle(track);
    if (h == platform::kInvalidHandle) return false;
    return platform::play_sound(h, platform::PlayMode::kLoop) == 0;
}

bool MusicManager::stop_all() {
    for (int track = 0; track < kMusicTrackCount; ++track) {
        if (is_playing(track) && !stop(track)) return false;
    }
    return true;
}

bool MusicManager::stop(int track) {
    const platform::Handle h = handle(track);
    if (h == platform::kInvalidHandle) return false;
    return platform::stop_sound(h) == 0;
}

bool MusicManager::is_playing(int track) {
    const platform::Handle h = handle(track);
    if (h == platform::kInvalidHandle) return false;
    return platform::sound_playing(h) == 1;
}

}  // namespace audio
