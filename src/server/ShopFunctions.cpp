/*
 * Sells shop items, grants store orders and pays out the reward ladder, working from the service's
 * own copy of each item or path. The purchase and claim handlers find what is asked for, check
 * limits, resolve the reward, record the purchase or claim and grant through ServerRewards.
 * CheckRefreshEntry is the other half: it tests the shop lists and ladder paths a client sends
 * before they are stored, and FindItem and RunningLadder later read those stored contents back.
 * Buy counts, daily totals, orders and ladder claims live in four database tables that
 * EnsureTables creates.
 */
#include "server/ShopFunctions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

#include "common/AppConstants.h"
#include "common/HeroCatalogue.h"
#include "common/ShopContents.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/TestStore.h"
#include "records/CloudDataConstants.h"
#include "records/RecordJson.h"
#include "remote/RewardLadderRoll.h"
#include "server/RefreshTimeFunctions.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;
using Section = Enums::ShopContentType;

// The highest section number a purchase may name. PurchaseShopItem checks against it before it
// casts the number to Section, so a section added after Extra2 needs this raised.
constexpr int64_t kLastSection = static_cast<int64_t>(Section::Extra2);

// The catalogue of the content the service runs with, read once per content folder.
const ShopContents& Catalogue() {
  // The lock covers the file read, so each content folder is read once. Entries are never removed
  // and std::map does not move them, which is why the references and pointers handed out stay
  // valid without the lock.
  static std::mutex mutex;
  static std::map<std::string, ShopContents> cache;
  std::lock_guard lock(mutex);
  const std::string root = engine::Application::ContentPath().string();
  auto it = cache.find(root);
  if (it != cache.end()) return it->second;
  ShopContents catalogue;
  std::ifstream in(engine::Application::ContentPath() / "design" / "shop.json", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto parsed = engine::json::Parse(text);
  if (!parsed || !parsed->is_object() || !parsed->contains("ShopContents") ||
      !engine::json::ReadValue((*parsed)["ShopContents"], catalogue)) {
    engine::Debug::LogError("Shop service: the catalogue design/shop.json does not read; nothing is sold from it");
    // Drops whatever was read before the failure. The empty catalogue is cached like a good one,
    // so a later change to the file is not picked up by the running process.
    catalogue = ShopContents{};
  }
  return cache.emplace(root, std::move(catalogue)).first->second;
}

const ShopContent* CatalogueSection(Section type) {
  for (const ShopContent& s : Catalogue().ShopContentList)
    if (s.ContentType == type) return &s;
  return nullptr;
}

bool IsStoredSection(Section type) {
  return type == Section::Daily || type == Section::Weekly || type == Section::Monthly;
}

Enums::Recurrence RecurrenceOf(Section type) {
  if (type == Section::Weekly) return Enums::Recurrence::Weekly;
  if (type == Section::Monthly) return Enums::Recurrence::Monthly;
  return Enums::Recurrence::Daily;
}

// The section a stored list of that recurrence holds.
Section SectionOf(Enums::Recurrence recurrence) {
  if (recurrence == Enums::Recurrence::Weekly) return Section::Weekly;
  if (recurrence == Enums::Recurrence::Monthly) return Section::Monthly;
  return Section::Daily;
}

std::mt19937_64& Random() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  return rng;
}

// Both ends can come up. `lowest` above `highest` is undefined for the distribution, so a caller
// has to rule it out.
int RollInt(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(Random()); }

