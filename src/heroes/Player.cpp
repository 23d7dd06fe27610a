/*
 * Ties a hero's components together and carries its life cycle across the network: spawn, kills,
 * quest reports, death and revival. Awake gathers the sibling components, then Spawned connects
 * them to the match according to the peer's authority. Death and revival are remote calls that run
 * on the peers, where the state authority alone writes the dead flag while each peer switches
 * colliders and state machine for itself. In co-op, CheckRevive counts down in one-second steps on
 * the state authority between the two. Match start and end events switch the permission to revive.
 */
#include "heroes/Player.h"

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/MatchEvents.h"
#include "common/QuestsConstants.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/IPlayerAttack.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerAttackState.h"
#include "heroes/PlayerDeadState.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/PlayerTextController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Rpc.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "records/PlayerPrefsManager.h"

using GromvarConstants::AppConstants;
using GromvarConstants::QuestsConstants;

namespace {
Enums::GameMode CurrentMode() { return GameContext::CurrentGameMode(); }
}  // namespace

Player::Player(Enums::CharacterType characterType) : _characterType(this, characterType) {}

// The siblings and the AttackArea child must already exist, as they are looked up once here. A
// missing one leaves a null that the methods below check for.
void Player::Awake() {
  _playerAttackController = GetComponent<IPlayerAttack>();
  _skillStatController = GetComponent<::SkillStatController>();
  _playerAnimController = GetComponent<PlayerAnimationController>();
  _playerXPController = GetComponent<::PlayerXPController>();
  _playerLifeController = GetComponent<::PlayerLifeController>();
  _playerSoundController = GetComponent<::PlayerSoundController>();
  _stateMachine = GetComponent<PlayerStateMachine>();
  _playerTextController = GetComponent<::PlayerTextController>();
  if (engine::Transform* area = GetTransform().Find("AttackArea")) _playerAttackArea = &area->GetGameObject();
  _canRevive = CurrentMode() == Enums::GameMode::Coop;
}

// Clears what a previous life of the object left behind, so a reused hero starts with no damage
// total and no pending revival. The mode is read again because it may differ from the one at
// Awake.
void Player::ResetState() {
  _willRevive = false;
  _remainingTimeToRevive = AppConstants::PlayerReviveSeconds;
  _playerReviveTimer = net::TickTimer::None();
  _totaldamage = 0;
  _playerRaidID = 0;
  _canRevive = CurrentMode() == Enums::GameMode::Coop;
}

