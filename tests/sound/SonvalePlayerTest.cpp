// The library's player on the virtual clock: operation ids, the pools, loops, fades, delays, stops,
// pausing and muting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestNames.h"
#include "SoundFixture.h"
#include "common/Enums.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/PlayAudioOnce.h"
#include "sound/sonvale/SonvaleSoundAction.h"
#include "sound/sonvale/SoundOperationExtensions.h"

using namespace Orbelwick::Sonvale;
namespace Ext = Orbelwick::Sonvale::SoundOperationExtensions;

namespace {

// Runs the sound library on simulated frames of 1/60 s and checks what becomes of the operations
// it hands out. A test starts a clip through Play, adjusts the returned operation through the Ext
// calls, advances frames with Run or RunUntil, then looks at the operation, its audio source, the
// pools or the mixer levels. Since requests such as a stop take effect on a later frame, frames
// must pass between asking and checking. Parameterised suites share these helpers for loops, fades
// and muting, and the scene components are tried at the end.
class SonvalePlayer : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    engine::AudioClip::Register("one_second", 1.0f);
    engine::AudioClip::Register("ten_seconds", 10.0f);
  }
  // The clip has to be registered under this name first, which SetUp does for the two test
  // lengths. The handle stays readable after the operation completes, so tests can still ask it
  // for isCompleted.
  SoundOperationPtr Play(const char* clip, SoundType type = SoundType::Default) {
    return Library()->PlayAudioClip(engine::AudioClip::Load(clip), nullptr, type);
  }
  // Real seconds until `done` holds (at most `limit`), in frames of 1/60 s.
  static double RunUntil(const std::function<bool()>& done, double limit = 30) {
    const double start = engine::Time::UnscaledTime();
    engine::Engine::RunUntil(done, limit);
    // Reaching the limit is not reported as a failure: the result is then about `limit`, so a
    // caller must check its own condition. The endless loop case relies on this.
    return engine::Time::UnscaledTime() - start;
  }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(SonvalePlayer, IdsFollowTheLargestLiveOneAndAreReusedOnceTheTableEmpties) {
  std::vector<SoundOperationPtr> ops;
  for (int i = 0; i < 6; ++i) ops.push_back(Play("ten_seconds"));
  EXPECT_EQ(ops[0]->operationID, 0);
  EXPECT_EQ(ops[5]->operationID, 5);
  // Stops ids 1 to 4 and leaves 0 and 5 alive, so a gap lies below the largest id.
  for (int i = 1; i <= 4; ++i) Ext::Stop(ops[i], false);
  Run(0.1);
  ASSERT_EQ(Library()->Operations().size(), 2u);
  // The next id is the largest live one plus one, 5 + 1 = 6; the freed ids 1 to 4 are not filled
  // in.
  EXPECT_EQ(Play("one_second")->operationID, 6);
  // Walks a copy of the table, so an operation leaving the live table during the loop cannot
  // invalidate the iterator.
  for (const auto& [id, op] : std::map<int, SoundOperationPtr>(Library()->Operations())) Ext::Stop(op, false);
  Run(0.1);
  EXPECT_TRUE(Library()->Operations().empty());
  // With no live operation left the numbering restarts at 0, so an id identifies an operation only
  // while that operation is live.
  EXPECT_EQ(Play("one_second")->operationID, 0);
}

