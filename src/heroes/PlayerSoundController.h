#pragma once
// The hero's sound: the local hero takes over the audio listener for the match (back to the camera
// when it dies or the match ends) and forwards its state sounds (attack, footsteps, damage, healing,
// stars, death) to the sound manager.
#include "common/Enums.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class Player;

class PlayerSoundController : public net::NetworkBehaviour {
 public:
  // A state sound was asked of this hero (its owner's device).
  static inline engine::Event<PlayerSoundController*, Enums::GameplaySoundTypes> OnStateSound;

  engine::Ref<engine::AudioSource> PlayerAudioSource;
  engine::Ref<engine::AudioListener> PlayerAudioListener;

  void PlayStateSound(Enums::GameplaySoundTypes type);
  void StopStateSound();

  void Spawned() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ListenToHero();
  void ReturnListenerToCamera();

  engine::Ref<Player> _player;
  engine::Subscriptions _subscriptions;
  engine::Subscription _deadSubscription;
};
