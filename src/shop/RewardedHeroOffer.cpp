#include "shop/RewardedHeroOffer.h"

#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/TestStore.h"
#include "progression/GromWheel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/OfferManager.h"
#include "shop/Requests.h"
#include "shop/ShopFlow.h"

RewardedHeroOffer* RewardedHeroOffer::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("RewardedHeroOffer", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<RewardedHeroOffer>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

RewardedHeroOffer::Parts RewardedHeroOffer::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* body = engine::GameObject::Create("Body", &root.GetTransform());
  parts.Body = body;
  engine::Transform& at = body->GetTransform();
  auto text = [&at](const char* name) { return engine::GameObject::Create(name, &at)->AddComponent<engine::Text>(); };
  parts.Title = text("Title");
  parts.Message = text("Message");
  parts.HeroName = text("HeroName");
  engine::GameObject* lend = engine::GameObject::Create("Lend", &at);
  parts.Lend = lend->AddComponent<engine::Button>();
  parts.LendLabel = engine::GameObject::Create("Label", &lend->GetTransform())->AddComponent<engine::Text>();
  parts.AdIcon = engine::GameObject::Create("AdIcon", &lend->GetTransform());
  engine::GameObject* buy = engine::GameObject::Create("Buy", &at);
  parts.Buy = buy->AddComponent<engine::Button>();
  parts.BuyLabel = engine::GameObject::Create("Label", &buy->GetTransform())->AddComponent<engine::Text>();
  parts.Later = engine::GameObject::Create("Later", &at)->AddComponent<engine::Button>();
  return parts;
}

RewardedHeroOffer::View RewardedHeroOffer::Compose(OfferType type, const HeroOfferInfo& offer,
                                                   const std::vector<std::string>& textKeys,
                                                   const std::string& heroName, const std::string& priceText) {
  auto key = [&textKeys](size_t i) { return i < textKeys.size() ? textKeys[i] : std::string(); };
  View view;
  view.Shown = true;
  view.Type = type;
  view.HeroId = offer.HeroId;
  view.HeroKey = offer.HeroKey;
  view.Title = key(0);
  view.Message = key(1) + " HeroName=" + heroName;
  view.HeroName = key(5) + " HeroName=" + heroName;
  if (type == OfferType::HeroRewardedSelect) {
    view.LendShown = true;
    view.LendLabel = offer.IsRewarded ? key(4) : key(3);
    view.AdIcon = offer.IsRewarded;
  } else {
    view.BuyShown = true;
    view.LaterShown = true;
    view.BuyLabel = priceText;
  }
  return view;
}

void RewardedHeroOffer::OnEnable() {
  if (_parts.Lend)
    _subscriptions += _parts.Lend->OnClick.Subscribe(this, [this] {
      if (_view.Shown && !_closed) ShopRequests::OnHeroLendRequested.Raise(_offer.HeroId, _offer.IsRewarded);
    });
  if (_parts.Buy)
    _subscriptions += _parts.Buy->OnClick.Subscribe(this, [this] {
      if (_view.Shown && !_closed) ShopRequests::OnStorePurchaseRequested.Raise(_offer.HeroKey);
    });
  if (_parts.Later) _subscriptions += _parts.Later->OnClick.Subscribe(this, [this] { Close(); });
  _subscriptions += ShopFlow::OnHeroLent.Subscribe(this, [this](int heroId) {
    if (heroId == _offer.HeroId) Close();
  });
  _subscriptions += ShopFlow::OnItemPurchaseCompleted.Subscribe(this, [this](const std::string& key) {
    if (!_view.Shown || _closed || key != _offer.HeroKey) return;
    ShopRequests::OnOfferClaimed.Raise(_view.Type, key);
    Close();
  });
}

void RewardedHeroOffer::Initialize(OfferType type) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  const int plays = hub && hub->PlayerStatsController ? hub->PlayerStatsController->GetModeData(mode).Play : 0;
  _offer = remote ? remote->GetActiveHeroOffer(mode, plays) : HeroOfferInfo{};
  if (_offer.HeroKey.empty()) {
    engine::Debug::LogWarning("Hero offer: no active hero offer for this mode and play count; nothing shown");
    _view.Type = type;
    Close();
    return;
  }
  std::string name;
  if (GameDataManager* data = GameDataManager::Instance())
    if (const CharacterData* hero = data->GetCharacterDataWithID(_offer.HeroId)) name = hero->CharacterName;
  auto product = sdk::TestStore::Find(_offer.HeroKey);
  Apply(Compose(type, _offer, OfferManager::GetOfferUIData(type).OfferTextKeys, name,
                product ? product->PriceText : std::string()));
}

void RewardedHeroOffer::Close() {
  if (_closed) return;
  _closed = true;
  const OfferType type = _view.Type;
  View view;
  view.Type = type;
  Apply(view);
  if (type == OfferType::HeroRewardedSelect) {
    // The match the player pressed play for starts now, through the Grom wheel in a hunt.
    GromWheel* wheel = GromWheel::Instance();
    if (GameContext::CurrentGameMode() == Enums::GameMode::Hunt && wheel && wheel->CanDisplayWheel())
      wheel->StartWheel();
    else
      ShopRequests::OnPlayGameRequested.Raise();
  }
  OfferManager::OnOfferPanelClosed.Raise(type);
}

void RewardedHeroOffer::Apply(const View& view) {
  if (_parts.Title) _parts.Title->SetText(view.Title);
  if (_parts.Message) _parts.Message->SetText(view.Message);
  if (_parts.HeroName) _parts.HeroName->SetText(view.HeroName);
  if (_parts.Lend) _parts.Lend->GetGameObject().SetActive(view.LendShown);
  if (_parts.LendLabel) _parts.LendLabel->SetText(view.LendLabel);
  if (_parts.AdIcon) _parts.AdIcon->SetActive(view.AdIcon);
  if (_parts.Buy) _parts.Buy->GetGameObject().SetActive(view.BuyShown);
  if (_parts.BuyLabel) _parts.BuyLabel->SetText(view.BuyLabel);
  if (_parts.Later) _parts.Later->GetGameObject().SetActive(view.LaterShown);
  if (_parts.Body) _parts.Body->SetActive(view.Shown);
  _view = view;
}