TEST_F(SonvalePlayer, ASixthEffectGrowsThePoolThatNeverShrinks) {
  for (int i = 0; i < 5; ++i) Play("one_second");
  Sonvale* lib = Library();
  // Five sounds fit the initial pool exactly; growth begins with the sixth, whose new source is
  // appended at the back.
  EXPECT_EQ(lib->EffectsPool().size(), 5u);
  EXPECT_EQ(lib->MusicPool().size(), 5u);
  EXPECT_EQ(lib->SelectedSourceCount(), 5u);
  SoundOperationPtr sixth = Play("one_second");
  EXPECT_EQ(lib->EffectsPool().size(), 6u);
  EXPECT_EQ(sixth->audioSource.Get(), lib->EffectsPool().back().Get());
  RunUntil([&] { return lib->Operations().empty(); });
  EXPECT_EQ(lib->SelectedSourceCount(), 0u);
  EXPECT_EQ(lib->EffectsPool().size(), 6u);
  // The pool keeps its sixth source after the sounds end, but a cleared clip marks a source as
  // free to be taken again.
  for (const auto& s : lib->EffectsPool()) EXPECT_FALSE(s->GetClip()) << "a finished sound gives its source back";
  Play("one_second");
  EXPECT_EQ(lib->EffectsPool().size(), 6u) << "a free pooled source is taken again";
  Play("ten_seconds", SoundType::BgMusic);
  EXPECT_EQ(lib->MusicPool().size(), 5u);
  // The count covers both pools: the one-second effect just started and the music, each holding
  // one source.
  EXPECT_EQ(lib->SelectedSourceCount(), 2u);
}

struct LoopCase {
  std::string Name;
  // Total number of plays, not extra repeats: 0 and 1 both play once, and -1 repeats without end.
  int Loop;
  int Plays;  // -1: never completes
  // One fewer than the plays, because the end of the last play is the completion and not a loop
  // point: 3 plays give 2. It is not read for the endless row, which returns earlier.
  int LoopPoints;
};

class Loops : public SonvalePlayer, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, TheLoopCountSaysHowOftenTheClipPlays) {
  const LoopCase& c = GetParam();
  int loopPoints = 0;
  int completions = 0;
  SoundOperationPtr op = Play("one_second");
  Ext::SetLoop(op, c.Loop);
  Ext::OnLoopPointReached(op, [&] { ++loopPoints; });
  Ext::OnComplete(op, [&] { ++completions; });
  // 8.5 s outlasts the longest finite row, 3 s, and lets the endless row pass its one-second end
  // about eight times, so asking for at least 7 leaves room for frames lost between plays.
  const double took = RunUntil([&] { return completions > 0; }, 8.5);
  if (c.Plays < 0) {
    EXPECT_FALSE(op->isCompleted);
    EXPECT_GE(loopPoints, 7);
    EXPECT_TRUE(op->audioSource->IsPlaying());
    return;
  }
  EXPECT_TRUE(op->isCompleted);
  // Up to a frame per play for the frame the clip is put on, the completion's frame and the sixtieths
  // not adding up to 1 exactly.
  EXPECT_NEAR(took, c.Plays * 1.0, (c.Plays + 3) * kFrame);
  EXPECT_EQ(loopPoints, c.LoopPoints);
  EXPECT_EQ(completions, 1);
  // A few more frames show that the completion callback does not fire again and that the operation
  // has left the table.
  Run(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Library()->Operations().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Loops,
                         ::testing::Values(LoopCase{"Zero", 0, 1, 0}, LoopCase{"One", 1, 1, 0},
                                           LoopCase{"Three", 3, 3, 2}, LoopCase{"Forever", -1, -1, 0}),
                         testsupport::RowName());

struct FadeCase {
  std::string Name;
  float PlayFor;  // clip seconds before the fade is asked for
  // Clip time at which the fade should begin. A point already passed, such as 0.25 asked for at 9,
  // starts the fade at once.
  float FadeAt;
  float FadeStartsAt;  // clip time
  // In these rows the fade takes 3 s when at least that much of the clip is left, otherwise 40
  // percent of the rest: from 5 there are 5 s left, so 3; from 8 there are 2 s left, so 0.8.
  float FadeLasts;
};

class Fades : public SonvalePlayer, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, AFadeBeginsAtItsPointAndLastsAtMostFortyPercentOfWhatIsLeft) {
  const FadeCase& c = GetParam();
  SoundOperationPtr op = Play("ten_seconds");
  // The extra frame makes up for the one in which the clip is put on, so the clip time is close to
  // PlayFor when the fade is asked for.
  Run(c.PlayFor + kFrame);
  ASSERT_TRUE(op->isPlaying);
  // -1 means the event has not been seen; the assertions after the run reject it, so a fade that
  // never starts cannot pass.
  double fadeStart = -1;
  double fadeEnd = -1;
  float clipTimeAtFade = -1;
  // The event is static and reports changes of other operations too, hence the filter on the id.
  // It has to be subscribed before the fade is requested, since a point already behind starts the
  // fade immediately.
  auto sub = Sonvale::OnOperationChanged.Subscribe([&](Sonvale::Change change, const SoundOperation& o) {
    if (o.operationID != op->operationID) return;
    if (change == Sonvale::Change::FadeStarted) {
      fadeStart = engine::Time::UnscaledTime();
      clipTimeAtFade = o.time;
    }
    // The end of the fade is taken from the completion: a faded sound finishes when its fade does,
    // so a fade from 2 lasting 3 s ends the operation near clip time 5, not 10.
    if (change == Sonvale::Change::Completed) fadeEnd = engine::Time::UnscaledTime();
  });
  Ext::SetFadeOutTime(op, c.FadeAt);
  float lastVolume = op->audioSource->GetVolume();
  bool falling = true;
  RunUntil([&] {
    // Returns before the volume is read, because a finished operation gives its source back and
    // that volume no longer says anything about the fade.
    if (op->isCompleted) return true;
    // Volume is compared only once the fade has started, with a tiny allowance for float rounding;
    // a single rise fails the row.
    if (fadeStart >= 0 && op->audioSource->GetVolume() > lastVolume + 1e-6f) falling = false;
    lastVolume = op->audioSource->GetVolume();
    return op->isCompleted;
  });
  ASSERT_GE(fadeStart, 0);
  ASSERT_GE(fadeEnd, 0);
  EXPECT_NEAR(clipTimeAtFade, c.FadeStartsAt, 3 * kFrame);
  EXPECT_NEAR(fadeEnd - fadeStart, c.FadeLasts, 3 * kFrame);
  EXPECT_TRUE(falling);
}

