/*
 * Fills, places and animates a pop-up that lists what a reward content may hold, one child object
 * per line. Compose turns reward data into plain View values; Apply writes a View to the scene
 * objects and keeps it in _view, so a change is made by copying _view, editing the copy and
 * applying it. Initialize applies the new content at scale zero and starts Opening, which waits a
 * frame and then grows the pop-up. A touch seen by Update leads to Close, which shrinks the pop-up
 * and then hides it. Both animations use _sequence, so the running one is killed before the other
 * begins.
 */
#include "progression/ChestInfo.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tweening.h"
#include "progression/CreateReward.h"
#include "progression/RewardPathManager.h"
#include "services/TextLocalizationManager.h"

namespace {
// Without a text manager the key itself is shown.
std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

// Gives an empty name when the path manager is missing or has no entry for the type.
std::string TypePicture(Enums::RewardType type) {
  RewardPathManager* paths = RewardPathManager::Instance();
  const ClaimableRewardData* data = paths ? paths->GetRewardData(type) : nullptr;
  return data ? data->RewardImage : std::string();
}
}  // namespace

// ---- One line -----------------------------------------------------------------------------------

ChestInfoObject* ChestInfoObject::Create(engine::Transform& parent) {
  engine::GameObject* line = engine::GameObject::Create("ChestInfoObject", &parent);
  Parts parts = BuildParts(*line);
  auto* object = line->AddComponent<ChestInfoObject>();
  object->_parts = parts;
  return object;
}

ChestInfoObject::Parts ChestInfoObject::BuildParts(engine::GameObject& root) {
  Parts parts;
  parts.Animated = &root.GetTransform();
  parts.RewardImage = engine::GameObject::Create("RewardImage", &root.GetTransform())->AddComponent<engine::Image>();
  parts.CharacterTokenImage =
      engine::GameObject::Create("CharacterTokenImage", &root.GetTransform())->AddComponent<engine::Image>();
  parts.RewardValue = engine::GameObject::Create("RewardValue", &root.GetTransform())->AddComponent<engine::Text>();
  return parts;
}

// Equal ends collapse to one number: 5 and 5 give "5", while 50 and 150 give "50-150".
std::string ChestInfoObject::RangeText(float min, float max) {
  std::string text = engine::ShortestText(min);
  if (min != max) text += "-" + engine::ShortestText(max);
  return text;
}

ChestInfoObject::View ChestInfoObject::Compose(const SingleReward& reward, const std::string& typePicture,
                                               const std::string& randomCharacterSprite) {
  const bool token = reward.RewardType == Enums::RewardType::CharacterToken;
  return View{token ? randomCharacterSprite : typePicture, token, RangeText(reward.MinAmount, reward.MaxAmount)};
}

ChestInfoObject::View ChestInfoObject::Compose(const RandomlyRewardData& line, const std::string& typePicture,
                                               const std::string& randomCharacterSprite,
                                               const std::string& newHeroText) {
  const bool token = line.RewardType == Enums::RewardType::CharacterToken;
  // Tested before the general token case, which would show the badge and the token amount instead
  // of the new-hero text.
  if (token && line.UnlockHero) return View{randomCharacterSprite, false, newHeroText};
  return View{token ? randomCharacterSprite : typePicture, token, RangeText(line.MinAmount, line.MaxAmount)};
}

void ChestInfoObject::Apply(const View& view) {
  if (_parts.RewardImage) _parts.RewardImage->SetSprite(view.Picture);
  if (_parts.CharacterTokenImage) _parts.CharacterTokenImage->GetGameObject().SetActive(view.TokenBadge);
  if (_parts.RewardValue) _parts.RewardValue->SetText(view.Value);
  _view = view;
}

// ---- The pop-up ---------------------------------------------------------------------------------

