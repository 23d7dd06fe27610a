#pragma once
// The Blitz hero's melee attack: a charge bar fills while the hero runs; a full bar makes it sprint
// at 1.7 times its speed (a bot's path agent too) and shows red and pulsing; the next strike spends
// the charge and hits the nearest enemy and every enemy in front of the hero within range for up to
// four times the hero's damage. With Regen the hero heals every second.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "heroes/IPlayerAttack.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/TickTimer.h"

class IPlayer;

class BlitzAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  static constexpr float SprintMultiplier = 1.7f;

  float _attackDelayTime = 0.25f;
  float _fullTime = 5;
  float _regenValue = 1;
  int _attackCount = 1;
  float _rushCount = 1;
  engine::Material _fullChargeMaterial{"FullCharge", engine::Color(1, 0, 0, 1), {}};
  engine::Material _emptyChargeMaterial{"EmptyCharge", engine::Color::White(), {}};

  void AttackStart() override;
  // Not part of this attack: logged, never aborts.
  void AttackEnded(const engine::Vector3& targetPos) override;
  void StatsChanged(Enums::StatTypes changed);
  void AbilityBar();
  void AttackTarget(engine::Transform* target, int damage);
  void DealSplashDamage(int damage);
  bool IsTargetInFront(const engine::Transform& target) const;
  void AbilityBarShake();
  void ChangeColor(const std::vector<engine::Ref<engine::GameObject>>& objects, const engine::Material& material);
  void SetHealTime();

  float Charge() const { return _bonusMultiplier; }
  bool IsFull() const { return _fullBar; }
  bool CanHeal() const { return _canHeal; }
  // The charge's share of a full bar, 0 .. 1 (a bar without a full time is full once it filled).
  float ChargeRatio() const;
  // (int)(ratio x 3 D + D): D with no charge, 4 D with a full bar.
  static int ChargedDamage(float ratio, int damage);
  engine::Image* Bar() const { return _vigilanteAbilityBar.Get(); }
  const std::vector<engine::Ref<engine::GameObject>>& ChargeObjects() const { return _chargeObjects; }
  net::NetworkObject* Target() const { return _target.Get(); }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  engine::Routine LaunchMelee();
  void AreaControl();
  void Charging();
  void Regeneration();
  void SetBarWidth(float width);
  void SetBotAgentSpeed(float multiplier);
  bool IsBot() const;

  net::TickTimer _healTimer;
  engine::Tween _mySequence;
  engine::Ref<engine::Image> _vigilanteAbilityBar;
  engine::Ref<engine::Transform> _barBgTransform;
  std::vector<engine::Ref<engine::GameObject>> _chargeObjects;
  engine::Ref<net::NetworkObject> _target;
  bool _canHeal = false;
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  bool _fullBar = false;
  float _bonusMultiplier = 0;
  bool _notImplementedLogged = false;
  engine::Subscriptions _subscriptions;
};
