#pragma once
// The shop's calls, outside its views: building the catalogue's sections (the Daily, Weekly and
// Monthly ones from the service's refresh entries, the others drawn anew), a card's purchase
// (the service charges and grants; the card shows the reply's grant), a real-money purchase through
// the test store and the service's receipt check, and the free-rewards ladder (its rolled path kept
// by the service, a step claimed once per period). Views raise ShopRequests; this answers them.
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/ShopContents.h"
#include "common/SingleReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "remote/RewardPath.h"

struct ShopCardModel {
  PurchaseItem Item;
  int Index = 0;
  std::string PriceText;  // the cost value, or the store's price text of a real-money item
  bool Affordable = false;
  int Bought = 0;    // buys counted for (section, key)
  int BuysLeft = 0;  // -1: unlimited
  int Watched = 0;   // rewarded steps watched towards the next claim
  bool Claimed = false;
  bool Free = false;  // a free card still to be claimed counts towards the badge
  bool operator==(const ShopCardModel& other) const;
};

// The one large card (or information panel) of a special section, bound to its first item.
struct ShopSpecialModel {
  std::string Kind;                // "SeasonPassPurchase", "PremiumWheelPurchase", "NoAdsShopInfo"
  std::string Key;                 // the bound item; "" for the information panel
  std::vector<std::string> Texts;  // terms with their parameters, as shown
  bool ButtonActs = false;
  bool operator==(const ShopSpecialModel&) const = default;
};

struct ShopSectionModel {
  Enums::ShopContentType Type = Enums::ShopContentType::Daily;
  bool Visible = false;
  std::vector<ShopCardModel> Cards;  // ordinary cards; none in a special section
  std::optional<ShopSpecialModel> Special;
  std::optional<int> CountdownSeconds;  // the Daily section's time to its next refresh
  bool operator==(const ShopSectionModel&) const = default;
};

struct ShopModel {
  std::vector<ShopSectionModel> Sections;  // in build and screen order
  int Badge = 0;                           // free cards still to be claimed
  bool operator==(const ShopModel&) const = default;
};

struct PurchaseOutcome {
  // The card that asked: its section and key (a store purchase: the section that lists the key).
  Enums::ShopContentType Section = Enums::ShopContentType::Daily;
  std::string Key;
  bool Granted = false;
  // A rewarded step was counted and the claim needs more of them (nothing was refused).
  bool WatchStep = false;
  int Status = 0;  // the service's status; 0 when no call was made
  std::string Message;
  std::vector<SingleReward> Rewards;  // what the service granted
  double Charged = 0;
  Enums::CostType CostType = Enums::CostType::Gold;
  std::string PurchaseKey;
  // A rewarded step was watched and the claim needs more: watched / needed.
  int Watched = 0, WatchesNeeded = 0;
  // Real money: the store's answer and order.
  std::string StoreAnswer;
  std::string OrderId;
};

struct LadderModel {
  RewardPath Path;
  int Index = 0;      // claims made in the running ladder
  int Period = -1;    // the service's period; -1 when none runs
  int HoursLeft = 0;  // of the completion wait
  bool Finished = false;
  bool Built = false;
};

class ShopFlow : public engine::Component, public engine::Singleton<ShopFlow> {
 public:
  static inline engine::Event<const PurchaseOutcome&> OnPurchaseAnswered;
  static inline engine::Event<const ShopModel&> OnShopBuilt;
  static inline engine::Event<const LadderModel&> OnLadderChanged;
  // A ladder claim's answer (granted or refused), after OnLadderChanged.
  static inline engine::Event<const PurchaseOutcome&> OnLadderClaimAnswered;
  // A real-money item was granted (its key), before OfferManager::OnCompletedPurchase.
  static inline engine::Event<std::string> OnItemPurchaseCompleted;
  // A hero was lent for the next match (the hero offer's lend, after its rewarded step).
  static inline engine::Event<int> OnHeroLent;
  // The shop badge's count (free cards still to be claimed), after every build and claim.
  static inline engine::Event<int> NotificationControl;
  // Local preference: the purchase key kept until its call is answered (JSON {section, key, purchaseKey}).
  static constexpr const char* PendingPurchaseKey = "ShopPendingPurchase";
  // Local preference: claims made in the running ladder (restored from the service at each build).
  static constexpr const char* LadderIndexKey = "CurrentLadderRewardIndex";

  static ShopFlow* CreateDefault();

  // Builds every section of the remote configuration's list; awaits the service's refresh entries.
  engine::Task<ShopModel> Build();
  const ShopModel& Model() const { return _model; }
  // The card model of an item as the records hold it now.
  static ShopCardModel CardOf(const PurchaseItem& item, Enums::ShopContentType section, int index);

  engine::Task<PurchaseOutcome> Buy(Enums::ShopContentType section, std::string key);
  engine::Task<PurchaseOutcome> BuyWithStore(std::string key);
  // Receipts the store still holds open (an earlier run ended before the service answered).
  engine::Task<int> ResumeUnfinishedPurchases();

  engine::Task<LadderModel> BuildLadder();
  engine::Task<PurchaseOutcome> ClaimLadderStep();
  const LadderModel& Ladder() const { return _ladder; }

  // The first item of that key over every catalogue section, with its section; nothing when none.
  static std::optional<std::pair<Enums::ShopContentType, PurchaseItem>> FindItem(const std::string& key);
  // The countdown text: the term's text, then hours ("h "), minutes ("m") and, under a minute,
  // seconds ("s"), each only when above 0; whole days are not shown.
  static std::string CountdownText(const std::string& prefix, int seconds);
  static Enums::Recurrence RecurrenceOf(Enums::ShopContentType type);
  // The MaxAmount of the first reward of that type, truncated; 0 when none.
  static int GetRewardCount(const std::vector<SingleReward>& rewards, Enums::RewardType type);
  // What "shop_open" sends as its deal list while the deals are not reported.
  static constexpr const char* DealListText = "daily,regular,gems,gold,heroes";
  // The special card of NoAds, SeasonPass, PremiumWheel and MegaWheel sections (the section's
  // visibility may change); nothing for an ordinary section.
  static std::optional<ShopSpecialModel> SpecialOf(ShopSectionModel& section);

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  // The confirm panel opened for a card: "shop_deal_claim" with the card's item.
  // A build asked for by a view (the page's start, a records load, a countdown's end).
  void RequestBuild();
  engine::Task<void> RunRequestedBuilds();
  // Lends a hero for the next match: the player's own one kept in "RewardedHeroLast".
  static void LendHero(int heroId, bool rewarded);
  static void ConfirmOpened(Enums::ShopContentType section, const std::string& key, int index);
  engine::Task<std::vector<PurchaseItem>> StoredSection(ShopContent section, int& countdown);
  engine::Task<PurchaseOutcome> VerifyReceipt(std::string orderId, engine::Json receipt, std::string productId);

  ShopModel _model;
  LadderModel _ladder;
  bool _building = false;
  bool _buildAgain = false;
  engine::Subscriptions _subscriptions;
};
