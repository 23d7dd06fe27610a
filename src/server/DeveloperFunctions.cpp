/*
 * Gives a session of the testing environment three actions: grant a reward, reset player records
 * and change the piggy bank. Each handler checks the environment first, then reads its arguments
 * and refuses bad ones before it touches stored data. Credits go through CountCredit, which adds
 * them to the player's total for the day in developer_grants before the balance or piggy bank
 * changes. Dollars and bank counters then move through ChangeBalance, hero tokens through
 * ServerRewards, and the piggy bank through WheelFunctions.
 */
#include "server/DeveloperFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressData.h"
#include "records/ImpactData.h"
#include "records/PiggyBankData.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerBankData.h"
#include "records/PlayerBasicData.h"
#include "records/PlayerBestiaryData.h"
#include "records/PlayerProgressData.h"
#include "records/PlayerQuestsData.h"
#include "records/PlayerShopData.h"
#include "records/RecordJson.h"
#include "records/WelcomeOfferData.h"
#include "server/BankFunctions.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "server/WheelFunctions.h"
#include "services/PlayerAuthenticationData.h"

using cloud::FunctionReply;
using GromvarConstants::CloudDataConstants;

namespace {

// A developer path in any environment but testing is refused before it reads or writes anything.
bool RefusedOutsideTesting(cloud::FunctionContext& ctx, FunctionReply& refusal) {
  // False lets the handler go on and leaves `refusal` as it was; on true the caller returns
  // `refusal` as its answer.
  if (ctx.Environment() == DeveloperFunctions::TestingEnvironment) return false;
  engine::Debug::LogWarning("{0} refused for player {1}: a developer action in the {2} environment", ctx.Function(),
                            ctx.PlayerId(), ctx.Environment());
  refusal = FunctionReply::StatusMessage(403, "developer actions exist only in the testing environment");
  return true;
}

// Holds one running total per player, day and kind. The upsert in CountCredit names the same three
// columns as its conflict target, so key and upsert must change together.
void EnsureTable(cloud::FunctionContext& ctx) {
  ctx.Db().ExecOnce(
      "CREATE TABLE IF NOT EXISTS developer_grants ("
      "  player_id TEXT NOT NULL, day TEXT NOT NULL, kind TEXT NOT NULL, total REAL NOT NULL,"
      "  PRIMARY KEY (player_id, day, kind)) WITHOUT ROWID;");
}

// Counts a credit against the kind's caps; false (nothing counted) when it would pass one.
bool CountCredit(cloud::FunctionContext& ctx, const std::string& kind, double amount, std::string& why) {
  // Debits and zero are not counted: taking 500 gold away neither uses up the day's cap nor gives
  // any of it back.
  if (amount <= 0) return true;
  double perCall = DeveloperFunctions::PerCallCap(kind), perDay = DeveloperFunctions::PerDayCap(kind);
  if (amount > perCall + 1e-9) {
    why = "over the cap of " + engine::ShortestText(perCall) + " per call";
    return false;
  }
  EnsureTable(ctx);
  const std::string day = ctx.Now().ToString().substr(0, 10);
  // Stays 0 when the player has no row yet for this day and kind. The braces end the SELECT
  // statement's life before the upsert below writes to the same table.
  double today = 0;
  {
    auto st = ctx.Db().Prepare("SELECT total FROM developer_grants WHERE player_id = ?1 AND day = ?2 AND kind = ?3");
    st.Bind(1, ctx.PlayerId()).Bind(2, day).Bind(3, kind);
    if (st.Step()) today = st.Real(0);
  }
  // The 1e-9 absorbs rounding in the sum: with a cap of 0.3, 0.1 counted and 0.2 asked add up to
  // 0.30000000000000004, which a bare comparison would refuse.
  if (today + amount > perDay + 1e-9) {
    why = "over the cap of " + engine::ShortestText(perDay) + " per day";
    return false;
  }
  // The day's first credit inserts its own amount and a later one adds to it: 300 stored and 200
  // more make 500. excluded.total is the amount bound here, not the sum.
  ctx.Db()
      .Prepare(
          "INSERT INTO developer_grants (player_id, day, kind, total) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (player_id, day, kind) DO UPDATE SET total = total + excluded.total")
      .Bind(1, ctx.PlayerId())
      .Bind(2, day)
      .Bind(3, kind)
      .Bind(4, amount)
      .Run();
  return true;
}

// The same text goes to the log and to the client, so `why` must make sense to both.
FunctionReply Refuse(cloud::FunctionContext& ctx, int status, const std::string& why) {
  engine::Debug::LogWarning("developerGrant refused for player {0}: {1}", ctx.PlayerId(), why);
  return FunctionReply::StatusMessage(status, why);
}

// Dollars and hero tokens have their own branches; a type that maps to a bank counter runs on to
// the end. On all three paths the credit is counted before the balance changes, so a cap refusal
// leaves the balance as it was.
FunctionReply DeveloperGrant(cloud::FunctionContext& ctx, const engine::Json& args) {
  FunctionReply refusal;
  if (RefusedOutsideTesting(ctx, refusal)) return refusal;
  cloud::FunctionArgs in(args);
  auto type = static_cast<int>(in.Int("type", -1, 12));
  double amount = in.Number("amount", -1e9, 1e9);
  auto heroId = static_cast<int>(in.Has("heroId") ? in.Int("heroId", 0, 1000) : 0);
  // The reads above are checked together here, so none of their results may be used before this
  // line.
  if (!in) return in.Refusal();
  const std::string reference = "developer action";
  engine::Json reply = {{"status", 200}, {"type", type}, {"amount", amount}};

  if (type == static_cast<int>(Enums::RewardType::USD)) {
    // Written as a negation so that NaN is refused along with 0 and negative amounts.
    if (!(amount > 0)) return Refuse(ctx, 400, "dollars are only added");
    std::string why;
    if (!CountCredit(ctx, "usd", amount, why))
      return Refuse(ctx, 429, "a dollar grant of " + engine::ShortestText(amount) + " is " + why);
    reply["value"] = ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, amount, reference);
    return FunctionReply::Ok(reply);
  }
  if (type == static_cast<int>(Enums::RewardType::CharacterToken)) {
    // An amount of 2.5 truncates to 2, differs from the original and is refused. The argument's
    // limit of 1e9 fits an int.
    int tokens = engine::TruncToInt(amount);
    if (tokens <= 0 || tokens != amount) return Refuse(ctx, 400, "hero tokens are only added, in whole numbers");
    std::string why;
    if (!CountCredit(ctx, "hero", tokens, why))
      return Refuse(ctx, 429, std::to_string(tokens) + " hero tokens are " + why);
    // A float is exact for whole numbers up to 16777216; the default hero cap of 100 per call
    // stays far below that.
    SingleReward r{Enums::RewardType::CharacterToken, static_cast<float>(tokens), static_cast<float>(tokens), heroId};
    ServerRewards::Grant(ctx, {r}, reference);
    reply["heroId"] = heroId;
    reply["value"] = tokens;
    return FunctionReply::Ok(reply);
  }
  const std::string balance = ServerRewards::BankBalanceName(type);
  if (balance.empty()) return Refuse(ctx, 400, "reward type " + std::to_string(type) + " has nothing to grant");
  // Negative whole numbers pass here, as counters may also go down: -50 is accepted, -0.5 is not.
  if (amount != std::trunc(amount)) return Refuse(ctx, 400, "bank counters change by whole numbers");
  // The part after the dot is the cap kind, as in "PlayerGold"; it also names the setting that Cap
  // reads.
  const std::string kind = balance.substr(balance.find('.') + 1);
  std::string why;
  if (!CountCredit(ctx, kind, amount, why))
    return Refuse(ctx, 429, "a grant of " + engine::ShortestText(amount) + " to " + kind + " is " + why);
  // Runs before the balance is read, so that the limits below are checked against a bank that
  // exists.
  BankFunctions::EnsureBank(ctx);
  // Nothing is clamped: with 30 stored, -50 gives -20 and the whole change is refused. At the
  // other end the sum must fit a 32-bit int, so 2147483000 plus 1000 is refused too.
  double next = ctx.Balance(balance) + amount;
  if (next < 0) return Refuse(ctx, 409, kind + " would go below 0");
  if (next > INT32_MAX) return Refuse(ctx, 429, kind + " would pass the largest count");
  // A change of 0 answers the current balance without going through ChangeBalance.
  reply["value"] = amount == 0 ? ctx.Balance(balance) : ctx.ChangeBalance(balance, amount, reference);
  return FunctionReply::Ok(reply);
}

