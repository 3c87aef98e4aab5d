// The music player and the sound switch, in the real engine: music across scene loads, the switch
// at scene start, the toggle in one scene and the other, and the setting across a restart.

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scene_InGame.h"
#include "services/SoundManager.h"
#include "services/SoundSwitch.h"
#include "tests/services/sound_ads_world.h"

#include <gtest/gtest.h>

namespace {

using soundads::World;

constexpr int kPlayScene = 90; // stands for the single-player scene: stage music
constexpr int kMenuScene = 91; // stands for the main menu: menu music
constexpr const char* kPlayMusic = "Audio/t3";
constexpr const char* kMenuMusic = "Audio/menu";

// What a scene's controller does with the switch: shows it and starts the music when the scene
// starts, and toggles it from its sound button.
class SceneSound : public dk::Behaviour {
public:
    // Filled in by AddSoundScene after AddComponent has returned. Created reads it, so the scene's
    // builder must have finished its assignments before Created runs.
    std::string musicPath;
    // Handed to the sound functions, which set its sprite; the tests read that sprite back through
    // ButtonPicture.
    dk::Image* button = nullptr;
    // Not touched by the controller itself. SceneStart passes it to sound::PlayClick to test the
    // click apart from the music.
    dk::AudioSource* buttonSound = nullptr;