bool Owns(const std::vector<int>& owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

// Whether `item` is a draw the shop could have made from candidate `c` (amount a whole multiple
// inside the range, the card's terms as listed, a hero the draw may name).
bool IsDrawOf(const RandomlyRewardShopData& c, const PurchaseItem& item, const std::vector<int>& owned) {
  // The card's terms must equal the candidate's exactly, and it must carry one reward, since Draw
  // writes exactly one.
  if (item.Key != c.ShopKey || item.CostType != c.CostType || item.CostValue != static_cast<float>(c.CostValue) ||
      item.BuyCount != c.BuyCount || item.WatchCount != c.WatchCount ||
      item.Reward.RewardContentType != c.RewardContentType || item.Reward.Reward.size() != 1)
    return false;
  const SingleReward& r = item.Reward.Reward.front();
  if (r.RewardType != c.RewardType || r.MinAmount != r.MaxAmount) return false;
  if (c.MinAmount < 0 || c.MaxAmount < c.MinAmount || c.AmountMultiply < 0) return false;
  const double amount = r.MaxAmount;
  // A zero multiplier can only produce 0; taking it apart here also keeps the division below from
  // dividing by zero.
  if (c.AmountMultiply == 0) {
    if (amount != 0) return false;
  } else {
    // With a range of 2 to 5 and a multiplier of 50, an amount of 150 gives 3 and passes; 175
    // gives 3.5 and 300 gives 6, and both fail.
    const double k = amount / c.AmountMultiply;
    if (k != std::floor(k) || k < c.MinAmount || k > c.MaxAmount) return false;
  }
  if (r.RewardType == Enums::RewardType::CharacterToken) {
    if (c.RewardID >= 0) return r.RewardID == c.RewardID;
    // Any hero on a priced card; an owned one on a free card.
    if (!HeroCatalogue::Has(r.RewardID)) return false;
    return c.CostValue != 0 || Owns(owned, r.RewardID);
  }
  return r.RewardID == c.RewardID || r.RewardID == 0;
}

// The service's own draw of a candidate, as the shop draws it.
PurchaseItem Draw(const RandomlyRewardShopData& c, const std::vector<int>& owned) {
  PurchaseItem item;
  item.Key = c.ShopKey;
  item.CostType = c.CostType;
  item.CostValue = static_cast<float>(c.CostValue);
  item.BuyCount = c.BuyCount;
  item.WatchCount = c.WatchCount;
  item.Reward.RewardContentType = c.RewardContentType;
  if (c.RewardContentType > Enums::RewardContentType::Box) item.Reward.Name = c.RewardName;
  // The roll picks the count of multiples: 2 to 5 with a multiplier of 50 gives 100, 150, 200 or
  // 250. The inner max keeps RollInt valid when the range is reversed, holding the roll at
  // MinAmount.
  const float amount = static_cast<float>(RollInt(c.MinAmount, std::max(c.MinAmount, c.MaxAmount))) *
                       static_cast<float>(c.AmountMultiply);
  int hero = c.RewardID;
  if (c.RewardType == Enums::RewardType::CharacterToken && hero < 0) {
    // A free card names one of the player's heroes. When there are none it keeps -1, which
    // GrantHeroTokens later turns into hero 0.
    if (c.CostValue != 0)
      hero = HeroCatalogue::Ids()[static_cast<size_t>(RollInt(0, static_cast<int>(HeroCatalogue::Ids().size()) - 1))];
    else
      hero = owned.empty() ? -1 : owned[static_cast<size_t>(RollInt(0, static_cast<int>(owned.size()) - 1))];
  }
  item.Reward.Reward = {SingleReward{c.RewardType, amount, amount, hero}};
  return item;
}

bool SameItem(const PurchaseItem& a, const PurchaseItem& b) {
  return engine::json::WriteValue(a) == engine::json::WriteValue(b);
}

// Whether a stored section's list is the catalogue's own list or, card by card, a draw of the
// remote candidates.
bool IsPossibleSection(cloud::FunctionContext& ctx, Section type, const std::vector<PurchaseItem>& items,
                       std::string& why) {
  if (const ShopContent* own = CatalogueSection(type);
      own && own->PurchasedItems.size() == items.size() &&
      std::equal(items.begin(), items.end(), own->PurchasedItems.begin(), SameItem))
    return true;
  const RandomlyShopData* remote = ServerRemoteConfig::For(ctx.Environment()).Shop.FindShopData(type);
  if (!remote) {
    why = "the section has no candidates and is not the catalogue's list";
    return false;
  }
  const std::vector<int> owned = ServerRewards::OwnedHeroes(ctx);
  // A card whose candidates cannot be sold is left out of a draw, so the list's cards follow the
  // slots in order, some skipped.
  size_t slot = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    bool matched = false;
    // A match uses up its slot, because the loop still steps `slot` before it stops. For slots A,
    // B, C with different candidates, cards A, C pass with B skipped; C, A fail because no slot is
    // left after C to match A. Two cards cannot come from one slot either.
    for (; slot < remote->RandomlyRewardShopDataLists.size() && !matched; ++slot)
      for (const RandomlyRewardShopData& c : remote->RandomlyRewardShopDataLists[slot].RandomlyRewardData)
        if (IsDrawOf(c, items[i], owned)) {
          matched = true;
          break;
        }
    if (!matched) {
      why = "card " + std::to_string(i) + " ('" + items[i].Key + "') is not a draw of the section's candidates";
      return false;
    }
  }
  return true;
}

// The whole-number and range tests come before the cast, so only a value that fits reaches the
// remainder. With a range of 100 to 500 and a step of 50, 150 passes while 160 and 550 fail.
bool InRoll(float value, int lowest, int highest, int step) {
  return value == std::floor(value) && value >= static_cast<float>(lowest) && value <= static_cast<float>(highest) &&
         static_cast<int>(value) % step == 0;
}

