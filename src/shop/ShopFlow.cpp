#include "shop/ShopFlow.h"

#include <algorithm>
#include <cmath>

#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Numbers.h"
#include "platform/sdk/TestStore.h"
#include "progression/CreateReward.h"
#include "progression/GromWheel.h"
#include "progression/PiggyWheel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/RecordJson.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/ShopCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudCodeManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/PiggyWheelShopCards.h"
#include "shop/Requests.h"

namespace {

using Section = Enums::ShopContentType;

constexpr float kNoTimer = 999999;

double BalanceOf(Enums::CostType cost) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub) return 0;
  switch (cost) {
    case Enums::CostType::Gold:
      return hub->BankDataController ? hub->BankDataController->BankData.Data.PlayerGold : 0;
    case Enums::CostType::Diamond:
      return hub->BankDataController ? hub->BankDataController->BankData.Data.PlayerDiamond : 0;
    case Enums::CostType::USD:
      return hub->USDDataController ? hub->USDDataController->USDData.Data : 0;
    default:
      return 0;
  }
}

ShopCloudSaveController* ShopRecord() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->ShopDataController : nullptr;
}

PurchaseOutcome ReadOutcome(const CloudCodeManager::CallResult& r) {
  PurchaseOutcome o;
  if (!r.Ok() && !r.Reply.is_object()) {
    o.Message = r.Error.empty() ? "no answer" : r.Error;
    return o;
  }
  const engine::Json& reply = r.Reply;
  o.Status = reply.is_object() ? reply.value("status", r.Ok() ? 200 : 0) : 0;
  if (reply.is_object() && reply.contains("message") && reply["message"].is_string())
    o.Message = reply["message"].get<std::string>();
  if (reply.is_object() && reply.contains("rewards") && !engine::json::ReadValue(reply["rewards"], o.Rewards)) {
    engine::Debug::LogError("Shop: the service's reply lists rewards that do not read; nothing shown");
    o.Rewards.clear();
  }
  if (reply.is_object() && reply.contains("charged") && reply["charged"].is_number())
    o.Charged = reply["charged"].get<double>();
  o.Granted = o.Status == 200;
  return o;
}

struct PendingPurchase {
  int section = 0;
  std::string key;
  std::string purchaseKey;
  GAME_JSON_RECORD(PendingPurchase, section, key, purchaseKey)
};

// The purchase key of (section, key): the one kept from an unanswered call, or a new one kept now.
std::string PurchaseKeyFor(Section section, const std::string& key) {
  const std::string kept = PlayerPrefsManager::GetStringPlayerData(ShopFlow::PendingPurchaseKey);
  if (!kept.empty()) {
    auto parsed = engine::json::Parse(kept);
    PendingPurchase pending;
    if (parsed && engine::json::ReadValue(*parsed, pending) && pending.section == static_cast<int>(section) &&
        pending.key == key && !pending.purchaseKey.empty())
      return pending.purchaseKey;
  }
  PendingPurchase pending{static_cast<int>(section), key, engine::NewGuid()};
  PlayerPrefsManager::SetStringPlayerData(ShopFlow::PendingPurchaseKey, engine::json::WriteValue(pending).dump());
  return pending.purchaseKey;
}

// The balance a price is taken from, as the reward type whose record holds it.
Enums::RewardType PaidWith(Enums::CostType cost) {
  switch (cost) {
    case Enums::CostType::Diamond:
      return Enums::RewardType::Diamond;
    case Enums::CostType::USD:
      return Enums::RewardType::USD;
    default:
      return Enums::RewardType::Gold;
  }
}

// The first reward of that type in a list: its MaxAmount, truncated; 0 when none.
float CountOf(const std::vector<SingleReward>& rewards, Enums::RewardType type) {
  for (const SingleReward& r : rewards)
    if (r.RewardType == type) return r.MaxAmount;
  return 0;
}

