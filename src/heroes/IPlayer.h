#pragma once
// The hero as match flow, AI, HUD, sound and attack code see it. Player is the one implementation,
// one per participant (the local human or a bot). Networked members may be read only after spawn.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/PlayerRef.h"

struct CharacterData;
class IPlayerAttack;
class PlayerAnimationController;
class PlayerLifeController;
class PlayerSoundController;
class PlayerStateMachine;
class PlayerXPController;
class SkillStatController;

class IPlayer {
 public:
  virtual ~IPlayer() = default;

  // Raised on every peer when this hero dies (after the host marked it dead).
  virtual engine::Event<>& OnPlayerDead() = 0;
  // Raised on every peer when this hero is revived.
  virtual engine::Event<>& OnPlayerRevived() = 0;
  // Only on the peer with input authority over the hero: false for bots.
  virtual bool IsLocalPlayer() const = 0;
  // The hero's participant reference is not none: false for bots.
  virtual bool IsRealPlayer() const = 0;
  virtual std::string GetPlayerName() const = 0;
  virtual engine::GameObject* GetGO() const = 0;
  // The design record of the hero kind; null when the catalogue has none.
  virtual const CharacterData* GetCharacterData() const = 0;
  virtual engine::Transform& PlayerTransform() const = 0;
  virtual net::NetworkObject* NetworkObj() const = 0;
  virtual bool IsDead() const = 0;
  virtual void SetIsDead(bool dead) = 0;
  // Plain, not networked; nothing in a match assigns it.
  virtual int PlayerRaidID() const = 0;
  virtual void SetPlayerRaidID(int id) = 0;
  // The device's saved hero index, the same on every hero of the device.
  virtual int SelectedPlayerIndex() const = 0;
  virtual net::PlayerRef PlayerNetworkRef() const = 0;
  virtual Enums::CharacterType CharacterType() const = 0;
  virtual void SetCharacterType(Enums::CharacterType type) = 0;
  // The hero's components, taken from its object when it is created.
  virtual ::SkillStatController* SkillStatController() const = 0;
  virtual PlayerAnimationController* PlayerAnimController() const = 0;
  virtual ::PlayerXPController* PlayerXPController() const = 0;
  virtual ::PlayerLifeController* PlayerLifeController() const = 0;
  virtual ::PlayerSoundController* PlayerSoundController() const = 0;
  virtual PlayerStateMachine* StateMachine() const = 0;
  // The hero kind's attack controller: a handle, as attack components come and go with their object.
  virtual engine::Ref<IPlayerAttack> PlayerAttackController() const = 0;
  virtual void SetPlayerAttackController(engine::Ref<IPlayerAttack> attack) = 0;
};
