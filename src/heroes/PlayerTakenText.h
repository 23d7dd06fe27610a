#pragma once
// One floating text over a hero (XP, heal, dodge, critical, stun, damage), spawned from the pool by
// the hero's PlayerTextController; its timed despawn removes it after its content lifetime.
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"

class PlayerTakenText : public net::NetworkBehaviour {
 public:
  static constexpr engine::Color ColorRed{1, 0.35f, 0.3f, 1};
  static constexpr engine::Color XpColor{1, 0.9f, 0.4f, 1};

  engine::Ref<engine::Text> TakenText;

  // A text's colour: gold for XP, red for critical, stun and damage; otherwise green over this
  // device's own hero and cyan over the others.
  static engine::Color ColorFor(Enums::PlayerTextType type, bool overOwnHero);
  // The label's local offset from its anchor; none for a death strike, which stays where it is.
  static std::optional<engine::Vector3> OffsetFor(Enums::PlayerTextType type);

  void StartTextBehaviour(net::NetworkObject* owner, Enums::PlayerTextType type, float time, const std::string& text);
  float AnimTime() const { return _animTime; }

 protected:
  void Awake() override;

 private:
  void XpAnimation();
  void DefaultAnimation();
  float _animTime = 0;
};
