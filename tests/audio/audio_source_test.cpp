// Audio sources against the recording null backend: what is played, how long it counts as playing,
// replacing, one-shots, mute, and the source's activity.

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Real sound files of known length under a temporary assets folder.
struct AudioFixture {
    // Declared before the engine so that the sound files are still there while the engine is torn
    // down.
    uitest::AssetFolder assets;
    std::unique_ptr<dk::Engine> engine;
    std::shared_ptr<dk::NullAudioBackend> backend;
    dk::AudioSource* source = nullptr;

    AudioFixture() {
        assets.AddSound("Audio/1", 0.5f);  // a click
        assets.AddSound("Audio/t1", 2.0f); // music
        assets.AddSound("Audio/5", 1.0f);
        engine = std::make_unique<dk::Engine>(uitest::ConfigWithAssets(assets));
        backend = std::make_shared<dk::NullAudioBackend>(engine->time());
        // The service is set before any source plays. An engine without one falls back to a null
        // backend of its own, and f.backend would then record nothing.
        engine->SetService<dk::AudioBackend>(backend);
        source = engine->CreateObject("speaker")->AddComponent<dk::AudioSource>();
    }
    // Turns seconds into frames at 60 a second, which relies on RunFrames' default step being 1/60
    // s. The added half rounds to the nearest frame: 0.4 s gives 24, even if the float product
    // lands just below a whole number.
    void Seconds(float seconds) { uitest::RunFrames(*engine, static_cast<int>(seconds * 60.0f + 0.5f)); }
    std::shared_ptr<const dk::AudioClip> Clip(const std::string& path) {
        return engine->resources().LoadClip(path);
    }
};

TEST(AudioSource, PlayRecordsTheClipAndPlaysForItsLength) {
    AudioFixture f;
    f.source->SetClip("Audio/1");
    f.source->SetVolume(0.8f);
    f.source->Play();
    // An ASSERT, as the lines below dereference the record.
    ASSERT_NE(f.backend->LastPlay(), nullptr);
    EXPECT_EQ(f.backend->LastPlay()->clipPath, "Audio/1");
    EXPECT_FLOAT_EQ(f.backend->LastPlay()->volume, 0.8f);
    EXPECT_FALSE(f.backend->LastPlay()->loop);
    EXPECT_TRUE(f.source->IsPlaying());
    f.Seconds(0.4f);
    EXPECT_TRUE(f.source->IsPlaying());
    // 0.6 s in total, past the clip's 0.5 s.
    f.Seconds(0.2f);
    EXPECT_FALSE(f.source->IsPlaying());
    // PlayCount counts recorded plays, not sounding ones, so it stays at 1 after the sound has
    // ended.
    EXPECT_EQ(f.backend->PlayCount("Audio/1"), 1);
}

TEST(AudioSource, SoundRunsOnUnscaledTimeWhileTheGameIsPaused) {
    AudioFixture f;
    f.source->SetClip("Audio/1");
    f.source->Play();
    // Scaled time stands still from here, so only unscaled time can carry the 0.5 s click to its
    // end.
    f.engine->time().timeScale = 0.0f;
    f.Seconds(0.6f);
    EXPECT_FALSE(f.source->IsPlaying());
}

TEST(AudioSource, LoopingMusicPlaysUntilStopped) {
    AudioFixture f;
    f.source->SetClip("Audio/t1");
    f.source->loop = true;
    f.source->Play();
    EXPECT_TRUE(f.backend->LastPlay()->loop);
    // Two and a half lengths of the 2 s clip, so it must have looped at least twice.
    f.Seconds(5.0f);
    EXPECT_TRUE(f.source->IsPlaying());
    f.source->Stop();
    EXPECT_FALSE(f.source->IsPlaying());
    // The backend is asked as well, since the source could report silence while its voice went on
    // sounding.
    EXPECT_FALSE(f.backend->IsClipPlaying("Audio/t1"));
}

TEST(AudioSource, PlayAgainRestartsAndANewClipCutsOffTheOldOne) {
    AudioFixture f;
    f.source->SetClip("Audio/t1");
    f.source->Play();
    f.Seconds(1.5f);
    f.source->Play(); // from the start again: another 2 seconds
    // 2.5 s after the first Play the clip would be over; counted from the second Play only 1 s of
    // its 2 s has gone.
    f.Seconds(1.0f);
    EXPECT_TRUE(f.source->IsPlaying());
    // A single entry shows that the second Play replaced the first voice and did not add another
    // one beside it.
    EXPECT_EQ(f.backend->PlayingClips(), std::vector<std::string>{"Audio/t1"});

    f.source->SetClip("Audio/1");
    f.source->Play();
    EXPECT_EQ(f.backend->PlayingClips(), std::vector<std::string>{"Audio/1"});
    // Each of the three Play calls keeps its record, also the two that were cut off.
    EXPECT_EQ(f.backend->Plays().size(), 3u);
}

