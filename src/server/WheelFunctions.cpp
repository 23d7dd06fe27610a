/*
 * Runs two prize wheels and the player's piggy bank, working on the calling player's stored
 * records. A Premium wheel spin leaves a pending multiplier, which MatchStarted ties to a Hunt
 * match and MatchMultiplier reads back. The piggy wheel spends a balance and changes the bank
 * record, items change it further, and BreakPiggyBank pays its saving out as dollars and puts a
 * new bank in its place. Records are read into a copy, changed there and written back whole, so a
 * change counts only once SavePiggyBank or SaveBasic has run.
 */
#include "server/WheelFunctions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <random>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBasicData.h"
#include "records/RecordJson.h"
#include "remote/WheelMechanics.h"
#include "server/BankFunctions.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

// Off until AllowTestingSeed turns it on, and one switch for the whole process; atomic because
// handlers on several threads may read it while it is set.
std::atomic<bool> g_testingSeed{false};

// A uniform draw in [0, 1], both ends included; each server thread has its own generator.
float Draw() {
  thread_local std::mt19937 generator{std::random_device{}()};
  // A float holds every integer up to 2^24 exactly, so the division adds no rounding: 8388608
  // gives exactly 0.5, and 16777216 gives 1.
  std::uniform_int_distribution<uint32_t> bits(0, 1u << 24);
  return static_cast<float>(bits(generator)) / static_cast<float>(1u << 24);
}

std::string PiggyWheelBalance() {
  return ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::PiggyWheel));
}

// The basic record as stored (the new player's when none); nothing when it cannot be read.
std::optional<PlayerBasicData> ReadBasic(cloud::FunctionContext& ctx) {
  // A missing record and an unreadable one are kept apart: the first gives defaults, the second an
  // empty optional, which callers answer with a refusal instead of saving defaults over it.
  auto stored = ctx.Read(CloudDataConstants::CS_PlayerBasicData);
  if (!stored) return PlayerBasicData{};
  return RecordJson::FromJson<PlayerBasicData>(*stored, CloudDataConstants::CS_PlayerBasicData);
}

void SaveBasic(cloud::FunctionContext& ctx, const PlayerBasicData& basic) {
  ctx.Save(CloudDataConstants::CS_PlayerBasicData, RecordJson::ToJson(basic));
}

// A player without a record gets a fresh bank in memory only. Until a caller saves one, each
// call's bank starts at that call's own time.
std::optional<PiggyBankData> ReadPiggy(cloud::FunctionContext& ctx) {
  auto stored = ctx.Read(CloudDataConstants::CS_PiggyBankData);
  if (!stored) return WheelFunctions::NewPiggyBank(ServerRemoteConfig::For(ctx.Environment()), ctx.Now());
  auto bank = RecordJson::FromJson<PiggyBankData>(*stored, CloudDataConstants::CS_PiggyBankData);
  if (!bank) engine::Debug::LogError("The stored piggy bank of player {0} cannot be read", ctx.PlayerId());
  return bank;
}

// Finds the entry of this kind or appends one with amount 0, so callers can test and change the
// amount directly. The reference points into the vector: another call for a kind not yet listed
// may append and leave it dangling.
PiggyBankInventoryItem& Item(PiggyBankData& bank, PiggyBankInventoryType kind) {
  if (!bank.InventoryItems) bank.InventoryItems = std::vector<PiggyBankInventoryItem>{};
  for (auto& item : *bank.InventoryItems)
    if (item.Id == kind) return item;
  bank.InventoryItems->push_back({kind, 0});
  return bank.InventoryItems->back();
}

FunctionReply Unreadable(const char* function) {
  return FunctionReply::StatusMessage(423, std::string(function) + ": the stored record cannot be read");
}

