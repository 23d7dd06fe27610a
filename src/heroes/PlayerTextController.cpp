/*
 * Shows texts over a hero by two routes that part inside RPC_InitText. XP texts are spawned as
 * networked objects at an anchor and animated by their PlayerTakenText; other kinds become a view
 * in the local list and are announced through OnTextShown. Spawned reads the template's lifetime,
 * which the second route uses, and Despawned empties the list.
 */
#include "heroes/PlayerTextController.h"

#include <algorithm>

#include "common/GameDataManager.h"
#include "heroes/FightFeedback.h"
#include "heroes/PlayerTakenText.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

void PlayerTextController::Awake() {
  if (engine::Transform* anchor = GetTransform().Find("TextParent")) TextParent = anchor;
}

void PlayerTextController::Spawned() {
  // A text lasts as long as its template's timed despawn says.
  GameDataManager* data = GameDataManager::Instance();
  // One second stands in when the data manager, the template or its lifetime entry is missing.
  const TemplateData* t = data ? data->Content().FindTemplate(TakenTextObject) : nullptr;
  _textLifeTime = t ? t->GetFloat("selfDestroyTime", 1) : 1.0f;
}

void PlayerTextController::Despawned(net::NetworkRunner*, bool) { _texts.Clear(); }

// With a valid parent object the text hangs there, and a stun prefers the health bar's first
// child, falling back to the object itself when the bar is absent or has no children. Without one
// it uses the hero's own anchor, or the hero's transform if that was not found.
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
  if (type != Enums::PlayerTextType::Xp) {
    // The switch silences fight texts only; XP texts take the other route and ignore it.
    if (!FightFeedback::Enabled) return;
    // The text follows its anchor's object: over an enemy for a stun, else over this hero.
    net::NetworkObject* target = textParent && textParent->IsValid() ? textParent : Object();
    FloatingTexts::View view;
    view.Type = type;
    view.Text = std::move(text);
    // Ownership is asked of this hero, not of the target, so a heal shows green on its owner's
    // device and cyan on the others.
    view.Color = PlayerTakenText::ColorFor(type, Object() && Object()->HasInputAuthority());
    view.Offset = PlayerTakenText::OffsetFor(type).value_or(engine::Vector3::Zero());
    view.ShownAt = engine::Time::GameTime();
    view.AnimTime = time;
    // The view must outlive its animation: a time of 1.5 with a template lifetime of 1 gives 1.5,
    // while a time of 0.5 gives 1.
    view.LifeTime = std::max(time, _textLifeTime);
    OnTextShown.Raise(this, _texts.Show(std::move(view), target));
    return;
  }
  engine::Transform* anchor = GetTextParent(type, textParent);
  // Texts face the camera, as the hero's bar does.
  engine::Quaternion rotation = engine::Quaternion::Identity();
  if (engine::Camera* cam = engine::Camera::Main()) rotation = cam->GetTransform().GetRotation();
  net::NetworkObject* spawned = runner->Spawn(TakenTextObject, anchor->GetPosition(), rotation);
  if (!spawned) return;
  if (auto* taken = spawned->GetGameObject().GetComponent<PlayerTakenText>())
    taken->StartTextBehaviour(Object(), type, time, text);
}
