/*
 * Damage, heals, rescaling and death run as remote calls whose bodies execute on the receiving
 * peers. In the damage and heal bodies the state authority changes the networked life, while the
 * peer with input authority plays sounds and asks for numbers; both then call for the bar to be
 * redrawn. A lethal hit leads on to a refill or to the death call, which drops XP and raises the
 * death events. The network tick shows the bar once the match is active and polls for heal areas,
 * using the layer, hero and stats that Spawned looks up.
 */
#include "heroes/PlayerLifeController.h"

#include <algorithm>
#include <cmath>

#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/QuestsConstants.h"
#include "common/SingleEnemyData.h"
#include "common/Utilities.h"
#include "heroes/FightFeedback.h"
#include "heroes/HealthBar.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/Player.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerTextController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/net/Rpc.h"
#include "platform/physics/LayerMask.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"

namespace {
// Missing save data at any step counts as not completed, so a lethal hit outside the try modes
// then leaves the hero at 0 life without a death call.
bool IsGamePlayCompleted() {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  if (!basic) return false;
  const auto& flags = basic->BasicData.Data.TutorialProgressData;
  return flags && flags->IsGamePlayCompleted;
}
}  // namespace

void PlayerLifeController::Awake() {
  _healthBar = GetGameObject().GetComponentInChildren<HealthBar>(true);
  if (!_healthBar) _healthBar = HealthBar::Create(GetTransform());
  // Shown when the match starts.
  if (HealthBar* bar = _healthBar.Get()) bar->GetGameObject().SetActive(false);
}

// Without a stat controller every stat reads 0: no health, no dodge, no reduction and no
// reflection.
float PlayerLifeController::Stat(Enums::StatTypes stat) const {
  SkillStatController* stats = _stats.Get();
  return stats ? stats->GetStatValue(stat) : 0.0f;
}

int PlayerLifeController::HealthStat() const { return engine::TruncToInt(Stat(Enums::StatTypes::Health)); }

bool PlayerLifeController::IsMatchActive() const { return MatchActiveReader ? MatchActiveReader() : true; }

// A quarter of the XP split over five pickups: 200 XP gives 10 each, while 20 XP gives exactly 1,
// which is not above 1 and so becomes 0.
float PlayerLifeController::DeathDropShare(int totalXP) {
  const float share = static_cast<float>(totalXP) * 0.25f / 5.0f;
  return share > 1 ? share : 0.0f;
}

void PlayerLifeController::ResetState() {
  // With the timer flag cleared below, heal areas are ignored until Spawned arms the timer again
  // on the state authority.
  _isGameStarted = false;
  _isSetTimer = false;
  _playerLifeRefreshTimer = net::TickTimer::None();
  _lastEnemyHitPlayer = nullptr;
}

void PlayerLifeController::Spawned() {
  _healthLayer = physics::LayerMask::NameToLayer("HealArea");
  _relatedPlayer = GetGameObject().GetComponent<Player>();
  _stats = GetGameObject().GetComponent<SkillStatController>();
  const int health = HealthStat();
  _playerMaxLife = static_cast<float>(health);
  _playerCurrentLife = static_cast<float>(health);
  if (HealthBar* bar = _healthBar.Get()) {
    if (bar->CurrentLifeSlider) bar->CurrentLifeSlider->SetWidth(bar->FillMaxValue);
    if (bar->HealthText) bar->HealthText->SetText(std::to_string(health));
  }
  if (SkillStatController* stats = _stats.Get())
    _statChanged = stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes) { StatChanged(); });
  if (Player* hero = _relatedPlayer.Get())
    _revived = hero->OnPlayerRevived().Subscribe(this, [this] {
      // The co-op revive brings the hero back at full life with its bar.
      RPC_FullHealPlayer();
      RPC_ChangeLifeBarActive(true);
      Player* revived = _relatedPlayer.Get();
      // A null hero is ruled out first, since it would equal the null that stands for no local
      // hero.
      if (revived && revived == (LocalHeroReader ? LocalHeroReader() : nullptr)) OnLocalHeroRevived.Raise(revived);
    });
  RPC_UpdateLife();
  // Only the state authority gets a running timer and the flag, which keeps the heal check off the
  // other peers.
  if (HasStateAuthority()) {
    _playerLifeRefreshTimer = net::TickTimer::CreateFromSeconds(Runner(), _playerLifeRefreshTime);
    _isSetTimer = true;
  }
}