// Picks a slice of the first Premium wheel in the settings and stores its reward as the player's
// pending multiplier. Nothing is paid out here; the value takes effect through MatchStarted.
FunctionReply SpinGromWheel(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  if (!in) return in.Refusal();
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  const SingleWheelData* wheel = nullptr;
  for (const SingleWheelData& w : config.Wheels.Data)
    if (w.WheelType == Enums::WheelType::Premium) {
      wheel = &w;
      break;
    }
  // A missing wheel gets a problem text of its own, so the return below also guards every later
  // use of the pointer.
  std::string problem = wheel ? WheelMechanics::Problem(*wheel) : "the service has no Premium wheel";
  if (!problem.empty()) {
    engine::Debug::LogWarning("spinGromWheel refused for player {0}: {1}", ctx.PlayerId(), problem);
    return FunctionReply::StatusMessage(409, problem);
  }
  auto basic = ReadBasic(ctx);
  if (!basic) return Unreadable("spinGromWheel");
  int handedOut = basic->PremiumWheelSpinValue;
  // PickSlice may change handedOut, the player's progress through the scripted results; the record
  // is written only when it did.
  const int index = WheelMechanics::PickSlice(wheel->Probabilities, wheel->ManuelGainRewardIndexes, handedOut, Draw());
  if (handedOut != basic->PremiumWheelSpinValue) {
    basic->PremiumWheelSpinValue = handedOut;
    SaveBasic(ctx, *basic);
  }
  // A slice worth 0 or less counts as 1, the same value a match without any spin has.
  const int value = std::max(1, wheel->GetSliceReward(index, 1));
  WheelFunctions::EnsureTables(ctx);
  // The player id is the primary key, so a new spin replaces one not yet used: a 3 followed by a 5
  // leaves 5, not 8.
  ctx.Db()
      .Prepare("INSERT OR REPLACE INTO wheel_pending (player_id, multiplier, spun_at) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, int64_t{value})
      .Bind(3, ctx.Now().ToString())
      .Run();
  return FunctionReply::Ok({{"status", 200}, {"index", index}, {"value", value}, {"spinValue", handedOut}});
}

// Spends one piggy wheel spin and puts the prize into the bank: a Hammer is stocked for a later
// break, any other item takes effect at once without passing through the inventory.
FunctionReply SpinPiggyWheel(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  if (!in) return in.Refusal();
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  const PiggyWheelData& wheel = config.PiggyWheel;
  std::string problem = WheelMechanics::Problem(wheel);
  if (!problem.empty()) {
    engine::Debug::LogWarning("spinPiggyWheel refused for player {0}: {1}", ctx.PlayerId(), problem);
    return FunctionReply::StatusMessage(409, problem);
  }
  BankFunctions::EnsureBank(ctx);
  if (ctx.Balance(PiggyWheelBalance()) < 1) return FunctionReply::StatusMessage(402, "no piggy wheel spin left");
  auto basic = ReadBasic(ctx);
  auto bank = ReadPiggy(ctx);
  // Both records are read before the spin is debited, so an unreadable one costs the player
  // nothing.
  if (!basic || !bank) return Unreadable("spinPiggyWheel");
  ctx.ChangeBalance(PiggyWheelBalance(), -1, "spinPiggyWheel");
  int handedOut = basic->PiggyWheelSpinValue;
  // The remote settings switch the scripted first results on by the type MegaUltimate.
  const bool scripted = WheelMechanics::PiggyUsesScript(wheel.WheelType);
  const int index =
      WheelMechanics::PickSlice(wheel.Probabilities, wheel.ManuelGainRewardIndexes, handedOut, Draw(), scripted);
  if (handedOut != basic->PiggyWheelSpinValue) {
    basic->PiggyWheelSpinValue = handedOut;
    SaveBasic(ctx, *basic);
  }
  const PiggyBankInventoryType kind = wheel.GetSliceReward(index, PiggyBankInventoryType::Hammer);
  if (kind == PiggyBankInventoryType::Hammer) {
    PiggyBankInventoryItem& hammer = Item(*bank, kind);
    // The sum is made in double because adding 1 to a full int would overflow before the
    // conversion could deal with it.
    hammer.Amount = engine::SaturatingToInt(static_cast<double>(hammer.Amount) + 1);
  } else if (!WheelFunctions::ApplyItem(*bank, kind, config)) {
    return FunctionReply::StatusMessage(422, "the won item's effect is not a number");
  }
  WheelFunctions::SavePiggyBank(ctx, *bank);
  return FunctionReply::Ok(
      {{"status", 200}, {"index", index}, {"kind", static_cast<int>(kind)}, {"bank", RecordJson::ToJson(*bank)}});
}

// Takes one stocked item and applies it to the bank. Both changes are made to the copy and stored
// by a single save.
FunctionReply UsePiggyItem(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto kind = static_cast<PiggyBankInventoryType>(in.Int("kind", 1, 3));
  // The kind above was cast before this check, so it must not be used until the arguments have
  // passed.
  if (!in) return in.Refusal();
  auto bank = ReadPiggy(ctx);
  if (!bank) return Unreadable("usePiggyItem");
  PiggyBankInventoryItem& item = Item(*bank, kind);
  if (item.Amount < 1) return FunctionReply::StatusMessage(402, "Cannot use inventory Item. Not enough item");
  item.Amount -= 1;
  // Returning here skips the save, so the stored bank keeps both its old values and the item.
  if (!WheelFunctions::ApplyItem(*bank, kind, ServerRemoteConfig::For(ctx.Environment())))
    return FunctionReply::StatusMessage(422, "the item's effect is not a number");
  WheelFunctions::SavePiggyBank(ctx, *bank);
  return FunctionReply::Ok({{"status", 200}, {"kind", static_cast<int>(kind)}, {"bank", RecordJson::ToJson(*bank)}});
}

// The dollar reset's rule ends with the piggy bank's reset: once per player, while the service has a
// reset time of its own.
FunctionReply ResetPiggyForUsdReset(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  if (!in) return in.Refusal();
  if (ServerRemoteConfig::For(ctx.Environment()).Game.USDResetTime.empty())
    return FunctionReply::StatusMessage(409, "the service has no dollar reset");
  if (!WheelFunctions::ResetPiggyBankForUsdReset(ctx)) return Unreadable("resetPiggyBankForUsdReset");
  // The bank is read back from storage because a repeated call resets nothing, yet still has to
  // answer with the bank the player holds now.
  return FunctionReply::Ok(
      {{"status", 200}, {"bank", ctx.Read(CloudDataConstants::CS_PiggyBankData).value_or(engine::Json())}});
}

// Dollars, wheels and hammers are added to what the player has, while piggySaving and
// piggyMultiplier replace the stored values.
FunctionReply SeedTestingDollars(cloud::FunctionContext& ctx, const engine::Json& args) {
  if (!g_testingSeed) return FunctionReply::StatusMessage(403, "seeding is for tests on a testing service only");
  cloud::FunctionArgs in(args);
  double dollars = in.Has("dollars") ? in.Number("dollars", 0, 1e6) : 0;
  // Optionals tell an absent argument from a 0: piggySaving 0 empties the bank, while leaving it
  // out keeps the saving.
  std::optional<double> saving, multiplier;
  if (in.Has("piggySaving")) saving = in.Number("piggySaving", 0, 1e6);
  if (in.Has("piggyMultiplier")) multiplier = in.Number("piggyMultiplier", 0, 1e3);
  int64_t hammers = in.Has("hammers") ? in.Int("hammers", 0, 1000) : 0;
  int64_t wheels = in.Has("piggyWheels") ? in.Int("piggyWheels", 0, 1000) : 0;
  if (!in) return in.Refusal();
  if (dollars > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, dollars, "seedTestingDollars");
  if (wheels > 0) {
    BankFunctions::EnsureBank(ctx);
    ctx.ChangeBalance(PiggyWheelBalance(), static_cast<double>(wheels), "seedTestingDollars");
  }
  FunctionReply reply = FunctionReply::StatusMessage(200, "Seeded");
  if (saving || multiplier || hammers > 0) {
    auto bank = ReadPiggy(ctx);
    if (!bank) return Unreadable("seedTestingDollars");
    if (saving) {
      bank->TotalSaving = static_cast<float>(*saving);
      // BreakPiggyBank caps the payout at the bank's size, so the size grows with the seeded
      // saving: with size 10 and saving 25, a break would otherwise count only 10.
      bank->BankSize = std::max(bank->BankSize, bank->TotalSaving);
    }
    if (multiplier) bank->RewardMultiplier = static_cast<float>(*multiplier);
    Item(*bank, PiggyBankInventoryType::Hammer).Amount += static_cast<int>(hammers);
    WheelFunctions::SavePiggyBank(ctx, *bank);
    // A break must name the bank by this start time, so the caller needs it to go on.
    reply.Reply["bankStartTime"] = bank->BankStartTime.value_or("");
  }
  return reply;
}

}  // namespace

