// The music and sound-effect managers over the headless platform's dummy audio.
#include <gtest/gtest.h>

#include <string>

#include "audio/music_manager.h"
#include "audio/sound_effect_manager.h"
#include "test_files.h"
#include "platform/platform.h"

namespace {

// Counts the stops stop_all asks for.
class CountingMusicManager : public audio::MusicManager {
public:
    // Counts the call, then hands it on so that the track really stops. The count relies on
    // stop_all() going through the virtual stop().
    bool stop(int track) override {
        ++stops;
        return audio::MusicManager::stop(track);
    }
    int stops = 0;
};

// Gives each test a mounted data root holding every music and effect file, so a load fails only
// where the test has spoiled a file.
class SoundManagersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Another suite in the same process may have initialised the platform already. The
        // headless option must be configured before init().
        if (!platform::is_initialised()) {
            platform::Options options;
            options.headless = true;
            ASSERT_TRUE(platform::configure(options));
            ASSERT_EQ(platform::init(), 0) << platform::last_error();
        }
    }

    void SetUp() override {
        // Music tracks are WAV data under the .mp3 names; the decoder goes by content.
        for (const auto file : audio::kMusicFiles) data.write(std::string(file), test_files::wav(2000));
        for (const auto file : audio::kSoundEffectFiles) data.write(std::string(file), test_files::wav(300));
        ASSERT_TRUE(platform::mount_data_root(data.path())) << platform::last_error();
    }

    void TearDown() override {
        // Handles are shared by all instances, so a temporary can release them; this is done while
        // the data root is still mounted.
        audio::MusicManager().release_all();
        platform::unmount_data_root();
    }

    // A new member for each test, so changes to its files do not carry over to the next one.
    test_files::TempDataRoot data{"mosaiq-sound-test"};
};

TEST_F(SoundManagersTest, StopAllWithNothingPlayingStopsNothing) {
    CountingMusicManager music;
    // Nothing to stop counts as success, before loading as well as after it.
    EXPECT_TRUE(music.stop_all()) << "nothing loaded";
    ASSERT_TRUE(music.load_all()) << platform::last_error();
    EXPECT_TRUE(music.stop_all());
    EXPECT_EQ(music.stops, 0);
}

TEST_F(SoundManagersTest, StopAllStopsThePlayingTrack) {
    CountingMusicManager music;
    ASSERT_TRUE(music.load_all()) << platform::last_error();
    ASSERT_TRUE(music.play(audio::kMusicTitle));
    EXPECT_TRUE(music.is_playing(audio::kMusicTitle));
    EXPECT_FALSE(music.is_playing(audio::kMusicBattle));
    EXPECT_TRUE(music.stop_all());
    // Only the playing track gets a stop(), not every loaded one.
    EXPECT_EQ(music.stops, 1);
    EXPECT_FALSE(music.is_playing(audio::kMusicTitle));
}

// Every call goes to a new temporary, so handles and the last effect played must be kept outside
// the instances.
TEST_F(SoundManagersTest, EveryInstanceSeesTheSameHandles) {
    ASSERT_TRUE(audio::MusicManager().load_all());
    ASSERT_TRUE(audio::MusicManager().play(audio::kMusicBattleFinal));
    EXPECT_TRUE(audio::MusicManager().is_playing(audio::kMusicBattleFinal));
    ASSERT_TRUE(audio::SoundEffectManager().load_all());
    EXPECT_TRUE(audio::SoundEffectManager().play(audio::kEffectDiscard));
    EXPECT_TRUE(audio::SoundEffectManager().is_last_playing());
    EXPECT_TRUE(audio::SoundEffectManager().stop(audio::kEffectDiscard));
    EXPECT_FALSE(audio::SoundEffectManager().is_last_playing());
}

TEST_F(SoundManagersTest, MissingFileFailsTheLoadButOnlyThatSound) {
    data.remove(std::string(audio::kSoundEffectFiles[audio::kEffectFanfare]));
    audio::SoundEffectManager effects;
    EXPECT_FALSE(effects.load_all());
    EXPECT_EQ(audio::SoundEffectManager::handle(audio::kEffectFanfare), platform::kInvalidHandle);
    EXPECT_NE(audio::SoundEffectManager::handle(audio::kEffectRainbow), platform::kInvalidHandle);
    // One spoiled file gives exactly one problem entry, and its text contains the file's name.
    ASSERT_EQ(audio::SoundEffectManager::load_problems().size(), 1u);
    EXPECT_NE(audio::SoundEffectManager::load_problems()[0].find("panpakapan.wav"),
              std::string::npos);
    // The missing sound is silence: the game goes on without it.
    EXPECT_TRUE(effects.play(audio::kEffectFanfare));
    // Playing the missing effect succeeds, yet nothing sounds: true from play() does not prove
    // that a sound is running.
    EXPECT_FALSE(effects.is_last_playing());
    EXPECT_TRUE(effects.stop(audio::kEffectFanfare));
    // The effects that did load still play after load_all() has returned false.
    EXPECT_TRUE(effects.play(audio::kEffectRainbow));
}