// Overwrites the whole record with a default-constructed T. The compiler does not check that T is
// the type kept under `key`, so the pair must be matched by hand.
template <typename T>
void SaveNew(cloud::FunctionContext& ctx, const char* key) {
  ctx.Save(key, RecordJson::ToJson(T{}));
}

// The bank at the new player's counters: every counter 0, TokenBoost 200, each change a ledger row.
void ResetBank(cloud::FunctionContext& ctx) {
  BankFunctions::EnsureBank(ctx);
  const PlayerBankData fresh = PlayerBankCloudSaveController::NewPlayerRecord();
  const engine::Json target = RecordJson::ToJson(fresh);
  // Goes up to the highest reward type DeveloperGrant accepts. A bank counter added under a higher
  // type needs both limits raised.
  for (int type = 0; type <= 12; ++type) {
    std::string balance = ServerRewards::BankBalanceName(type);
    if (balance.empty()) continue;
    std::string field = balance.substr(balance.find('.') + 1);
    // A counter that the fresh record does not hold is brought to 0.
    double want = target.contains(field) ? target[field].get<double>() : 0;
    // ChangeBalance takes a difference, not a target: TokenBoost at 350 with 200 wanted gives
    // -150, and at 200 already it gives no change at all.
    double delta = want - ctx.Balance(balance);
    if (delta != 0) ctx.ChangeBalance(balance, delta, "developer reset");
  }
}

