#include "heroes/PlayerTextController.h"

#include "heroes/PlayerTakenText.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

void PlayerTextController::Awake() {
  if (engine::Transform* anchor = GetTransform().Find("TextParent")) TextParent = anchor;
}

engine::Transform* PlayerTextController::GetTextParent(Enums::PlayerTextType type,
                                                       net::NetworkObject* textParent) const {
  if (textParent && textParent->IsValid()) {
    if (type == Enums::PlayerTextType::Stun) {
      // The first child of the enemy's health bar.
      if (engine::Transform* bar = textParent->GetTransform().Find("HealthBar"))
        if (!bar->Children().empty()) return bar->Children().front();
    }
    return &textParent->GetTransform();
  }
  return TextParent ? TextParent.Get() : const_cast<engine::Transform*>(&GetTransform());
}

void PlayerTextController::RPC_InitText(net::NetworkObject* owner, std::string text, Enums::PlayerTextType type,
                                        float time, net::NetworkObject* textParent) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_InitText, owner, text, type, time, textParent)) return;
  if (!owner || !owner->IsValid()) return;
  net::NetworkRunner* runner = Runner();
  if (!runner || !runner->IsRunning()) return;
  engine::Transform* anchor = GetTextParent(type, textParent);
  // Texts face the camera, as the hero's bar does.
  engine::Quaternion rotation = engine::Quaternion::Identity();
  if (engine::Camera* cam = engine::Camera::Main()) rotation = cam->GetTransform().GetRotation();
  net::NetworkObject* spawned = runner->Spawn(TakenTextObject, anchor->GetPosition(), rotation);
  if (!spawned) return;
  if (auto* taken = spawned->GetGameObject().GetComponent<PlayerTakenText>())
    taken->StartTextBehaviour(Object(), type, time, text);
}