ChestInfo* ChestInfo::Create(engine::Transform& parent) {
  engine::GameObject* holder = engine::GameObject::Create("ChestInfo", &parent);
  Parts parts = BuildParts(*holder);
  auto* info = holder->AddComponent<ChestInfo>();
  info->_parts = parts;
  // Read once, at creation; without a canvas the factor stays 1 and KeepOnScreen moves the panel
  // by unscaled distances.
  if (engine::Canvas* canvas = engine::Canvas::Of(*holder)) info->_rewardCanvasScale = canvas->ScaleFactor();
  info->Reset();
  return info;
}

ChestInfo::Parts ChestInfo::BuildParts(engine::GameObject& root) {
  Parts parts;
  // Panel carries the position and the visibility, its child Animated the growing and shrinking.
  // The width set on the child is what KeepOnScreen measures against the screen edges.
  engine::GameObject* panel = engine::GameObject::Create("Panel", &root.GetTransform());
  engine::GameObject* body = engine::GameObject::Create("Animated", &panel->GetTransform());
  auto* bodyRect = body->AddComponent<engine::RectTransform>();
  bodyRect->SetSizeDelta({420, 300});
  parts.Panel = &panel->GetTransform();
  parts.Animated = bodyRect;
  parts.ChestName = engine::GameObject::Create("ChestName", &body->GetTransform())->AddComponent<engine::Text>();
  parts.ChestsParent = &engine::GameObject::Create("Chests", &body->GetTransform())->GetTransform();
  return parts;
}

engine::Transform* ChestInfo::AnimatedTransform() const {
  return _parts.Animated ? &_parts.Animated->GetTransform() : nullptr;
}

// Hides the pop-up but keeps Active, Title and Lines, so Close has to clear Active itself
// afterwards.
void ChestInfo::Reset() {
  if (engine::Transform* body = AnimatedTransform()) body->SetLocalScale({0, 0, 0});
  View hidden = _view;
  hidden.Shown = false;
  Apply(hidden);
}

void ChestInfo::Initialize(const SingleRewardContent& content, const engine::Vector3& position) {
  // A reopening may arrive during the shrink; with the flag left set, Update and Close would
  // ignore every later touch.
  _closing = false;
  if (_parts.Panel) _parts.Panel->SetPosition(position);
  Reset();
  View view;
  view.Active = true;
  view.Title = Translate(content.Name);
  // The comparison relies on the enum's order: kinds after Box are described by their remote
  // table, Box and those before it by the entries they carry. An empty table leaves a pop-up with
  // only its title.
  if (content.RewardContentType > Enums::RewardContentType::Box) {
    const RandomlyChestData table = CreateReward::GetRandomlyChestRemoteData(content.RewardContentType);
    for (const RandomlyRewardData& line : table.RandomlyRewardData)
      view.Lines.push_back(ChestInfoObject::Compose(line, TypePicture(line.RewardType), _randomCharacterSprite,
                                                    Translate("GET_NEW_HERO")));
  } else {
    for (const SingleReward& reward : content.Reward)
      view.Lines.push_back(ChestInfoObject::Compose(reward, TypePicture(reward.RewardType), _randomCharacterSprite));
  }
  view.Shown = true;
  Apply(view);
  // A shrink still running must not go on, since its completion would hide the content just
  // applied.
  _sequence.Kill();
  // The panel is active from here on but invisible at scale zero, until the first callback in
  // Opening has moved it inside the screen.
  if (_parts.Panel) _parts.Panel->SetLocalScale({0, 0, 0});
  StopCoroutine(_opening);
  _opening = StartCoroutine(Opening());
}