void WheelFunctions::AllowTestingSeed(bool on) { g_testingSeed = on; }

// Runs before any statement on these two tables. The keys allow one pending multiplier per player
// and one stored multiplier per player and match.
void WheelFunctions::EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().ExecOnce(
      "CREATE TABLE IF NOT EXISTS wheel_pending (player_id TEXT PRIMARY KEY, multiplier INTEGER NOT NULL,"
      " spun_at TEXT NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS match_multipliers (player_id TEXT NOT NULL, match_id TEXT NOT NULL,"
      " multiplier INTEGER NOT NULL, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID");
}

// Uses up the pending multiplier at the start of a match. Only Hunt copies it to the match; with
// any other mode it is dropped.
void WheelFunctions::MatchStarted(cloud::FunctionContext& ctx, const std::string& matchId, Enums::GameMode mode) {
  EnsureTables(ctx);
  if (mode == Enums::GameMode::Hunt) {
    // Without a pending row the SELECT yields nothing and no row is written. A second call for the
    // same match therefore leaves the first value standing: a pending 5 is copied and deleted, and
    // the repeat finds nothing to copy.
    ctx.Db()
        .Prepare(
            "INSERT OR REPLACE INTO match_multipliers (player_id, match_id, multiplier) "
            "SELECT player_id, ?2, multiplier FROM wheel_pending WHERE player_id = ?1")
        .Bind(1, ctx.PlayerId())
        .Bind(2, matchId)
        .Run();
  }
  ctx.Db().Prepare("DELETE FROM wheel_pending WHERE player_id = ?1").Bind(1, ctx.PlayerId()).Run();
}

