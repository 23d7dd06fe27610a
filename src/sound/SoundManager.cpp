/*
 * Turns calls and events into plays of authored sounds. Awake fetches the groups first, since the
 * table lookups read the pointers LoadGroups fills. A menu or match call finds its table row,
 * resolves it through Sub and ends in PlaySound, where the effects switch is tested and the play
 * is counted. Music and the hero loop are kept as operations, so later calls can fade, stop or
 * re-volume them; enemy and boss clips go straight onto the caller's source. Scene, match and
 * settings events arrive through subscriptions held while the component is enabled.
 */
#include "sound/SoundManager.h"

#include "common/GameContext.h"
#include "common/MatchEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/SceneManager.h"
#include "sound/SoundSettings.h"
#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/Sonvale.h"
#include "sound/sonvale/SoundOperationExtensions.h"

using MenuSound = Enums::MainMenuSoundTypes;
using PlaySound_ = Enums::GameplaySoundTypes;
using Orbelwick::Sonvale::Sonvale;
using Orbelwick::Sonvale::SoundType;
using Orbelwick::Sonvale::Helpers::LogWrapper;
namespace Ext = Orbelwick::Sonvale::SoundOperationExtensions;

namespace {
// Covers enemy values 0 to 23. It bounds both the loading loop and the range check in
// PlayEnemySound, so a kind numbered 24 or higher stays silent until this is raised.
constexpr int kEnemyKinds = 24;
}

SoundManager* SoundManager::CreateDefault() {
  if (SoundManager* existing = Instance()) return existing;
  engine::GameObject* go = engine::GameObject::Create("SoundManager");
  return go->AddComponent<SoundManager>();
}

void SoundManager::Awake() {
  // A component that fails to claim the singleton stops here, with its group pointers still null.
  if (!ClaimInstance(this, true)) return;
  LoadGroups();
  // The settings event reports changes, so the stored switch is read here to give _bgVolume its
  // starting value.
  SetBgVolume(Enums::SettingType::Music, IsMusicInActive());
}

void SoundManager::LoadGroups() {
  // The result is dropped: the call is there to have the library's instance in place before its
  // settings are asked for.
  Sonvale::Instance();
  // Shared ownership keeps the raw group pointers taken below valid; replacing _settings means
  // taking them all again.
  _settings = Sonvale::SharedSettings();
  GamePlaySonvaleGroup = FindGroup(GamePlayGroup);
  UISonvaleGroup = FindGroup(UIGroup);
  BackgroundSonvaleGroup = FindGroup(BackgroundGroup);
  SlideSonvaleGroup = FindGroup(SlideGroup);
  BossSonvaleGroup = FindGroup(BossGroup);
  NewSoundsGroup = FindGroup(NewGroup);
  USDSoundGroup = FindGroup(USDGroup);
  levlcomp = FindGroup(LevelCompleteGroup);
  EnemySonvaleList.clear();
  // A missing group is stored as null rather than skipped, because PlayEnemySound indexes this
  // list by enemy value: kind 5 must sit at index 5 even when kind 3 has no group.
  for (int kind = 0; kind < kEnemyKinds; ++kind)
    EnemySonvaleList.push_back(FindGroup(EnemyGroupPrefix + engine::EnumToString(static_cast<Enums::EnemyName>(kind))));
  PlayerSonvaleList.clear();
  // rfind with position 0 is a prefix test: "Hero_A" is taken, "My_Hero_A" is not.
  for (const auto& group : _settings->sonvaleGroups)
    if (group && group->groupName.rfind("Hero_", 0) == 0) PlayerSonvaleList.push_back(group.get());
  // Checked here because Sub stays quiet on a null group. Enemy and hero groups are not in this
  // list, so their absence is not reported.
  const char* needed[] = {GamePlayGroup, UIGroup,  BackgroundGroup, SlideGroup,
                          BossGroup,     NewGroup, USDGroup,        LevelCompleteGroup};
  for (const char* name : needed)
    if (!FindGroup(name))
      engine::Debug::LogError("Sound: the authored sound data has no group '{0}'; its sounds play nothing", name);
}