// The narrow parts read a stored record, change the named fields and save the rest as found; "all"
// writes new records over the stored ones.
FunctionReply ResetPlayerData(cloud::FunctionContext& ctx, const engine::Json& args) {
  FunctionReply refusal;
  if (RefusedOutsideTesting(ctx, refusal)) return refusal;
  cloud::FunctionArgs in(args);
  std::string part = in.Has("part") ? in.Text("part", 1, 32) : std::string("all");
  if (!in) return in.Refusal();
  engine::Json reply = {{"status", 200}, {"part", part}};
  if (part == "corvaniId") {
    auto stored = ctx.Read(CloudDataConstants::CS_PlayerAuthenticationData);
    // Without a stored object the defaults are the starting point, so what is saved is still a
    // full record and not just the cleared fields.
    engine::Json record = stored && stored->is_object() ? *stored : RecordJson::ToJson(PlayerAuthenticationData{});
    record["CorvaniPayID"] = "";
    record["CorvaniID"] = "";
    ctx.Save(CloudDataConstants::CS_PlayerAuthenticationData, record);
  } else if (part == "kycVerified" || part == "firstTradeVerified") {
    auto stored = ctx.Read(CloudDataConstants::CS_PlayerImpactData);
    engine::Json record = stored && stored->is_object() ? *stored : RecordJson::ToJson(ImpactData{});
    // One flag is cleared by the part's name; the other keeps its stored value.
    record[part == "kycVerified" ? "IsCorvaniSignup" : "IsFirstTransferComplete"] = false;
    ctx.Save(CloudDataConstants::CS_PlayerImpactData, record);
  } else if (part == "all") {
    engine::Debug::Log("!!!IMPORTANT!!!!Debug Reset Cloud Save Data called....{0}", ctx.PlayerId());
    SaveNew<WelcomeOfferData>(ctx, CloudDataConstants::CS_PlayerWelcomeOfferData);
    // SaveNew does not fit here, because the name is generated and also goes into the reply.
    PlayerBasicData basic;
    basic.PlayerName = BasicCloudSaveDataController::NewDefaultName();
    ctx.Save(CloudDataConstants::CS_PlayerBasicData, RecordJson::ToJson(basic));
    reply["playerName"] = *basic.PlayerName;
    SaveNew<PlayerProgressData>(ctx, CloudDataConstants::CS_PlayerProgressData);
    SaveNew<HeroesProgressData>(ctx, CloudDataConstants::CS_PlayerCharacterData);
    SaveNew<PlayerBestiaryData>(ctx, CloudDataConstants::CS_PlayerBestiaryData);
    SaveNew<PlayerQuestsData>(ctx, CloudDataConstants::CS_PlayerQuestData);
    // Not a SaveNew: overwriting the record would change the counters without their ledger rows.
    ResetBank(ctx);
    SaveNew<PlayerShopData>(ctx, CloudDataConstants::CS_PlayerShopData);
    // The welcome offer's second replacement in the listed order changes nothing inside one
    // transaction, so it is written once above.
    SaveNew<PlayerAuthenticationData>(ctx, CloudDataConstants::CS_PlayerAuthenticationData);
  } else {
    // An unknown part ends here with nothing saved.
    return FunctionReply::StatusMessage(400, "argument 'part' names no part of the reset");
  }
  engine::Debug::Log("resetPlayerData ({0}) done for player {1}", part, ctx.PlayerId());
  reply["message"] = "reset";
  return FunctionReply::Ok(reply);
}