void Player::OnEnable() {
  _subscriptions += MatchEvents::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void Player::OnDisable() { _subscriptions.Clear(); }

// An object that is absent or not valid on the network answers false instead of being asked for
// its authority.
bool Player::IsLocalPlayer() const {
  net::NetworkObject* obj = Object();
  return obj && obj->IsValid() && obj->HasInputAuthority();
}

bool Player::IsRealPlayer() const { return !_playerNetworkRef.Get().IsNone(); }

std::string Player::GetPlayerName() const {
  PlayerNetworkObject* participant = PlayerNetworkObjectData();
  // The name is empty until RPC_SetPlayerNetworkData has linked the participant.
  return participant ? participant->PlayerName() : std::string();
}

const CharacterData* Player::GetCharacterData() const {
  GameDataManager* data = GameDataManager::Instance();
  return data ? data->GetCharacterData(_characterType) : nullptr;
}

int Player::SelectedPlayerIndex() const { return PlayerPrefsManager::SelectedPlayer(); }

PlayerNetworkObject* Player::PlayerNetworkObjectData() const { return _playerNetworkObjectData.Get().Get(); }

// Owner and state authority are separate roles and one peer may hold both, so each block tests its
// own. The owner's block handles the range area, camera and stat subscription; the state
// authority's block records who plays the hero and starts the match.
void Player::Spawned() {
  const bool owner = HasInputAuthority();
  IHeroMatchContext* match = HeroMatchContext::Get();
  if (owner) {
    if (_playerAttackArea) _playerAttackArea->SetActive(true);
    if (match) match->LocalHeroSpawned(*this);
    if (_skillStatController)
      _rangeSubscription = _skillStatController->OnStatChanged.Subscribe(
          this, [this](Enums::StatTypes changed) { RPC_UpdateAttackRange(changed); });
  }
  // This follows the subscription above, so a stat change raised during initialisation already
  // reaches the range area.
  if (_skillStatController) _skillStatController->Initialize(this);
  if (owner && match) match->RegisterLiveRanking(Object()->InputAuthority(), "Random Name");
  if (HasStateAuthority()) {
    _playerNetworkRef = Object()->InputAuthority();
    if (match) {
      // The wait panel is used only when the intro tutorial is done and the mode is not Try;
      // either condition failing starts the match at once.
      if (match->IsGamePlayCompleted() && CurrentMode() != Enums::GameMode::Try)
        match->StartMatchThroughWaitPanel();
      else
        match->StartMatchAtOnce();
    }
  }
  OnPlayerSpawned.Raise();
}

// Replacing the handle ends the range subscription that Spawned made, so a hero spawned again does
// not keep it from its earlier owner.
void Player::Despawned(net::NetworkRunner*, bool) { _rangeSubscription = engine::Subscription(); }

void Player::RPC_UpdateAttackRange(Enums::StatTypes changedStat) {
  if (NET_RPC(net::RpcSources::InputAuthority, net::RpcTargets::InputAuthority, RPC_UpdateAttackRange, changedStat))
    return;
  if (!_playerAttackArea || !_skillStatController) return;
  // The range is read afresh whichever stat changed, and the scale is written only when it
  // differs. A Range of 4 gives the area a local scale of 4 on each axis.
  const float range = _skillStatController->GetStatValue(Enums::StatTypes::Range);
  engine::Transform& area = _playerAttackArea->GetTransform();
  if (area.GetLocalScale().x != range) area.SetLocalScale(engine::Vector3::One() * range);
}

void Player::GameStarted() {
  // This only permits a revival; CheckRevive also waits for the hero to be dead.
  if (_canRevive) _willRevive = true;
  RefreshLayer();
}

void Player::GameEnded() {
  // Withdrawing the permission stops a countdown that is still running, so no hero comes back
  // after the match has ended.
  if (_canRevive) _willRevive = false;
}

void Player::RPC_SetPlayerNetworkData(PlayerNetworkObject* participant, int characterID) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_SetPlayerNetworkData, participant,
              characterID))
    return;
  // Links both ways: the participant learns its hero and the hero keeps a networked reference to
  // the participant, from which GetPlayerName reads.
  if (!participant) return;
  participant->SetPlayer(this);
  _playerNetworkObjectData = net::NetworkRef<PlayerNetworkObject>(participant);
  participant->SetSelectedHero(characterID);
}

void Player::RPC_InitPlayer(Enums::CharacterType characterType) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_InitPlayer, characterType)) return;
  _characterType = characterType;
}

void Player::RPC_PlayerKilledEnemy(Enums::EnemyName enemy) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_PlayerKilledEnemy, enemy)) return;
  // The call reaches the peers, but quest progress belongs to the player who owns the hero, so the
  // others stop here.
  if (!HasInputAuthority()) return;
  IHeroMatchContext* quests = HeroMatchContext::Get();
  if (!quests) return;
  quests->CompleteQuest(Enums::QuestType::EnemyKill,
                        engine::EnumToString(CharacterType()) + "," + engine::EnumToString(enemy), 1, true);
  quests->CompleteBestiaryQuest(enemy, 1);
}

// Reports the match's damage twice: under TotalDamage with the game mode in the condition and
// isAdd false, then under Damage without the mode and isAdd true. The state machine then reports
// its own quests.
void Player::QuestsComplete() {
  IHeroMatchContext* quests = HeroMatchContext::Get();
  if (!quests) return;
  const std::string hero = engine::EnumToString(CharacterType());
  quests->CompleteQuest(Enums::QuestType::PlayerEvents,
                        hero + "," + QuestsConstants::TotalDamage + "," + engine::EnumToString(CurrentMode()),
                        _totaldamage, false);
  quests->CompleteQuest(Enums::QuestType::PlayerEvents, hero + "," + QuestsConstants::Damage, _totaldamage, true);
  if (_stateMachine) _stateMachine->QuestsComplete();
}