void SoundManager::OnEnable() {
  _subscriptions +=
      engine::SceneManager::SceneLoaded.Subscribe(this, [this](engine::Scene scene) { OnSceneLoaded(scene.Name); });
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { OnGameStarted(); });
  // The event and SetBgVolume both use true for off, so the flag passes through unchanged;
  // SetBgVolume ignores the effects switch by itself.
  _subscriptions += SoundSettings::OnSettingsChanged.Subscribe(this, [this](Enums::SettingType type, bool off) {
    SetBgVolume(type, off);
    // Effects switched off silence the looping hero sound too.
    if (type == Enums::SettingType::SFX && off && StateSoundOperation) {
      Ext::Stop(StateSoundOperation, true);
      StateSoundOperation.reset();
    }
  });
}

void SoundManager::OnDisable() { _subscriptions.Clear(); }

void SoundManager::OnSceneLoaded(const std::string& scene) {
  // An unset hook counts as no play-again, so the menu music starts. The hook must be asked before
  // the clearing call below resets its answer.
  if (scene == "MainMenu" && !(IsPlayAgainForMenuSound && IsPlayAgainForMenuSound())) {
    GamePlaySoundStop();
    PlayBackgroundSound(Enums::BackgroundSoundTypes::Menu);
  }
  if (ClearPlayAgainForMenuSound) ClearPlayAgainForMenuSound();
}

void SoundManager::OnGameStarted() {
  switch (GameContext::CurrentGameMode()) {
    case Enums::GameMode::SurvivorIO:
      engine::Debug::Log("startedSurvivorIO");
      PlayBackgroundSound(Enums::BackgroundSoundTypes::GameplaySurviveIO);
      break;
    case Enums::GameMode::Hunt:
      engine::Debug::Log("startedHunt");
      PlayBackgroundSound(Enums::BackgroundSoundTypes::GameplayHunt);
      break;
    case Enums::GameMode::Coop:
      engine::Debug::Log("startedCoop");
      PlayBackgroundSound(Enums::BackgroundSoundTypes::GameplayHunt);
      break;
    // Other modes start no track and fade nothing, so music that is already playing goes on.
    default:
      break;
  }
}

std::string SoundManager::SoundName(const std::string& group, int subGroup) {
  return group + "/" + std::to_string(subGroup);
}

bool SoundManager::IsSFXInActive() { return SoundSettings::IsSFXInActive(); }
bool SoundManager::IsMusicInActive() { return SoundSettings::IsMusicInActive(); }

SoundManager::SonvaleGroup* SoundManager::FindGroup(const std::string& name) const {
  // Until LoadGroups has stored the shared settings, the library's own are searched.
  return (_settings ? _settings.get() : Sonvale::Settings())->FindGroup(name);
}

// groupName serves the message alone. The caller gets null for a missing group or sub-group, which
// PlaySound turns into no sound.
SoundManager::SonvaleSubGroup* SoundManager::Sub(SonvaleGroup* group, int index, const char* groupName) const {
  if (!group) return nullptr;  // reported once when the groups were taken
  SonvaleSubGroup* sub = group->SubGroup(index);
  if (!sub)
    LogWrapper::Error(std::string("Sound: group '") + groupName + "' has no sub-group " + std::to_string(index));
  return sub;
}

SoundManager::SonvaleSubGroup* SoundManager::FindSubGroup(const std::string& group, int subGroup) const {
  SonvaleGroup* g = FindGroup(group);
  if (!g) {
    // A name passed in by a caller may lie outside the groups checked at load, so its absence is
    // reported on each call.
    LogWrapper::Error("Sound: the authored sound data has no group '" + group + "'");
    return nullptr;
  }
  return Sub(g, subGroup, group.c_str());
}

SoundManager::SoundOperationPtr SoundManager::PlaySound(SonvaleSubGroup* subGroup) {
  if (IsSFXInActive() || !subGroup) return nullptr;
  // Noted before Play, so the name and the count record the request even when Play yields no
  // operation.
  _lastPlayed = subGroup->DisplayName();
  ++_playedCount;
  return subGroup->Play();
}

void SoundManager::PlaySoundLoop(SonvaleSubGroup* subGroup) {
  if (IsSFXInActive()) return;
  // The old loop stops before the new sub-group is checked, so a null one ends the state sound
  // instead of leaving the previous one running.
  GamePlaySoundStop();
  if (!subGroup) return;
  SoundOperationPtr op = subGroup->Play();
  if (!op) return;
  StateSoundOperation = Ext::SetLoop(op, -1);
}