void SendDealClaim(int category, int id, int currency, float cost, const std::vector<SingleReward>& rewards) {
  GromvarAnalyticsController* product = CloudAnalyticsController::Product();
  if (!product) return;
  using T = Enums::RewardType;
  product->ShopDealClaim(category, id, currency, cost, static_cast<int>(CountOf(rewards, T::BattleToken)),
                         static_cast<int>(CountOf(rewards, T::Gold)),
                         static_cast<int>(CountOf(rewards, T::CharacterToken)), CountOf(rewards, T::USD),
                         static_cast<int>(CountOf(rewards, T::Diamond)));
}

// The number in a store price text ("$0.99" reads 0.99); 0 when it holds none.
float PriceAmount(const std::string& text) {
  const size_t start = text.find_first_of("0123456789");
  if (start == std::string::npos) return 0;
  const size_t end = text.find_first_not_of("0123456789.", start);
  double amount = 0;
  if (!engine::TryParseDouble(text.substr(start, end == std::string::npos ? std::string::npos : end - start), amount))
    return 0;
  return static_cast<float>(amount);
}

}  // namespace

int ShopFlow::GetRewardCount(const std::vector<SingleReward>& rewards, Enums::RewardType type) {
  return static_cast<int>(CountOf(rewards, type));
}

bool ShopCardModel::operator==(const ShopCardModel& other) const {
  return engine::json::WriteValue(Item) == engine::json::WriteValue(other.Item) && Index == other.Index &&
         PriceText == other.PriceText && Affordable == other.Affordable && Bought == other.Bought &&
         BuysLeft == other.BuysLeft && Watched == other.Watched && Claimed == other.Claimed && Free == other.Free;
}

ShopFlow* ShopFlow::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("ShopFlow");
  return go->AddComponent<ShopFlow>();
}

void ShopFlow::OnEnable() {
  _subscriptions += ShopRequests::OnBuyRequested.Subscribe(
      this, [this](Section section, const std::string& key) { Buy(section, key); });
  _subscriptions +=
      ShopRequests::OnStorePurchaseRequested.Subscribe(this, [this](const std::string& key) { BuyWithStore(key); });
  _subscriptions += ShopRequests::OnLadderClaimRequested.Subscribe(this, [this](int) { ClaimLadderStep(); });
  _subscriptions += ShopRequests::OnConfirmRequested.Subscribe(
      this, [](Section section, const std::string& key, int index) { ConfirmOpened(section, key, index); });
  _subscriptions += ShopRequests::OnShopRefreshRequested.Subscribe(this, [this] { RequestBuild(); });
  _subscriptions += ShopRequests::OnShopOpened.Subscribe(this, [](bool claimable) {
    // The deal list is not reported yet: a fixed text stands in for it.
    if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
      product->ShopOpen(claimable, DealListText);
  });
  _subscriptions +=
      ShopRequests::OnHeroLendRequested.Subscribe(this, [](int heroId, bool rewarded) { LendHero(heroId, rewarded); });
  _subscriptions += ShopRequests::OnOfferClaimed.Subscribe(this, [](OfferType type, const std::string& key) {
    if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
      product->OfferClaim(static_cast<int>(type), key);
  });
  // The piggy wheel's panel shows the cards that sell its spins.
  _subscriptions += PiggyWheel::OnPiggyWheelDisplayed.Subscribe(this, [] { PiggyWheelShopCards::AttachToWheel(); });
  _subscriptions += ShopRequests::OnLadderOpened.Subscribe(this, [](bool claimable) {
    if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) product->FreeRewardsOpen(claimable);
  });
}

void ShopFlow::RequestBuild() {
  // One build at a time: a request while one runs builds once more after it.
  if (_building) {
    _buildAgain = true;
    return;
  }
  RunRequestedBuilds();
}

engine::Task<void> ShopFlow::RunRequestedBuilds() {
  _building = true;
  do {
    _buildAgain = false;
    auto build = Build();
    co_await build.Guard(this);
  } while (_buildAgain);
  _building = false;
}

void ShopFlow::LendHero(int heroId, bool rewarded) {
  if (rewarded) {
    // The rewarded step completes at once; nothing is spent for it.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo();
  }
  PlayerPrefsManager::SetLastSelectedHero(PlayerPrefsManager::SelectedPlayer());
  PlayerPrefsManager::SetSelectedPlayer(heroId);
  engine::Debug::Log("Hero offer: hero {0} lent for the next match", heroId);
  OnHeroLent.Raise(heroId);
}

