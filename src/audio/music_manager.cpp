// Access by index to the process-wide table of the eight music tracks.
#include "audio/music_manager.h"

#include "audio/sound_handles.h"

namespace audio {

namespace {

// Plays and stops the tracks through handles in one shared table, which load_all passes to the
// loader together with a failure flag for each track and a list of problems. Playing and stopping
// look the handle up first; when it is invalid, the failure flag decides the answer.
std::vector<std::string>& problems() {
    static std::vector<std::string> list;
    return list;
}

bool valid_track(int track) { return track >= 0 && track < kMusicTrackCount; }
}  // namespace

platform::Handle MusicManager::handle(int track) {
    if (!valid_track(track)) return platform::kInvalidHandle;
    return music_handles()[static_cast<std::size_t>(track)];
}

bool MusicManager::load_all() {
    return load_sound_table(kMusicFiles, music_handles(), music_load_failed(), problems());
}

const std::vector<std::string>& MusicManager::load_problems() { return problems(); }

bool MusicManager::load_failed(int track) {
    return valid_track(track) && music_load_failed()[static_cast<std::size_t>(track)];
}

bool MusicManager::release_all() { return release_all_sound_handles(); }

bool MusicManager::play(int track) {
    const platform::Handle h = handle(track);
    // A track whose file failed to load counts as played, so callers carry on without music; an
    // index out of range gives false.
    if (h == platform::kInvalidHandle) return load_failed(track);  // silence
    return platform::play_sound(h, platform::PlayMode::kLoop) == 0;
}

bool MusicManager::stop_all() {
    for (int track = 0; track < kMusicTrackCount; ++track) {
        // The first failed stop ends the loop, so later tracks may still be playing.
        if (is_playing(track) && !stop(track)) return false;
    }
    return true;
}

bool MusicManager::stop(int track) {
    const platform::Handle h = handle(track);
    if (h == platform::kInvalidHandle) return load_failed(track);
    return platform::stop_sound(h) == 0;
}

bool MusicManager::is_playing(int track) {
    const platform::Handle h = handle(track);
    if (h == platform::kInvalidHandle) return false;
    return platform::sound_playing(h) == 1;
}

}  // namespace audio