FunctionReply PiggyRefuse(cloud::FunctionContext& ctx, int status, const std::string& why) {
  engine::Debug::LogWarning("developerPiggy refused for player {0}: {1}", ctx.PlayerId(), why);
  return FunctionReply::StatusMessage(status, why);
}

// Works on a copy of the bank in memory and saves it once at the end. A refusal on the way returns
// before SavePiggyBank, so the stored bank stays as it was.
FunctionReply DeveloperPiggy(cloud::FunctionContext& ctx, const engine::Json& args) {
  FunctionReply refusal;
  if (RefusedOutsideTesting(ctx, refusal)) return refusal;
  cloud::FunctionArgs in(args);
  const std::string action = in.Text("action", 1, 16);
  double amount = in.Has("amount") ? in.Number("amount", -1000, 1000) : 0;
  auto kind = static_cast<PiggyBankInventoryType>(in.Has("kind") ? in.Int("kind", 0, 3) : 0);
  if (!in) return in.Refusal();
  // Checked before the bank is read; it also lets the last branch below stand for "reset" without
  // a test of its own.
  if (action != "inventory" && action != "saving" && action != "reset")
    return PiggyRefuse(ctx, 400, "argument 'action' names no piggy-bank action");

  // A bank that cannot be read is left for someone to look at, never replaced.
  PiggyBankData bank;
  if (auto stored = ctx.Read(CloudDataConstants::CS_PiggyBankData)) {
    auto read = RecordJson::FromJson<PiggyBankData>(*stored, CloudDataConstants::CS_PiggyBankData);
    if (!read) return PiggyRefuse(ctx, 500, "the stored piggy bank cannot be read");
    bank = *read;
  } else {
    bank = WheelFunctions::NewPiggyBank(ServerRemoteConfig::For(ctx.Environment()), ctx.Now());
  }

  std::string why;
  if (action == "inventory") {
    const int count = engine::TruncToInt(amount);
    if (count != amount) return PiggyRefuse(ctx, 400, "items change by whole numbers");
    // A negative count passes uncounted, so taking items away uses up none of the cap.
    if (!CountCredit(ctx, "piggyItem", count, why))
      return PiggyRefuse(ctx, 429, std::to_string(count) + " piggy-bank items are " + why);
    if (!bank.InventoryItems) bank.InventoryItems = std::vector<PiggyBankInventoryItem>{};
    auto item = std::find_if(bank.InventoryItems->begin(), bank.InventoryItems->end(),
                             [kind](const PiggyBankInventoryItem& i) { return i.Id == kind; });
    // A missing kind gets an entry at 0 and then takes the change like a stored one. The iterator
    // must be the one insert returns, since the insertion invalidates the old one.
    if (item == bank.InventoryItems->end()) item = bank.InventoryItems->insert(item, {kind, 0});
    // Spending has no floor: a developer may take a count below 0 to see how the panel shows it.
    item->Amount += count;
  } else if (action == "saving") {
    // Only additions count against the cap. With 2.5 saved, an amount of -4 ends at 0 and not at
    // -1.5.
    if (!CountCredit(ctx, "piggySaving", amount, why))
      return PiggyRefuse(ctx, 429, "a saving of " + engine::ShortestText(amount) + " is " + why);
    // The saving is paid out by the Hammer, so it never goes below 0.
    bank.TotalSaving = std::max(0.0f, bank.TotalSaving + static_cast<float>(amount));
  } else {
    // The old bank is passed in so that its items carry over; the call finishes before the
    // assignment replaces `bank`.
    bank = WheelFunctions::NewPiggyBank(ServerRemoteConfig::For(ctx.Environment()), ctx.Now(), &bank);
  }
  WheelFunctions::SavePiggyBank(ctx, bank);
  engine::Debug::Log("developerPiggy ({0}) done for player {1}", action, ctx.PlayerId());
  return FunctionReply::Ok({{"status", 200}, {"action", action}, {"bank", RecordJson::ToJson(bank)}});
}