void ShopFlow::ConfirmOpened(Section section, const std::string& key, int index) {
  auto found = FindItem(key);
  if (!found) return;
  const PurchaseItem& item = found->second;
  SendDealClaim(static_cast<int>(section), index, static_cast<int>(item.CostType), item.CostValue, item.Reward.Reward);
}

Enums::Recurrence ShopFlow::RecurrenceOf(Section type) {
  if (type == Section::Weekly) return Enums::Recurrence::Weekly;
  if (type == Section::Monthly) return Enums::Recurrence::Monthly;
  return Enums::Recurrence::Daily;
}

std::string ShopFlow::CountdownText(const std::string& prefix, int seconds) {
  if (seconds <= 0) return prefix;
  const int hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60, secs = seconds % 60;
  std::string text = prefix + " ";
  if (hours > 0) text += std::to_string(hours) + "h ";
  if (minutes > 0) text += std::to_string(minutes) + "m";
  if (seconds < 60 && secs > 0) text += std::to_string(secs) + "s";
  return text;
}

std::optional<std::pair<Section, PurchaseItem>> ShopFlow::FindItem(const std::string& key) {
  if (ShopFlow* flow = Instance())
    for (const ShopSectionModel& s : flow->_model.Sections)
      for (const ShopCardModel& c : s.Cards)
        if (c.Item.Key == key) return std::make_pair(s.Type, c.Item);
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return std::nullopt;
  for (const ShopContent& s : data->Content().Shop.ShopContentList)
    for (const PurchaseItem& item : s.PurchasedItems)
      if (item.Key == key) return std::make_pair(s.ContentType, item);
  return std::nullopt;
}

ShopCardModel ShopFlow::CardOf(const PurchaseItem& item, Section section, int index) {
  ShopCardModel card;
  card.Item = item;
  card.Index = index;
  ShopCloudSaveController* record = ShopRecord();
  card.Bought = record ? std::max(0, record->GetShopDataBuyCount(section, item.Key)) : 0;
  card.Watched = record ? record->GetShopRewardedWatchCount(section, item.Key) : 0;
  card.BuysLeft = item.BuyCount < 0 ? -1 : std::max(0, item.BuyCount - card.Bought);
  card.Claimed = item.BuyCount >= 0 && card.Bought >= item.BuyCount;
  if (item.CostType == Enums::CostType::IAP) {
    auto product = sdk::TestStore::Find(item.Key);
    card.PriceText = product ? product->PriceText : "";
    // A product the store does not list (or lists without a price) does not act.
    card.Affordable = product.has_value() && !sdk::TestStore::Owns(item.Key);
  } else {
    card.PriceText = item.CostValue <= 0 ? "FREE" : engine::ShortestText(item.CostValue);
    card.Affordable = BalanceOf(item.CostType) >= item.CostValue;
  }
  card.Free = item.CostValue <= 0 && !card.Claimed;
  return card;
}

