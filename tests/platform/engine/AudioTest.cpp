/*
 * Checks playback, clip loading, mixers and listeners by stepping the engine by hand and reading
 * positions, states and counts, so no sound has to be heard. The fixture writes a small clip
 * manifest into the test's temporary directory and points the content path at it; the tests then
 * take clips by name and know them by length alone. The content path and the manifest are shared
 * by the whole process, so the fixture puts both back after a test. Within a test, sources change
 * only through direct calls and the time given to Engine::Step.
 */
#include <fstream>

#include "EngineTest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class AudioTestF : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The base SetUp must have run by now, since it creates _dataDir. The old path is kept before
    // it is replaced, for TearDown to restore.
    _oldContent = Application::ContentPath();
    std::filesystem::create_directories(_dataDir / "content" / "sound");
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // ReloadManifest reads it. "Broken" has a string where a number belongs, to reach the
    // no-length case.
    std::ofstream(_dataDir / "content" / "sound" / "clips.json")
        << R"({"Footstep": 0.5, "Music": 2.0, "Broken": "long"})";
    Application::SetContentPath(_dataDir / "content");
    AudioClip::ReloadManifest();
  }
  void TearDown() override {
    // The path goes back before the manifest is reloaded, and both happen before the base class
    // deletes the directory they pointed into.
    Application::SetContentPath(_oldContent);
    AudioClip::ReloadManifest();
    EngineTest::TearDown();
  }
  AudioSource* Source() { return GameObject::Create("Sonvale")->AddComponent<AudioSource>(); }
  std::filesystem::path _oldContent;
};

TEST_F(AudioTestF, ManifestGivesLengthsAndUnknownNamesAreHandled) {
  LogCapture log;
  ASSERT_TRUE(AudioClip::Load("Footstep"));
  EXPECT_EQ(AudioClip::Load("Footstep")->Length(), 0.5f);
  EXPECT_EQ(AudioClip::Load("Nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Broken' has no length"));
  // Load gives null for an unknown name, while Get gives a clip of length zero that callers can
  // use. The name is asked for three times here, once by Load and twice by Get, yet warned about
  // once.
  auto unknown = AudioClip::Get("Nope");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->Length(), 0.0f);
  AudioClip::Get("Nope");
  EXPECT_EQ(log.Count("'Nope' is not in the clip manifest"), 1);
}

TEST_F(AudioTestF, AsyncLoadCompletesOnALaterFrame) {
  auto found = AudioClip::LoadAsync("Music");
  auto missing = AudioClip::LoadAsync("Nope");
  // Even a request for a known clip stays pending until a frame has run. A missing clip also
  // finishes, with a null result, so a waiting caller is not left hanging.
  EXPECT_FALSE(found.IsDone());
  Engine::Step();
  ASSERT_TRUE(found.IsDone());
  ASSERT_TRUE(found.Result());
  EXPECT_EQ(found.Result()->Length(), 2.0f);
  EXPECT_TRUE(missing.IsDone());
  EXPECT_EQ(missing.Result(), nullptr);
}

TEST_F(AudioTestF, TimeAdvancesWithPitchOnRealTimeAndStopsOrWraps) {
  AudioSource* once = Source();
  AudioSource* looped = Source();
  once->SetClip(AudioClip::Load("Footstep"));
  looped->SetClip(AudioClip::Load("Footstep"));
  looped->Loop = true;
  looped->SetPitch(2.0f);
  once->Play();
  looped->Play();
  Time::SetTimeScale(0);  // game time stands still; sound does not
  // At pitch 1 the first source moves 0.2 s; at pitch 2 the looped one moves 0.2 * 2 = 0.4 s.
  Engine::Step(0.2f);
  EXPECT_NEAR(once->GetTime(), 0.2f, 1e-5f);
  EXPECT_NEAR(looped->GetTime(), 0.4f, 1e-5f);
  Engine::Step(0.2f);
  EXPECT_NEAR(looped->GetTime(), 0.3f, 1e-5f);  // 0.8 wrapped over 0.5
  EXPECT_TRUE(once->IsPlaying());
  // The plain source reaches 0.2 + 0.2 + 0.1 = 0.5, its full length, so it stops and its time
  // returns to 0. The looped one keeps playing.
  Engine::Step(0.1f);  // 0.5: the clip's end
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->GetTime(), 0.0f);
  EXPECT_TRUE(looped->IsPlaying());
}