void PlayerLifeController::Despawned(net::NetworkRunner*, bool) {
  _statChanged = {};
  _revived = {};
}

void PlayerLifeController::StatChanged() {
  _lastDamageTaken = 0.0f;
  RPC_UpdateLife();
}

void PlayerLifeController::GameStarted() {
  // Set before the bar is looked up, so a missing bar is not searched for again every tick.
  _isGameStarted = true;
  HealthBar* bar = _healthBar.Get();
  if (!bar) return;
  bar->GetGameObject().SetActive(true);
  Player* hero = _relatedPlayer.Get();
  if (hero && !hero->IsLocalPlayer()) {
    if (bar->CurrentLifeImage) bar->CurrentLifeImage->SetSprite(bar->FillAISprite);
    if (bar->PlayerName) bar->PlayerName->GetTransform().SetLocalScale(engine::Vector3::One() * 0.8f);
  }
  if (hero && bar->PlayerName) bar->PlayerName->SetText(hero->GetPlayerName());
}

void PlayerLifeController::RPC_PlayerDamaged(int damage, net::NetworkObject* preEnemyHitEffect,
                                             net::NetworkObject* owner) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerDamaged, damage, preEnemyHitEffect, owner)) return;
  Player* hero = _relatedPlayer.Get();
  // Hits on a hero already dead, or outside an active match, end here before any roll, sound or
  // reflection.
  if (!Object() || !Object()->IsValid() || !IsMatchActive() || !hero || hero->IsDead()) return;
  const bool dodged = Utilities::CalculateProbability(Stat(Enums::StatTypes::DodgeChance));
  if (HasInputAuthority()) {
    if (!dodged) OnOwnerHit.Raise(hero);
    PlaySound(Enums::GameplaySoundTypes::Damage);
  }
  IEnemyHitSource* enemy = owner && owner->IsValid() ? owner->GetGameObject().GetComponent<IEnemyHitSource>() : nullptr;
  // A hit without an enemy owner keeps the previous enemy as the last one. A dodged hit still
  // records its enemy.
  if (enemy) _lastEnemyHitPlayer = enemy->HitterEnemyData();
  if (dodged) {
    // The host sends the text once; its remote call shows it on every peer.
    if (HasStateAuthority()) ShowText("Dodged", Enums::PlayerTextType::Dodge, _dodgeTextAnimTime);
    return;
  }
  // Reflection takes the hit as it came, before the reduction.
  if (enemy)
    enemy->RPC_EnemyDamaged(Object(), engine::TruncToInt(Stat(Enums::StatTypes::DamageReflection) * damage), nullptr);
  // A reduction above 1 never turns a hit into a heal.
  const int reduced = std::max(0, damage - engine::TruncToInt(Stat(Enums::StatTypes::DamageReduction) * damage));
  // A hit of 45 with a reduction of 0.25 truncates 11.25 to 11 and costs 34 life, while the
  // reflection above was worked out from the full 45.
  if (HasStateAuthority()) {
    SpawnHitEffect(preEnemyHitEffect);
    _lastDamageTaken = static_cast<float>(reduced);
    _playerCurrentLife = _playerCurrentLife - _lastDamageTaken;
  }
  if (HasInputAuthority()) ShowText(std::to_string(reduced), Enums::PlayerTextType::Damage, 0.5f);
  if (_playerCurrentLife <= 0) {
    // Clamped before the bar call, so the bar shows 0 and not a negative life.
    _playerCurrentLife = 0.0f;
    RPC_BeginAnimatingLife();
    // The mode is tested first, so in both try modes the tutorial flag has no say.
    const Enums::GameMode mode = GameContext::CurrentGameMode();
    if (mode == Enums::GameMode::Try || mode == Enums::GameMode::AdvancedTry)
      RPC_FullHealPlayer();
    else if (IsGamePlayCompleted())
      RPC_PlayerDead();
    return;
  }
  RPC_BeginAnimatingLife();
}