engine::Task<std::vector<PurchaseItem>> ShopFlow::StoredSection(ShopContent section, int& countdown) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  const Enums::Recurrence recurrence = RecurrenceOf(section.ContentType);
  if (!code || !hub || !hub->RefreshDataController) co_return section.PurchasedItems;
  auto query = code->GetRefreshData(Enums::RefreshTypes::Shop, recurrence);
  CloudCodeManager::RefreshTime time = co_await query.Guard(this);
  if (time.Failed) {
    engine::Debug::LogError("Shop: the refresh time of section {0} could not be read; its items stay",
                            static_cast<int>(section.ContentType));
    co_return section.PurchasedItems;
  }
  const bool running = !time.HasExpired && time.TimeRemaining != kNoTimer;
  if (running) {
    CS_RefreshData entry = hub->RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::Shop, recurrence);
    std::vector<PurchaseItem> items = section.PurchasedItems;
    if (entry.RefreshSaveData && !entry.RefreshSaveData->empty()) {
      auto parsed = engine::json::Parse(*entry.RefreshSaveData);
      std::vector<PurchaseItem> stored;
      if (parsed && engine::json::ReadValue(*parsed, stored)) {
        items = std::move(stored);
      } else {
        // A stored list that does not read is drawn anew; the service keeps its own until the period ends.
        engine::Debug::LogError("Shop: the stored items of section {0} do not read; drawn anew",
                                static_cast<int>(section.ContentType));
        items = CreateReward::RandomShopRewards(section).PurchasedItems;
      }
    }
    // Whole seconds rounded up, so the countdown never ends before the service's period does.
    countdown = static_cast<int>(std::ceil(time.TimeRemaining));
    co_return items;
  }
  // A new period: a fresh draw when the old one expired (the catalogue's own items on a first
  // build), stored by the service, the section's counts cleared.
  std::vector<PurchaseItem> items =
      time.HasExpired ? CreateReward::RandomShopRewards(section).PurchasedItems : section.PurchasedItems;
  CS_RefreshData entry;
  entry.RefreshSaveData = engine::json::WriteValue(items).dump();
  entry.RefreshTime = "";
  entry.Recurrence = recurrence;
  auto set = code->SetRefreshData(entry, Enums::RefreshTypes::Shop);
  if (!co_await set.Guard(this))
    engine::Debug::LogError("Shop: the service did not start section {0}'s period",
                            static_cast<int>(section.ContentType));
  if (ShopCloudSaveController* record = ShopRecord()) {
    record->RemoveShopData(section.ContentType);
    record->RemoveShopRewardedData(section.ContentType);
    auto save = record->SavePlayerShopBuyData();
    co_await save.Guard(this);
  }
  // The countdown is the service's remaining time read back, not a fixed period length.
  auto again = code->GetRefreshData(Enums::RefreshTypes::Shop, recurrence);
  CloudCodeManager::RefreshTime after = co_await again.Guard(this);
  countdown = after.Failed || after.TimeRemaining == kNoTimer ? 0 : static_cast<int>(std::ceil(after.TimeRemaining));
  co_return items;
}

std::optional<ShopSpecialModel> ShopFlow::SpecialOf(ShopSectionModel& section) {
  const Section type = section.Type;
  if (type != Section::NoAds && type != Section::SeasonPass && type != Section::PremiumWheel &&
      type != Section::MegaWheel)
    return std::nullopt;
  std::vector<ShopCardModel> cards = std::move(section.Cards);
  section.Cards.clear();
  ShopSpecialModel special;
  if (type == Section::NoAds) {
    // The player plays without ads: the section's items are not offered, only the information.
    special.Kind = "NoAdsShopInfo";
    special.Texts = {"no ads: oo", "skip ads: oo"};
    return special;
  }
  if (type == Section::MegaWheel) {
    section.Visible = false;
    return std::nullopt;
  }
  if (cards.empty()) {
    engine::Debug::LogError("Shop: special section {0} has no item to bind its card; hidden",
                            engine::EnumToString(type));
    section.Visible = false;
    return std::nullopt;
  }
  special.Key = cards.front().Item.Key;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (type == Section::SeasonPass) {
    // The player holds the premium pass: the card reports it and does not sell.
    special.Kind = "SeasonPassPurchase";
    std::string hero;
    int seasonId = 0;
    if (GameDataManager* data = GameDataManager::Instance())
      if (const SeasonData* season = data->GetCurrentSeason()) {
        seasonId = season->SeasonId;
        if (const CharacterData* c = data->GetCharacterDataWithID(season->SeasonNewCharacterId))
          hero = c->CharacterName;
      }
    special.Texts = {"CLA3", "SEASONPASS_SHOP_NEWHERO HERONAME=" + hero,
                     "SEASONPASS_SHOP_UNLOCKSEASON SEASONID=" + std::to_string(seasonId)};
    return special;
  }
  // The premium wheel: shown once the account is past the first features' block and the wheel is on.
  const bool shown = remote && !remote->GameConfigData.GromWheelDisabled &&
                     Utilities::IsTimePassedAfterAccountCreation(remote->GameConfigData.InitialFeaturesBlockDuration);
  section.Visible = section.Visible && shown;
  special.Kind = "PremiumWheelPurchase";
  // The premium play time runs to the next UTC midnight, as the Grom wheel counts it.
  special.Texts = {GromWheel::SpinTimeText(GromWheel::RemainingPremiumTime(engine::DateTime::UtcNow()))};
  return special;
}