TEST(AudioSource, OneShotPlaysOverTheClipWithoutInterruptingIt) {
    AudioFixture f;
    f.source->SetClip("Audio/t1");
    f.source->loop = true;
    f.source->SetVolume(0.5f);
    f.source->Play();
    f.source->PlayOneShot(f.Clip("Audio/5"), 0.6f);
    EXPECT_EQ(f.backend->PlayingClips(), (std::vector<std::string>{"Audio/t1", "Audio/5"}));
    // The source's volume times the shot's own scale: 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(f.backend->LastPlay()->volume, 0.3f);
    // Stop ends the clip; the one-shot plays out.
    f.source->Stop();
    EXPECT_EQ(f.backend->PlayingClips(), std::vector<std::string>{"Audio/5"});
    EXPECT_FALSE(f.source->IsPlaying()); // one-shots do not count
    f.Seconds(1.1f);
    EXPECT_TRUE(f.backend->PlayingClips().empty());
}

TEST(AudioSource, VolumeChangesReachPlayingOneShotsAtTheirOwnScale) {
    AudioFixture f;
    f.source->SetVolume(0.5f);
    // Starts at 0.5 * 0.4 = 0.2. Raising the source to 1.0 must give 0.4, which works only if the
    // shot's scale is kept apart from the product.
    f.source->PlayOneShot(f.Clip("Audio/5"), 0.4f);
    const dk::VoiceId shot = f.backend->LastPlay()->voice;
    f.source->SetVolume(1.0f);
    float volume = 0.0f;
    // Starts as the opposite of the expected value, so the check below proves that VoiceState
    // wrote it.
    bool mute = true;
    ASSERT_TRUE(f.backend->VoiceState(shot, volume, mute));
    EXPECT_FLOAT_EQ(volume, 0.4f);
    EXPECT_FALSE(mute);
}

TEST(AudioSource, MuteSilencesWithoutStoppingAndReachesPlayingSounds) {
    AudioFixture f;
    f.source->SetClip("Audio/t1");
    f.source->loop = true;
    f.source->Play();
    // Taken now, because LastPlay moves on to the one-shot further down.
    const dk::VoiceId music = f.backend->LastPlay()->voice;
    f.source->SetMute(true);
    f.source->PlayOneShot(f.Clip("Audio/5"));
    EXPECT_TRUE(f.backend->LastPlay()->mute); // new sounds start muted too
    float volume = 0.0f;
    bool mute = false;
    ASSERT_TRUE(f.backend->VoiceState(music, volume, mute));
    EXPECT_TRUE(mute);
    EXPECT_TRUE(f.source->IsPlaying());
    f.Seconds(1.0f);
    f.source->SetMute(false);
    f.source->SetVolume(0.25f);
    ASSERT_TRUE(f.backend->VoiceState(music, volume, mute));
    EXPECT_FALSE(mute);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    EXPECT_EQ(f.backend->PlayCount("Audio/t1"), 1); // unmuting resumed, it did not restart
}

TEST(AudioSource, InactiveSourcesDoNotPlayAndDeactivatingOrDestroyingStops) {
    AudioFixture f;
    f.source->SetClip("Audio/t1");
    f.source->loop = true;
    f.source->Play();
    f.source->gameObject().SetActive(false);
    EXPECT_FALSE(f.backend->IsClipPlaying("Audio/t1"));
    // Refused while inactive: the play count stays at 1 and the log names the source.
    f.source->Play();
    EXPECT_EQ(f.backend->PlayCount("Audio/t1"), 1);
    EXPECT_TRUE(f.engine->log().Contains("audio source speaker: cannot play while inactive"));

    f.source->gameObject().SetActive(true);
    f.source->Play();
    f.engine->Destroy(&f.source->gameObject());
    // One frame runs before the check, so the test does not depend on Destroy taking effect at
    // once. The source goes with its object, so only the backend is asked afterwards.
    f.engine->Frame(uitest::kFrame);
    EXPECT_FALSE(f.backend->IsClipPlaying("Audio/t1"));
}