// The hit's own effect wins and is parented to the hero, so it moves along; the default effect is
// placed in the world, and only when its template is registered.
void PlayerLifeController::SpawnHitEffect(net::NetworkObject* preEnemyHitEffect) {
  net::NetworkRunner* runner = Runner();
  if (!runner) return;
  if (preEnemyHitEffect) {
    net::NetworkObject* effect = runner->Spawn(preEnemyHitEffect->Prefab(), GetTransform().GetPosition());
    if (!effect) return;
    effect->GetTransform().SetParent(&GetTransform(), false);
    effect->GetTransform().SetLocalPosition({0, 0.5f, 0});
    return;
  }
  if (_damageTakenEffect.empty() || !engine::Templates::Has(_damageTakenEffect)) return;
  net::NetworkObject* effect =
      runner->Spawn(_damageTakenEffect, GetTransform().GetPosition(), engine::Quaternion::Euler(-90, 0, 0));
  if (effect) effect->GetTransform().SetPosition(effect->GetTransform().GetPosition() + engine::Vector3{0, 0.25f, 0});
}

void PlayerLifeController::RPC_ChangePlayerLife(int lifeValue, bool isCharacterLifeSoundPlay) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_ChangePlayerLife, lifeValue, isCharacterLifeSoundPlay))
    return;
  const int health = HealthStat();
  if (HasStateAuthority()) {
    _lastDamageTaken = 0.0f;
    _playerMaxLife = static_cast<float>(health);
    // With Health 100, a heal of 20 at 95 life ends at 100, not 115.
    _playerCurrentLife = std::min(static_cast<float>(health), _playerCurrentLife + static_cast<float>(lifeValue));
  }
  // A heal that fills the hero up shows, plays and counts nothing.
  Player* hero = _relatedPlayer.Get();
  if (HasInputAuthority() && hero && _playerCurrentLife < static_cast<float>(health)) {
    if (IHeroMatchContext* match = HeroMatchContext::Get())
      match->CompleteQuest(Enums::QuestType::PlayerEvents,
                           engine::EnumToString(hero->CharacterType()) + "," +
                               GromvarConstants::QuestsConstants::RecoveryHealth + "," +
                               engine::EnumToString(GameContext::CurrentGameMode()),
                           lifeValue, true);
    if (isCharacterLifeSoundPlay) PlaySound(Enums::GameplaySoundTypes::Healing);
    ShowText(std::to_string(lifeValue), Enums::PlayerTextType::Heal, _healthTextAnimTime);
  }
  RPC_BeginAnimatingLife();
}

// The text goes out through a remote call, so callers pick one peer to make it; otherwise each
// peer would add its own copy.
void PlayerLifeController::ShowText(const std::string& text, Enums::PlayerTextType type, float time) {
  if (!FightFeedback::Enabled) return;
  auto* texts = GetGameObject().GetComponent<PlayerTextController>();
  if (texts && Object()) texts->RPC_InitText(Object(), text, type, time, nullptr);
}

void PlayerLifeController::PlaySound(Enums::GameplaySoundTypes type) {
  if (!FightFeedback::Enabled) return;
  if (auto* sound = GetGameObject().GetComponent<PlayerSoundController>()) sound->PlayStateSound(type);
}

void PlayerLifeController::RPC_FullHealPlayer() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_FullHealPlayer)) return;
  if (HasStateAuthority()) {
    const int health = HealthStat();
    _playerMaxLife = static_cast<float>(health);
    _playerCurrentLife = static_cast<float>(health);
  }
  RPC_BeginAnimatingLife();
}

void PlayerLifeController::RPC_UpdateLife() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_UpdateLife)) return;
  const float newMax = static_cast<float>(HealthStat());
  const float oldMax = _playerMaxLife;
  if (newMax == oldMax) return;
  // Life keeps its share of the maximum: 40 of 100 becomes 60 of 150. An old maximum of 0 has no
  // share to keep, so life starts full.
  float current = oldMax > 0 ? newMax / oldMax * _playerCurrentLife : newMax;
  // Low results get a bonus of 10: 5 of 100 rescaled to 120 gives 6 and then 16. The minimum below
  // keeps this within the new maximum.
  if (current < 10) current += 10;
  _playerCurrentLife = std::min(current, newMax);
  _playerMaxLife = newMax;
  RPC_BeginAnimatingLife();
}

void PlayerLifeController::RPC_PlayerDead() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerDead)) return;
  Player* hero = _relatedPlayer.Get();
  // Once the hero is marked dead, a repeated death call stops here, so the XP drop and the events
  // do not happen twice.
  if (!IsMatchActive() || !hero || hero->IsDead()) return;
  if (HasInputAuthority()) PlaySound(Enums::GameplaySoundTypes::PlayerDead);
  Player* local = LocalHeroReader ? LocalHeroReader() : nullptr;
  if (!local) return;
  if (hero == local) OnLocalHeroDied.Raise(hero, _lastEnemyHitPlayer);
  if (HasStateAuthority()) {
    DropXP();
    hero->RPC_PlayerDead();
    RPC_ChangeLifeBarActive(false);
  }
  // Outside the authority check, so both events are raised on each peer that has got this far.
  hero->OnPlayerDead().Raise();
  OnHeroDead.Raise(hero);
}