void SoundManager::PlaySound(const std::string& group, int subGroup) {
  // An empty name means no sound; returning here keeps FindSubGroup from reporting it as a missing
  // group.
  if (IsSFXInActive() || group.empty()) return;
  PlaySound(FindSubGroup(group, subGroup));
}

void SoundManager::PlaySoundLoop(const std::string& group, int subGroup) {
  if (IsSFXInActive()) return;
  // An empty name is a request for silence. An unknown name also ends the loop, but through the
  // null sub-group and after a report.
  if (group.empty()) {
    GamePlaySoundStop();
    return;
  }
  PlaySoundLoop(FindSubGroup(group, subGroup));
}

void SoundManager::GamePlaySoundStop() {
  if (!StateSoundOperation) return;
  Ext::Stop(StateSoundOperation, true);
  StateSoundOperation.reset();
}

std::string SoundManager::StateSoundName() const {
  if (!IsStateSoundPlaying() || !StateSoundOperation->subGroup) return std::string();
  return StateSoundOperation->subGroup->DisplayName();
}

// A finished operation keeps its pointer until it is stopped or replaced, so completion is tested
// as well as null.
bool SoundManager::IsStateSoundPlaying() const { return StateSoundOperation && !StateSoundOperation->isCompleted; }

int SoundManager::BackgroundTrack() const {
  if (!BackgroundSoundOperation || BackgroundSoundOperation->isCompleted || !BackgroundSonvaleGroup) return -1;
  engine::AudioSource* source = BackgroundSoundOperation->audioSource.Get();
  if (!source || !source->GetClip()) return -1;
  // The operation does not give its track number, so it is found by comparing clips: a source
  // holding the clip of Music[1] gives 1. If two tracks shared a clip, the lower index would be
  // returned.
  for (size_t i = 0; i < BackgroundSonvaleGroup->Music.size(); ++i)
    if (BackgroundSonvaleGroup->Music[i]->clip == source->GetClip()) return static_cast<int>(i);
  return -1;
}

void SoundManager::UISoundPlay(MenuSound type) {
  struct Entry {
    MenuSound Type;
    SonvaleGroup* SoundManager::*Group;
    const char* Name;
    int Sub;
  };
  // Each row names its group by pointer to member, not by value: the static table is built once,
  // while the pointers are read from this manager at the time of the call. The last number is the
  // sub-group's index in the authored data, so reordering that data changes which sound plays.
  static const Entry table[] = {
      {MenuSound::CancelButton, &SoundManager::UISonvaleGroup, UIGroup, 2},
      {MenuSound::CaharacterSelect, &SoundManager::UISonvaleGroup, UIGroup, 3},
      {MenuSound::PlayButton, &SoundManager::UISonvaleGroup, UIGroup, 0},
      {MenuSound::SectionSelect, &SoundManager::UISonvaleGroup, UIGroup, 1},
      {MenuSound::SelectedAbility, &SoundManager::UISonvaleGroup, UIGroup, 5},
      {MenuSound::CharacterUpgrade, &SoundManager::UISonvaleGroup, UIGroup, 6},
      {MenuSound::ClaimReward, &SoundManager::UISonvaleGroup, UIGroup, 7},
      {MenuSound::DailyDeals, &SoundManager::UISonvaleGroup, UIGroup, 8},
      {MenuSound::TrophyRoad, &SoundManager::UISonvaleGroup, UIGroup, 9},
      {MenuSound::ClaimChest, &SoundManager::UISonvaleGroup, UIGroup, 10},
      {MenuSound::RewardPanel, &SoundManager::UISonvaleGroup, UIGroup, 11},
      {MenuSound::GotReward, &SoundManager::UISonvaleGroup, UIGroup, 12},
      {MenuSound::NextReward, &SoundManager::UISonvaleGroup, UIGroup, 13},
      {MenuSound::WelcomePrize, &SoundManager::SlideSonvaleGroup, SlideGroup, 3},
      {MenuSound::TrophyWait, &SoundManager::SlideSonvaleGroup, SlideGroup, 1},
      {MenuSound::SeasonPass, &SoundManager::SlideSonvaleGroup, SlideGroup, 2},
      {MenuSound::NegativeButton, &SoundManager::UISonvaleGroup, UIGroup, 14},
      {MenuSound::OpenWelcomePrize, &SoundManager::UISonvaleGroup, UIGroup, 15},
      {MenuSound::GromWheelOpen, &SoundManager::NewSoundsGroup, NewGroup, 0},
      {MenuSound::GromWheelRotate, &SoundManager::NewSoundsGroup, NewGroup, 1},
      {MenuSound::GromWheelConfetti, &SoundManager::NewSoundsGroup, NewGroup, 2},
      {MenuSound::GainUsdVfx, &SoundManager::USDSoundGroup, USDGroup, 0},
      {MenuSound::LevelCompleteVictory, &SoundManager::UISonvaleGroup, UIGroup, 16},
      {MenuSound::LevelCompleteDefeat, &SoundManager::UISonvaleGroup, UIGroup, 17},
      {MenuSound::LevelCompleteMoney, &SoundManager::UISonvaleGroup, UIGroup, 18},
      {MenuSound::PopupOpen, &SoundManager::UISonvaleGroup, UIGroup, 20},
  };
  if (IsSFXInActive()) return;
  // A type without a row plays nothing and is not reported.
  for (const Entry& e : table)
    if (e.Type == type) {
      // For PlayButton this resolves index 0 of UISonvaleGroup, the sound "UI/0".
      SoundOperationPtr op = PlaySound(Sub(this->*e.Group, e.Sub, e.Name));
      // The handle is replaced even when op is null, so a failed play does not leave the previous
      // one behind.
      if (type == MenuSound::SeasonPass) SeasonPassSoundOperation = op;
      return;
    }
}