// Whether a ladder path is a roll of the remote path: the same steps, each single gold, diamond
// or hero-token step with amounts inside the roll's ranges, every other step as configured.
bool IsPossibleLadder(cloud::FunctionContext& ctx, const RewardPath& sent, std::string& why) {
  const RewardPath& remote = ServerRemoteConfig::For(ctx.Environment()).RewardLadder;
  if (remote.PathRewards.empty()) {
    why = "the service has no ladder path";
    return false;
  }
  if (sent.SeasonId != remote.SeasonId || sent.RoadValues != remote.RoadValues ||
      sent.PathRewards.size() != remote.PathRewards.size()) {
    why = "the ladder does not have the configured steps";
    return false;
  }
  const std::vector<int> owned = ServerRewards::OwnedHeroes(ctx);
  for (size_t i = 0; i < remote.PathRewards.size(); ++i) {
    const SingleRewardContent& want = remote.PathRewards[i];
    const SingleRewardContent& got = sent.PathRewards[i];
    // Set ahead of the checks so that the early returns in this pass leave a reason behind;
    // success clears it at the end.
    why = "step " + std::to_string(i) + " is not a roll of the configured step";
    if (got.RewardContentType != want.RewardContentType || got.Name != want.Name ||
        got.Reward.size() != want.Reward.size())
      return false;
    // Only a Single step with a reward is rolled. Anything else must be written the same as
    // configured, which also keeps front() below off an empty list.
    if (want.RewardContentType != Enums::RewardContentType::Single || want.Reward.empty()) {
      if (engine::json::WriteValue(got) != engine::json::WriteValue(want)) return false;
      continue;
    }
    // Only a step's first reward is rolled; those after it must match the configuration as they
    // are.
    for (size_t r = 1; r < want.Reward.size(); ++r)
      if (engine::json::WriteValue(got.Reward[r]) != engine::json::WriteValue(want.Reward[r])) return false;
    const SingleReward& w = want.Reward.front();
    const SingleReward& g = got.Reward.front();
    auto inRange = [&](const LadderRollRange& range) {
      return g.RewardType == w.RewardType && g.RewardID == 0 &&
             InRoll(g.MinAmount, range.MinLowest, range.MinHighest, range.Step) &&
             InRoll(g.MaxAmount, range.MaxLowest, range.MaxHighest, range.Step);
    };
    bool ok = false;
    switch (w.RewardType) {
      case Enums::RewardType::Gold:
        ok = inRange(RewardLadderRoll::Gold);
        break;
      case Enums::RewardType::Diamond:
        ok = inRange(RewardLadderRoll::Diamond);
        break;
      case Enums::RewardType::CharacterToken:
        // A hero-token step has two accepted forms: the fixed token amounts for an owned hero, or
        // the fixed gold amounts with id 0 that stand in for it.
        ok = (g.RewardType == Enums::RewardType::CharacterToken && Owns(owned, g.RewardID) &&
              g.MinAmount == RewardLadderRoll::HeroTokensMin && g.MaxAmount == RewardLadderRoll::HeroTokensMax) ||
             (g.RewardType == Enums::RewardType::Gold && g.RewardID == 0 &&
              g.MinAmount == RewardLadderRoll::NoHeroGoldMin && g.MaxAmount == RewardLadderRoll::NoHeroGoldMax);
        break;
      default:
        ok = engine::json::WriteValue(g) == engine::json::WriteValue(w);
        break;
    }
    if (!ok) return false;
  }
  why.clear();
  return true;
}

// Can run on each call because existing tables are left alone. The primary keys carry rules of
// their own: an order id, and a step within a player's ladder period, can be stored one time only,
// so a second plain INSERT fails.
void EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS shop_buys ("
      "  player_id TEXT NOT NULL, section INTEGER NOT NULL, item_key TEXT NOT NULL, period TEXT NOT NULL,"
      "  count INTEGER NOT NULL, PRIMARY KEY (player_id, section, item_key, period)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS shop_purchase_days ("
      "  player_id TEXT NOT NULL, day TEXT NOT NULL, count INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, day)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS store_orders ("
      "  order_id TEXT PRIMARY KEY, player_id TEXT NOT NULL, product_id TEXT NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS ladder_claims ("
      "  player_id TEXT NOT NULL, period INTEGER NOT NULL, step INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, period, step)) WITHOUT ROWID");
}