TEST_F(SoundManagersTest, UndecodableTrackFailsTheLoad) {
    // The file is present but is not a sound, so decoding fails rather than the lookup.
    data.write(std::string(audio::kMusicFiles[audio::kMusicStaffRoll]), "not a sound at all");
    audio::MusicManager music;
    EXPECT_FALSE(music.load_all());
    ASSERT_EQ(audio::MusicManager::load_problems().size(), 1u);
    EXPECT_NE(audio::MusicManager::load_problems()[0].find("07_story_staffroll.mp3"),
              std::string::npos);
    // A track whose load failed is accepted by play() but is_playing() stays false, the same rule
    // as for effects.
    EXPECT_TRUE(music.play(audio::kMusicStaffRoll)) << "silence in place of the track";
    EXPECT_FALSE(music.is_playing(audio::kMusicStaffRoll));
    EXPECT_TRUE(music.play(audio::kMusicTitle));
    // With a good file in place, a second load_all() must clear both the failure mark of the track
    // and the list of problems.
    data.write(std::string(audio::kMusicFiles[audio::kMusicStaffRoll]), test_files::wav(2000));
    EXPECT_TRUE(music.load_all()) << "loaded again";
    EXPECT_FALSE(audio::MusicManager::load_failed(audio::kMusicStaffRoll));
    EXPECT_TRUE(audio::MusicManager::load_problems().empty());
}

// A track plays from its open file: unmounting the data root lets go of it, so the root
// really goes and the next one is the only one searched.
TEST_F(SoundManagersTest, UnmountingTheDataRootLetsGoOfThePlayingMusic) {
    audio::MusicManager music;
    ASSERT_TRUE(music.load_all()) << platform::last_error();
    ASSERT_TRUE(music.play(audio::kMusicTitle));
    // Unmounted while the title track is playing, with no stop() or release_all() before it; the
    // unmount itself has to end the track.
    platform::unmount_data_root();
    EXPECT_FALSE(music.is_playing(audio::kMusicTitle));
    test_files::TempDataRoot other{"mosaiq-sound-test-other"};
    // The second root holds a file but no music, so the title track could only be found through
    // the first root.
    other.write("other\\note.txt", "no music here");
    ASSERT_TRUE(platform::mount_data_root(other.path())) << platform::last_error();
    EXPECT_EQ(platform::load_sound(audio::kMusicFiles[audio::kMusicTitle], 3), platform::kInvalidHandle)
        << "the first data root is still searched";
    // Makes sure the load failed because the file was not found, not for some other reason.
    EXPECT_NE(platform::last_error().find("missing sound"), std::string::npos) << platform::last_error();
    // Puts the fixture's own root back, so TearDown() ends this test from the same state as the
    // others.
    ASSERT_TRUE(platform::mount_data_root(data.path())) << platform::last_error();
}

TEST_F(SoundManagersTest, OutOfRangeIndexesFail) {
    audio::MusicManager music;
    audio::SoundEffectManager effects;
    // Both managers are loaded first, so that a false below can only come from the index.
    ASSERT_TRUE(music.load_all());
    ASSERT_TRUE(effects.load_all());
    // The count is one past the last valid index, the nearest value that must be refused.
    EXPECT_FALSE(music.play(audio::kMusicTrackCount));
    EXPECT_FALSE(music.play(-1));
    EXPECT_FALSE(music.is_playing(99));
    EXPECT_FALSE(effects.play(audio::kSoundEffectCount));
    EXPECT_FALSE(effects.stop(-1));
}

TEST_F(SoundManagersTest, ReleaseAllDropsMusicAndEffects) {
    audio::MusicManager music;
    audio::SoundEffectManager effects;
    ASSERT_TRUE(music.load_all());
    ASSERT_TRUE(effects.load_all());
    ASSERT_TRUE(music.play(audio::kMusicTitle));
    // The release is asked of the effects manager, yet the playing music goes as well.
    EXPECT_TRUE(effects.release_all());
    EXPECT_FALSE(music.is_playing(audio::kMusicTitle));
    // Unlike a track that failed to load, which plays as silence and returns true, a released one
    // makes play() return false.
    EXPECT_FALSE(music.play(audio::kMusicTitle)) << "released handles must not play";
    EXPECT_FALSE(effects.play(audio::kEffectPon));
    // With every handle released there is nothing to stop, which still counts as success.
    EXPECT_TRUE(music.stop_all());
}

}  // namespace