engine::Routine ChestInfo::Opening() {
  co_await engine::NextFrame{};
  engine::Transform* body = AnimatedTransform();
  if (!body || !_parts.Panel) co_return;
  body->SetLocalScale({0.6f, 0.6f, 0.6f});
  _sequence = engine::Sequence::Create();
  // The position is corrected before the scale returns to one, so the panel is not seen jumping
  // from its requested place.
  _sequence.AppendCallback([this] {
    KeepOnScreen();
    if (_parts.Panel) _parts.Panel->SetLocalScale({1, 1, 1});
  });
  _sequence.Append(engine::tween::Scale(*body, 1.0f, 0.8f).SetEase(engine::Ease::OutBack));
  // Both sizes are checked because Apply makes line objects only while ChestsParent exists, so
  // there can be fewer objects than lines.
  for (size_t i = 0; i < _view.Lines.size() && i < _chests.size(); ++i) {
    engine::Transform* line = _chests[i] ? _chests[i]->Animated() : nullptr;
    if (!line) continue;
    line->SetLocalScale({0.3f, 0.3f, 0.3f});
    // Insert uses a time counted from the start of the sequence, so the lines overlap the body's
    // growth in a quick cascade: the first starts at 0.025 s, the second at 0.05 s, the third at
    // 0.075 s.
    _sequence.Insert(0.025f * static_cast<float>(i + 1),
                     engine::tween::Scale(*line, 1.0f, 0.8f).SetEase(engine::Ease::OutBack));
  }
  _sequence.SetLink(this);
}

void ChestInfo::KeepOnScreen() {
  if (!_parts.Panel || !_parts.Animated) return;
  const float half = _parts.Animated->Width() / 2;
  engine::Vector3 p = _parts.Panel->GetPosition();
  const float width = static_cast<float>(engine::Screen::Width());
  // With half = 210, width = 1080 and scale 1, a panel at x = 1000 overshoots by 130 and moves
  // left by 160 to 840, leaving a margin of 30. At x = 100 it is 110 short on the left and moves
  // right by 140 to 240. A panel too wide on both sides is corrected for the right edge only.
  if (p.x + half >= width)
    p.x -= (p.x + half - width) * _rewardCanvasScale + 30;
  else if (p.x - half < 0)
    p.x += (half - p.x) * _rewardCanvasScale + 30;
  _parts.Panel->SetPosition(p);
}

void ChestInfo::Update() {
  if (_view.Active && !_closing && engine::Input::TouchCount() > 0) Close();
}

void ChestInfo::Close() {
  // A finger held down asks every frame; the shrink already under way finishes.
  if (!_view.Active || _closing) return;
  _closing = true;
  // Stopped before the sequence is killed: a close during the frame Opening waits would otherwise
  // let it resume and replace the shrink with a new growth.
  StopCoroutine(_opening);
  _sequence.Kill();
  // Runs when the shrink ends, or at once when there is no body to shrink. Active falls only here,
  // so State() reports the pop-up as active throughout the animation.
  auto closed = [this] {
    Reset();
    View view = _view;
    view.Active = false;
    Apply(view);
    _closing = false;
  };
  engine::Transform* body = AnimatedTransform();
  if (!body) {
    closed();
    return;
  }
  _sequence = engine::Sequence::Create();
  _sequence.Append(engine::tween::Scale(*body, 0.0f, 0.1f));
  // Joined to the body's tween, the lines shrink at the same time and the whole close lasts 0.1 s.
  for (size_t i = 0; i < _view.Lines.size() && i < _chests.size(); ++i)
    if (engine::Transform* line = _chests[i] ? _chests[i]->Animated() : nullptr)
      _sequence.Join(engine::tween::Scale(*line, 0.0f, 0.1f));
  _sequence.OnComplete(closed);
  _sequence.SetLink(this);
}

void ChestInfo::Apply(const View& view) {
  if (_parts.ChestName) _parts.ChestName->SetText(view.Title);
  // Line objects are made as needed and kept; the unused ones hide.
  while (_parts.ChestsParent && _chests.size() < view.Lines.size())
    _chests.push_back(ChestInfoObject::Create(*_parts.ChestsParent));
  // After a content of six lines, one of two lines updates objects 0 and 1 and deactivates 2 to 5,
  // which keep their old text until they are needed again.
  for (size_t i = 0; i < _chests.size(); ++i) {
    ChestInfoObject* line = _chests[i].Get();
    if (!line) continue;
    line->GetGameObject().SetActive(i < view.Lines.size());
    if (i < view.Lines.size()) line->Apply(view.Lines[i]);
  }
  if (_parts.Panel) _parts.Panel->GetGameObject().SetActive(view.Shown);
  _view = view;
}
