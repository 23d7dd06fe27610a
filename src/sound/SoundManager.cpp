#include "sound/SoundManager.h"

#include "platform/engine/GameObject.h"
#include "records/PlayerPrefsManager.h"

using MenuSound = Enums::MainMenuSoundTypes;
using PlaySound_ = Enums::GameplaySoundTypes;

SoundManager* SoundManager::CreateDefault() {
  if (SoundManager* existing = Instance()) return existing;
  engine::GameObject* go = engine::GameObject::Create("SoundManager");
  go->AddComponent<engine::AudioSource>();
  engine::GameObject* state = engine::GameObject::Create("StateSound", &go->GetTransform());
  state->AddComponent<engine::AudioSource>();
  return go->AddComponent<SoundManager>();
}

void SoundManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  _effectSource = GetComponent<engine::AudioSource>();
  if (engine::Transform* state = GetTransform().Find("StateSound"))
    _stateSoundOperation = state->GetGameObject().GetComponent<engine::AudioSource>();
}

std::string SoundManager::SoundName(const std::string& group, int subGroup) {
  return group + "/" + std::to_string(subGroup);
}

bool SoundManager::IsSFXInActive() { return PlayerPrefsManager::IsSFXInActive(); }

std::shared_ptr<engine::AudioClip> SoundManager::Clip(const std::string& name) {
  auto it = _clips.find(name);
  if (it != _clips.end()) return it->second;
  return _clips[name] = engine::AudioClip::Get(name);
}

void SoundManager::PlaySound(const std::string& group, int subGroup) {
  if (IsSFXInActive() || group.empty()) return;
  _lastPlayed = SoundName(group, subGroup);
  ++_playedCount;
  if (_effectSource && _effectSource->IsActiveAndEnabled()) _effectSource->PlayOneShot(Clip(_lastPlayed));
}

void SoundManager::PlaySoundLoop(const std::string& group, int subGroup) {
  if (IsSFXInActive()) return;
  GamePlaySoundStop();
  engine::AudioSource* source = _stateSoundOperation.Get();
  if (!source || group.empty()) return;
  source->SetClip(Clip(SoundName(group, subGroup)));
  source->Loop = true;
  source->Play();
}

void SoundManager::GamePlaySoundStop() {
  if (engine::AudioSource* source = _stateSoundOperation.Get()) source->Stop();
}

std::string SoundManager::StateSoundName() const {
  engine::AudioSource* source = _stateSoundOperation.Get();
  return source && source->IsPlaying() && source->GetClip() ? source->GetClip()->Name() : std::string();
}

bool SoundManager::IsStateSoundPlaying() const {
  engine::AudioSource* source = _stateSoundOperation.Get();
  return source && source->IsPlaying();
}

void SoundManager::UISoundPlay(MenuSound type) {
  struct Entry {
    MenuSound Type;
    const char* Group;
    int Sub;
  };
  static const Entry table[] = {
      {MenuSound::CancelButton, UIGroup, 2},
      {MenuSound::CaharacterSelect, UIGroup, 3},
      {MenuSound::PlayButton, UIGroup, 0},
      {MenuSound::SectionSelect, UIGroup, 1},
      {MenuSound::SelectedAbility, UIGroup, 5},
      {MenuSound::CharacterUpgrade, UIGroup, 6},
      {MenuSound::ClaimReward, UIGroup, 7},
      {MenuSound::DailyDeals, UIGroup, 8},
      {MenuSound::TrophyRoad, UIGroup, 9},
      {MenuSound::ClaimChest, UIGroup, 10},
      {MenuSound::RewardPanel, UIGroup, 11},
      {MenuSound::GotReward, UIGroup, 12},
      {MenuSound::NextReward, UIGroup, 13},
      {MenuSound::WelcomePrize, SlideGroup, 3},
      {MenuSound::TrophyWait, SlideGroup, 1},
      {MenuSound::SeasonPass, SlideGroup, 2},
      {MenuSound::NegativeButton, UIGroup, 14},
      {MenuSound::OpenWelcomePrize, UIGroup, 15},
      {MenuSound::GromWheelOpen, NewSoundsGroup, 0},
      {MenuSound::GromWheelRotate, NewSoundsGroup, 1},
      {MenuSound::GromWheelConfetti, NewSoundsGroup, 2},
      {MenuSound::GainUsdVfx, USDGroup, 0},
      {MenuSound::LevelCompleteVictory, UIGroup, 16},
      {MenuSound::LevelCompleteDefeat, UIGroup, 17},
      {MenuSound::LevelCompleteMoney, UIGroup, 18},
      {MenuSound::PopupOpen, UIGroup, 20},
  };
  for (const Entry& e : table)
    if (e.Type == type) {
      PlaySound(e.Group, e.Sub);
      return;
    }
}

