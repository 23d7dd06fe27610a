#include "progression/ChestInfo.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tweening.h"
#include "progression/CreateReward.h"
#include "progression/RewardPathManager.h"
#include "services/TextLocalizationManager.h"

namespace {
const std::string& NoText() {
  static const std::string empty;
  return empty;
}

std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

std::string TypePicture(Enums::RewardType type) {
  RewardPathManager* paths = RewardPathManager::Instance();
  const ClaimableRewardData* data = paths ? paths->GetRewardData(type) : nullptr;
  return data ? data->RewardImage : std::string();
}
}  // namespace

// ---- One line -----------------------------------------------------------------------------------

void ChestInfoObject::Wire(engine::Transform* animated, engine::Image* rewardImage, engine::Image* characterTokenImage,
                           engine::Text* rewardValue) {
  _animatedTransform = animated;
  _rewardImage = rewardImage;
  _characterTokenImage = characterTokenImage;
  _rewardValue = rewardValue;
}

void ChestInfoObject::Initialize(const SingleReward& reward, const std::string& randomCharacterSprite) {
  const bool token = reward.RewardType == Enums::RewardType::CharacterToken;
  if (_characterTokenImage) _characterTokenImage->GetGameObject().SetActive(token);
  if (_rewardImage) _rewardImage->SetSprite(token ? randomCharacterSprite : TypePicture(reward.RewardType));
  if (_rewardValue) _rewardValue->SetText(ChestInfo::RangeText(reward.MinAmount, reward.MaxAmount));
}

void ChestInfoObject::Initialize(const RandomlyRewardData& line, const std::string& randomCharacterSprite) {
  const bool token = line.RewardType == Enums::RewardType::CharacterToken;
  if (_rewardValue) _rewardValue->SetText(ChestInfo::RangeText(line.MinAmount, line.MaxAmount));
  if (_rewardImage) _rewardImage->SetSprite(token ? randomCharacterSprite : TypePicture(line.RewardType));
  if (_characterTokenImage) _characterTokenImage->GetGameObject().SetActive(token);
  if (token && line.UnlockHero) {
    if (_rewardValue) _rewardValue->SetText(Translate("GET_NEW_HERO"));
    if (_characterTokenImage) _characterTokenImage->GetGameObject().SetActive(false);
  }
}

const std::string& ChestInfoObject::Picture() const { return _rewardImage ? _rewardImage->GetSprite() : NoText(); }

bool ChestInfoObject::HasTokenBadge() const {
  return _characterTokenImage && _characterTokenImage->GetGameObject().ActiveSelf();
}

const std::string& ChestInfoObject::ValueText() const { return _rewardValue ? _rewardValue->GetText() : NoText(); }

// ---- The pop-up ---------------------------------------------------------------------------------

ChestInfo* ChestInfo::CreateDefault(engine::Transform* parent) {
  engine::GameObject* holder = engine::GameObject::Create("ChestInfo", parent);
  engine::GameObject* panel = engine::GameObject::Create("Panel", &holder->GetTransform());
  engine::GameObject* body = engine::GameObject::Create("Animated", &panel->GetTransform());
  auto* bodyRect = body->AddComponent<engine::RectTransform>();
  bodyRect->SetSizeDelta({420, 300});
  engine::GameObject* title = engine::GameObject::Create("ChestName", &body->GetTransform());
  engine::GameObject* lines = engine::GameObject::Create("Chests", &body->GetTransform());
  auto* info = holder->AddComponent<ChestInfo>();
  info->Wire(&panel->GetTransform(), bodyRect, title->AddComponent<engine::Text>(), &lines->GetTransform());
  if (engine::Canvas* canvas = engine::Canvas::Of(*holder)) info->_rewardCanvasScale = canvas->ScaleFactor();
  info->Reset();
  return info;
}

void ChestInfo::Wire(engine::Transform* panelTransform, engine::RectTransform* animatedTransform,
                     engine::Text* chestName, engine::Transform* chestsParent) {
  _panelTransform = panelTransform;
  _animatedTransform = animatedTransform;
  _chestName = chestName;
  _chestsParent = chestsParent;
}

engine::Transform* ChestInfo::AnimatedTransform() const {
  return _animatedTransform ? &_animatedTransform->GetTransform() : nullptr;
}

bool ChestInfo::IsShown() const { return _panelTransform && _panelTransform->GetGameObject().ActiveSelf(); }

const std::string& ChestInfo::Title() const { return _chestName ? _chestName->GetText() : NoText(); }

std::vector<const ChestInfoObject*> ChestInfo::VisibleLines() const {
  std::vector<const ChestInfoObject*> out;
  for (size_t i = 0; i < _visible && i < _chests.size(); ++i) out.push_back(_chests[i]);
  return out;
}

std::string ChestInfo::RangeText(float min, float max) {
  std::string text = engine::ShortestText(min);
  if (min != max) text += "-" + engine::ShortestText(max);
  return text;
}