// Gives 0 when there is no row. The period is part of the key, so a new period string starts the
// count from zero without deleting old rows.
int BuyCount(cloud::FunctionContext& ctx, Section section, const std::string& key, const std::string& period) {
  auto st = ctx.Db().Prepare(
      "SELECT count FROM shop_buys WHERE player_id = ?1 AND section = ?2 AND item_key = ?3 AND period = ?4");
  st.Bind(1, ctx.PlayerId()).Bind(2, int64_t{static_cast<int>(section)}).Bind(3, key).Bind(4, period);
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

void CountBuy(cloud::FunctionContext& ctx, Section section, const std::string& key, const std::string& period) {
  ctx.Db()
      .Prepare(
          "INSERT INTO shop_buys (player_id, section, item_key, period, count) VALUES (?1, ?2, ?3, ?4, 1) "
          "ON CONFLICT (player_id, section, item_key, period) DO UPDATE SET count = count + 1")
      .Bind(1, ctx.PlayerId())
      .Bind(2, int64_t{static_cast<int>(section)})
      .Bind(3, key)
      .Bind(4, period)
      .Run();
}

// One more purchase today; false (nothing counted) past the day's limit.
bool CountPurchaseToday(cloud::FunctionContext& ctx) {
  const std::string day = ctx.Now().ToDateString();
  auto st = ctx.Db().Prepare("SELECT count FROM shop_purchase_days WHERE player_id = ?1 AND day = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, day);
  int64_t today = st.Step() ? st.Int(0) : 0;
  // At a limit of 100 the hundredth purchase finds 99 counted and goes through, and the next finds
  // 100 and is turned away.
  if (today >= ShopFunctions::PurchasesPerDay()) return false;
  ctx.Db()
      .Prepare(
          "INSERT INTO shop_purchase_days (player_id, day, count) VALUES (?1, ?2, 1) "
          "ON CONFLICT (player_id, day) DO UPDATE SET count = count + 1")
      .Bind(1, ctx.PlayerId())
      .Bind(2, day)
      .Run();
  return true;
}

// What the item grants: its listed rewards, or for a box kind a roll of the box table.
std::optional<std::vector<SingleReward>> Resolve(cloud::FunctionContext& ctx, const PurchaseItem& item,
                                                 std::string& why) {
  SingleRewardContent content = item.Reward;
  // A box item may carry a list, since Draw writes one for each card. ServerRewards::Resolve would
  // return a non-empty list as it stands, so it is cleared on the copy to get the roll.
  if (content.RewardContentType > Enums::RewardContentType::Box) content.Reward.clear();
  return ServerRewards::Resolve(ctx, ServerRemoteConfig::For(ctx.Environment()), content, why);
}

// The balance a cost type is paid from; empty for real money.
std::string PriceBalance(Enums::CostType cost) {
  switch (cost) {
    case Enums::CostType::Gold:
      return ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Gold));
    case Enums::CostType::Diamond:
      return ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Diamond));
    case Enums::CostType::USD:
      return CloudDataConstants::CS_PlayerUSDData;
    default:
      // IAP, like a value not listed, has no balance. PurchaseShopItem refuses an empty name when
      // there is a price to charge.
      return {};
  }
}

FunctionReply Refusal(cloud::FunctionContext& ctx, int status, const std::string& function, const std::string& what,
                      const std::string& why) {
  engine::Debug::LogWarning("{0} refused {1} for player {2}: {3}", function, what, ctx.PlayerId(), why);
  FunctionReply r = FunctionReply::StatusMessage(status, why);
  r.Reply["rewards"] = engine::Json::array();
  return r;
}

struct FoundItem {
  PurchaseItem Item;
  std::string Period;  // the buy counts' period: the Daily entry's stamp count, "" for the others
};