INSTANTIATE_TEST_SUITE_P(Table, Fades,
                         ::testing::Values(FadeCase{"PointBehindNearTheEnd", 9, 0.25f, 9, 0.4f},
                                           FadeCase{"PointBehindMidClip", 2, 0.25f, 2, 3},
                                           FadeCase{"PointAheadWaitsForIt", 1, 5, 5, 3},
                                           FadeCase{"PointAheadCloseToTheEnd", 1, 8, 8, 0.8f}),
                         testsupport::RowName());

TEST_F(SonvalePlayer, AFadeInRaisesTheVolumeWhileTheClipPlaysOn) {
  SoundOperationPtr op = Play("ten_seconds");
  Ext::SetFadeIn(op, 1);
  Run(0.5);
  // Halfway through a one-second fade-in the volume is half of full; the tolerance of 0.05 equals
  // three frames.
  EXPECT_NEAR(op->audioSource->GetVolume(), 0.5f, 0.05f);
  EXPECT_NEAR(op->time, 0.5f, 0.05f) << "the clip does not wait for the fade-in";
  Run(0.6);
  EXPECT_FLOAT_EQ(op->audioSource->GetVolume(), 1);
}

TEST_F(SonvalePlayer, ADelayHoldsTheStartAndAStopCompletesOnTheNextFrame) {
  SoundOperationPtr op = Play("one_second");
  Ext::SetDelay(op, 0.5f);
  Run(0.4);
  EXPECT_FALSE(op->audioSource->IsPlaying());
  Run(0.2);
  EXPECT_TRUE(op->audioSource->IsPlaying());

  int notified = 0;
  SoundOperationPtr quiet = Play("ten_seconds");
  SoundOperationPtr loud = Play("ten_seconds");
  // The different amounts tell the callbacks apart: a total of 1 can only mean that the loud one
  // ran once and the quiet one not at all.
  Ext::OnComplete(quiet, [&] { notified += 100; });
  Ext::OnComplete(loud, [&] { ++notified; });
  Run(0.2);
  Ext::Stop(quiet, false);
  Ext::Stop(loud, true);
  // Stop does not call back from inside itself; the flag only decides whether the completion on
  // the next frame is announced.
  EXPECT_EQ(notified, 0);
  engine::Engine::Step(kFrame);
  EXPECT_EQ(notified, 1);
  Run(0.2);
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(loud->audioSource->GetClip());

  engine::LogCapture log;
  // The level is raised first so that the message about the invalid handle reaches the capture.
  Helpers::LogWrapper::SetLevel(SonvaleLogInfo::VERBOSE);
  Ext::Stop(nullptr, true);
  EXPECT_TRUE(log.Contains("This sound operation handle is invalid"));
  // A null handle passes through each call and comes back as null, so a chain on a sound that
  // failed to start does not crash.
  EXPECT_EQ(Ext::SetLoop(Ext::SetDelay(nullptr, 1), 2), nullptr);
}