ChestInfoObject* ChestInfo::NewLine() {
  engine::GameObject* line = engine::GameObject::Create("ChestInfoObject", _chestsParent);
  engine::GameObject* picture = engine::GameObject::Create("RewardImage", &line->GetTransform());
  engine::GameObject* badge = engine::GameObject::Create("CharacterTokenImage", &line->GetTransform());
  engine::GameObject* value = engine::GameObject::Create("RewardValue", &line->GetTransform());
  auto* object = line->AddComponent<ChestInfoObject>();
  object->Wire(&line->GetTransform(), picture->AddComponent<engine::Image>(), badge->AddComponent<engine::Image>(),
               value->AddComponent<engine::Text>());
  return object;
}

void ChestInfo::Reset() {
  if (engine::Transform* body = AnimatedTransform()) body->SetLocalScale({0, 0, 0});
  if (_panelTransform) _panelTransform->GetGameObject().SetActive(false);
}

void ChestInfo::Initialize(const SingleRewardContent& content, const engine::Vector3& position) {
  _isActive = true;
  _closing = false;
  if (_panelTransform) _panelTransform->SetPosition(position);
  Reset();
  if (_chestName) _chestName->SetText(Translate(content.Name));
  const bool randomBox = content.RewardContentType > Enums::RewardContentType::Box;
  const RandomlyChestData table =
      randomBox ? CreateReward::GetRandomlyChestRemoteData(content.RewardContentType) : RandomlyChestData{};
  const size_t count = randomBox ? table.RandomlyRewardData.size() : content.Reward.size();
  while (_chests.size() < count) _chests.push_back(NewLine());
  for (size_t i = 0; i < _chests.size(); ++i) {
    _chests[i]->GetGameObject().SetActive(i < count);
    if (i >= count) continue;
    if (randomBox)
      _chests[i]->Initialize(table.RandomlyRewardData[i], _randomCharacterSprite);
    else
      _chests[i]->Initialize(content.Reward[i], _randomCharacterSprite);
  }
  _visible = count;
  if (_panelTransform) _panelTransform->GetGameObject().SetActive(true);
  _sequence.Kill();
  if (_panelTransform) _panelTransform->SetLocalScale({0, 0, 0});
  StopCoroutine(_opening);
  _opening = StartCoroutine(Opening());
}

engine::Routine ChestInfo::Opening() {
  co_await engine::NextFrame{};
  engine::Transform* body = AnimatedTransform();
  if (!body || !_panelTransform) co_return;
  body->SetLocalScale({0.6f, 0.6f, 0.6f});
  _sequence = engine::Sequence::Create();
  _sequence.AppendCallback([this] {
    KeepOnScreen();
    _panelTransform->SetLocalScale({1, 1, 1});
  });
  _sequence.Append(engine::tween::Scale(*body, 1.0f, 0.8f).SetEase(engine::Ease::OutBack));
  for (size_t i = 0; i < _visible; ++i) {
    engine::Transform* line = _chests[i]->Animated();
    line->SetLocalScale({0.3f, 0.3f, 0.3f});
    _sequence.Insert(0.025f * static_cast<float>(i + 1),
                     engine::tween::Scale(*line, 1.0f, 0.8f).SetEase(engine::Ease::OutBack));
  }
  _sequence.SetLink(this);
}

void ChestInfo::KeepOnScreen() {
  if (!_panelTransform || !_animatedTransform) return;
  const float half = _animatedTransform->Width() / 2;
  engine::Vector3 p = _panelTransform->GetPosition();
  const float width = static_cast<float>(engine::Screen::Width());
  if (p.x + half >= width)
    p.x -= (p.x + half - width) * _rewardCanvasScale + 30;
  else if (p.x - half < 0)
    p.x += (half - p.x) * _rewardCanvasScale + 30;
  _panelTransform->SetPosition(p);
}

void ChestInfo::Update() {
  if (_isActive && !_closing && engine::Input::TouchCount() > 0) Close();
}

void ChestInfo::Close() {
  // A finger held down asks every frame; the shrink already under way finishes.
  if (!_isActive || _closing) return;
  _closing = true;
  StopCoroutine(_opening);
  _sequence.Kill();
  engine::Transform* body = AnimatedTransform();
  if (!body) {
    Reset();
    _isActive = false;
    _closing = false;
    return;
  }
  _sequence = engine::Sequence::Create();
  _sequence.Append(engine::tween::Scale(*body, 0.0f, 0.1f));
  for (size_t i = 0; i < _visible; ++i) _sequence.Join(engine::tween::Scale(*_chests[i]->Animated(), 0.0f, 0.1f));
  _sequence.OnComplete([this] {
    Reset();
    _isActive = false;
    _closing = false;
  });
  _sequence.SetLink(this);
}