void SoundManager::GameplaySoundPlay(PlaySound_ type) {
  struct Entry {
    PlaySound_ Type;
    const char* Group;
    int Sub;
    bool EndOfMatch;
  };
  static const Entry table[] = {
      {PlaySound_::Damage, GamePlayGroup, 3, false},
      {PlaySound_::Victory, GamePlayGroup, 4, true},
      {PlaySound_::Lose, GamePlayGroup, 5, true},
      {PlaySound_::GameOver, GamePlayGroup, 6, true},
      {PlaySound_::Healing, GamePlayGroup, 7, false},
      {PlaySound_::GameStart, GamePlayGroup, 8, false},
      {PlaySound_::CollectStars, GamePlayGroup, 9, false},
      {PlaySound_::DefeatScreen, GamePlayGroup, 10, false},
      {PlaySound_::SelectedAbility, GamePlayGroup, 11, false},
      {PlaySound_::PlayerDead, GamePlayGroup, 12, false},
      {PlaySound_::BossHunted, GamePlayGroup, 14, false},
      {PlaySound_::BossHuntedCongratz, GamePlayGroup, 15, false},
      {PlaySound_::LeftSecond, NewSoundsGroup, 3, false},
      {PlaySound_::Crown, UIGroup, 19, false},
      {PlaySound_::CameraZoom, LevelCompleteGroup, 0, false},
  };
  if (IsSFXInActive()) return;
  // The recent ones only: a long session plays thousands of hit sounds.
  if (_gameplaySounds.size() >= 256) _gameplaySounds.erase(_gameplaySounds.begin(), _gameplaySounds.begin() + 128);
  _gameplaySounds.push_back(type);
  for (const Entry& e : table)
    if (e.Type == type) {
      PlaySound(e.Group, e.Sub);
      // The end of a match silences the hero's state sound (the music fades with its own player).
      if (e.EndOfMatch) GamePlaySoundStop();
      return;
    }
}

void SoundManager::GameEnded(bool isWinner) {
  GamePlaySoundStop();
  GameplaySoundPlay(isWinner ? PlaySound_::Victory : PlaySound_::Lose);
}

void SoundManager::PlayEnemySound(Enums::EnemyName enemy, engine::AudioSource* source) {
  const int kind = static_cast<int>(enemy);
  if (IsSFXInActive() || !source || kind < 0 || kind > 23) return;
  source->SetClip(Clip(SoundName("Enemy_" + engine::EnumToString(enemy), 1)));
  source->Play();
}

void SoundManager::PlayMiniBossEnemySound(Enums::BossSoundTypes type, engine::AudioSource* source) {
  if (IsSFXInActive() || !source) return;
  if (type == Enums::BossSoundTypes::Walk) {
    source->Stop();
    source->SetClip(nullptr);
    source->SetClip(Clip(SoundName(BossGroup, 0)));
    source->Loop = true;
    source->Play();
  } else if (type == Enums::BossSoundTypes::Attack) {
    source->SetClip(Clip(SoundName(BossGroup, 1)));
    source->Play();
  }
}
