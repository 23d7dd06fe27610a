// The sound manager: the game's enumerations onto the authored sub-groups, the music of the menu
// and of each mode, the hero's looping state sound, enemy and boss sounds, and the player's music
// and effects switches.
#include <gtest/gtest.h>

#include <string>

#include "../support/TestNames.h"
#include "SoundFixture.h"
#include "common/GameContext.h"
#include "common/MatchEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "sound/SoundManager.h"
#include "sound/SoundSettings.h"

using Orbelwick::Sonvale::SoundOperationPtr;

namespace {

class SoundManagerTest : public SoundTest {
 protected:
  // The manager is created last, after the preferences are wiped and the manifest is reloaded, so
  // nothing left by an earlier test shapes it.
  void SetUp() override {
    SoundTest::SetUp();
    _manager = SoundManager::CreateDefault();
  }
  // The two hooks are static and may hold lambdas that capture a test's local variables by
  // reference. Left in place they would outlive those locals and be called by a later test.
  void TearDown() override {
    GameContext::Reset();
    SoundManager::IsPlayAgainForMenuSound = nullptr;
    SoundManager::ClearPlayAgainForMenuSound = nullptr;
    SoundTest::TearDown();
  }
  // Operations of the effects pool that have not completed.
  static int LiveEffects() {
    // Counts by mixer group, so music operations are left out even while they run. An operation
    // counts as soon as it exists and has a source, whether or not its source is playing yet.
    int n = 0;
    for (const auto& [id, op] : Library()->Operations())
      if (!op->isCompleted && op->audioSource &&
          op->audioSource->OutputAudioMixerGroup == Orbelwick::Sonvale::Sonvale::Settings()->sfxMixer)
        ++n;
    return n;
  }
  // The mode reader has to be in place before the event is raised, because the tests check the
  // chosen track straight after this call without running a frame.
  void StartMatch(Enums::GameMode mode) {
    GameContext::CurrentGameModeReader = [mode] { return mode; };
    MatchEvents::OnGameStarted.Raise();
  }
  SoundManager* _manager = nullptr;
};

// One row of the sound table. Value is the raw number of an enumerator, and Menu picks which of
// the two enumerations it is cast to. The same number can differ between them: 4 plays "UI/0" as a
// menu sound and nothing as a match sound.
struct MapCase {
  std::string Name;
  bool Menu;
  int Value;
  std::string Sound;  // "" plays nothing
};

class SoundMap : public SoundManagerTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(SoundMap, EachValuePlaysItsSubGroupOrNothing) {
  const MapCase& c = GetParam();
  // The count is compared with its value before the call, so the row checks that exactly one sound
  // was added, or none.
  const int before = _manager->PlayedSoundCount();
  if (c.Menu)
    _manager->UISoundPlay(static_cast<Enums::MainMenuSoundTypes>(c.Value));
  else
    _manager->GameplaySoundPlay(static_cast<Enums::GameplaySoundTypes>(c.Value));
  // A silent row must leave both traces untouched: the manager's own count and the library's
  // operations. Checking both catches a sound that was started but not counted.
  if (c.Sound.empty()) {
    EXPECT_EQ(_manager->PlayedSoundCount(), before);
    EXPECT_EQ(LiveEffects(), 0);
    return;
  }
  EXPECT_EQ(_manager->PlayedSoundCount(), before + 1);
  EXPECT_EQ(_manager->LastPlayedSound(), c.Sound);
  EXPECT_EQ(LiveEffects(), 1);
  // An operation already exists after the call, but the playing check is made after 0.1 seconds of
  // engine time. It accepts any operation with a playing source, which is enough because the row
  // started a single sound.
  Run(0.1);
  bool playing = false;
  for (const auto& [id, op] : Library()->Operations()) playing |= op->audioSource && op->audioSource->IsPlaying();
  EXPECT_TRUE(playing);
}

// Sub-group numbers do not follow the enumerators, so each pair is written out: menu value 1 gives
// "UI/2" while 4 gives "UI/0". The rows with an empty sound pin values that are silent on purpose,
// such as menu 3 and match 15.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundMap,
    ::testing::Values(MapCase{"MenuPlayButton", true, 4, "UI/0"}, MapCase{"MenuCancel", true, 1, "UI/2"},
                      MapCase{"MenuSeasonPass", true, 18, "Slide/2"}, MapCase{"MenuWheelOpen", true, 21, "New/0"},
                      MapCase{"MenuUsd", true, 25, "USD/0"}, MapCase{"MenuPopup", true, 29, "UI/20"},
                      MapCase{"MenuNone", true, 0, ""}, MapCase{"MenuGameOver", true, 3, ""},
                      MapCase{"MenuTrophyContinue", true, 17, ""}, MapCase{"MenuBossHunted", true, 24, ""},
                      MapCase{"MatchDamage", false, 3, "Gameplay/3"}, MapCase{"MatchLeftSecond", false, 18, "New/3"},
                      MapCase{"MatchCrown", false, 19, "UI/19"},
                      MapCase{"MatchCameraZoom", false, 20, "LevelComplete/0"},
                      MapCase{"MatchCongratz", false, 16, "Gameplay/15"}, MapCase{"MatchAttack", false, 0, ""},
                      MapCase{"MatchJump", false, 4, ""}, MapCase{"MatchBossWarning", false, 15, ""}),
    testsupport::RowName());

