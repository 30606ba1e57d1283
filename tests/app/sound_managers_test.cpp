// The music and sound-effect managers over the headless platform's dummy audio.
#include <gtest/gtest.h>

#include <string>

#include "app/music_manager.h"
#include "app/sound_effect_manager.h"
#include "app/test_files.h"
#include "platform/platform.h"

namespace {

// Counts the stops stop_all asks for.
class CountingMusicManager : public app::MusicManager {
public:
    // Counts the call, then forwards it so that the track really stops. The count works because
    // stop_all() goes through the virtual stop().
    bool stop(int track) override {
        ++stops;
        return app::MusicManager::stop(track);
    }
    int stops = 0;
};

// Gives each test a mounted data root with every music and effect file in it, so load_all()
// succeeds unless the test spoils a file first.
class SoundManagersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The platform is shared by the whole process, so it is set up only if nothing has
        // initialised it yet; the headless option has to be configured before init().
        if (!platform::is_initialised()) {
            platform::Options options;
            options.headless = true;
            ASSERT_TRUE(platform::configure(options));
            ASSERT_EQ(platform::init(), 0) << platform::last_error();
        }
    }

    void SetUp() override {
        // Music tracks are WAV data under the .mp3 names; the decoder goes by content.
        for (const auto file : app::kMusicFiles) data.write(std::string(file), test_files::wav(2000));
        for (const auto file : app::kSoundEffectFiles) data.write(std::string(file), test_files::wav(300));
        ASSERT_TRUE(platform::mount_data_root(data.path())) << platform::last_error();
    }

    void TearDown() override {
        // A temporary is enough, because the handles are shared by all instances. They are
        // released before the data root they came from is unmounted.
        app::MusicManager().release_all();
        platform::unmount_data_root();
    }

    // The fixture is built anew for each test, so a file removed or overwritten in one test is
    // back in the next.
    test_files::TempDataRoot data{"mosaiq-sound-test"};
};

TEST_F(SoundManagersTest, StopAllWithNothingPlayingStopsNothing) {
    CountingMusicManager music;
    // Checked both before and after loading: having nothing to stop is a success either way.
    EXPECT_TRUE(music.stop_all()) << "nothing loaded";
    ASSERT_TRUE(music.load_all()) << platform::last_error();
    EXPECT_TRUE(music.stop_all());
    EXPECT_EQ(music.stops, 0);
}

TEST_F(SoundManagersTest, StopAllStopsThePlayingTrack) {
    CountingMusicManager music;
    ASSERT_TRUE(music.load_all()) << platform::last_error();
    ASSERT_TRUE(music.play(app::kMusicTitle));
    EXPECT_TRUE(music.is_playing(app::kMusicTitle));
    EXPECT_FALSE(music.is_playing(app::kMusicBattle));
    EXPECT_TRUE(music.stop_all());
    // All tracks are loaded but one is playing, so exactly one stop() is expected.
    EXPECT_EQ(music.stops, 1);
    EXPECT_FALSE(music.is_playing(app::kMusicTitle));
}

// Each call uses a fresh temporary, so the test passes only if handles and the last effect played
// live outside the instances.
TEST_F(SoundManagersTest, EveryInstanceSeesTheSameHandles) {
    ASSERT_TRUE(app::MusicManager().load_all());
    ASSERT_TRUE(app::MusicManager().play(app::kMusicBattleFinal));
    EXPECT_TRUE(app::MusicManager().is_playing(app::kMusicBattleFinal));
    ASSERT_TRUE(app::SoundEffectManager().load_all());
    EXPECT_TRUE(app::SoundEffectManager().play(app::kEffectDiscard));
    EXPECT_TRUE(app::SoundEffectManager().is_last_playing());
    EXPECT_TRUE(app::SoundEffectManager().stop(app::kEffectDiscard));
    EXPECT_FALSE(app::SoundEffectManager().is_last_playing());
}

TEST_F(SoundManagersTest, MissingFileFailsTheLoadButOnlyThatSound) {
    // Must happen before load_all(), which then meets one missing file among good ones.
    data.remove(std::string(app::kSoundEffectFiles[app::kEffectFanfare]));
    app::SoundEffectManager effects;
    EXPECT_FALSE(effects.load_all());
    EXPECT_EQ(app::SoundEffectManager::handle(app::kEffectFanfare), platform::kInvalidHandle);
    // One failure must not keep the other effects from loading, although load_all() returns false.
    EXPECT_NE(app::SoundEffectManager::handle(app::kEffectRainbow), platform::kInvalidHandle);
    EXPECT_FALSE(effects.play(app::kEffectFanfare));
    EXPECT_FALSE(effects.stop(app::kEffectFanfare));
    EXPECT_TRUE(effects.play(app::kEffectRainbow));
}

TEST_F(SoundManagersTest, UndecodableTrackFailsTheLoad) {
    // The file exists but holds no sound data, which tests the decoding step rather than the file
    // lookup.
    data.write(std::string(app::kMusicFiles[app::kMusicStaffRoll]), "not a sound at all");
    app::MusicManager music;
    EXPECT_FALSE(music.load_all());
    EXPECT_FALSE(music.play(app::kMusicStaffRoll));
    EXPECT_TRUE(music.play(app::kMusicTitle));
}

TEST_F(SoundManagersTest, OutOfRangeIndexesFail) {
    app::MusicManager music;
    app::SoundEffectManager effects;
    // Everything is loaded first, so the failures below come from the indexes and not from missing
    // handles.
    ASSERT_TRUE(music.load_all());
    ASSERT_TRUE(effects.load_all());
    EXPECT_FALSE(music.play(app::kMusicTrackCount));
    EXPECT_FALSE(music.play(-1));
    EXPECT_FALSE(music.is_playing(99));
    EXPECT_FALSE(effects.play(app::kSoundEffectCount));
    EXPECT_FALSE(effects.stop(-1));
}

TEST_F(SoundManagersTest, ReleaseAllDropsMusicAndEffects) {
    app::MusicManager music;
    app::SoundEffectManager effects;
    ASSERT_TRUE(music.load_all());
    ASSERT_TRUE(effects.load_all());
    ASSERT_TRUE(music.play(app::kMusicTitle));
    // Releasing through the effects manager takes the music down too, even a track that is
    // playing.
    EXPECT_TRUE(effects.release_all());
    EXPECT_FALSE(music.is_playing(app::kMusicTitle));
    EXPECT_FALSE(music.play(app::kMusicTitle)) << "released handles must not play";
    EXPECT_FALSE(effects.play(app::kEffectPon));
    // After the release nothing is playing, and stop_all() still reports success.
    EXPECT_TRUE(music.stop_all());
}

}  // namespace