void SoundManager::GameplaySoundPlay(PlaySound_ type) {
  struct Entry {
    PlaySound_ Type;
    SonvaleGroup* SoundManager::*Group;
    const char* Name;
    int Sub;
    bool EndOfMatch;
  };
  static const Entry table[] = {
      {PlaySound_::Damage, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 3, false},
      {PlaySound_::Victory, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 4, true},
      {PlaySound_::Lose, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 5, true},
      {PlaySound_::GameOver, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 6, true},
      {PlaySound_::Healing, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 7, false},
      {PlaySound_::GameStart, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 8, false},
      {PlaySound_::CollectStars, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 9, false},
      {PlaySound_::DefeatScreen, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 10, false},
      {PlaySound_::SelectedAbility, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 11, false},
      {PlaySound_::PlayerDead, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 12, false},
      {PlaySound_::BossHunted, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 14, false},
      {PlaySound_::BossHuntedCongratz, &SoundManager::GamePlaySonvaleGroup, GamePlayGroup, 15, false},
      {PlaySound_::LeftSecond, &SoundManager::NewSoundsGroup, NewGroup, 3, false},
      {PlaySound_::Crown, &SoundManager::UISonvaleGroup, UIGroup, 19, false},
      {PlaySound_::CameraZoom, &SoundManager::levlcomp, LevelCompleteGroup, 0, false},
  };
  if (IsSFXInActive()) return;
  // The recent ones only: a long session plays thousands of hit sounds.
  if (_gameplaySounds.size() >= 256) _gameplaySounds.erase(_gameplaySounds.begin(), _gameplaySounds.begin() + 128);
  // Recorded before the lookup, so the trim above bounds the list: at 256 entries the oldest 128
  // go and this push makes 129. Dropping half at once spares shifting the whole vector on every
  // later call.
  _gameplaySounds.push_back(type);
  for (const Entry& e : table)
    if (e.Type == type) {
      PlaySound(Sub(this->*e.Group, e.Sub, e.Name));
      // The end of a match: the music fades and the hero's state sound stops.
      if (e.EndOfMatch) {
        BgSoundFadeOut();
        GamePlaySoundStop();
      }
      return;
    }
}

void SoundManager::GameEnded(bool isWinner) {
  // Clears the loop before the result sound starts; the EndOfMatch stop in GameplaySoundPlay then
  // finds no operation and does nothing.
  GamePlaySoundStop();
  GameplaySoundPlay(isWinner ? PlaySound_::Victory : PlaySound_::Lose);
}

