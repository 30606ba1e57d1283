// Access by index to the process-wide table of the eight music tracks.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace audio {

enum MusicTrack : int {
    kMusicTitle = 0,
    kMusicBattle = 1,
    kMusicBattleFinal = 2,
    kMusicStorySakakiShrine = 3,
    kMusicStoryKurosagiGate = 4,
    kMusicStoryKurosagiHall = 5,
    kMusicStoryKurumiHouse = 6,
    kMusicStaffRoll = 7,
};
inline constexpr int kMusicTrackCount = 8;

inline constexpr std::array<std::string_view, kMusicTrackCount> kMusicFiles{
    "music\\00_title.mp3",
    "music\\01_battle.mp3",
    "music\\02_battle_final.mp3",
    "music\\03_story_sakakijinja.mp3",
    "music\\04_story_kurosagikan_mae.mp3",
    "music\\05_story_kurosagikan_nai.mp3",
    "music\\06_story_kurumitaku.mp3",
    "music\\07_story_staffroll.mp3",
};

// Holds no state: every instance sees the same process-wide handles.
class MusicManager {
public:
    virtual ~MusicManager() = default;

    // True when all eight tracks loaded; a failed one keeps an invalid handle.
    virtual bool load_all();
    // One line per file the last load_all could not load, in the platform's words.
    static const std::vector<std::string>& load_problems();
    // The track's file failed to load: it plays and stops as silence.
    static bool load_failed(int track);
    // Releases every sound handle of the platform, effects included.
    virtual bool release_all();
    // Loops the track from its beginning.
    virtual bool play(int track);
    // Stops each track that is playing; false as soon as a stop fails.
    virtual bool stop_all();
    virtual bool stop(int track);
    virtual bool is_playing(int track);

    // The handle of a track; invalid before loading, after a failed load or out of range.
    static platform::Handle handle(int track);
};

}  // namespace audio
