/*
 * Plays one damage number on a networked text. The call resets scale and colour, which an earlier
 * use may have left changed, then lifts the label and starts a fade beside a sequence of moves and
 * squashes.
 */
#include "heroes/EnemyDamageTakenText.h"

#include <string>

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tweening.h"
#include "platform/net/Rpc.h"

void EnemyDamageTakenText::Awake() { DamageTakenText = GetGameObject().GetComponentInChildren<engine::Text>(); }

void EnemyDamageTakenText::RPC_InitText(int damage) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_InitText, damage)) return;
  engine::Transform& t = GetTransform();
  t.SetLocalScale(engine::Vector3::One());
  engine::Vector3 p = t.GetLocalPosition();
  t.SetLocalPosition({p.x, p.y + 1.15f, p.z});
  engine::Text* text = DamageTakenText.Get();
  if (!text) return;
  text->SetColor(engine::Color::White());
  text->SetText(std::to_string(damage));
  engine::tween::Fade(*text, 0, 1);
  // Read after the lift, as both moves aim at heights around the raised position: from a local
  // height of 0 it is 1.15, the rise ends at 1.225 and the drop at 0.975.
  const float y = t.GetLocalPosition().y;
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(t, engine::Vector3{0.9f, 1.2f, 1}, 0.15f));
  seq.Join(engine::tween::LocalMoveY(t, y + 0.075f, 0.25f));
  seq.Append(engine::tween::LocalMoveY(t, y - 0.175f, 0.15f));
  seq.Join(engine::tween::Scale(t, engine::Vector3{1.2f, 0.9f, 1}, 0.15f));
  seq.Append(engine::tween::Scale(t, engine::Vector3{0.9f, 1, 1}, 0.05f));
  seq.SetEase(engine::Ease::OutQuad);
}