// Reading does not use the multiplier up, so repeated calls for a match agree. A match with no row
// counts as 1.
int WheelFunctions::MatchMultiplier(cloud::FunctionContext& ctx, const std::string& matchId) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare("SELECT multiplier FROM match_multipliers WHERE player_id = ?1 AND match_id = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId);
  return st.Step() ? std::max<int>(1, static_cast<int>(st.Int(0))) : 1;
}

PiggyBankData WheelFunctions::NewPiggyBank(const ServerConfigSnapshot& config, engine::DateTime now,
                                           const PiggyBankData* kept) {
  // A bank is named by its start: a bank that follows one started in the same second starts a
  // second later, so a Hammer sent for the broken one never names its successor.
  if (kept && kept->BankStartTime && *kept->BankStartTime == now.ToString()) now = now.AddSeconds(1);
  PiggyBankData bank;
  bank.TotalSaving = 0;
  bank.BankSize = config.PiggyBank.DefaultSize;
  bank.RewardMultiplier = 1;
  bank.BankStartTime = now.ToString();
  // FlashEffect is both a new bank's lifetime and the time a Flash item adds, so changing the
  // setting moves both: 3600 gives a new bank one hour.
  bank.BankExpireTime = now.AddSeconds(config.PiggyBank.FlashEffect).ToString();
  // Of the old bank only the inventory carries over; saving, size and multiplier start afresh.
  bank.InventoryItems = kept && kept->InventoryItems ? kept->InventoryItems : std::vector<PiggyBankInventoryItem>{};
  return bank;
}

// Unlike the handlers, this hides an unreadable record behind a fresh bank. Saving the result
// would overwrite that record.
PiggyBankData WheelFunctions::PiggyBank(cloud::FunctionContext& ctx) {
  auto bank = ReadPiggy(ctx);
  return bank ? *bank : NewPiggyBank(ServerRemoteConfig::For(ctx.Environment()), ctx.Now());
}

void WheelFunctions::SavePiggyBank(cloud::FunctionContext& ctx, const PiggyBankData& bank) {
  ctx.Save(CloudDataConstants::CS_PiggyBankData, RecordJson::ToJson(bank));
}

