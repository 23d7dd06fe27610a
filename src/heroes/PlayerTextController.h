#pragma once
// The floating texts over one hero: XP gains, heals, dodges, critical hits, stuns and damage. Each
// text is a pooled networked object, so every peer sees it.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"

class PlayerTextController : public net::NetworkBehaviour {
 public:
  static constexpr const char* DefaultTextTemplate = "PlayerText";

  // The floating-text template (carries PlayerTakenText) and the default anchor over the hero.
  std::string TakenTextObject = DefaultTextTemplate;
  engine::Ref<engine::Transform> TextParent;

  void RPC_InitText(net::NetworkObject* owner, std::string text, Enums::PlayerTextType type, float time,
                    net::NetworkObject* textParent);
  engine::Transform* GetTextParent(Enums::PlayerTextType type, net::NetworkObject* textParent) const;

 protected:
  void Awake() override;
};
