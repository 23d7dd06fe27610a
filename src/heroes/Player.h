/*
 * Other code reaches the hero through IPlayer, and the inline methods here answer from its own
 * fields. Those fields are of two kinds: the participant link, dead flag, player ref and character
 * type sit in net::Networked wrappers and are replicated, while the raid id, damage sum and revive
 * fields are plain members, so each peer has its own copy. The component Refs start unset, so a
 * caller that may run before the wiring must allow for null. The inline setters only store a
 * value; whoever calls them triggers any follow-up.
 */
#pragma once
// The networked hero: its kind and dead flag, the link to its participant, the wiring of its
// components when it spawns, quest counting for the local owner, death and the co-op revive
// countdown. One per participant, bots included.
#include <string>

#include "common/Enums.h"
#include "heroes/IPlayer.h"
#include "platform/engine/Event.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkRef.h"
#include "platform/net/Networked.h"
#include "platform/net/PlayerRef.h"
#include "platform/net/TickTimer.h"

// A forward declaration is enough because this header uses the type only as a pointer target or
// template argument. Code that calls its members must include the full header.
class PlayerNetworkObject;
class PlayerTextController;

class Player : public net::NetworkBehaviour, public IPlayer {
 public:
  // Explicit, so a bare CharacterType never converts silently into a hero; without an argument the
  // type is Robin.
  explicit Player(Enums::CharacterType characterType = Enums::CharacterType::Robin);

  // Per-hero events.
  engine::Event<> OnPlayerSpawned;

  // IPlayer.
  engine::Event<>& OnPlayerDead() override { return _onPlayerDead; }
  engine::Event<>& OnPlayerRevived() override { return _onPlayerRevived; }
  // The co-op revive on every peer: it began (the full count), the count went down (each new value
  // above 0), the hero is back (0). The HUD shows it to the hero's owner.
  static inline engine::Event<Player*> OnReviveBegun;
  // Static, so one event serves all heroes in the process and a listener must use the Player* it
  // receives to tell whose count it is.
  static inline engine::Event<Player*, int> OnReviveCountdown;
  bool IsLocalPlayer() const override;
  bool IsRealPlayer() const override;
  std::string GetPlayerName() const override;
  // Takes the address of a reference, so the result is not null, unlike the component getters
  // below that unwrap a Ref.
  engine::GameObject* GetGO() const override { return &GetGameObject(); }
  const CharacterData* GetCharacterData() const override;
  engine::Transform& PlayerTransform() const override { return GetTransform(); }
  net::NetworkObject* NetworkObj() const override { return Object(); }
  bool IsDead() const override { return _isDead; }
  // Writes the replicated flag and nothing else: neither the death nor the revive event is raised
  // here.
  void SetIsDead(bool dead) override { _isDead = dead; }
  int PlayerRaidID() const override { return _playerRaidID; }
  void SetPlayerRaidID(int id) override { _playerRaidID = id; }
  int SelectedPlayerIndex() const override;
  net::PlayerRef PlayerNetworkRef() const override { return _playerNetworkRef; }
  Enums::CharacterType CharacterType() const override { return _characterType; }
  void SetCharacterType(Enums::CharacterType type) override { _characterType = type; }
  ::SkillStatController* SkillStatController() const override { return _skillStatController.Get(); }
  PlayerAnimationController* PlayerAnimController() const override { return _playerAnimController.Get(); }
  ::PlayerXPController* PlayerXPController() const override { return _playerXPController.Get(); }
  ::PlayerLifeController* PlayerLifeController() const override { return _playerLifeController.Get(); }
  ::PlayerSoundController* PlayerSoundController() const override { return _playerSoundController.Get(); }
  PlayerStateMachine* StateMachine() const override { return _stateMachine.Get(); }
  engine::Ref<IPlayerAttack> PlayerAttackController() const override { return _playerAttackController; }
  void SetPlayerAttackController(engine::Ref<IPlayerAttack> attack) override { _playerAttackController = attack; }
  ::PlayerTextController* PlayerTextController() const { return _playerTextController.Get(); }

  PlayerNetworkObject* PlayerNetworkObjectData() const;
  engine::GameObject* AttackArea() const { return _playerAttackArea.Get(); }
  bool WillRevive() const { return _willRevive; }
  int RemainingTimeToRevive() const { return _remainingTimeToRevive; }
  int TotalDamage() const { return _totaldamage; }

  // Remote calls.
  void RPC_SetPlayerNetworkData(PlayerNetworkObject* participant, int characterID);
  void RPC_InitPlayer(Enums::CharacterType characterType);
  void RPC_UpdateAttackRange(Enums::StatTypes changedStat);
  void RPC_PlayerKilledEnemy(Enums::EnemyName enemy);
  void RPC_PlayerDead();
  void RPC_BeginRevive();
  void RPC_RevivePlayer();

  // Keeps a running sum on this peer: hits of 30 and 45 leave 75. The value is added as given, so
  // a negative one would lower the total.
  void QuestTotalDamage(int damage) { _totaldamage += damage; }
  void QuestsComplete();
  void QuestsReset();
  void SetReviveTimer();
  void SetColliderStates(bool active);
  void RefreshLayer();

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GameStarted();
  void GameEnded();
  void CheckRevive();

  // A network reference inside a replicated field, because a raw pointer means nothing on another
  // peer.
  net::Networked<net::NetworkRef<PlayerNetworkObject>> _playerNetworkObjectData{this};
  net::Networked<bool> _isDead{this, false};
  net::Networked<net::PlayerRef> _playerNetworkRef{this};
  // Has no initialiser here, unlike the replicated fields above, because the constructor takes the
  // starting type as its argument.
  net::Networked<Enums::CharacterType> _characterType;

  engine::Event<> _onPlayerDead;
  engine::Event<> _onPlayerRevived;
  engine::Ref<IPlayerAttack> _playerAttackController;
  // The leading :: is needed because the accessor of the same name hides the class name inside
  // Player; the same holds for the other Refs written this way.
  engine::Ref<::SkillStatController> _skillStatController;
  engine::Ref<PlayerAnimationController> _playerAnimController;
  engine::Ref<::PlayerXPController> _playerXPController;
  engine::Ref<::PlayerLifeController> _playerLifeController;
  engine::Ref<::PlayerSoundController> _playerSoundController;
  engine::Ref<PlayerStateMachine> _stateMachine;
  engine::Ref<::PlayerTextController> _playerTextController;
  // Held apart from _subscriptions, so the range subscription can be replaced without touching the
  // others.
  engine::Subscription _rangeSubscription;
  engine::Ref<engine::GameObject> _playerAttackArea;
  bool _canRevive = false;
  bool _willRevive = false;
  // RemainingTimeToRevive() returns this 15 until something writes the field, even when no revive
  // is running.
  int _remainingTimeToRevive = 15;
  net::TickTimer _playerReviveTimer;
  int _totaldamage = 0;
  int _playerRaidID = 0;
  engine::Subscriptions _subscriptions;
};