void Player::QuestsReset() {
  if (IHeroMatchContext* quests = HeroMatchContext::Get())
    quests->CompleteQuest(Enums::QuestType::PlayerEvents,
                          engine::EnumToString(CharacterType()) + "," + QuestsConstants::TotalDamage, 0, false);
}

// The timer covers one second of the countdown, not the whole wait; CheckRevive starts it again
// for each step.
void Player::SetReviveTimer() { _playerReviveTimer = net::TickTimer::CreateFromSeconds(Runner(), 1.0f); }

void Player::SetColliderStates(bool active) {
  // A dead hero's body turns kinematic as its box is switched off, so physics forces no longer
  // move it while it has no collider.
  if (auto* body = GetComponent<physics::Rigidbody>()) body->SetIsKinematic(!active);
  if (auto* box = GetComponent<physics::BoxCollider>()) box->SetEnabled(active);
}

void Player::RefreshLayer() {
  const int layer = physics::LayerMask::NameToLayer(AppConstants::PlayerLayerName);
  // A negative number means the project has no layer of that name, and the objects then keep the
  // layers they have.
  if (layer < 0) return;
  GetGameObject().SetLayer(layer);
  for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetLayer(layer);
}

void Player::RPC_PlayerDead() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_PlayerDead)) return;
  // The flag is networked state, so only the state authority writes it. The collider and state
  // changes below are local and must run on each peer.
  if (HasStateAuthority()) _isDead = true;
  SetColliderStates(false);
  if (_stateMachine) _stateMachine->ChangeState(_stateMachine->DeadState());
  if (CurrentMode() == Enums::GameMode::Coop) {
    _willRevive = true;
    // Each death starts the wait from the full number of seconds, whatever an earlier countdown
    // left.
    _remainingTimeToRevive = AppConstants::PlayerReviveSeconds;
    SetReviveTimer();
  }
}

void Player::RPC_BeginRevive() {
  if (NET_RPC(net::RpcSources::InputAuthority, net::RpcTargets::All, RPC_BeginRevive)) return;
  // Outside co-op the request is ignored. Within it the countdown starts over from the full time,
  // even when RPC_PlayerDead had already begun one.
  if (CurrentMode() != Enums::GameMode::Coop) return;
  _remainingTimeToRevive = AppConstants::PlayerReviveSeconds;
  SetReviveTimer();
  OnReviveBegun.Raise(this);
}

void Player::FixedUpdateNetwork() {
  if (HasStateAuthority()) CheckRevive();
}

// Takes one step per expired second while the hero is dead and may revive. From 3 seconds it
// announces 2, then 1, and on the third step, where before is 1, it announces nothing and revives
// the hero.
void Player::CheckRevive() {
  if (!_canRevive || !_willRevive || !_isDead) return;
  if (!_playerReviveTimer.ExpiredOrNotRunning(Runner())) return;
  // The next second starts before the step is handled, so later ticks return above until it has
  // passed.
  SetReviveTimer();
  const int before = _remainingTimeToRevive;
  _remainingTimeToRevive -= 1;
  if (_remainingTimeToRevive > 0) OnReviveCountdown.Raise(this, _remainingTimeToRevive);
  if (before <= 1) RPC_RevivePlayer();
}

void Player::RPC_RevivePlayer() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_RevivePlayer)) return;
  if (HasStateAuthority()) {
    // Both flags change before the events below, so a listener on the state authority already
    // finds the hero alive.
    _willRevive = false;
    _isDead = false;
  }
  _onPlayerRevived.Raise();
  // CheckRevive announces only values above 0, so this 0 tells listeners that the countdown is
  // over.
  OnReviveCountdown.Raise(this, 0);
  if (IHeroMatchContext* match = HeroMatchContext::Get())
    if (std::optional<engine::Vector3> pos = match->NextSpawnPosition()) GetTransform().SetPosition(*pos);
  // The colliders return after the move, so the hero does not become solid at the place where it
  // died. With no spawn position it stays there and revives on the spot.
  SetColliderStates(true);
  if (_stateMachine) _stateMachine->ChangeState(_stateMachine->AttackState());
}