// The item of (section, key) as the service holds it; nothing with `status` and `why` when none.
std::optional<FoundItem> FindItem(cloud::FunctionContext& ctx, Section section, const std::string& key, int& status,
                                  std::string& why) {
  // Stored sections come from the refresh record, or from the catalogue when nothing is stored.
  // Other sections are looked up among the remote candidates first, then in the catalogue, so a
  // remote card hides a catalogue item with the same key. `status` and `why` are set only when
  // nothing is returned.
  FoundItem found;
  if (IsStoredSection(section)) {
    PlayerRefreshData refresh;
    if (!RefreshTimeFunctions::ReadRefresh(ctx, refresh)) {
      status = 423;
      why = "the stored refresh record cannot be read";
      return std::nullopt;
    }
    const CS_RefreshData* entry = RefreshTimeFunctions::FindEntry(refresh.ShopRefreshData, RecurrenceOf(section));
    std::vector<PurchaseItem> items;
    // A section whose period has run out sells nothing until it is stamped again; one that was
    // never stamped falls through to the catalogue's list.
    if (entry && !RefreshTimeFunctions::IsRunning(ctx, *entry)) {
      status = 409;
      why = "the section's period has ended; the shop refreshes it first";
      return std::nullopt;
    }
    if (entry && entry->RefreshSaveData && !entry->RefreshSaveData->empty()) {
      auto parsed = engine::json::Parse(*entry->RefreshSaveData);
      if (!parsed || !engine::json::ReadValue(*parsed, items)) {
        status = 423;
        why = "the section's stored items cannot be read";
        return std::nullopt;
      }
    } else if (const ShopContent* own = CatalogueSection(section)) {
      items = own->PurchasedItems;
    }
    // A RefreshCount of 7 gives "p7", so Daily limits start over when the stamp count moves on.
    // Other sections keep "" and their counts run on across refreshes.
    if (section == Section::Daily) found.Period = entry ? "p" + std::to_string(entry->RefreshCount) : "p0";
    for (const PurchaseItem& item : items)
      if (item.Key == key) {
        found.Item = item;
        return found;
      }
  } else {
    const RandomlyShopData* remote = ServerRemoteConfig::For(ctx.Environment()).Shop.FindShopData(section);
    if (remote)
      for (const auto& slot : remote->RandomlyRewardShopDataLists)
        for (const RandomlyRewardShopData& c : slot.RandomlyRewardData)
          if (c.ShopKey == key) {
            // Drawn anew on each call, so amount and hero are settled by this purchase and the
            // reply tells the client what they were.
            found.Item = Draw(c, ServerRewards::OwnedHeroes(ctx));
            return found;
          }
    if (const ShopContent* own = CatalogueSection(section))
      for (const PurchaseItem& item : own->PurchasedItems)
        if (item.Key == key) {
          found.Item = item;
          return found;
        }
  }
  status = 404;
  why = "the section holds no item '" + key + "'";
  return std::nullopt;
}

// The item and its price come from FindItem; the client sends only section and key. Checks on the
// item come first, then the day's total, then the reward is resolved, and only after that is the
// price taken, the reward granted and the buy counted.
FunctionReply PurchaseShopItem(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto section = static_cast<Section>(in.Int("section", 0, kLastSection));
  std::string key = in.Text("key", 1, 128);
  if (!in) return in.Refusal();
  const std::string what = "'" + key + "' of section " + std::to_string(static_cast<int>(section));
  EnsureTables(ctx);
  int status = 0;
  std::string why;
  auto found = FindItem(ctx, section, key, status, why);
  if (!found) return Refusal(ctx, status, "purchaseShopItem", what, why);
  const PurchaseItem& item = found->Item;
  // Real-money items go through verifyPurchase, which asks for a receipt; without this check an
  // IAP item priced at 0 would be given away here.
  if (item.CostType == Enums::CostType::IAP)
    return Refusal(ctx, 403, "purchaseShopItem", what, "a real-money item is paid through the store");
  if (!std::isfinite(item.CostValue) || item.CostValue < 0)
    return Refusal(ctx, 422, "purchaseShopItem", what, "the item has no valid price");
  // A negative id passes because the grant then chooses the hero. An id the catalogue lacks would
  // otherwise get its own entry in the heroes record.
  for (const SingleReward& r : item.Reward.Reward)
    if (r.RewardType == Enums::RewardType::CharacterToken && r.RewardID >= 0 && !HeroCatalogue::Has(r.RewardID))
      return Refusal(ctx, 422, "purchaseShopItem", what, "the item names a hero the game does not have");
  int bought = BuyCount(ctx, section, key, found->Period);
  // A negative BuyCount means no limit. With a limit of 3, two earlier buys still pass and three
  // do not.
  if (item.BuyCount >= 0 && bought >= item.BuyCount)
    return Refusal(ctx, 409, "purchaseShopItem", what, "no buys of this item are left");
  // Counts as well as checks, so it stands after the refusals above: those do not use up the day's
  // purchases.
  if (!CountPurchaseToday(ctx)) return Refusal(ctx, 429, "purchaseShopItem", what, "no more purchases fit in this day");
  // Resolved before the charge, so an item whose reward cannot be worked out costs nothing.
  auto rewards = Resolve(ctx, item, why);
  if (!rewards) return Refusal(ctx, 204, "purchaseShopItem", what, "the item's reward cannot be resolved: " + why);
  const std::string reference = "purchaseShopItem:" + std::to_string(static_cast<int>(section)) + "/" + key;
  double charged = 0;
  if (item.CostValue > 0) {
    const std::string balance = PriceBalance(item.CostType);
    if (balance.empty()) return Refusal(ctx, 422, "purchaseShopItem", what, "unknown cost type");
    // The small margin absorbs rounding in sums of dollars: a balance of 2.9999999999 still pays a
    // price of 3.
    if (ctx.Balance(balance) + 1e-9 < item.CostValue)
      return Refusal(ctx, 402, "purchaseShopItem", what, "not enough to pay the price");
    ctx.ChangeBalance(balance, -static_cast<double>(item.CostValue), reference);
    charged = item.CostValue;
  }
  std::vector<SingleReward> granted = ServerRewards::Grant(ctx, *rewards, reference);
  CountBuy(ctx, section, key, found->Period);
  FunctionReply reply = FunctionReply::StatusMessage(200, "Purchased");
  reply.Reply["rewards"] = engine::json::WriteValue(granted);
  reply.Reply["costType"] = static_cast<int>(item.CostType);
  reply.Reply["charged"] = charged;
  reply.Reply["buyCount"] = bought + 1;
  reply.Reply["buysLeft"] = item.BuyCount < 0 ? -1 : item.BuyCount - bought - 1;
  reply.Reply["key"] = key;
  reply.Reply["section"] = static_cast<int>(section);
  return reply;
}

