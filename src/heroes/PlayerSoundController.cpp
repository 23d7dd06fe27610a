/*
 * Moves the single active audio listener between the camera and the local hero, and routes state
 * sounds to the sound manager. Spawned gives the hero the listener on the device with input
 * authority; its death or the match end runs ReturnListenerToCamera, which undoes that.
 * PlayStateSound raises its event first, then picks the manager call by sound type.
 */
#include "heroes/PlayerSoundController.h"

#include "common/CharacterData.h"
#include "common/MatchEvents.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "platform/engine/GameObject.h"
#include "sound/SoundManager.h"

void PlayerSoundController::Awake() {
  _player = GetComponent<Player>();
  PlayerAudioSource = GetComponent<engine::AudioSource>();
  PlayerAudioListener = GetComponent<engine::AudioListener>();
}

void PlayerSoundController::OnEnable() {
  _subscriptions += MatchEvents::OnGameEnded.Subscribe(this, [this] { ReturnListenerToCamera(); });
  // On the first enable the hero is not spawned yet, so Spawned subscribes instead; this covers a
  // later re-enable, after OnDisable dropped the subscription.
  if (IsSpawned()) ListenToHero();
}

void PlayerSoundController::ListenToHero() {
  _player = GetComponent<Player>();
  // A single field holds this subscription, so calls from both OnEnable and Spawned do not pile up
  // handlers.
  if (_player) _deadSubscription = _player->OnPlayerDead().Subscribe(this, [this] { ReturnListenerToCamera(); });
}

void PlayerSoundController::OnDisable() {
  _subscriptions.Clear();
  _deadSubscription = engine::Subscription();
}

void PlayerSoundController::Spawned() {
  ListenToHero();
  if (!HasInputAuthority()) return;
  if (PlayerAudioListener) PlayerAudioListener->SetEnabled(true);
  if (IHeroMatchContext* match = HeroMatchContext::Get()) match->SetCameraListenerEnabled(false);
}

void PlayerSoundController::ReturnListenerToCamera() {
  if (!IsSpawned() || !HasInputAuthority()) return;
  if (PlayerAudioListener) PlayerAudioListener->SetEnabled(false);
  if (IHeroMatchContext* match = HeroMatchContext::Get()) match->SetCameraListenerEnabled(true);
}

void PlayerSoundController::PlayStateSound(Enums::GameplaySoundTypes type) {
  // Raised before the manager lookup, so subscribers hear of the sound even where no manager
  // exists.
  OnStateSound.Raise(this, type);
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  const CharacterData* character = _player ? _player->GetCharacterData() : nullptr;
  const std::string group = character ? character->CharacterSonvaleGroup : std::string();
  switch (type) {
    case Enums::GameplaySoundTypes::Attack:
      sound->PlaySound(group, 1);
      break;
    case Enums::GameplaySoundTypes::Footstep:
      sound->PlaySoundLoop(group, 0);
      break;
    case Enums::GameplaySoundTypes::Damage:
    case Enums::GameplaySoundTypes::Healing:
    case Enums::GameplaySoundTypes::CollectStars:
    case Enums::GameplaySoundTypes::PlayerDead:
      sound->GameplaySoundPlay(type);
      break;
    default:
      break;
  }
}

void PlayerSoundController::StopStateSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->GamePlaySoundStop();
}
