#pragma once
// The floating texts over one hero: XP gains, heals, dodges, critical hits, stuns and damage. XP texts
// are pooled networked objects (every peer sees them); the others are pooled text states on game time
// (FloatingTexts), sent to every peer by the remote call and kept out of the simulation.
#include <string>

#include "common/Enums.h"
#include "heroes/FloatingTexts.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"

class PlayerTextController : public net::NetworkBehaviour {
 public:
  static constexpr const char* DefaultTextTemplate = "PlayerText";
  // A text other than XP was shown over this hero (every peer).
  static inline engine::Event<PlayerTextController*, const FloatingTexts::View&> OnTextShown;

  // The floating-text template (carries PlayerTakenText) and the default anchor over the hero.
  std::string TakenTextObject = DefaultTextTemplate;
  engine::Ref<engine::Transform> TextParent;

  void RPC_InitText(net::NetworkObject* owner, std::string text, Enums::PlayerTextType type, float time,
                    net::NetworkObject* textParent);
  engine::Transform* GetTextParent(Enums::PlayerTextType type, net::NetworkObject* textParent) const;
  // The texts this hero shows (not XP), and those on show now.
  const FloatingTexts& Texts() const { return _texts; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;

 protected:
  void Awake() override;

 private:
  FloatingTexts _texts;
  float _textLifeTime = 1;
};