engine::Task<ShopModel> ShopFlow::Build() {
  ShopModel model;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  GameDataManager* data = GameDataManager::Instance();
  if (!remote || !data) {
    engine::Debug::LogError("Shop: no remote configuration or catalogue; the shop stays empty");
    co_return model;
  }
  const RandomlyRemoteShopData shop = remote->RandomlyRemoteShopData;
  for (Section type : shop.ContentTypes) {
    ShopContent section;
    section.ContentType = type;
    for (const ShopContent& s : data->Content().Shop.ShopContentList)
      if (s.ContentType == type) {
        section = s;
        break;
      }
    int countdown = 0;
    if (type == Section::Daily || type == Section::Weekly || type == Section::Monthly) {
      auto stored = StoredSection(section, countdown);
      section.PurchasedItems = co_await stored.Guard(this);
    } else if (shop.FindShopData(type)) {
      section = CreateReward::RandomShopRewards(section);
    }
    ShopSectionModel view;
    view.Type = type;
    view.Visible = std::find(shop.VisibleContentTypes.begin(), shop.VisibleContentTypes.end(), type) !=
                   shop.VisibleContentTypes.end();
    for (size_t i = 0; i < section.PurchasedItems.size(); ++i)
      view.Cards.push_back(CardOf(section.PurchasedItems[i], type, static_cast<int>(i)));
    if (type == Section::Daily) view.CountdownSeconds = countdown;
    view.Special = SpecialOf(view);
    if (view.Visible)
      for (const ShopCardModel& c : view.Cards) model.Badge += c.Free ? 1 : 0;
    model.Sections.push_back(std::move(view));
  }
  _model = model;
  OnShopBuilt.Raise(_model);
  NotificationControl.Raise(_model.Badge);
  co_return model;
}