    void Created() override { sound::StartScene(button, Music()); }
    void Toggle() { sound::Toggle(button, Music()); }
    // Looked up by this scene's own path on every call, so a toggle in the menu asks for the menu
    // tune even while another scene's tune is still the current one.
    std::shared_ptr<const dk::AudioClip> Music() const { return engine().resources().LoadClip(musicPath); }
};

void AddSoundScene(dk::Engine& engine, int index, std::string musicPath) {
    // The path is captured by value because the builder runs later, at LoadScene, when the
    // parameter of AddSoundScene no longer exists.
    engine.RegisterScene(index, [musicPath](dk::Engine& e) {
        dk::Canvas* canvas = dk::CreateCanvas(e, "Canvas");
        // The sprite path starts empty, so the picture a test finds on the button was put there by
        // sound::StartScene or sound::Toggle.
        dk::Image* button = dk::CreateImage(&canvas->gameObject(), "SoundButton", "");
        auto* controller = e.CreateObject("Controller")->AddComponent<SceneSound>();
        controller->musicPath = musicPath;
        controller->button = button;
        controller->buttonSound = e.CreateObject("ButtonSound")->AddComponent<dk::AudioSource>();
    });
}

// Passed to World as its set-up function, so the scenes are registered again on the new engine
// after a Restart.
void AddSoundScenes(dk::Engine& engine) {
    AddSoundScene(engine, kPlayScene, kPlayMusic);
    AddSoundScene(engine, kMenuScene, kMenuMusic);
}

SceneSound& Controller(World& world) {
    // Needs a loaded sound scene, as the result is dereferenced directly. It is looked up anew
    // each time because a Load or a Restart replaces the controller.
    return *world.engine->FindObjectOfType<SceneSound>();
}
std::string ButtonPicture(World& world) {
    return Controller(world).button->SpritePath();
}

TEST(SoundManager, TheSameClipGoesOnAcrossLevelsAndAnotherClipReplacesIt) {
    World world;
    world.Data().bIsSound = true;
    // The stage kind selects the tune: kind 1 plays Audio/t1, kind 2 Audio/t2 and, in SceneStart,
    // kind 4 Audio/t4.
    soundads::FirstLevel(world.Data(), 1);
    world.Load(scenes::kSceneInGameIndex);
    ASSERT_TRUE(world.Audio().IsClipPlaying("Audio/t1"));
    EXPECT_TRUE(world.Audio().LastPlay()->loop);

    world.Seconds(1.0f);
    soundads::FirstLevel(world.Data(), 1);
    world.Load(scenes::kSceneInGameIndex); // the next level loads the scene afresh
    world.Seconds(1.0f);
    // The count covers the whole run. A second start of the tune at the second load would make it
    // 2, even if the tune were playing now.
    EXPECT_EQ(world.Audio().PlayCount("Audio/t1"), 1) << "the tune went on without restarting";
    EXPECT_TRUE(world.Audio().IsClipPlaying("Audio/t1"));

    soundads::FirstLevel(world.Data(), 2);
    world.Load(scenes::kSceneInGameIndex);
    EXPECT_EQ(world.Audio().PlayCount("Audio/t2"), 1);
    EXPECT_FALSE(world.Audio().IsClipPlaying("Audio/t1"));
    EXPECT_EQ(world.engine->FindObjectsOfType<SoundManager>().size(), 1u)
        << "one music player for the whole run";
}

TEST(SoundManager, MutingKeepsTheTuneRunningAndPlaySoundPlaysOnceOverIt) {
    World world;
    dk::Resources& resources = world.engine->resources();
    SoundManager::PlayBGM(resources.LoadClip(kMenuMusic));
    SoundManager::SetMute(true);
    EXPECT_TRUE(world.Audio().IsClipPlaying(kMenuMusic));
    EXPECT_TRUE(world.IsMuted(kMenuMusic));
    SoundManager::SetMute(false);
    // Asking for the clip that is already current must not start a new voice; the play count below
    // stays at 1 after both calls.
    SoundManager::PlayBGM(resources.LoadClip(kMenuMusic));
    SoundManager::PlayBGM(nullptr); // no clip: the tune goes on
    EXPECT_FALSE(world.IsMuted(kMenuMusic));
    EXPECT_EQ(world.Audio().PlayCount(kMenuMusic), 1) << "unmuting resumes the same tune";

    // By name, as the console reaches it: clip and volume.
    ASSERT_TRUE(
        world.engine->operations().CallOnType(*world.engine, "SoundManager", "PlaySound", "Audio/1|0.25"));
    // The argument was split at the bar into the clip Audio/1 and the volume 0.25. This one-off
    // play is the newest record, although the looping tune is still running.
    const dk::AudioPlayRecord* once = world.Audio().LastPlay();
    EXPECT_EQ(once->clipPath, "Audio/1");
    EXPECT_FLOAT_EQ(once->volume, 0.25f);
    EXPECT_FALSE(once->loop);
    EXPECT_TRUE(world.Audio().IsClipPlaying(kMenuMusic)) << "played over the music";
    // The call by name still succeeds, since the method was found and ran. The count of 1 below is
    // the earlier play at 0.25.
    EXPECT_TRUE(
        world.engine->operations().CallOnType(*world.engine, "SoundManager", "PlaySound", "Audio/1|loud"));
    EXPECT_EQ(world.Audio().PlayCount("Audio/1"), 1) << "a volume that is no number plays nothing";
}

struct SceneStartCase {
    const char* name;
    bool isSound;
    const char* picture;
    // Expected starts of each scene's tune, used for the menu music and again for the stage music.
    int musicPlays;
};

// Lets GoogleTest print a case by its name in its messages instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const SceneStartCase& c) {
    return out << c.name;
}

class SceneStart : public ::testing::TestWithParam<SceneStartCase> {};

TEST_P(SceneStart, TheButtonShowsTheSwitchAndMusicAndEffectsFollowIt) {
    const SceneStartCase& c = GetParam();
    World world(AddSoundScenes);
    // Set before the load, because the switch is read when the scene starts.
    world.Data().bIsSound = c.isSound;
    world.Load(kMenuScene);
    EXPECT_EQ(ButtonPicture(world), c.picture);
    EXPECT_EQ(world.Audio().PlayCount(kMenuMusic), c.musicPlays);
    // PlayClick reports whether it played, so its result must equal the switch; the play count
    // then confirms it at the audio backend.
    EXPECT_EQ(sound::PlayClick(Controller(world).buttonSound), c.isSound);
    EXPECT_EQ(world.Audio().PlayCount("Audio/1"), c.isSound ? 1 : 0);

    // The single-player scene, through its whole opening (stage music, pad sound).
    world.Audio().ClearRecords();
    // The records have just been cleared, so the counts below belong to this scene and leave out
    // the menu music and the click.
    soundads::FirstLevel(world.Data(), 4);
    world.Load(scenes::kSceneInGameIndex);
    // Long enough for the opening to reach the pad sound, which is counted below.
    world.Seconds(4.0f);
    EXPECT_EQ(world.Audio().PlayCount("Audio/t4"), c.musicPlays);
    EXPECT_EQ(world.Audio().PlayCount("Audio/pad"), c.isSound ? 1 : 0);
    if (!c.isSound) {
        EXPECT_TRUE(world.Audio().Plays().empty()) << "sound off plays nothing at all";
    }
}