bool WheelFunctions::ResetPiggyBankForUsdReset(cloud::FunctionContext& ctx) {
  // Read before the reset is marked as done, so an unreadable bank does not use up the player's
  // one reset.
  auto bank = ReadPiggy(ctx);
  if (!bank) return false;  // logged; an unreadable record is left for a person to look at
  ctx.Db().ExecOnce(
      "CREATE TABLE IF NOT EXISTS piggy_usd_resets (player_id TEXT PRIMARY KEY, reset_at TEXT NOT NULL) WITHOUT ROWID");
  ctx.Db()
      .Prepare("INSERT OR IGNORE INTO piggy_usd_resets (player_id, reset_at) VALUES (?1, ?2)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, ctx.Now().ToString())
      .Run();
  // The ignored insert of a repeat changes 0 rows, a first one 1. No other write may come between
  // the insert and this test.
  if (ctx.Db().Changes() == 0) return true;  // reset once already
  SavePiggyBank(ctx, NewPiggyBank(ServerRemoteConfig::For(ctx.Environment()), ctx.Now(), &*bank));
  return true;
}

// Changes the bank in place and returns whether the result can be stored. Beefy and Nerdy have
// already added their effect when the test fails, so on false the caller must discard its copy.
bool WheelFunctions::ApplyItem(PiggyBankData& bank, PiggyBankInventoryType kind, const ServerConfigSnapshot& config) {
  const PiggyBankRemoteData& settings = config.PiggyBank;
  switch (kind) {
    case PiggyBankInventoryType::Beefy:
      bank.BankSize += settings.BeefyEffect;
      return std::isfinite(bank.BankSize);
    case PiggyBankInventoryType::Nerdy:
      bank.RewardMultiplier += settings.NerdyEffect;
      return std::isfinite(bank.RewardMultiplier);
    case PiggyBankInventoryType::Flash: {
      if (!std::isfinite(settings.FlashEffect)) return false;
      // Time is added to the stored expiry, so items stack: with an effect of 3600, an expiry of
      // 10:00 becomes 11:00 and then 12:00. A missing or unparsable expiry counts from the current
      // time.
      auto expiry = bank.BankExpireTime ? engine::DateTime::Parse(*bank.BankExpireTime) : std::nullopt;
      bank.BankExpireTime = expiry.value_or(engine::DateTime::UtcNow()).AddSeconds(settings.FlashEffect).ToString();
      return true;
    }
    // A Hammer has no effect to apply; BreakPiggyBank spends it.
    case PiggyBankInventoryType::Hammer:
      return false;
  }
  return false;
}

// Trades one Hammer for the bank's saving times its multiplier, in dollars. Every refusal comes
// before the credit, and the successor bank gets a different start time, so repeating the request
// with the old name is answered with 409.
FunctionReply WheelFunctions::BreakPiggyBank(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string startTime = in.Text("bankStartTime", 1, 64);
  if (!in) return in.Refusal();
  auto bank = ReadPiggy(ctx);
  if (!bank) return Unreadable("increaseUSDBalance");
  // The bank is named by its start: a Hammer sent for a bank broken since pays nothing.
  if (bank->BankStartTime.value_or("") != startTime) {
    engine::Debug::LogWarning("The piggy break of player {0} names the bank of {1}; the service holds the one of {2}",
                              ctx.PlayerId(), startTime, bank->BankStartTime.value_or(""));
    return FunctionReply::StatusMessage(409, "the piggy bank named was broken already");
  }
  PiggyBankInventoryItem& hammer = Item(*bank, PiggyBankInventoryType::Hammer);
  if (hammer.Amount < 1) return FunctionReply::StatusMessage(402, "Not Enough hammer To Convert...");
  double saving = bank->TotalSaving;
  // The size caps what is paid, and a size of 0 or less means no cap: a saving of 25 pays on 10
  // with size 10, and on 25 with size 0.
  if (bank->BankSize > 0) saving = std::min(saving, static_cast<double>(bank->BankSize));
  if (!std::isfinite(saving) || std::abs(saving) < 0.0001)
    return FunctionReply::StatusMessage(402, "Not Enough saving To Convert...");
  // Rounds to six decimals, which also removes the noise of the float fields: a saving of 0.1
  // widens to about 0.1000000015 and is paid as 0.1.
  const double payout = std::round(saving * bank->RewardMultiplier * 1e6) / 1e6;
  // Tested after rounding, because a small product can become 0: 0.0001 times 0.001 rounds to
  // nothing.
  if (!std::isfinite(payout) || payout <= 0)
    return FunctionReply::StatusMessage(422, "the piggy bank's payout is not a dollar amount");
  ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, payout, "piggyBreak:" + startTime);
  // Must come before NewPiggyBank, which copies this inventory into the next bank; taken later,
  // the Hammer would still be there.
  hammer.Amount -= 1;
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  SavePiggyBank(ctx, NewPiggyBank(config, ctx.Now(), &*bank));
  engine::Json reply = {{"statusNotification", "USD increased"}, {"credited", payout}};
  reply["bank"] = *ctx.Read(CloudDataConstants::CS_PiggyBankData);
  return FunctionReply::Ok(reply);
}

// The five handlers share the same request-key options. BreakPiggyBank has a handler's signature
// but is not registered under a name here.
void WheelFunctions::Register(cloud::FunctionRegistry& registry) {
  cloud::FunctionOptions keyed{BankFunctions::RequestKey, true};
  registry.Register("spinGromWheel", SpinGromWheel, keyed);
  registry.Register("spinPiggyWheel", SpinPiggyWheel, keyed);
  registry.Register("usePiggyItem", UsePiggyItem, keyed);
  registry.Register("resetPiggyBankForUsdReset", ResetPiggyForUsdReset, keyed);
  registry.Register("seedTestingDollars", SeedTestingDollars, keyed);
}