// The four numbers are the built-in caps, chosen by kind. For "PlayerGold" and "perCall" the
// setting is "cloud.developerGrant.PlayerGold.perCall", and without it the cap is `other`, 100000.
double Cap(const std::string& kind, const char* which, double usd, double hero, double trophies, double other) {
  // The piggy bank's saving becomes dollars when broken, so it is capped as dollars are; its items as
  // hero tokens are.
  double fallback = kind == "usd" || kind == "piggySaving"  ? usd
                    : kind == "hero" || kind == "piggyItem" ? hero
                    : kind == "PlayerTrophies"              ? trophies
                                                            : other;
  double v = engine::Settings::GetDouble("cloud.developerGrant." + kind + "." + which, fallback);
  // An infinite, NaN or negative setting falls back to the built-in cap. A 0 is kept, which closes
  // the kind to credits.
  return std::isfinite(v) && v >= 0 ? v : fallback;
}

}  // namespace

// The numbers stand for dollars, hero tokens, trophies and the rest, in that order. By default
// five dollar grants of 1 use up a day.
double DeveloperFunctions::PerCallCap(const std::string& kind) { return Cap(kind, "perCall", 1, 100, 1000, 100000); }
double DeveloperFunctions::PerDayCap(const std::string& kind) { return Cap(kind, "perDay", 5, 1000, 5000, 1000000); }

void DeveloperFunctions::Register(cloud::FunctionRegistry& registry) {
  // With the request key a repeated request is applied once, so a retried grant neither pays nor
  // counts against the caps a second time.
  registry.Register(GrantFunction, DeveloperGrant, cloud::FunctionOptions{BankFunctions::RequestKey, true});
  registry.Register(ResetFunction, ResetPlayerData, cloud::FunctionOptions{BankFunctions::RequestKey, true});
  registry.Register(PiggyFunction, DeveloperPiggy, cloud::FunctionOptions{BankFunctions::RequestKey, true});
}