TEST(AudioSource, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
    AudioFixture f;
    dk::GameObject* object = f.engine->CreateObject("ambience");
    // Deactivated before the component is added, so that the clip and playOnAwake are in place by
    // the first activation.
    object->SetActive(false);
    auto* ambience = object->AddComponent<dk::AudioSource>();
    ambience->SetClip("Audio/1");
    ambience->playOnAwake = true;
    EXPECT_EQ(f.backend->PlayCount("Audio/1"), 0);
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    // One play for each of the two activations, though no frame ran between them.
    EXPECT_EQ(f.backend->PlayCount("Audio/1"), 2);
}

TEST(AudioSource, MissingOrAbsentClipsNeverCrash) {
    AudioFixture f;
    f.source->Play(); // no clip: nothing
    EXPECT_TRUE(f.backend->Plays().empty());
    // A null clip must be ignored: the play count below is for the named clip only.
    f.source->PlayOneShot(nullptr);
    f.source->SetClip("Audio/none_such");
    f.source->Play(); // recorded, but there is nothing to hear
    // The attempt is recorded under the path that was asked for, although no such file was added
    // to the assets folder.
    EXPECT_EQ(f.backend->PlayCount("Audio/none_such"), 1);
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_TRUE(f.engine->log().Contains("Audio/none_such"));
}

TEST(AudioBackend, SourcesOfAnEngineWithoutABackendShareANullOne) {
    // No AudioBackend service is set here, unlike in the fixture.
    dk::Engine engine;
    auto* a = engine.CreateObject("a")->AddComponent<dk::AudioSource>();
    auto* b = engine.CreateObject("b")->AddComponent<dk::AudioSource>();
    auto clip = std::make_shared<dk::AudioClip>();
    clip->path = "Audio/made";
    // No such file is needed: the clip is filled in by hand, and the plays are recorded all the
    // same.
    clip->filePath = "/made/up.wav";
    clip->length = 1.0f;
    a->clip = clip;
    b->clip = clip;
    a->Play();
    b->Play();
    dk::NullAudioBackend* shared = dk::NullAudioOf(engine);
    ASSERT_NE(shared, nullptr);
    // Both sources' plays land in one backend; with a null backend for each source this count
    // would be 1.
    EXPECT_EQ(shared->PlayCount("Audio/made"), 2);
    // The cast to the base type makes this a comparison of the same AudioBackend address.
    EXPECT_EQ(&dk::AudioOf(engine), static_cast<dk::AudioBackend*>(shared));
}

TEST(AudioBackend, NullBackendKeepsOnlyTheLatestRecords) {
    dk::Engine engine;
    dk::NullAudioBackend backend(engine.time());
    auto clip = std::make_shared<dk::AudioClip>();
    clip->path = "Audio/tick";
    clip->filePath = "/tick.wav";
    // Voices are numbered from 1, so ten plays more than the limit push out voices 1 to 10 and
    // leave 11 as the oldest.
    for (size_t i = 0; i < dk::NullAudioBackend::kMaxRecords + 10; ++i)
        backend.Play(clip, {});
    // Kept by reference on purpose: the checks after ClearRecords read later changes through the
    // same plays.
    const auto& plays = backend.Plays();
    EXPECT_EQ(plays.size(), dk::NullAudioBackend::kMaxRecords);
    EXPECT_EQ(plays.front().voice, 11u);
    EXPECT_EQ(plays.back().voice, dk::NullAudioBackend::kMaxRecords + 10);
    dk::VoiceId expected = 11;
    for (const dk::AudioPlayRecord& play : plays) // oldest first, across the ring's wrap
        ASSERT_EQ(play.voice, expected++);
    EXPECT_EQ(plays.rbegin()->voice, dk::NullAudioBackend::kMaxRecords + 10) << "newest first backwards";
    EXPECT_EQ(std::next(plays.rbegin())->voice, dk::NullAudioBackend::kMaxRecords + 9);
    // The count covers the kept records only, not all the plays ever made.
    EXPECT_EQ(backend.PlayCount("Audio/tick"), static_cast<int>(dk::NullAudioBackend::kMaxRecords));

    backend.ClearRecords();
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(backend.LastPlay(), nullptr);
    // A path of this length typically needs heap storage, so the new record must hold more than
    // the short "Audio/tick" did.
    clip->path = "Audio/a path longer than the short-string buffer";
    backend.Play(clip, {0.5f, true, false});
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays.front().clipPath, clip->path);
    // Clearing the records does not restart the voice numbers: this play follows number
    // kMaxRecords + 10.
    EXPECT_EQ(plays.front().voice, dk::NullAudioBackend::kMaxRecords + 11);
    EXPECT_FLOAT_EQ(plays.front().volume, 0.5f);
    EXPECT_TRUE(plays.front().loop);
}

} // namespace
