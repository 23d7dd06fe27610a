/*
 * Runs a hero through its none, idle, moving, attack and dead states, which this object owns and
 * which call back into it for input, range queries and attacks. Spawned enters the none state on
 * the state authority, and the match start moves a living hero to the attack state. From then on
 * each network tick runs the current state's UpdateLogic, as long as the networked started flag is
 * set. Pausing and the match end clear that flag. ChangeState is the switch that keeps Exit and
 * Enter paired.
 */
#include "heroes/PlayerStateMachine.h"

#include "common/MatchEvents.h"
#include "common/QuestsConstants.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/IPlayerAttack.h"
#include "heroes/Player.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerAttackState.h"
#include "heroes/PlayerDeadState.h"
#include "heroes/PlayerIdleState.h"
#include "heroes/PlayerMovingState.h"
#include "heroes/PlayerNoneState.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkInputData.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"

PlayerStateMachine::PlayerStateMachine() {
  EnemiesAround.reserve(16);
  _noneState = std::make_unique<PlayerNoneState>(this);
  _idleState = std::make_unique<PlayerIdleState>(this);
  _moveState = std::make_unique<PlayerMovingState>(this);
  _attackState = std::make_unique<PlayerAttackState>(this);
  _deadState = std::make_unique<PlayerDeadState>(this);
}

PlayerStateMachine::~PlayerStateMachine() = default;

void PlayerStateMachine::Awake() { FindComponents(); }

void PlayerStateMachine::FindComponents() {
  _player = GetComponent<Player>();
  _stats = GetComponent<SkillStatController>();
  _animation = GetComponent<PlayerAnimationController>();
  PlayerRB = GetComponent<physics::Rigidbody>();
  EnemyLayerMask = physics::LayerMask::GetMask(EnemyLayerMaskName);
}

void PlayerStateMachine::OnEnable() {
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += MatchEvents::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += MatchEvents::OnGamePaused.Subscribe(this, [this](bool p) { GamePaused(p); });
}

void PlayerStateMachine::OnDisable() { _subscriptions.Clear(); }

void PlayerStateMachine::ResetState() {
  // Cleared before the states are rebuilt, because it points into one of the objects about to be
  // destroyed. The old state gets no Exit call, and the next ChangeState only enters.
  _currentPlayerState = nullptr;
  PlayerMoveDirection = engine::Vector3::Zero();
  _cannotAttackLogged = false;
  _noneState = std::make_unique<PlayerNoneState>(this);
  _idleState = std::make_unique<PlayerIdleState>(this);
  _moveState = std::make_unique<PlayerMovingState>(this);
  _attackState = std::make_unique<PlayerAttackState>(this);
  _deadState = std::make_unique<PlayerDeadState>(this);
}

void PlayerStateMachine::Spawned() {
  FindComponents();  // the hero's own components may be added after this one
  if (HasStateAuthority()) ChangeState(GetInitialState());
}

PlayerBaseState* PlayerStateMachine::GetInitialState() const { return _noneState.get(); }

const std::string& PlayerStateMachine::CurrentStateName() const {
  // A static empty string, so the returned reference stays valid when there is no current state.
  static const std::string none;
  return _currentPlayerState ? _currentPlayerState->StateName : none;
}

void PlayerStateMachine::ChangeState(PlayerBaseState* next) {
  // Asking for the current state again does nothing, so its Enter is not rerun. On a real change
  // the old state is still current during its Exit, and the new one already is during its Enter.
  if (next == _currentPlayerState) return;
  if (_currentPlayerState) _currentPlayerState->Exit();
  _currentPlayerState = next;
  if (_currentPlayerState) _currentPlayerState->Enter();
}

bool PlayerStateMachine::IsRealPlayer() const { return _player && _player->IsRealPlayer(); }

void PlayerStateMachine::GetPlayerInput() {
  // Bots stop here, so the direction their own machine wrote is not overwritten.
  if (!IsRealPlayer()) return;
  net::NetworkInputData input;
  // The stick is turned onto the ground plane: vertical becomes negative x, horizontal becomes z.
  // Full up (Vertical 1, Horizontal 0) gives x = -1, z = 0. A tick without input keeps the last
  // direction.
  if (GetInput(input)) PlayerMoveDirection = engine::Vector3{-input.Vertical, 0, input.Horizontal};
}

int PlayerStateMachine::RangeQuery(std::vector<net::LagCompensatedHit>& hits) {
  net::NetworkRunner* runner = Runner();
  if (!runner) {
    hits.clear();
    return 0;
  }
  // The radius is read from the stats on each query, so a changed range counts at once; without
  // stats it is 0.
  const float range = _stats ? _stats->GetStatValue(Enums::StatTypes::Range) : 0.0f;
  return runner->LagCompensation().OverlapSphere(GetTransform().GetPosition(), range, Object()->InputAuthority(), hits,
                                                 EnemyLayerMask);
}

void PlayerStateMachine::ReportCannotAttack(const std::string& why) {
  // One warning per hero until ResetState clears the flag; otherwise a missing controller could
  // log on every attempt.
  if (_cannotAttackLogged) return;
  _cannotAttackLogged = true;
  engine::Debug::LogWarning("Hero {0} makes no attack: {1}", GetGameObject().GetName(), why);
}

bool PlayerStateMachine::StartAttack() {
  IPlayerAttack* attack = _player ? _player->PlayerAttackController().Get() : nullptr;
  if (!attack) {
    ReportCannotAttack("its attack controller is not built");
    return false;
  }
  attack->AttackStart();
  return true;
}

void PlayerStateMachine::PlayIdleAnimation() {
  if (_animation) _animation->RPC_PlayIdleAnim();
}

void PlayerStateMachine::FixedUpdateNetwork() {
  if (_isGameStarted && _currentPlayerState) _currentPlayerState->UpdateLogic();
}

void PlayerStateMachine::GameStarted() {
  if (!IsSpawned() || !HasStateAuthority()) return;
  _isGameStarted = true;
  // A dead hero keeps its state, so a match start does not bring it back into the fight.
  if (!(_player && _player->IsDead())) ChangeState(_attackState.get());
}

void PlayerStateMachine::GameEnded() {
  // The current state stays as it is; clearing the flag is enough to stop its updates.
  if (IsSpawned() && HasStateAuthority()) _isGameStarted = false;
}

void PlayerStateMachine::GamePaused(bool paused) {
  if (!IsSpawned()) return;
  _isGameStarted = !paused;
  if (_player && _player->IsDead()) return;
  // Resuming goes to the attack state whatever state the pause interrupted. The cast gives both
  // branches one pointer type.
  ChangeState(paused ? static_cast<PlayerBaseState*>(_noneState.get()) : _attackState.get());
}

void PlayerStateMachine::QuestsComplete() {
  IHeroMatchContext* match = HeroMatchContext::Get();
  if (!match || !_player) return;
  // The quest is keyed by hero kind and action, joined by a comma, and the distance is cut to a
  // whole number: 12.9 counts as 12.
  match->CompleteQuest(Enums::QuestType::PlayerEvents,
                       engine::EnumToString(_player->CharacterType()) + "," + GromvarConstants::QuestsConstants::Move,
                       engine::TruncToInt(_moveState->PlayerTotalMovement()), true);
}