engine::Task<PurchaseOutcome> ShopFlow::Buy(Section section, std::string key) {
  PurchaseOutcome outcome;
  outcome.Section = section;
  outcome.Key = key;
  std::optional<PurchaseItem> found;
  for (const ShopSectionModel& s : _model.Sections)
    if (s.Type == section)
      for (const ShopCardModel& c : s.Cards)
        if (c.Item.Key == key) found = c.Item;
  if (!found)
    if (auto any = FindItem(key); any && any->first == section) found = any->second;
  if (!found) {
    outcome.Message = "the shop shows no item '" + key + "' in that section";
    OnPurchaseAnswered.Raise(outcome);
    co_return outcome;
  }
  const PurchaseItem item = *found;
  outcome.CostType = item.CostType;
  if (item.CostType == Enums::CostType::IAP) {
    auto store = BuyWithStore(key);
    co_return co_await store.Guard(this);
  }
  ShopCloudSaveController* record = ShopRecord();
  const int bought = record ? record->GetShopDataBuyCount(section, key) : -1;
  if (item.WatchCount != 0 && bought < item.BuyCount) {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedVideoAvailable()) {
      outcome.Message = "no rewarded ad is available";
      OnPurchaseAnswered.Raise(outcome);
      co_return outcome;
    }
    engine::Debug::Log("Shop Panel -> <color=#6CC88C>Rewarded Available </color>");
    ads->ShowRewardedVideo();
    engine::Debug::Log("Shop Panel -> RW Completed <color=#6CC88C> Rewarded Complete </color>");
    if (record) record->SetShopRewardedData(section, key);
    outcome.Watched = record ? record->GetShopRewardedWatchCount(section, key) : item.WatchCount;
    outcome.WatchesNeeded = item.WatchCount;
    if (outcome.Watched < item.WatchCount) {
      if (record) record->SavePlayerShopBuyData();
      outcome.WatchStep = true;
      outcome.Message = "watched " + std::to_string(outcome.Watched) + "/" + std::to_string(item.WatchCount);
      OnPurchaseAnswered.Raise(outcome);
      co_return outcome;
    }
  }
  if (item.CostValue > 0 && BalanceOf(item.CostType) < item.CostValue) {
    outcome.Message = "not enough to pay the price";
    if (item.CostType == Enums::CostType::Diamond) OfferManager::OnOfferPanelView.Raise(OfferType::Diamond);
    if (item.CostType == Enums::CostType::Gold) OfferManager::OnOfferPanelView.Raise(OfferType::Gold);
    OnPurchaseAnswered.Raise(outcome);
    co_return outcome;
  }
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    outcome.Message = "the cloud services did not start";
    OnPurchaseAnswered.Raise(outcome);
    co_return outcome;
  }
  const std::string purchaseKey = PurchaseKeyFor(section, key);
  auto call = code->CloudCodePurchaseShopItem(section, key, purchaseKey);
  CloudCodeManager::CallResult r = co_await call.Guard(this);
  PurchaseOutcome answered = ReadOutcome(r);
  answered.Section = section;
  answered.Key = key;
  answered.CostType = item.CostType;
  answered.PurchaseKey = purchaseKey;
  answered.Watched = outcome.Watched;
  answered.WatchesNeeded = outcome.WatchesNeeded;
  // A call with no answer keeps its key, so the same purchase is sent again, never a second one.
  if (r.Answered) PlayerPrefsManager::DeletePlayerPrefKey(PendingPurchaseKey);
  record = ShopRecord();
  if (answered.Granted && record) {
    record->SetShopData(section, key);
    if (item.WatchCount != 0) record->RemoveShopRewardedSingleData(section, key);
    record->SavePlayerShopBuyData();
  }
  if (answered.Granted) {
    // The records the grant touched, and the one the price came from.
    std::vector<SingleReward> touched = answered.Rewards;
    if (answered.Charged > 0) touched.push_back(SingleReward{PaidWith(item.CostType), 0, 0, 0});
    auto reread = code->RereadGranted(touched);
    co_await reread.Guard(this);
    OfferManager::OnCompletedPurchase.Raise();
  } else {
    engine::Debug::LogWarning("Shop: the purchase of '{0}' was refused ({1}): {2}", key, answered.Status,
                              answered.Message);
  }
  int badge = 0;
  for (ShopSectionModel& s : _model.Sections) {
    for (ShopCardModel& c : s.Cards) {
      if (s.Type == section && c.Item.Key == key) c = CardOf(c.Item, section, c.Index);
      if (s.Visible && c.Free) ++badge;
    }
  }
  if (badge != _model.Badge) {
    _model.Badge = badge;
    NotificationControl.Raise(badge);
  }
  OnPurchaseAnswered.Raise(answered);
  co_return answered;
}

engine::Task<PurchaseOutcome> ShopFlow::BuyWithStore(std::string key) {
  PurchaseOutcome outcome;
  outcome.CostType = Enums::CostType::IAP;
  outcome.Key = key;
  if (auto item = FindItem(key)) outcome.Section = item->first;
  auto product = sdk::TestStore::Find(key);
  if (!product) {
    outcome.Message = "the store sells no '" + key + "' (no product or price text)";
    engine::Debug::LogError("Shop: {0}", outcome.Message);
    OnPurchaseAnswered.Raise(outcome);
    co_return outcome;
  }
  sdk::StorePurchase purchase = sdk::TestStore::Purchase(key, cloud::Authentication::PlayerId());
  outcome.StoreAnswer = sdk::TestStore::AnswerName(purchase.Answer);
  if (purchase.Answer != sdk::StoreAnswer::Ok || !purchase.Receipt) {
    outcome.Message = purchase.Message;
    OnPurchaseAnswered.Raise(outcome);
    co_return outcome;
  }
  auto verify = VerifyReceipt(purchase.Receipt->OrderId, engine::json::WriteValue(*purchase.Receipt),
                              purchase.Receipt->ProductId);
  PurchaseOutcome answered = co_await verify.Guard(this);
  answered.StoreAnswer = outcome.StoreAnswer;
  if (answered.Granted)
    SendDealClaim(-1, -1, static_cast<int>(Enums::CostType::USD), PriceAmount(product->PriceText), answered.Rewards);
  OnPurchaseAnswered.Raise(answered);
  co_return answered;
}