TEST_F(SoundManagerTest, WithEffectsOffOnlyTheMusicPlays) {
  SoundSettings::SetSFXInActive(true);
  auto* enemy = engine::GameObject::Create("Enemy")->AddComponent<engine::AudioSource>();
  _manager->UISoundPlay(Enums::MainMenuSoundTypes::PlayButton);
  _manager->GameplaySoundPlay(Enums::GameplaySoundTypes::Damage);
  _manager->PlaySoundLoop("Hero_Robin", 0);
  _manager->PlayEnemySound(Enums::EnemyName::Puffo, enemy);
  _manager->PlayMiniBossEnemySound(Enums::BossSoundTypes::Walk, enemy);
  EXPECT_EQ(_manager->PlayedSoundCount(), 0);
  // The switch is checked before the source is touched: no clip is even assigned, so nothing could
  // start later from it.
  EXPECT_FALSE(enemy->GetClip());
  EXPECT_TRUE(_manager->GameplaySoundsPlayed().empty());
  _manager->PlayBackgroundSound(Enums::BackgroundSoundTypes::Menu);
  Run(0.1);
  EXPECT_EQ(_manager->BackgroundTrack(), 0);
  EXPECT_TRUE(_manager->BackgroundSoundOperation->audioSource->IsPlaying());
  // The single operation is the music, which shows that none of the five effect calls above
  // reached the library.
  EXPECT_EQ(Library()->Operations().size(), 1u);
}

// No frame runs between flipping the switch and reading the volume, so a change that waited for
// the next update would fail here. A muted track still plays at volume 0, which is why switching
// music on makes it audible without a restart.
TEST_F(SoundManagerTest, TheMusicSwitchSetsTheTrackVolumeAtOnce) {
  SoundSettings::SetMusicInActive(true);
  _manager->PlayBackgroundSound(Enums::BackgroundSoundTypes::GameplayHunt);
  Run(0.1);
  engine::AudioSource* source = _manager->BackgroundSoundOperation->audioSource.Get();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->GetVolume(), 0);
  SoundSettings::SetMusicInActive(false);
  EXPECT_FLOAT_EQ(source->GetVolume(), 1);
  EXPECT_FLOAT_EQ(_manager->BgVolume(), 1);
  SoundSettings::SetSFXInActive(true);
  EXPECT_FLOAT_EQ(source->GetVolume(), 1) << "the effects switch leaves the music alone";
}