TEST_F(AudioTestF, PauseResumeRestartAndListenerPause) {
  AudioSource* s = Source();
  s->SetClip(AudioClip::Load("Music"));
  s->Play();
  Engine::Step(0.5f);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  // This half second passes while the source is paused and must not count, so the position stays
  // at 0.5.
  Engine::Step(0.5f);
  EXPECT_NEAR(s->GetTime(), 0.5f, 1e-5f);
  s->Play();  // on a paused source: resumes
  Engine::Step(0.25f);
  EXPECT_NEAR(s->GetTime(), 0.75f, 1e-5f);
  s->Play();  // on a playing source: restarts
  EXPECT_EQ(s->GetTime(), 0.0f);
  // Three calls to Play have been made, but the resuming one does not count as a new start.
  EXPECT_EQ(s->PlayCount(), 2);
  AudioSource* ui = Source();
  ui->SetClip(AudioClip::Load("Music"));
  ui->IgnoreListenerPause = true;
  ui->Play();
  AudioListener::SetPause(true);
  Engine::Step(0.5f);
  // The listener's pause freezes the position but leaves IsPlaying true, unlike Pause on the
  // source itself. The source that ignores the listener's pause moves on by 0.5.
  EXPECT_EQ(s->GetTime(), 0.0f);
  EXPECT_NEAR(ui->GetTime(), 0.5f, 1e-5f);
  EXPECT_TRUE(s->IsPlaying());
  AudioListener::SetPause(false);
  // A new clip stops the source; a disabled source does not play.
  s->SetClip(AudioClip::Load("Footstep"));
  EXPECT_FALSE(s->IsPlaying());
  s->SetEnabled(false);
  LogCapture log;
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(log.Contains("disabled audio source"));
}

// The end of a clip is seen at one fixed point: after LateUpdate, before end-of-frame routines.
class Watcher : public Component {
 public:
  // Must be set before the first frame, as both LateUpdate and Watch dereference it unchecked.
  AudioSource* Watched = nullptr;
  std::vector<bool> Late, End;
  Routine Watch() {
    for (;;) {
      co_await EndOfFrame{};
      End.push_back(Watched->IsPlaying());
    }
  }

 protected:
  void LateUpdate() override { Late.push_back(Watched->IsPlaying()); }
};

TEST_F(AudioTestF, ClipEndIsSeenAtTheAudioPhase) {
  AudioSource* s = Source();
  s->SetClip(AudioClip::Load("Footstep"));
  auto* w = GameObject::Create("Watcher")->AddComponent<Watcher>();
  w->Watched = s;
  w->StartCoroutine(w->Watch());
  s->Play();
  // Two steps of 0.25 s add up to the clip's 0.5 s, so the clip ends in the second frame, which is
  // index 1 in both lists.
  Engine::Step(0.25f);
  Engine::Step(0.25f);
  ASSERT_EQ(w->Late.size(), 2u);
  ASSERT_EQ(w->End.size(), 2u);
  EXPECT_TRUE(w->Late[1]);  // LateUpdate of the ending frame still sees it playing
  EXPECT_FALSE(w->End[1]);  // the end-of-frame routine sees it stopped
}

TEST_F(AudioTestF, OneShotsPlayBesideTheClipAndStopWithIt) {
  AudioSource* s = Source();
  s->PlayOneShot(AudioClip::Load("Footstep"));
  s->PlayOneShot(AudioClip::Load("Music"));
  // One-shots are counted apart from the source's own clip, so they do not make IsPlaying true.
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->OneShotCount(), 2);
  // 0.6 s outlasts Footstep (0.5) but not Music (2.0), which leaves one.
  Engine::Step(0.6f);
  EXPECT_EQ(s->OneShotCount(), 1);
  s->Stop();
  EXPECT_EQ(s->OneShotCount(), 0);
}

TEST_F(AudioTestF, MixerExposedParameters) {
  auto mixer = AudioMixer::Create("Master", {{"SfxVolume", 0.0f}, {"MusicVolume", -5.0f}});
  auto sfx = mixer->AddGroup("Sfx");
  // Adding a group under a name already taken returns the existing group.
  EXPECT_EQ(mixer->AddGroup("Sfx"), sfx);
  EXPECT_EQ(sfx->Mixer(), mixer);
  float v = 1;
  EXPECT_TRUE(mixer->SetFloat("SfxVolume", -80.0f));
  EXPECT_TRUE(mixer->GetFloat("SfxVolume", v));
  EXPECT_EQ(v, -80.0f);
  EXPECT_FALSE(mixer->SetFloat("Reverb", 1.0f));
  // A value the mixer does not hold, to show that a failed GetFloat leaves the output argument
  // untouched.
  v = 7;
  EXPECT_FALSE(mixer->GetFloat("Reverb", v));
  EXPECT_EQ(v, 7.0f);
  AudioSource* s = Source();
  s->OutputAudioMixerGroup = sfx;
  EXPECT_EQ(s->OutputAudioMixerGroup->Mixer()->Name(), "Master");
  Engine::Reset();  // authored values come back for the next test
  EXPECT_TRUE(AudioMixer::Find("Master")->GetFloat("SfxVolume", v));
  EXPECT_EQ(v, 0.0f);
}

TEST_F(AudioTestF, ListenersCount) {
  auto* cam = GameObject::Create("Main Camera");
  auto* hero = GameObject::Create("Hero");
  auto* a = cam->AddComponent<AudioListener>();
  hero->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::EnabledCount(), 2);
  a->SetEnabled(false);
  EXPECT_EQ(AudioListener::EnabledCount(), 1);
  // The camera's listener is already disabled, so the hero's is the last one counted. The count is
  // read after a step, when the destruction has been carried out.
  Destroy(hero);
  Engine::Step();
  EXPECT_EQ(AudioListener::EnabledCount(), 0);
}

}  // namespace