// The name function gives the suffixes On and Off. GoogleTest needs them unique and made of plain
// name characters.
INSTANTIATE_TEST_SUITE_P(SoundSwitch, SceneStart,
                         ::testing::Values(SceneStartCase{"On", true, sound::kSoundOnPicture, 1},
                                           SceneStartCase{"Off", false, sound::kSoundOffPicture, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundSwitch, OffInOneSceneThenOnInAnotherStartsThatScenesMusicUnmuted) {
    World world(AddSoundScenes);
    world.Data().bIsSound = true;
    world.Load(kPlayScene);
    ASSERT_TRUE(world.Audio().IsClipPlaying(kPlayMusic));

    // One toggle changes three things that must stay in step: the saved flag, the button's picture
    // and the mute of the running voice.
    Controller(world).Toggle();
    EXPECT_FALSE(world.Data().bIsSound);
    EXPECT_EQ(ButtonPicture(world), sound::kSoundOffPicture);
    EXPECT_TRUE(world.Audio().IsClipPlaying(kPlayMusic)) << "muted, not stopped";
    EXPECT_TRUE(world.IsMuted(kPlayMusic));

    world.Load(kMenuScene);
    EXPECT_EQ(ButtonPicture(world), sound::kSoundOffPicture);
    // With the switch off the menu's start does not play its tune, so the play scene's voice is
    // still there, muted.
    EXPECT_EQ(world.Audio().PlayCount(kMenuMusic), 0);
    EXPECT_TRUE(world.IsMuted(kPlayMusic)) << "the music stays muted across the scene change";

    // Turning the sound on passes the menu's clip, which replaces the muted tune of the play scene
    // instead of unmuting it.
    Controller(world).Toggle();
    EXPECT_TRUE(world.Data().bIsSound);
    EXPECT_EQ(ButtonPicture(world), sound::kSoundOnPicture);
    EXPECT_TRUE(world.Audio().IsClipPlaying(kMenuMusic));
    EXPECT_FALSE(world.IsMuted(kMenuMusic));
    EXPECT_FALSE(world.Audio().IsClipPlaying(kPlayMusic));
    EXPECT_EQ(world.Audio().PlayCount("Audio/1"), 0) << "the toggle plays no click";
}

TEST(SoundSwitch, TheSettingSurvivesARestart) {
    World world(AddSoundScenes);
    world.Data().bIsSound = true;
    world.Load(kPlayScene);
    Controller(world).Toggle(); // off, saved

    world.Restart();
    // Checked before any scene is loaded, so the value comes from the save file and not from a
    // scene's start.
    EXPECT_FALSE(world.Data().bIsSound);
    world.Load(kPlayScene);
    EXPECT_EQ(ButtonPicture(world), sound::kSoundOffPicture);
    // The first run did play a tune, so this holds because the play records start anew with the
    // new engine.
    EXPECT_TRUE(world.Audio().Plays().empty()) << "a game started with sound off starts no music";

    Controller(world).Toggle(); // on, saved
    EXPECT_TRUE(world.Audio().IsClipPlaying(kPlayMusic));
    EXPECT_FALSE(world.IsMuted(kPlayMusic));
    // The second restart checks the other direction: a saved "on" must replace the saved "off" of
    // the first restart.
    world.Restart();
    EXPECT_TRUE(world.Data().bIsSound);
    world.Load(kPlayScene);
    EXPECT_TRUE(world.Audio().IsClipPlaying(kPlayMusic));
}

} // namespace
