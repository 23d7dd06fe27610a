/*
 * Runs two flows that meet in the charge. Each network tick fills _bonusMultiplier while the hero
 * moves and heals once a second, while AttackStart starts a coroutine that waits, finds targets,
 * reads the charge, spends it and strikes. AreaControl must run before each strike, because it
 * sets the _target and _hits that AttackTarget and DealSplashDamage then work on. Stat changes
 * arrive through a subscription held from Spawned to Despawned.
 */
#include "heroes/attacks/BlitzAttackController.h"

#include "common/Utilities.h"
#include "heroes/IPlayer.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/SkillStatController.h"
#include "heroes/attacks/AttackTargeting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Tweening.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkRunner.h"

void BlitzAttackController::Awake() {
  engine::GameObject* bg = engine::GameObject::Create("ChargeBarBackground", &GetTransform());
  bg->GetTransform().SetLocalPosition({0, 2.2f, 0});
  _barBgTransform = &bg->GetTransform();
  // The bar is a child of the background, so the pulse that scales the background scales the bar
  // with it.
  engine::GameObject* bar = engine::GameObject::Create("ChargeBar", &bg->GetTransform());
  bar->AddComponent<engine::RectTransform>()->SetSizeDelta({0, 0.15f});
  _vigilanteAbilityBar = bar->AddComponent<engine::Image>();
  for (const char* name : {"ChargeGlowLeft", "ChargeGlowRight"}) {
    engine::GameObject* glow = engine::GameObject::Create(name, &GetTransform());
    glow->AddComponent<engine::Renderer>()->SetMaterial(_emptyChargeMaterial);
    _chargeObjects.emplace_back(glow);
  }
  _hits.reserve(16);
}

void BlitzAttackController::ResetState() {
  _healTimer = net::TickTimer::None();
  _mySequence.Kill();
  _target = nullptr;
  _canHeal = false;
  _fullBar = false;
  _bonusMultiplier = 0;
  _regenValue = 1;
}

void BlitzAttackController::Spawned() {
  SetBarWidth(0);
  if (_barBgTransform) _barBgTransform->SetLocalScale(engine::Vector3::One());
  ChangeColor(_chargeObjects, _emptyChargeMaterial);
  _relatedPlayer = GetComponent<IPlayer>();
  if (_relatedPlayer)
    if (SkillStatController* stats = _relatedPlayer->SkillStatController())
      _subscriptions += stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) { StatsChanged(s); });
}

// Every peer drops its subscription, so a pooled hero spawned again never handles a change twice.
void BlitzAttackController::Despawned(net::NetworkRunner*, bool) {
  _subscriptions.Clear();
  _mySequence.Kill();
}

void BlitzAttackController::AttackStart() {
  AttackTargeting::AnnounceStart(_relatedPlayer);
  StartCoroutine(LaunchMelee());
}

void BlitzAttackController::AttackEnded(const engine::Vector3&) {
  if (!_notImplementedLogged) engine::Debug::LogWarning("BlitzAttackController.AttackEnded is not implemented");
  _notImplementedLogged = true;
}

// The changed stat is not looked at: both stats are read again on every change. A Regen of 3 heals
// 6 a second, and a BullRush of 2 fills the default 5 second bar in 2.5 seconds of running. A stat
// of 0 leaves the earlier value in place.
void BlitzAttackController::StatsChanged(Enums::StatTypes) {
  const float regen = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::Regen);
  if (regen > 0) {
    _canHeal = true;
    _regenValue = 2 * regen;
  }
  const float rush = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::BullRush);
  if (rush > 0) _rushCount = rush;
}

// A hero without a network player reference counts as a bot.
bool BlitzAttackController::IsBot() const { return _relatedPlayer && _relatedPlayer->PlayerNetworkRef().IsNone(); }

void BlitzAttackController::SetBotAgentSpeed(float multiplier) {
  if (!IsBot()) return;
  // The speed is worked out from the MoveSpeed stat each time, so repeated calls do not multiply
  // up and a multiplier of 1 restores the normal speed.
  if (auto* agent = GetComponent<nav::NavAgent>())
    agent->SetMaxSpeed(AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::MoveSpeed) * multiplier);
}