TEST_F(SoundManagerTest, ANewTrackFadesTheOldOneOutAndLoopsForever) {
  _manager->PlayBackgroundSound(Enums::BackgroundSoundTypes::Menu);
  Run(1);
  // Kept in a local because the manager's field moves to the new operation on the next call, while
  // the old one is still needed to watch its fade.
  SoundOperationPtr menu = _manager->BackgroundSoundOperation;
  _manager->PlayBackgroundSound(Enums::BackgroundSoundTypes::GameplaySurviveIO);
  SoundOperationPtr survive = _manager->BackgroundSoundOperation;
  ASSERT_NE(menu, survive);
  EXPECT_EQ(_manager->BackgroundTrack(), 2);
  Run(1.5);
  EXPECT_FALSE(menu->isCompleted) << "the old track is still fading";
  // Halfway through the fade the volume has clearly dropped but the operation is alive. After 2
  // more seconds, 3.5 in all, it must have completed.
  EXPECT_LT(menu->audioSource->GetVolume(), 0.6f);
  Run(2);
  EXPECT_TRUE(menu->isCompleted);
  // A loop count of -1 means the track repeats without end.
  EXPECT_EQ(survive->loop, -1);
  EXPECT_EQ(Library()->MusicPool().size(), 5u);
}

struct ModeCase {
  std::string Name;
  Enums::GameMode Mode;
  int Track;
  std::string Log;
};

class ModeMusic : public SoundManagerTest, public ::testing::WithParamInterface<ModeCase> {};

// The menu music, track 0, is started first so that a mode without a track of its own has
// something to keep. An expected 0 therefore means the menu music went on, not that nothing plays,
// which would read -1.
TEST_P(ModeMusic, AMatchStartPlaysItsModesTrackOrKeepsTheMenuMusic) {
  const ModeCase& c = GetParam();
  _manager->PlayBackgroundSound(Enums::BackgroundSoundTypes::Menu);
  Run(0.5);
  engine::LogCapture log;
  StartMatch(c.Mode);
  EXPECT_EQ(_manager->BackgroundTrack(), c.Track);
  if (!c.Log.empty()) EXPECT_TRUE(log.Contains(c.Log));
}

// Hunt and Coop share track 1, so the log text is what tells those two rows apart. An empty text
// skips the log check.
INSTANTIATE_TEST_SUITE_P(Table, ModeMusic,
                         ::testing::Values(ModeCase{"Hunt", Enums::GameMode::Hunt, 1, "startedHunt"},
                                           ModeCase{"Coop", Enums::GameMode::Coop, 1, "startedCoop"},
                                           ModeCase{"Survive", Enums::GameMode::SurvivorIO, 2, "startedSurvivorIO"},
                                           ModeCase{"Bounty", Enums::GameMode::BounterHunter, 0, ""},
                                           ModeCase{"Try", Enums::GameMode::Try, 0, ""},
                                           ModeCase{"Hardcore", Enums::GameMode::HardcoreHunt, 0, ""}),
                         testsupport::RowName());

// The scene is loaded twice with the same hooks. The first load finds playAgain true, keeps track
// 1 and the hero's loop, and clears the flag. The second finds it false, so it goes back to track
// 0 and stops the loop.
TEST_F(SoundManagerTest, TheMenuSceneRestartsTheMenuMusicUnlessThePlayerPlaysAgain) {
  // An empty builder is enough, since the test needs the load itself and nothing inside the scene.
  engine::SceneManager::RegisterScene("MainMenu", [](const engine::Scene&) {});
  bool playAgain = true;
  SoundManager::IsPlayAgainForMenuSound = [&] { return playAgain; };
  SoundManager::ClearPlayAgainForMenuSound = [&] { playAgain = false; };
  StartMatch(Enums::GameMode::Hunt);
  _manager->PlaySoundLoop("Hero_Robin", 0);
  engine::SceneManager::LoadScene("MainMenu");
  Run(0.1);
  EXPECT_EQ(_manager->BackgroundTrack(), 1) << "play again keeps the match music";
  EXPECT_TRUE(_manager->IsStateSoundPlaying());
  EXPECT_FALSE(playAgain) << "cleared after the load";
  engine::SceneManager::LoadScene("MainMenu");
  Run(0.1);
  EXPECT_EQ(_manager->BackgroundTrack(), 0);
  EXPECT_FALSE(_manager->IsStateSoundPlaying());
}