TEST_F(SonvalePlayer, PausingHoldsEverySoundWhereItIs) {
  SoundOperationPtr op = Play("one_second");
  Run(0.5);
  Library()->PauseAll();
  EXPECT_TRUE(Library()->IsPaused());
  // Read after pausing, so it is the frozen position that the next two seconds are measured
  // against. Those two seconds are far longer than the half second left to play.
  const float at = op->time;
  Run(2);
  EXPECT_FALSE(op->isCompleted);
  EXPECT_FLOAT_EQ(op->time, at);
  EXPECT_TRUE(op->audioSource->IsPaused());
  Library()->UnPauseAll();
  EXPECT_TRUE(op->audioSource->IsPlaying());
  const double rest = RunUntil([&] { return op->isCompleted; });
  // Only the unplayed part remains after unpausing, about 0.5 s; the time spent paused is not
  // counted.
  EXPECT_NEAR(rest, 1 - at, 3 * kFrame);
}

struct MuteCase {
  std::string Name;
  float LevelBefore;
  // Level expected after unmuting. -6 returns as it was, while -70 is so close to silence that 0
  // is restored instead, so unmuting gives an audible sound.
  float LevelAfter;
};

class Mutes : public SonvalePlayer, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(Mutes, MutingTakesTheMixerToMinus80AndUnmutingBringsTheLevelBack) {
  const MuteCase& c = GetParam();
  Sonvale* lib = Library();
  lib->SetSfxVolume(c.LevelBefore);
  lib->SetMusicVolume(c.LevelBefore);
  lib->ToggleMuteAllAudio(true);
  EXPECT_TRUE(lib->AllMuted());
  EXPECT_FLOAT_EQ(MixerLevel("SfxVolume"), -80);
  EXPECT_FLOAT_EQ(MixerLevel("MusicVolume"), -80);
  for (const auto& s : lib->MusicPool()) EXPECT_TRUE(s->Mute);
  for (const auto& s : lib->EffectsPool()) EXPECT_TRUE(s->Mute) << "the authored effects mixer is not a sub-mixer";
  // Started while muted, so the mute must also reach sounds that begin later and not just the
  // sources already playing.
  SoundOperationPtr music = Play("ten_seconds", SoundType::BgMusic);
  EXPECT_TRUE(music->audioSource->Mute);
  // Lifting the effects and the music mute one by one undoes the mute of everything, with no call
  // to the combined toggle.
  lib->ToggleMuteSfx(false);
  lib->ToggleMuteMusic(false);
  EXPECT_FALSE(lib->IsSfxMuted() || lib->IsMusicMuted());
  EXPECT_FLOAT_EQ(MixerLevel("SfxVolume"), c.LevelAfter);
  EXPECT_FLOAT_EQ(MixerLevel("MusicVolume"), c.LevelAfter);
  for (const auto& s : lib->MusicPool()) EXPECT_FALSE(s->Mute);
}