void PlayerLifeController::DropXP() {
  auto* xp = GetGameObject().GetComponent<PlayerXPController>();
  const float share = DeathDropShare(xp ? xp->TotalXP() : 0);
  if (share <= 0) return;
  GameDataManager* data = GameDataManager::Instance();
  const TemplateData* star = data ? data->GetXpStar(Enums::XPStarTypes::Spreaded) : nullptr;
  if (!star || !engine::Templates::Has(star->Name)) {
    engine::Debug::LogWarning("The spread XP pickup template is not available; a dying hero drops no XP");
    return;
  }
  const engine::Vector3 at = GetTransform().GetPosition();
  for (int i = 0; i < 5; ++i) {
    // The factor turns degrees into radians; with the distance it gives a point less than 2 units
    // from the hero at the same height. An angle of 90 degrees and a distance of 1 lands 1 unit
    // along z.
    const float angle = engine::Random::Range(0.0f, 359.999f) * 0.01745329252f;
    const float distance = engine::Random::Range(0.0f, 1.999f);
    const engine::Vector3 p{at.x + distance * std::cos(angle), at.y, at.z + distance * std::sin(angle)};
    Runner()->Spawn(star->Name, p);
  }
}

void PlayerLifeController::RPC_ChangeLifeBarActive(bool isActive) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_ChangeLifeBarActive, isActive)) return;
  if (HealthBar* bar = _healthBar.Get()) bar->GetGameObject().SetActive(isActive);
}

// A maximum of 0 gives 0 and avoids the division; 30 of 120 gives 0.25.
float PlayerLifeController::GetLifeFillRate() const {
  return _playerMaxLife > 0 ? _playerCurrentLife / _playerMaxLife : 0.0f;
}

void PlayerLifeController::CrownImageOpen(int rank) {
  HealthBar* bar = _healthBar.Get();
  if (bar && bar->CrownImage) bar->CrownImage->SetActive(rank == 0);
}

void PlayerLifeController::RPC_BeginAnimatingLife() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_BeginAnimatingLife)) return;
  // The bar gets the exact values but the text loses the fraction: 59.9 reads as 59.
  if (HealthBar* bar = _healthBar.Get())
    bar->AnimateLife(_playerCurrentLife, _playerMaxLife, std::to_string(engine::TruncToInt(_playerCurrentLife)));
}

void PlayerLifeController::FixedUpdateNetwork() {
  if (!_isGameStarted && IsMatchActive()) GameStarted();
  if (HasStateAuthority() && _isSetTimer) CheckHealArea();
}

void PlayerLifeController::CheckHealArea() {
  // The timer spaces the checks by _playerLifeRefreshTime. It is armed again only at the end of
  // the method, so an early return below leaves the next tick free to check.
  if (!_playerLifeRefreshTimer.ExpiredOrNotRunning(Runner())) return;
  Player* hero = _relatedPlayer.Get();
  if (hero && hero->IsDead()) return;
  if (Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), 0.2f, Object()->InputAuthority(), _hits,
                                                1 << _healthLayer) > 0) {
    // At full life the check repeats every tick until the hero has lost some.
    if (_playerCurrentLife >= _playerMaxLife) return;
    // A tenth of Health in whole numbers: 95 heals 9, and less than 10 heals 0.
    const int heal = HealthStat() / 10;
    RPC_ChangePlayerLife(heal, true);
    if (_playerCurrentLife < _playerMaxLife)
      ShowText(std::to_string(heal), Enums::PlayerTextType::Heal, _healthTextAnimTime);
  }
  _playerLifeRefreshTimer = net::TickTimer::CreateFromSeconds(Runner(), _playerLifeRefreshTime);
}

void PlayerLifeController::LateUpdate() {
  HealthBar* bar = _healthBar.Get();
  engine::Camera* cam = engine::Camera::Main();
  // Copying the camera's rotation keeps the bar facing the view however the hero turns.
  if (bar && cam) bar->GetTransform().SetRotation(cam->GetTransform().GetRotation());
}