TEST_F(SoundManagerTest, FootstepsStartedTwiceStopTheFirstLoopAndTheEndOfAMatchSilencesThem) {
  _manager->PlaySoundLoop("Hero_Robin", 0);
  // Held so that the first loop can still be examined after the second call replaces the manager's
  // operation. Without the stop, two footstep loops would overlap and the manager would keep a
  // handle to the later one alone.
  SoundOperationPtr first = _manager->StateSoundOperation;
  ASSERT_TRUE(first);
  Run(1);
  EXPECT_FALSE(first->isCompleted) << "a state sound loops";
  _manager->PlaySoundLoop("Hero_Robin", 0);
  SoundOperationPtr second = _manager->StateSoundOperation;
  EXPECT_TRUE(first->isCompleted);
  EXPECT_FALSE(second->isCompleted);
  EXPECT_EQ(_manager->StateSoundName(), "Hero_Robin/0");
  // Music has to be running before the match ends, otherwise the final -1 would hold without any
  // fade.
  _manager->PlayBackgroundSound(Enums::BackgroundSoundTypes::GameplayHunt);
  Run(1);
  // The state sound stops within the call and "Gameplay/4" is played, while the music takes the
  // following seconds to fade.
  _manager->GameEnded(true);
  EXPECT_FALSE(_manager->IsStateSoundPlaying());
  EXPECT_EQ(_manager->LastPlayedSound(), "Gameplay/4");
  Run(3.3);
  EXPECT_EQ(_manager->BackgroundTrack(), -1) << "the match music faded out";
}

// Checked with no frame in between: the switch stops a loop that is already running, besides
// blocking new sounds.
TEST_F(SoundManagerTest, EffectsSwitchedOffStopTheLoopingStateSound) {
  _manager->PlaySoundLoop("Hero_Robin", 0);
  ASSERT_TRUE(_manager->IsStateSoundPlaying());
  SoundSettings::SetSFXInActive(true);
  EXPECT_FALSE(_manager->IsStateSoundPlaying());
}

TEST_F(SoundManagerTest, EnemyAndBossSoundsPlayOnTheirOwnSources) {
  auto* source = engine::GameObject::Create("Enemy")->AddComponent<engine::AudioSource>();
  // The cast makes a value outside the known kinds, which must leave the source without a clip.
  _manager->PlayEnemySound(static_cast<Enums::EnemyName>(24), source);
  EXPECT_FALSE(source->GetClip()) << "no enemy kind 24";
  _manager->PlayEnemySound(Enums::EnemyName::Kangoo, source);
  ASSERT_TRUE(source->GetClip());
  EXPECT_EQ(source->GetClip()->Name(), "enemy_kangoo_attack");
  EXPECT_TRUE(source->IsPlaying());
  _manager->PlayMiniBossEnemySound(Enums::BossSoundTypes::Walk, source);
  EXPECT_EQ(source->GetClip()->Name(), "boss_walk");
  EXPECT_TRUE(source->Loop);
  // Walk set the loop flag just before, and the same source is reused so that its state carries
  // over from call to call.
  _manager->PlayMiniBossEnemySound(Enums::BossSoundTypes::Attack, source);
  EXPECT_EQ(source->GetClip()->Name(), "boss_attack");
  EXPECT_TRUE(source->Loop) << "the attack leaves the loop flag";
  // Spawn assigns no clip, so the name left by the attack is still there.
  _manager->PlayMiniBossEnemySound(Enums::BossSoundTypes::Spawn, source);
  EXPECT_EQ(source->GetClip()->Name(), "boss_attack");
  EXPECT_TRUE(Library()->Operations().empty()) << "not through the library's pools";
}

// Two different failures with their own messages: a known group with an index it lacks, and an
// unknown group name. The capture is created before the calls so that it sees both lines.
TEST_F(SoundManagerTest, AMissingSubGroupIsLoggedAndPlaysNothing) {
  engine::LogCapture log;
  _manager->PlaySound("Hero_Robin", 9);
  _manager->PlaySound("Nobody", 0);
  EXPECT_TRUE(log.Contains("group 'Hero_Robin' has no sub-group 9"));
  EXPECT_TRUE(log.Contains("no group 'Nobody'"));
  EXPECT_TRUE(Library()->Operations().empty());
}

}  // namespace