engine::Task<PurchaseOutcome> ShopFlow::VerifyReceipt(std::string orderId, engine::Json receipt,
                                                      std::string productId) {
  PurchaseOutcome outcome;
  outcome.CostType = Enums::CostType::IAP;
  outcome.OrderId = orderId;
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    outcome.Message = "the cloud services did not start; the store's transaction stays open";
    co_return outcome;
  }
  auto call = code->CloudCodeVerifyPurchase(orderId, std::move(receipt));
  CloudCodeManager::CallResult r = co_await call.Guard(this);
  PurchaseOutcome answered = ReadOutcome(r);
  answered.CostType = Enums::CostType::IAP;
  answered.OrderId = orderId;
  answered.Key = productId;
  if (auto found = FindItem(productId)) answered.Section = found->first;
  if (!r.Answered) {
    // Unanswered: the transaction stays open and is sent again at the next start.
    co_return answered;
  }
  auto item = FindItem(productId);
  const bool oneOff = item && item->second.BuyCount == 1;
  // Finished once the service answered: a grant, or a refusal the store cannot mend by retrying.
  sdk::TestStore::Finish(orderId, answered.Granted && oneOff);
  if (answered.Granted) {
    if (ShopCloudSaveController* record = ShopRecord(); record && item) {
      record->SetShopData(item->first, productId);
      record->SavePlayerShopBuyData();
    }
    auto reread = code->RereadGranted(answered.Rewards);
    co_await reread.Guard(this);
    engine::Debug::Log("Shop: '{0}' granted ({1})", productId, item ? item->second.Reward.Name : std::string());
    // The item's own listeners first (an offer reports its claim), then every completion listener.
    OnItemPurchaseCompleted.Raise(productId);
    OfferManager::OnCompletedPurchase.Raise();
  }
  co_return answered;
}

engine::Task<int> ShopFlow::ResumeUnfinishedPurchases() {
  int sent = 0;
  const std::string player = cloud::Authentication::PlayerId();
  for (const sdk::StoreReceipt& receipt : sdk::TestStore::Unfinished()) {
    if (receipt.PlayerId != player) continue;
    auto verify = VerifyReceipt(receipt.OrderId, engine::json::WriteValue(receipt), receipt.ProductId);
    PurchaseOutcome answered = co_await verify.Guard(this);
    OnPurchaseAnswered.Raise(answered);
    ++sent;
  }
  co_return sent;
}