// The first real-money item of that key over every section, with its section.
std::optional<std::pair<Section, PurchaseItem>> RealMoneyItem(const std::string& key) {
  for (const ShopContent& s : Catalogue().ShopContentList)
    for (const PurchaseItem& item : s.PurchasedItems)
      if (item.CostType == Enums::CostType::IAP && item.Key == key) return std::make_pair(s.ContentType, item);
  return std::nullopt;
}

// Turns a store receipt into rewards. The receipt must match the order id, carry the store's
// signature and belong to the calling player before its product is looked up, and the grant comes
// from the catalogue's item, not from the receipt.
FunctionReply VerifyPurchase(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string orderId = in.Text("orderId", 1, 128);
  engine::Json sent = in.Value("receipt", 4096);
  if (!in) return in.Refusal();
  sdk::StoreReceipt receipt;
  if (!sent.is_object() || !engine::json::ReadValue(sent, receipt))
    return Refusal(ctx, 400, "verifyPurchase", "order " + orderId, "the receipt does not have its form");
  const std::string what = "order " + orderId + " of '" + receipt.ProductId + "'";
  // The order id argument is what store_orders records, so it has to be the signed one; otherwise
  // one receipt could be redeemed under many ids.
  if (receipt.OrderId != orderId) return Refusal(ctx, 400, "verifyPurchase", what, "the receipt is of another order");
  if (!sdk::TestStore::Verify(receipt, sdk::TestStore::Key()))
    return Refusal(ctx, 403, "verifyPurchase", what, "the receipt's signature is not the store's");
  if (receipt.PlayerId != ctx.PlayerId())
    return Refusal(ctx, 403, "verifyPurchase", what, "the receipt is another player's");
  EnsureTables(ctx);
  {
    // Looks at the order id alone, not the player, so an order is granted once across all players.
    auto st = ctx.Db().Prepare("SELECT player_id FROM store_orders WHERE order_id = ?1");
    st.Bind(1, orderId);
    if (st.Step()) return Refusal(ctx, 409, "verifyPurchase", what, "the order was granted already");
  }
  auto product = RealMoneyItem(receipt.ProductId);
  if (!product) return Refusal(ctx, 404, "verifyPurchase", what, "the catalogue sells no such product");
  const auto& [section, item] = *product;
  for (const SingleReward& r : item.Reward.Reward)
    if (r.RewardType == Enums::RewardType::CharacterToken && r.RewardID >= 0 && !HeroCatalogue::Has(r.RewardID))
      return Refusal(ctx, 422, "verifyPurchase", what, "the product names a hero the game does not have");
  // The period is "" whatever the section, so limits on real-money items span the player's whole
  // history, Daily included.
  int bought = BuyCount(ctx, section, item.Key, "");
  if (item.BuyCount >= 0 && bought >= item.BuyCount)
    return Refusal(ctx, 409, "verifyPurchase", what, "the player holds this product already");
  std::string why;
  auto rewards = Resolve(ctx, item, why);
  if (!rewards) return Refusal(ctx, 204, "verifyPurchase", what, "the product's reward cannot be resolved: " + why);
  // Written ahead of the grant; the order id is the primary key, so a second insert of the same
  // order fails before anything is credited.
  ctx.Db()
      .Prepare("INSERT INTO store_orders (order_id, player_id, product_id) VALUES (?1, ?2, ?3)")
      .Bind(1, orderId)
      .Bind(2, ctx.PlayerId())
      .Bind(3, receipt.ProductId)
      .Run();
  CountBuy(ctx, section, item.Key, "");
  std::vector<SingleReward> granted = ServerRewards::Grant(ctx, *rewards, "verifyPurchase:" + orderId);
  FunctionReply reply = FunctionReply::StatusMessage(200, "Purchased");
  reply.Reply["rewards"] = engine::json::WriteValue(granted);
  reply.Reply["orderId"] = orderId;
  reply.Reply["productId"] = receipt.ProductId;
  reply.Reply["section"] = static_cast<int>(section);
  reply.Reply["buyCount"] = bought + 1;
  return reply;
}