void SoundManager::BgSoundFadeOut() {
  // The handle is kept while the music fades, so BackgroundTrack still reports the track until the
  // operation completes or is replaced.
  if (BackgroundSoundOperation && !BackgroundSoundOperation->isCompleted)
    Ext::SetFadeOutTime(BackgroundSoundOperation, MusicFadeOutAt);
}

void SoundManager::PlayBackgroundSound(Enums::BackgroundSoundTypes type) {
  SetBgVolume(Enums::SettingType::Music, IsMusicInActive());
  // Must come before the new operation is stored: BackgroundSoundOperation is the handle used to
  // fade the old track. There is no test for the same track, so asking for the one that plays
  // starts it anew.
  BgSoundFadeOut();
  const int track = static_cast<int>(type);
  // The enumeration's value is the track index, 0 to 2. Any other value has already faded the old
  // music and starts nothing.
  if (track < 0 || track > 2) return;
  SonvaleGroup* group = BackgroundSonvaleGroup;
  Orbelwick::Sonvale::SonvaleSingleData* music = group ? group->Track(track) : nullptr;
  if (!music) {
    LogWrapper::Error("Sound: the background group has no music track " + std::to_string(track));
    return;
  }
  SoundOperationPtr op = Sonvale::Instance()->PlayThis(*music, nullptr, SoundType::BgMusic);
  if (!op) return;
  BackgroundSoundOperation = Ext::SetLoop(op, -1);
  // The new source has not had the music switch applied. Without this, a track started while music
  // is off would play at whatever volume the library gave it.
  if (engine::AudioSource* source = op->audioSource.Get()) source->SetVolume(_bgVolume);
}

void SoundManager::SetBgVolume(Enums::SettingType setting, bool isOff) {
  if (setting != Enums::SettingType::Music) return;
  // Remembered even when nothing plays, for the next track. Music that is switched off is muted,
  // not stopped, so switching it on again picks it up where it has got to.
  _bgVolume = isOff ? 0.0f : 1.0f;
  if (BackgroundSoundOperation && !BackgroundSoundOperation->isCompleted)
    if (engine::AudioSource* source = BackgroundSoundOperation->audioSource.Get()) source->SetVolume(_bgVolume);
}

void SoundManager::PlayEnemySound(Enums::EnemyName enemy, engine::AudioSource* source) {
  const int kind = static_cast<int>(enemy);
  if (IsSFXInActive() || !source || kind < 0 || kind >= kEnemyKinds) return;
  // The size test covers a list that LoadGroups has not filled yet.
  SonvaleGroup* group = kind < static_cast<int>(EnemySonvaleList.size()) ? EnemySonvaleList[kind] : nullptr;
  SonvaleSubGroup* attack = group ? group->SubGroup(1) : nullptr;
  // Sub-group 1 is the attack sound, and its first clip is the one used. A missing group,
  // sub-group or clip ends the call without a message, unlike a lookup through Sub.
  if (!attack || attack->data.empty() || !attack->data.front()->clip) return;
  // The clip bypasses PlaySound, so the name and the count are updated by hand.
  _lastPlayed = attack->DisplayName();
  ++_playedCount;
  source->SetClip(attack->data.front()->clip);
  source->Play();
}

void SoundManager::PlayMiniBossEnemySound(Enums::BossSoundTypes type, engine::AudioSource* source) {
  if (IsSFXInActive() || !source) return;
  // Walk gives 0 and Attack gives 1. Another type gives -1 and returns before Sub, which would
  // report it as a missing sub-group.
  const int index = type == Enums::BossSoundTypes::Walk ? 0 : type == Enums::BossSoundTypes::Attack ? 1 : -1;
  if (index < 0) return;
  SonvaleSubGroup* sub = Sub(BossSonvaleGroup, index, BossGroup);
  if (!sub || sub->data.empty() || !sub->data.front()->clip) return;
  _lastPlayed = sub->DisplayName();
  ++_playedCount;
  if (type == Enums::BossSoundTypes::Walk) {
    source->Stop();
    source->SetClip(nullptr);
    source->SetClip(sub->data.front()->clip);
    source->Loop = true;
  } else {
    source->SetClip(sub->data.front()->clip);
  }
  source->Play();
}
