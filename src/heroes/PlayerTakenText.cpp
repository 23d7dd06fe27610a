/*
 * Dresses and animates one floating label. StartTextBehaviour sets its text, colour and offset,
 * then starts either the XP animation or the default one, both of which read the animation time
 * stored just before. The label moves in local space, apart from the object that carries it.
 */
#include "heroes/PlayerTakenText.h"

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tweening.h"

void PlayerTakenText::Awake() { TakenText = GetGameObject().GetComponentInChildren<engine::Text>(); }

engine::Color PlayerTakenText::ColorFor(Enums::PlayerTextType type, bool overOwnHero) {
  switch (type) {
    case Enums::PlayerTextType::Xp:
      return XpColor;
    case Enums::PlayerTextType::Critical:
    case Enums::PlayerTextType::Stun:
    case Enums::PlayerTextType::Damage:
      return ColorRed;
    default:
      return overOwnHero ? engine::Color{0, 1, 0, 1} : engine::Color{0, 1, 1, 1};
  }
}

std::optional<engine::Vector3> PlayerTakenText::OffsetFor(Enums::PlayerTextType type) {
  switch (type) {
    case Enums::PlayerTextType::Xp:
      return engine::Vector3{-0.09f, -0.6f, 0};
    case Enums::PlayerTextType::DeathStrike:
      return std::nullopt;
    default:
      return engine::Vector3{-0.09f, 1, 0};
  }
}

void PlayerTakenText::StartTextBehaviour(net::NetworkObject* owner, Enums::PlayerTextType type, float time,
                                         const std::string& text) {
  engine::Text* label = TakenText.Get();
  if (!label) return;
  label->SetText(text);
  GetTransform().SetLocalScale(engine::Vector3::One());
  _animTime = time;
  label->SetColor(ColorFor(type, owner && owner->IsValid() && owner->HasInputAuthority()));
  const std::optional<engine::Vector3> offset = OffsetFor(type);
  // A death strike has no offset: it gets its text and colour but neither a move nor an animation.
  if (!offset) return;
  label->GetTransform().SetLocalPosition(*offset);
  if (type == Enums::PlayerTextType::Xp)
    XpAnimation();
  else
    DefaultAnimation();
}

void PlayerTakenText::XpAnimation() {
  engine::Text& label = *TakenText;
  engine::Transform& t = label.GetTransform();
  engine::tween::Fade(label, 0, 1);
  engine::Sequence seq = engine::Sequence::Create();
  // Two yoyo loops grow the label to 1.35 times its size and bring it back, each taking the
  // animation time. With 0.4 s the growth ends at 0.4 and the return at 0.8, while the fade
  // inserted below runs from 0.2 to 0.6.
  seq.Append(engine::tween::Scale(t, t.GetLocalScale().y * 1.35f, _animTime).SetLoops(2, engine::LoopType::Yoyo));
  seq.Insert(_animTime * 0.5f, engine::tween::Fade(label, 0, _animTime).SetEase(engine::Ease::OutSine));
}

void PlayerTakenText::DefaultAnimation() {
  engine::Text& label = *TakenText;
  engine::Transform& t = label.GetTransform();
  engine::Vector3 p = GetTransform().GetPosition();
  GetTransform().SetPosition({p.x, p.y - 0.3f, p.z});
  engine::tween::Fade(label, 0, _animTime);
  // Read once, so both moves are measured from the resting height: from 1 the label rises to
  // 1.075, then drops to 0.825. The steps take 0.25, 0.15 and 0.05 s, 0.45 s in all, whatever the
  // animation time; only the fade follows that.
  const float y = t.GetLocalPosition().y;
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(t, engine::Vector3{0.9f, 1.2f, 1}, 0.15f));
  seq.Join(engine::tween::LocalMoveY(t, y + 0.075f, 0.25f));
  seq.Append(engine::tween::LocalMoveY(t, y - 0.175f, 0.15f));
  seq.Join(engine::tween::Scale(t, engine::Vector3{1.2f, 0.9f, 1}, 0.15f));
  seq.Append(engine::tween::Scale(t, engine::Vector3{0.9f, 1, 1}, 0.05f));
  seq.SetEase(engine::Ease::OutQuad);
}