struct Ladder {
  // Points into the PlayerRefreshData given to RunningLadder, so that record must outlive the
  // Ladder.
  const CS_RefreshData* Entry = nullptr;
  RewardPath Path;
  // Claims made in the period, which is also the index of the next step to claim, because steps
  // are claimed in order.
  int Claimed = 0;
};

// The running ladder: its stored entry and path and the steps claimed in its period.
std::optional<Ladder> RunningLadder(cloud::FunctionContext& ctx, PlayerRefreshData& refresh, int& status,
                                    std::string& why) {
  if (!RefreshTimeFunctions::ReadRefresh(ctx, refresh)) {
    status = 423;
    why = "the stored refresh record cannot be read";
    return std::nullopt;
  }
  Ladder ladder;
  ladder.Entry = RefreshTimeFunctions::FindEntry(refresh.RewardLadderRefreshData, Enums::Recurrence::Daily);
  if (!ladder.Entry || !RefreshTimeFunctions::IsRunning(ctx, *ladder.Entry)) {
    // RewardLadderState tells this case from an unreadable record by the 409, so the two codes
    // must stay distinct.
    status = 409;
    why = "no ladder period is running";
    return std::nullopt;
  }
  ladder.Path = ServerRemoteConfig::For(ctx.Environment()).RewardLadder;
  if (ladder.Entry->RefreshSaveData && !ladder.Entry->RefreshSaveData->empty()) {
    auto parsed = engine::json::Parse(*ladder.Entry->RefreshSaveData);
    if (!parsed || !engine::json::ReadValue(*parsed, ladder.Path)) {
      status = 423;
      why = "the stored ladder cannot be read";
      return std::nullopt;
    }
  }
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare("SELECT COUNT(*) FROM ladder_claims WHERE player_id = ?1 AND period = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, int64_t{ladder.Entry->RefreshCount});
  ladder.Claimed = st.Step() ? static_cast<int>(st.Int(0)) : 0;
  return ladder;
}

FunctionReply ClaimRewardLadder(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto step = static_cast<int>(in.Int("step", 0, 1000));
  auto period = static_cast<int>(in.Int("period", 0));
  if (!in) return in.Refusal();
  const std::string what = "step " + std::to_string(step) + " of period " + std::to_string(period);
  PlayerRefreshData refresh;
  int status = 0;
  std::string why;
  auto ladder = RunningLadder(ctx, refresh, status, why);
  if (!ladder) return Refusal(ctx, status, "claimRewardLadder", what, why);
  // The client names the period as well as the step, so a claim prepared for one period cannot
  // land on the same step of the next.
  if (ladder->Entry->RefreshCount != period)
    return Refusal(ctx, 409, "claimRewardLadder", what, "not the running ladder's period");
  if (step >= static_cast<int>(ladder->Path.PathRewards.size()))
    return Refusal(ctx, 404, "claimRewardLadder", what, "the ladder has no such step");
  // With two steps claimed, step 2 is the one that passes: step 1 gets 409 and step 3 gets 403.
  if (step < ladder->Claimed) return Refusal(ctx, 409, "claimRewardLadder", what, "the step was claimed already");
  if (step > ladder->Claimed) return Refusal(ctx, 403, "claimRewardLadder", what, "the step before is not claimed");
  auto rewards = ServerRewards::Resolve(ctx, ServerRemoteConfig::For(ctx.Environment()),
                                        ladder->Path.PathRewards[static_cast<size_t>(step)], why);
  if (!rewards) return Refusal(ctx, 204, "claimRewardLadder", what, "the step's reward cannot be resolved: " + why);
  // The claim row is written before the grant, and its key of player, period and step makes a
  // repeated insert fail.
  ctx.Db()
      .Prepare("INSERT INTO ladder_claims (player_id, period, step) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, int64_t{period})
      .Bind(3, int64_t{step})
      .Run();
  FunctionReply reply = FunctionReply::StatusMessage(200, "Claimed");
  reply.Reply["rewards"] = engine::json::WriteValue(ServerRewards::Grant(ctx, *rewards, "claimRewardLadder:" + what));
  // Equals the new number of claims, so the client can take it as the next step, in line with what
  // rewardLadderState reports.
  reply.Reply["index"] = step + 1;
  reply.Reply["period"] = period;
  return reply;
}

// {period, index}: the running ladder's period and the claims made in it; index 0 and period -1
// when none runs.
FunctionReply RewardLadderState(cloud::FunctionContext& ctx, const engine::Json&) {
  PlayerRefreshData refresh;
  int status = 0;
  std::string why;
  auto ladder = RunningLadder(ctx, refresh, status, why);
  // 409 only means no ladder runs, which is an ordinary answer here; an unreadable record still
  // returns its error.
  if (!ladder && status != 409) return FunctionReply::StatusMessage(status, why);
  engine::Json reply = engine::Json::object();
  reply["period"] = ladder ? ladder->Entry->RefreshCount : -1;
  reply["index"] = ladder ? ladder->Claimed : 0;
  return FunctionReply::Ok(std::move(reply));
}

}  // namespace

int ShopFunctions::PurchasesPerDay() {
  return static_cast<int>(engine::Settings::GetDouble("cloud.shop.purchasesPerDay", 100));
}

// No value means this check has no objection to storing the entry; a reply is the refusal to send
// back. Lists other than the shop and the ladder are not judged here.
std::optional<cloud::FunctionReply> ShopFunctions::CheckRefreshEntry(cloud::FunctionContext& ctx, int refreshType,
                                                                     const CS_RefreshData& sent,
                                                                     const std::vector<CS_RefreshData>& stored) {
  const bool shop = refreshType == static_cast<int>(Enums::RefreshTypes::Shop);
  const bool ladder = refreshType == static_cast<int>(Enums::RefreshTypes::RewardLadder);
  if (!shop && !ladder) return std::nullopt;
  auto refuse = [&](int status, const std::string& why) {
    engine::Debug::LogWarning("SetRefreshTime refused list {0} period {1} for player {2}: {3}", refreshType,
                              static_cast<int>(sent.Recurrence), ctx.PlayerId(), why);
    return FunctionReply::StatusMessage(status, why);
  };
  // A running period keeps what it started with; a new one starts only after it ends.
  if (const CS_RefreshData* entry = RefreshTimeFunctions::FindEntry(stored, sent.Recurrence);
      entry && RefreshTimeFunctions::IsRunning(ctx, *entry))
    return refuse(409, "the period is still running");
  // An entry without content is accepted: FindItem then sells the catalogue's list and
  // RunningLadder uses the configured path.
  if (!sent.RefreshSaveData || sent.RefreshSaveData->empty()) return std::nullopt;
  auto parsed = engine::json::Parse(*sent.RefreshSaveData);
  std::string why;
  if (shop) {
    std::vector<PurchaseItem> items;
    if (!parsed || !engine::json::ReadValue(*parsed, items)) return refuse(400, "the content is not a list of items");
    // The section is worked out from the recurrence, so a list is tested against the candidates of
    // the section FindItem will later sell it as.
    if (!IsPossibleSection(ctx, SectionOf(sent.Recurrence), items, why)) return refuse(400, why);
  } else {
    RewardPath path;
    if (!parsed || !parsed->is_object() || !engine::json::ReadValue(*parsed, path))
      return refuse(400, "the content is not a ladder path");
    if (!IsPossibleLadder(ctx, path, why)) return refuse(400, why);
  }
  return std::nullopt;
}

void ShopFunctions::Register(cloud::FunctionRegistry& registry) {
  // The strings "orderId" and "period,step" name arguments that the handlers read, so renaming one
  // means changing it in both places. rewardLadderState is registered without options; it only
  // reports.
  registry.Register("purchaseShopItem", PurchaseShopItem, cloud::FunctionOptions{"purchaseKey", true});
  registry.Register("verifyPurchase", VerifyPurchase, cloud::FunctionOptions{"orderId", true});
  registry.Register("claimRewardLadder", ClaimRewardLadder, cloud::FunctionOptions{"period,step", true});
  registry.Register("rewardLadderState", RewardLadderState);
}
