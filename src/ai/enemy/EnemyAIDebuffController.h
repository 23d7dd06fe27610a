#pragma once
// At most one damage-over-time debuff (slow, fire or poison) put on by hero attacks, ticked into the
// enemy's life once a second; the stun effect. The duration runs on the engine's unscaled clock.
#include <optional>

#include "common/Enums.h"
#include "heroes/IEnemyDebuffTarget.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/TickTimer.h"

class EnemyAI;

class EnemyAIDebuffController : public net::NetworkBehaviour, public IEnemyDebuffTarget {
 public:
  struct DebuffOnTarget {
    Enums::DebuffTypes DebuffType = Enums::DebuffTypes::None;
    float DPS = 0;
    float EffectTime = 0;
    float EffectStartingTime = 0;
    float DamageInterval = 1;
  };

  void RPC_EnemySlowed(net::NetworkObject* attacker, float stunTime) override;
  void RPC_EnemyOnFire(net::NetworkObject* attacker, float stunTime) override;
  void RPC_EnemyPoisoned(net::NetworkObject* attacker, float stunTime) override;
  void RPC_ActivateStunEffect(net::NetworkObject* targetTransform);
  void DeActiveEffect();
  void ActivateSlowEffect(engine::Transform& target);
  void ActivateFireEffect(engine::Transform& target);
  void ActivatePoisonEffect(engine::Transform& target);

  const std::optional<DebuffOnTarget>& HeldDebuff() const { return _debuffOnTarget; }
  net::NetworkObject* Attacker() const { return _attacker.Get(); }
  engine::GameObject* SpawnedEffect() const { return _spawnedEffect.Get(); }

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void PutDebuff(Enums::DebuffTypes type, net::NetworkObject* attacker, float stunTime);
  void ControlDebuff();
  void EndDebuff();
  // Drops the held debuff; a slow gives the agent its speed back, however it ends.
  void DropDebuff();
  void ShowEffect(const std::string& templateName, engine::Transform& target);

  engine::Ref<EnemyAI> _relatedEnemy;
  engine::Ref<net::NetworkObject> _attacker;
  std::optional<DebuffOnTarget> _debuffOnTarget;
  engine::Ref<engine::GameObject> _spawnedEffect;
  net::TickTimer _enemyDebuffTimer;
};