void BlitzAttackController::SetBarWidth(float width) {
  if (!_vigilanteAbilityBar) return;
  if (auto* rect = _vigilanteAbilityBar->GetComponent<engine::RectTransform>())
    rect->SetSizeDelta({width, rect->GetSizeDelta().y});
}

float BlitzAttackController::ChargeRatio() const {
  // The negated test also catches a NaN full time, so the division below always has a positive
  // divisor.
  if (!(_fullTime > 0)) return _fullBar ? 1.0f : 0.0f;
  return engine::Mathf::Clamp01(_bonusMultiplier / _fullTime);
}

// The fraction is cut off, not rounded: damage 10 gives 25 at half charge and 40 at full, and
// damage 7 at half charge gives 10.5 + 7 = 17.5, so 17.
int BlitzAttackController::ChargedDamage(float ratio, int damage) {
  return engine::TruncToInt(ratio * 3.0f * static_cast<float>(damage) + static_cast<float>(damage));
}

void BlitzAttackController::FixedUpdateNetwork() {
  Charging();
  Regeneration();
}

void BlitzAttackController::Charging() {
  PlayerStateMachine* machine = _relatedPlayer ? _relatedPlayer->StateMachine() : nullptr;
  // The charge grows in the move state alone. In other states it is kept, neither growing nor
  // draining, until a strike spends it.
  if (!machine || machine->CurrentState() != machine->MoveState()) return;
  // Three cases: still filling, already full, and the one tick on which the bar is first found
  // full. That last one switches on the sprint, the red look and the pulse, and sets _fullBar so
  // that it does not run again.
  if (_bonusMultiplier < _fullTime) {
    _bonusMultiplier += Runner()->DeltaTime() * _rushCount;
    // The width grows in step with the charge up to 0.85: a charge of 2.5 out of 5 gives 0.425.
    SetBarWidth(_fullTime > 0 ? _bonusMultiplier * 0.85f / _fullTime : 0.85f);
    if (_vigilanteAbilityBar) _vigilanteAbilityBar->SetColor(engine::Color(1, 1, 1, 1));
    ChangeColor(_chargeObjects, _emptyChargeMaterial);
    _mySequence.Kill();
  } else if (_fullBar) {
    // Sent again on each moving tick while the bar is full, so a change of the bot's MoveSpeed
    // stat is picked up during the sprint.
    SetBotAgentSpeed(SprintMultiplier);
  } else {
    // The last step can overshoot the full time by part of a tick; this cuts the surplus off.
    _bonusMultiplier = _fullTime;
    machine->MoveState()->SetPlayerMovementMultiplier(SprintMultiplier);
    if (_vigilanteAbilityBar) _vigilanteAbilityBar->SetColor(engine::Color(1, 0, 0, 1));
    ChangeColor(_chargeObjects, _fullChargeMaterial);
    AbilityBarShake();
    _fullBar = true;
  }
}

void BlitzAttackController::Regeneration() {
  // A timer that is not running counts as due, so the first heal comes on the first tick after
  // healing is enabled, and the next ones a second apart.
  if (!_canHeal || !HasStateAuthority() || !_healTimer.ExpiredOrNotRunning(Runner())) return;
  if (_relatedPlayer)
    if (PlayerLifeController* life = _relatedPlayer->PlayerLifeController())
      life->RPC_ChangePlayerLife(engine::TruncToInt(_regenValue), false);
  SetHealTime();
}

void BlitzAttackController::SetHealTime() { _healTimer = net::TickTimer::CreateFromSeconds(Runner(), 1.0f); }

// Repeats by starting itself again from its own completion handler for as long as _fullBar holds.
// The old tween is killed first so that two never scale the bar at once, and the scale returns to
// 1 before each round, so the pulses do not add up.
void BlitzAttackController::AbilityBarShake() {
  if (!_barBgTransform) return;
  _mySequence.Kill();
  _mySequence = engine::tween::Scale(*_barBgTransform, 1.3f, 0.4f).SetLink(this).OnComplete([this] {
    if (_barBgTransform) _barBgTransform->SetLocalScale(engine::Vector3::One());
    if (_fullBar) AbilityBarShake();
  });
}