engine::Task<LadderModel> ShopFlow::BuildLadder() {
  LadderModel ladder;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  CloudCodeManager* code = CloudCodeManager::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!remote || !code || !hub || !hub->RefreshDataController) co_return ladder;
  ladder.Path = remote->RewardLadderPathData;
  auto query = code->GetRefreshData(Enums::RefreshTypes::RewardLadder, Enums::Recurrence::Daily);
  CloudCodeManager::RefreshTime time = co_await query.Guard(this);
  if (time.Failed) {
    engine::Debug::LogError("Reward ladder: the refresh time could not be read; the ladder is not built");
    co_return ladder;
  }
  auto restore = [&] {
    CS_RefreshData entry =
        hub->RefreshDataController->GetPlayerRefreshData(Enums::RefreshTypes::RewardLadder, Enums::Recurrence::Daily);
    if (!entry.RefreshSaveData || entry.RefreshSaveData->empty()) return false;
    auto parsed = engine::json::Parse(*entry.RefreshSaveData);
    RewardPath path;
    if (!parsed || !engine::json::ReadValue(*parsed, path)) {
      engine::Debug::LogError("Reward ladder: the stored path does not read; a new one is rolled");
      return false;
    }
    ladder.Path = std::move(path);
    return true;
  };
  const bool running = !time.HasExpired && time.TimeRemaining != kNoTimer;
  if (!running) {
    // A new period: an expired ladder that was not finished keeps its rolled path; otherwise a new roll.
    const int kept = PlayerPrefsManager::GetIntPlayerData(LadderIndexKey);
    const bool unfinished = time.HasExpired && kept < static_cast<int>(ladder.Path.PathRewards.size());
    if (!(unfinished && restore())) ladder.Path = CreateReward::RandomRewardLadder(ladder.Path);
    CS_RefreshData entry;
    entry.RefreshSaveData = engine::json::WriteValue(ladder.Path).dump();
    entry.RefreshTime = "";
    entry.Recurrence = Enums::Recurrence::Daily;
    auto set = code->SetRefreshData(entry, Enums::RefreshTypes::RewardLadder);
    if (!co_await set.Guard(this)) engine::Debug::LogError("Reward ladder: the service did not start a period");
    auto again = code->GetRefreshData(Enums::RefreshTypes::RewardLadder, Enums::Recurrence::Daily);
    time = co_await again.Guard(this);
  } else {
    restore();
  }
  // The claims made are the service's.
  auto state = code->CloudCodeRewardLadderState();
  CloudCodeManager::CallResult r = co_await state.Guard(this);
  if (r.Ok() && r.Reply.is_object()) {
    ladder.Period = r.Reply.value("period", -1);
    ladder.Index = r.Reply.value("index", 0);
  } else {
    engine::Debug::LogError("Reward ladder: the service's state could not be read: {0}", r.Error);
    ladder.Index = PlayerPrefsManager::GetIntPlayerData(LadderIndexKey);
  }
  PlayerPrefsManager::SaveIntPlayerData(LadderIndexKey, ladder.Index);
  ladder.Finished = ladder.Index >= static_cast<int>(ladder.Path.PathRewards.size());
  ladder.HoursLeft = time.Failed ? 0 : static_cast<int>(std::floor(time.TimeRemaining / 3600.0f));
  ladder.Built = true;
  _ladder = ladder;
  OnLadderChanged.Raise(_ladder);
  co_return ladder;
}

engine::Task<PurchaseOutcome> ShopFlow::ClaimLadderStep() {
  PurchaseOutcome outcome;
  // Every answer reaches the panel, a refusal too, so its claim button is free again.
  auto refuse = [&outcome](std::string message) {
    outcome.Message = std::move(message);
    OnLadderClaimAnswered.Raise(outcome);
    return outcome;
  };
  if (!_ladder.Built) {
    engine::Debug::Log("Reward Ladder Not inited yet");
    co_return refuse("the ladder is not built yet");
  }
  if (_ladder.Finished || _ladder.Period < 0)
    co_return refuse(_ladder.Finished ? "the ladder is finished; a new one comes with the next period"
                                      : "no ladder period is running");
  CloudCodeManager* code = CloudCodeManager::Instance();
  AdManager* ads = AdManager::Instance();
  if (!code) co_return refuse("the cloud services did not start");
  if (ads) ads->ShowRewardedVideo();
  auto call = code->CloudCodeClaimRewardLadder(_ladder.Index, _ladder.Period);
  CloudCodeManager::CallResult r = co_await call.Guard(this);
  outcome = ReadOutcome(r);
  if (outcome.Granted) {
    // What the service granted for this step, not the path's roll.
    if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) {
      using T = Enums::RewardType;
      const auto& got = outcome.Rewards;
      product->FreeRewardsClaim(_ladder.Index, _ladder.Index, GetRewardCount(got, T::BattleToken),
                                GetRewardCount(got, T::Gold), GetRewardCount(got, T::CharacterToken),
                                CountOf(got, T::USD), GetRewardCount(got, T::Diamond));
    }
    _ladder.Index = r.Reply.value("index", _ladder.Index + 1);
    _ladder.Finished = _ladder.Index >= static_cast<int>(_ladder.Path.PathRewards.size());
    PlayerPrefsManager::SaveIntPlayerData(LadderIndexKey, _ladder.Index);
    auto reread = code->RereadGranted(outcome.Rewards);
    co_await reread.Guard(this);
  } else {
    engine::Debug::LogWarning("Reward ladder: step {0} refused ({1}): {2}", _ladder.Index, outcome.Status,
                              outcome.Message);
  }
  OnLadderChanged.Raise(_ladder);
  OnLadderClaimAnswered.Raise(outcome);
  co_return outcome;
}
