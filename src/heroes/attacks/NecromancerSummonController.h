#pragma once
// A minion raised by the Necromancer: it walks back to its hero (stopping within 1), fights the
// nearest enemy within 5 (looked for every 0.3 s) with its model's damage at most every 0.7 s and a
// 25 % stun, and ends after its lifetime (5 s, 9 s with MoreSummon, 30 s in co-op renewed by each
// of its kills), when its hero is dead and it finds an enemy, or at the match end. Enemy blows and
// missiles leave it unharmed. It stands on no layer anything searches: enemies look for "Player",
// heroes and bots for "Enemy", so nobody targets a summon.
#include <string>
#include <vector>

#include "heroes/IHittable.h"
#include "heroes/ISummonAttacker.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class IPlayer;
namespace nav {
class NavAgent;
}

// One summon model: its look and what it deals and takes.
struct SummonInfo {
  engine::Ref<engine::Animator> SummonAnimator;
  engine::Ref<engine::GameObject> SummonObject;
  float AttackSpeed = 0.7f;
  int Damage = 0;
  int SummonLife = 0;
};

class NecromancerSummonController : public net::NetworkBehaviour, public ISummonAttacker, public IHittable {
 public:
  static constexpr float SearchRadius = 5;
  static constexpr float SearchInterval = 0.3f;
  static constexpr float BlowInterval = 0.7f;
  static constexpr float StunChance = 0.25f;
  static constexpr float FollowDistance = 1.0f;
  static constexpr float CoopLifetime = 30;

  std::string _deadEffect = "SummonDeadEffect";
  float _destroyTime = 5;
  float _distanceTargetPosition = 1.5f;
  std::vector<SummonInfo> NecromancerSummonStructs;
  engine::Ref<engine::ParticleSystem> Circle;
  engine::Ref<engine::ParticleSystem> Glow;

  void InitSummon(IPlayer* iplayer, int summonLevel, float summonDestroyTime, int minSummonCount);
  void SummonKilledEnemy() override;
  // Enemy blows and missiles leave a summon unharmed.
  void Damaged(int) override {}
  void UpdateSummon();
  void RPC_SetSummonInfo(int activeSummonIndex);
  void RPC_SetRunAnimation(int summonInfo);
  void RPC_SetIdleAnimation(int summonInfo);
  void RPC_SetAttackAnimation(int summonInfo);
  void RPC_Damaged(int damage);
  void GameEnded();

  int ActiveSummonIndex = 0;
  int SummonDamage() const { return _summonDamage; }
  int SummonLife() const { return _summonLife; }
  float DestroyTime() const { return _destroyTime; }
  bool IsMovingToPlayer() const { return _isMovingToPlayer; }
  IPlayer* RelatedPlayer() const { return _relatedPlayer.Get(); }
  int Blows() const { return _blows; }
  int Kills() const { return _kills; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  void AreaCheck();
  void Fight(engine::Transform& enemy);
  void RetargetHero();
  void EndSummon();
  void PlayState(int summonInfo, const char* state);
  nav::NavAgent* Agent() const;

  engine::Ref<IPlayer> _relatedPlayer;
  net::Networked<int> _summonLife{this, 0};
  int _summonDamage = 0;
  bool _isMovingToPlayer = false;
  bool _isMove = false;
  bool _isSetTimer = false;
  net::TickTimer _moveTimer;
  net::TickTimer _attackTimer;
  net::TickTimer _destroyTimer;
  std::vector<net::LagCompensatedHit> _hits;
  int _blows = 0;
  int _kills = 0;
  engine::Subscriptions _subscriptions;
};