void BlitzAttackController::ChangeColor(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                        const engine::Material& material) {
  for (const engine::Ref<engine::GameObject>& obj : objects)
    if (obj)
      if (auto* renderer = obj->GetComponent<engine::Renderer>()) renderer->SetMaterial(material);
}

// Spends the charge and undoes all that a full bar switched on: sprint, bot speed, pulse and
// colours. _fullBar is cleared first, because a pulse that completes with it still set would start
// another.
void BlitzAttackController::AbilityBar() {
  _fullBar = false;
  _bonusMultiplier = 0;
  if (_relatedPlayer)
    if (PlayerStateMachine* machine = _relatedPlayer->StateMachine())
      machine->MoveState()->SetPlayerMovementMultiplier(1);
  SetBotAgentSpeed(1);
  if (_barBgTransform) _barBgTransform->SetLocalScale(engine::Vector3::One());
  _mySequence.Kill();
  SetBarWidth(0);
  if (_vigilanteAbilityBar) _vigilanteAbilityBar->SetColor(engine::Color(1, 1, 1, 1));
  ChangeColor(_chargeObjects, _emptyChargeMaterial);
}

// Refills _hits and picks the nearest as _target. The hero turns to that enemy here, so the front
// test in DealSplashDamage is made from the new facing. A nearest object without a NetworkObject
// leaves _target null, and LaunchMelee then stops.
void BlitzAttackController::AreaControl() {
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  if (_hits.empty()) {
    _target = nullptr;
    return;
  }
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  _target = nearest ? nearest->GetGameObject().GetComponent<net::NetworkObject>() : nullptr;
  if (nearest) AttackTargeting::FaceTarget(GetTransform(), nearest->GetPosition());
}

bool BlitzAttackController::IsTargetInFront(const engine::Transform& target) const {
  return AttackTargeting::IsTargetInFront(GetTransform(), target.GetPosition());
}

void BlitzAttackController::AttackTarget(engine::Transform* target, int damage) {
  if (target) AttackTargeting::StrikeHittableFirst(&target->GetGameObject(), _relatedPlayer, damage);
}

// Goes through the hits of the latest AreaControl call. The main target is skipped because
// AttackTarget has already struck it, and enemies behind the hero are in the list but take
// nothing.
void BlitzAttackController::DealSplashDamage(int damage) {
  net::NetworkObject* target = _target.Get();
  const engine::Transform* main = target ? &target->GetTransform() : nullptr;
  for (const net::LagCompensatedHit& hit : _hits) {
    engine::Transform* other = hit.Transform.Get();
    if (!other || other == main || !IsTargetInFront(*other)) continue;
    AttackTarget(other, damage);
  }
}

engine::Routine BlitzAttackController::LaunchMelee() {
  if (_relatedPlayer)
    if (PlayerAnimationController* anim = _relatedPlayer->PlayerAnimController()) anim->RPC_PlayAttackAnim();
  co_await engine::WaitForSeconds(_attackDelayTime);
  // There is no wait between strikes, so with a count above 1 they all land in the same pass. The
  // first one uses up the charge and the others deal plain damage.
  for (int i = 0; i < _attackCount; ++i) {
    // The hero may have been despawned during the delay, so this is checked before anything else
    // is touched.
    if (!IsSpawned()) co_return;
    AreaControl();
    // Leaving before AbilityBar keeps the charge: a strike that finds no target does not spend it.
    if (!Utilities::IsObjectValid(_target)) co_return;
    const int damage = AttackTargeting::Damage(_relatedPlayer);
    // The charge counts as it was before this strike spends it.
    const float ratio = ChargeRatio();
    AbilityBar();
    const int dealt = ChargedDamage(ratio, damage);
    AttackTargeting::AnnounceShot(_relatedPlayer, ratio >= 1 ? "charged strike" : "strike");
    AttackTarget(&_target->GetTransform(), dealt);
    DealSplashDamage(dealt);
  }
}
