#include "heroes/PlayerTakenText.h"

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tweening.h"

void PlayerTakenText::Awake() { TakenText = GetGameObject().GetComponentInChildren<engine::Text>(); }

void PlayerTakenText::StartTextBehaviour(net::NetworkObject* owner, Enums::PlayerTextType type, float time,
                                         const std::string& text) {
  engine::Text* label = TakenText.Get();
  if (!label) return;
  label->SetText(text);
  GetTransform().SetLocalScale(engine::Vector3::One());
  label->SetColor({0, 1, 1, 1});
  _animTime = time;
  if (owner && owner->IsValid() && owner->HasInputAuthority()) label->SetColor({0, 1, 0, 1});
  engine::Transform& textTransform = label->GetTransform();
  switch (type) {
    case Enums::PlayerTextType::Xp:
      label->SetColor(XpColor);
      textTransform.SetLocalPosition({-0.09f, -0.6f, 0});
      XpAnimation();
      break;
    case Enums::PlayerTextType::Critical:
    case Enums::PlayerTextType::Stun:
    case Enums::PlayerTextType::Damage:
      label->SetColor(ColorRed);
      textTransform.SetLocalPosition({-0.09f, 1, 0});
      DefaultAnimation();
      break;
    case Enums::PlayerTextType::Heal:
    case Enums::PlayerTextType::Dodge:
      textTransform.SetLocalPosition({-0.09f, 1, 0});
      DefaultAnimation();
      break;
    case Enums::PlayerTextType::DeathStrike:
      break;
  }
}

void PlayerTakenText::XpAnimation() {
  engine::Text& label = *TakenText;
  engine::Transform& t = label.GetTransform();
  engine::tween::Fade(label, 0, 1);
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(t, t.GetLocalScale().y * 1.35f, _animTime).SetLoops(2, engine::LoopType::Yoyo));
  seq.Insert(_animTime * 0.5f, engine::tween::Fade(label, 0, _animTime).SetEase(engine::Ease::OutSine));
}

void PlayerTakenText::DefaultAnimation() {
  engine::Text& label = *TakenText;
  engine::Transform& t = label.GetTransform();
  engine::Vector3 p = GetTransform().GetPosition();
  GetTransform().SetPosition({p.x, p.y - 0.3f, p.z});
  engine::tween::Fade(label, 0, _animTime);
  const float y = t.GetLocalPosition().y;
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(t, engine::Vector3{0.9f, 1.2f, 1}, 0.15f));
  seq.Join(engine::tween::LocalMoveY(t, y + 0.075f, 0.25f));
  seq.Append(engine::tween::LocalMoveY(t, y - 0.175f, 0.15f));
  seq.Join(engine::tween::Scale(t, engine::Vector3{1.2f, 0.9f, 1}, 0.15f));
  seq.Append(engine::tween::Scale(t, engine::Vector3{0.9f, 1, 1}, 0.05f));
  seq.SetEase(engine::Ease::OutQuad);
}
