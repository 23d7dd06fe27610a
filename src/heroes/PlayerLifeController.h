#pragma once
// A hero's life: every enemy hit, hazard and heal in a match goes through these two remote calls.
// Maximum life is the hero's Health stat; a hit is dodged, reflected from its full damage and then
// reduced; a lethal hit kills (refills in the try modes, stays at 0 before the intro tutorial is
// done); a heal area heals every second; death drops a share of the hero's XP and tells the match.
#include <functional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class HealthBar;
class Player;
class SkillStatController;
struct SingleEnemyData;

class PlayerLifeController : public net::NetworkBehaviour {
 public:
  // A hero died (host): the match controller counts it.
  static inline engine::Event<Player*> OnHeroDead;
  // This device's hero died: the death warning, with the enemy that hit it last (or null).
  static inline engine::Event<Player*, const SingleEnemyData*> OnLocalHeroDied;
  // The owner's hero took a hit it did not dodge: the camera shakes and the screen flashes.
  static inline engine::Event<Player*> OnOwnerHit;
  // This device's hero was revived (co-op): the death warning is over.
  static inline engine::Event<Player*> OnLocalHeroRevived;

  // What the match tells the hero's life (installed by the match at start-up; defaults: active,
  // no local hero).
  static inline std::function<bool()> MatchActiveReader;
  static inline std::function<Player*()> LocalHeroReader;

  std::string _damageTakenEffect = "PlayerDamageTakenEffect";
  float _playerLifeRefreshTime = 1;
  float _dodgeTextAnimTime = 1;
  float _healthTextAnimTime = 1;

  // Enemy attacks, the life-leech aura, missiles and fire zones; `owner` is the attacker or none.
  void RPC_PlayerDamaged(int damage, net::NetworkObject* preEnemyHitEffect, net::NetworkObject* owner);
  // Heal sources: heal areas, kill heals, pickups, life-stealing attacks, the tutorial.
  void RPC_ChangePlayerLife(int lifeValue, bool isCharacterLifeSoundPlay);
  void RPC_FullHealPlayer();
  void RPC_PlayerDead();
  void RPC_UpdateLife();
  void RPC_BeginAnimatingLife();
  void RPC_ChangeLifeBarActive(bool isActive);
  float GetLifeFillRate() const;
  void CrownImageOpen(int rank);

  float MaxLife() const { return _playerMaxLife; }
  float CurrentLife() const { return _playerCurrentLife; }
  float LastDamageTaken() const { return _lastDamageTaken; }
  const SingleEnemyData* LastEnemyHitPlayer() const { return _lastEnemyHitPlayer; }
  HealthBar* Healthbar() const { return _healthBar.Get(); }
  // Each of the five pickups a death drops, or 0 when the share is 1 or less.
  static float DeathDropShare(int totalXP);

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float Stat(Enums::StatTypes stat) const;
  int HealthStat() const;
  bool IsMatchActive() const;
  void GameStarted();
  void SpawnHitEffect(net::NetworkObject* preEnemyHitEffect);
  void CheckHealArea();
  void DropXP();
  void StatChanged();
  void ShowText(const std::string& text, Enums::PlayerTextType type, float time);
  void PlaySound(Enums::GameplaySoundTypes type);

  net::Networked<int> _playerLife{this, 0};
  net::Networked<float> _playerMaxLife{this, 0.0f};
  net::Networked<float> _playerCurrentLife{this, 0.0f};
  net::Networked<float> _lastDamageTaken{this, 0.0f};
  bool _isGameStarted = false;
  net::TickTimer _playerLifeRefreshTimer;
  std::vector<net::LagCompensatedHit> _hits;
  int _healthLayer = 0;
  bool _isSetTimer = false;
  engine::Ref<Player> _relatedPlayer;
  engine::Ref<SkillStatController> _stats;
  engine::Ref<HealthBar> _healthBar;
  const SingleEnemyData* _lastEnemyHitPlayer = nullptr;
  engine::Subscription _statChanged;
  engine::Subscription _revived;
};