INSTANTIATE_TEST_SUITE_P(Table, Mutes,
                         ::testing::Values(MuteCase{"KeepsALowLevel", -6, -6},
                                           MuteCase{"NearSilenceComesBackAt0", -70, 0},
                                           MuteCase{"FullComesBackFull", 0, 0}),
                         testsupport::RowName());

TEST_F(SonvalePlayer, TheCatalogPlaysASoundByItsNameAndSaysWhatIsMissing) {
  Helpers::LogWrapper::SetLevel(SonvaleLogInfo::VERBOSE);
  SoundOperationPtr op = Library()->PlayIfItsOnDictionary("PlayButton");
  ASSERT_TRUE(op);
  ASSERT_TRUE(op->audioSource->GetClip());
  // The catalog key and the clip name differ: the key leads to a sub-group, and the sub-group to
  // this clip.
  EXPECT_EQ(op->audioSource->GetClip()->Name(), "ui_play_button");
  EXPECT_EQ(op->audioSource->OutputAudioMixerGroup, Sonvale::Settings()->sfxMixer);
  engine::LogCapture log;
  EXPECT_FALSE(Library()->PlayIfItsOnDictionary("NoSuchSound"));
  EXPECT_TRUE(log.Contains("Could not find this item on dictionary"));
  Run(0.1);
  Library()->StopThisEnum(Enums::MainMenuSoundTypes::PlayButton);
  // Only the source is silenced here. The operation is not completed by this call and stays live
  // until its time has run out.
  EXPECT_FALSE(op->audioSource->IsPlaying()) << "stopped by the name of its clip";
  Run(0.5);
  EXPECT_TRUE(op->isCompleted) << "the operation runs on to its end";
}

}  // namespace

namespace {

class SceneSounds : public SonvalePlayer {};

TEST_F(SceneSounds, PlayAudioOnceUsesItsOwnSourceOrThePoolAndALoopActionNeverEnds) {
  using namespace Orbelwick::Sonvale::Components;
  engine::GameObject* go = engine::GameObject::Create("Door");
  // Kept inactive while the component is added and filled in, because enabling it plays the sound;
  // on an active object that would happen before the clip is set.
  go->SetActive(false);
  auto* once = go->AddComponent<PlayAudioOnce>();
  once->UseSonvaleSoundSources = false;
  once->audioReference = engine::AudioClip::Load("one_second");
  go->SetActive(true);
  ASSERT_TRUE(once->source);
  EXPECT_EQ(once->source->GetClip(), once->audioReference) << "played on its own source when enabled";

  Helpers::LogWrapper::SetLevel(SonvaleLogInfo::VERBOSE);
  engine::LogCapture log;
  // Without addressables set up the request returns null and logs why, rather than falling back to
  // the clip set earlier.
  once->useType = AudioUseType::Addressables;
  EXPECT_EQ(once->PlayOnce(), nullptr);
  EXPECT_TRUE(log.Contains("didn't configure sonvale to work with addressables"));
  once->useType = AudioUseType::ResourceName;
  once->resourceName = "PlayButton";
  once->UseSonvaleSoundSources = true;
  SoundOperationPtr byName = once->PlayOnce();
  ASSERT_TRUE(byName);
  EXPECT_NE(byName->audioSource.Get(), once->source.Get()) << "a pooled source";

  auto* action = engine::GameObject::Create("Fountain")->AddComponent<SonvaleSoundAction>();
  // The path is the group name and the index of the sub-group in it. This sub-group is authored to
  // loop, which shows as loop -1 on the operation.
  action->soundGroup = Sonvale::Settings()->FindSubGroup("Boss/0");
  SoundOperationPtr loop = action->TriggerSound();
  ASSERT_TRUE(loop);
  Run(5);
  EXPECT_FALSE(loop->isCompleted);
  EXPECT_EQ(loop->loop, -1);
}

}  // namespace
