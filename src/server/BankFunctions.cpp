#include "server/BankFunctions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/RecordJson.h"
#include "server/ServerFacts.h"
#include "server/ServerMatchPayments.h"
#include "server/ServerMatchRules.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "server/WheelFunctions.h"

using GromvarConstants::CloudDataConstants;

namespace {

bool GatesClaims(int64_t field) {
  return field == static_cast<int64_t>(Enums::RewardType::Trophy) ||
         field == static_cast<int64_t>(Enums::RewardType::BattleToken);
}

// Applies one signed change of a bank counter; false (nothing changed) when it is refused. The
// counters that gate claims never rise here: only a match's grant raises them.
bool ApplyBankChange(cloud::FunctionContext& ctx, int64_t field, int64_t amount, const char* function) {
  std::string balance = ServerRewards::BankBalanceName(static_cast<int>(field));
  // No bank counter behind this type: nothing to change, nothing to undo.
  if (balance.empty() || amount == 0) return true;
  if (amount > 0 && GatesClaims(field)) {
    engine::Debug::LogWarning("{0} refused a credit of {1} to {2} for player {3}: it rises only by a match's grant",
                              function, amount, balance, ctx.PlayerId());
    return false;
  }
  // A bare credit names no fact the service recorded: rewards are paid by "grantReward" with their
  // source, energy by the service's own refill.
  if (amount > 0 && std::string(function) == "updateBankDataBatch") {
    engine::Debug::LogWarning("{0} refused a credit of {1} to {2} for player {3}: a credit needs a source", function,
                              amount, balance, ctx.PlayerId());
    return false;
  }
  if (amount > 0 && field == static_cast<int64_t>(Enums::RewardType::TokenBoost)) {
    engine::Debug::LogWarning("{0} refused {1} energy for player {2}: energy rises only by the service's refill",
                              function, amount, ctx.PlayerId());
    return false;
  }
  if (amount > 0 && static_cast<double>(amount) > ctx.CreditRoom(balance)) {
    engine::Debug::LogWarning("{0} refused a credit of {1} to {2} for player {3}: over the cap", function, amount,
                              balance, ctx.PlayerId());
    return false;
  }
  BankFunctions::EnsureBank(ctx);
  double next = ctx.Balance(balance) + static_cast<double>(amount);
  if (next < 0 || next > INT32_MAX) return false;
  ctx.ChangeBalance(balance, static_cast<double>(amount), function);
  return true;
}

cloud::FunctionReply UpdateBankData(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  int64_t amount = in.Int("amount");
  int64_t field = in.Int("field");
  if (!in) return in.Refusal();
  if (!ApplyBankChange(ctx, field, amount, "updateBankData")) return cloud::FunctionReply::Decline(engine::Json(false));
  return cloud::FunctionReply::Ok(engine::Json(true));
}

// {Count, Data: JSON text of [{"Field", "Amount"}]}: each entry is applied or refused on its own; the
// reply's status is false when any was refused, and its message lists exactly the refused entries,
// in list order, as the same JSON form. The accepted ones stay applied.
cloud::FunctionReply UpdateBankDataBatch(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  int64_t count = in.Int("Count", 0, BankFunctions::MaxBatchEntries);
  engine::Json data = in.JsonText("Data", size_t{16} * 1024);
  std::string matchId = in.Has(BankFunctions::MatchKey) ? in.Text(BankFunctions::MatchKey, 1, 128) : std::string();
  if (!in) return in.Refusal();
  if (!data.is_array() || static_cast<int64_t>(data.size()) != count)
    return cloud::FunctionReply::StatusMessage(400, "argument 'Data' must be a list of 'Count' entries");
  struct Entry {
    int64_t Field = 0, Amount = 0;
  };
  std::vector<Entry> entries;
  for (const engine::Json& e : data) {
    auto field = e.is_object() ? e.find("Field") : e.end();
    auto amount = e.is_object() ? e.find("Amount") : e.end();
    if (!e.is_object() || field == e.end() || amount == e.end() || !field->is_number_integer() ||
        !amount->is_number_integer())
      return cloud::FunctionReply::StatusMessage(400, "argument 'Data' has an entry without whole Field and Amount");
    int64_t a = amount->get<int64_t>(), f = field->get<int64_t>();
    if (a < cloud::FunctionArgs::IntMin || a > cloud::FunctionArgs::IntMax || f < -1 || f > 64)
      return cloud::FunctionReply::StatusMessage(400, "argument 'Data' has an entry out of range");
    entries.push_back({f, a});
  }
  // Trophies and battle tokens of the batch are the match's grant: only for a match the service saw
  // last its mode's least length, within what it grants, whole or not at all per entry.
  std::optional<ServerMatchPayments::StartedMatch> match;
  std::string why = "the batch names no match";
  int status = 0;
  bool grants =
      std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return GatesClaims(e.Field) && e.Amount > 0; });
  if (grants && !matchId.empty()) match = ServerMatchPayments::Payable(ctx, matchId, status, why);
  engine::Json refused = engine::Json::array();
  for (const Entry& e : entries) {
    bool applied = false;
    if (GatesClaims(e.Field) && e.Amount > 0) {
      if (!match)
        engine::Debug::LogWarning("updateBankDataBatch refused {0} of reward type {1} for player {2}: {3}", e.Amount,
                                  e.Field, ctx.PlayerId(), why);
      else
        applied =
            e.Amount <= INT32_MAX &&
            ServerMatchPayments::GrantCounter(ctx, matchId, *match, static_cast<int>(e.Field),
                                              static_cast<int>(e.Amount), "updateBankDataBatch:" + matchId) == e.Amount;
    } else {
      applied = ApplyBankChange(ctx, e.Field, e.Amount, "updateBankDataBatch");
    }
    if (!applied) refused.push_back({{"Field", e.Field}, {"Amount", e.Amount}});
  }
  engine::Json reply = {{"status", refused.empty()}, {"message", refused.dump()}};
  return cloud::FunctionReply::Ok(reply);
}

// The sources a dollar credit may name besides a match. The piggy bank's Hammer pays from the bank
// the service holds; a claim pays its own dollars; nothing else pays here.
cloud::FunctionReply RefuseSource(cloud::FunctionContext& ctx, const std::string& source) {
  std::string why;
  if (source.empty())
    why = "the credit names no source the service holds";
  else if (source == "reward" || source == "claim")
    why = "a claim or reward the service checked pays its dollars itself";
  else
    why = "unknown source";
  engine::Debug::LogWarning("increaseUSDBalance refused for player {0}: {1}", ctx.PlayerId(), why);
  cloud::FunctionReply r = cloud::FunctionReply::StatusMessage(403, why);
  r.Reply["credited"] = 0.0;
  return r;
}

cloud::FunctionReply IncreaseUSDBalance(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  double amount = in.Number("amount", 0, 1e9);
  std::string matchId = in.Has(BankFunctions::MatchKey) ? in.Text(BankFunctions::MatchKey, 1, 128) : std::string();
  std::string source = in.Has(BankFunctions::SourceKey) ? in.Text(BankFunctions::SourceKey, 1, 32) : std::string();
  // The multiplier the client applied to the amount; the service pays by its own.
  double applied = in.Has(BankFunctions::MultiplierKey) ? in.Number(BankFunctions::MultiplierKey, 1, 1000) : 1;
  if (!in) return in.Refusal();
  if (matchId.empty() && source == "piggy") return WheelFunctions::BreakPiggyBank(ctx, args);
  if (matchId.empty()) return RefuseSource(ctx, source);
  // A match credit: once per match id, for a match the service saw start and end at least its
  // mode's least length later (this call ends a running one), within what its mode can earn in
  // that time; kills that "rewardPlayer" paid already are not paid again.
  int status = 0;
  std::string why;
  auto match = ServerMatchPayments::Payable(ctx, matchId, status, why);
  if (!match) {
    engine::Debug::LogWarning("increaseUSDBalance refused for player {0}: match {1}: {2}", ctx.PlayerId(), matchId,
                              why);
    if (status == 425) {
      // The end stays recorded: a refused credit of a match that ended too soon cannot pay later.
      cloud::FunctionReply r = cloud::FunctionReply::StatusMessage(status, why);
      r.KeepWrites = true;
      return r;
    }
    return cloud::FunctionReply::StatusMessage(status, why);
  }
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  // What the match earned before any multiplier, times the multiplier the service bound to it.
  const int multiplier = WheelFunctions::MatchMultiplier(ctx, matchId);
  const double owed = amount / applied * multiplier;
  double cap = ServerMatchPayments::MatchCreditCap(ctx, config, *match, multiplier);
  if (owed > ServerMatchPayments::MaxMatchCredit(ctx, config, match->Mode, multiplier) + 1e-9) {
    engine::Debug::LogWarning("increaseUSDBalance refused for player {0}: {1} for match {2} is over its cap of {3}",
                              ctx.PlayerId(), engine::ShortestText(owed), matchId, engine::ShortestText(cap));
    return cloud::FunctionReply::StatusMessage(429, "the match credit is over what a match of its mode can earn");
  }
  engine::Json reply = {{"statusNotification", "USD increased"}, {"credited", 0.0}};
  reply["credited"] = ServerMatchPayments::Pay(ctx, matchId, "increaseUSDBalance", owed, cap);
  reply["multiplier"] = multiplier;
  reply["matchId"] = matchId;
  return cloud::FunctionReply::Ok(reply);
}

// {matchId, wave}: a co-op wave's income, once per match and wave, for a co-op match the service
// saw start and not end too soon, the wave no later than its length allows.
cloud::FunctionReply GrantCoopWave(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text(BankFunctions::MatchKey, 1, 128);
  auto wave = static_cast<int>(in.Int("wave", 0, 1000));
  if (!in) return in.Refusal();
  auto m = ServerFacts::Find(ctx, matchId);
  if (!m) return cloud::FunctionReply::StatusMessage(404, "no started match with this id");
  if (m->Mode != Enums::GameMode::Coop) return cloud::FunctionReply::StatusMessage(409, "the match is not co-op");
  if (m->Legacy || (m->EndedMs && !m->Counted))
    return cloud::FunctionReply::StatusMessage(425, "the match ended sooner than a co-op match can");
  ServerMatchPayments::StartedMatch match{m->StatsMode, m->Mode, m->Seconds(ServerFacts::NowMs(ctx))};
  const ServerMatchRules rules = ServerMatchRules::For(m->Mode);
  if (match.Seconds + 1e-9 < wave * rules.GrantPeriodSeconds) {
    engine::Debug::LogWarning("grantCoopWave refused for player {0}: wave {1} of match {2} after {3} s", ctx.PlayerId(),
                              wave, matchId, match.Seconds);
    return cloud::FunctionReply::StatusMessage(425, "the match has not lasted long enough for this wave");
  }
  engine::Json granted = engine::Json::array();
  const std::string reference = "grantCoopWave:" + matchId + "/" + std::to_string(wave);
  for (int type : {static_cast<int>(Enums::RewardType::Trophy), static_cast<int>(Enums::RewardType::BattleToken)}) {
    bool earns = type != static_cast<int>(Enums::RewardType::Trophy) || BankFunctions::CoopWaveEarnsTrophy(wave);
    int n = earns ? ServerMatchPayments::GrantCounter(ctx, matchId, match, type, 1, reference) : 0;
    if (n > 0) granted.push_back({{"Field", type}, {"Amount", n}});
  }
  cloud::FunctionReply r = cloud::FunctionReply::StatusMessage(200, "Wave rewarded");
  r.Reply["granted"] = granted;
  return r;
}

}  // namespace

void BankFunctions::EnsureBank(cloud::FunctionContext& ctx) {
  if (ctx.Read(CloudDataConstants::CS_PlayerBankData)) return;
  PlayerBankData empty = PlayerBankCloudSaveController::NewPlayerRecord();
  int energy = empty.TokenBoost;
  empty.TokenBoost = 0;
  ctx.Save(CloudDataConstants::CS_PlayerBankData, RecordJson::ToJson(empty));
  ctx.ChangeBalance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::TokenBoost)), energy,
                    "new player");
}

void BankFunctions::Register(cloud::FunctionRegistry& registry) {
  cloud::FunctionOptions money{RequestKey, true};
  registry.Register("updateBankData", UpdateBankData, money);
  registry.Register("updateBankDataBatch", UpdateBankDataBatch, money);
  // A match credit is keyed by its match id, any other credit by its GUID.
  registry.Register("increaseUSDBalance", IncreaseUSDBalance, cloud::FunctionOptions{RequestKey, true, MatchKey});
  registry.Register("grantCoopWave", GrantCoopWave, cloud::FunctionOptions{"matchId,wave", true});
}

bool BankFunctions::CoopWaveEarnsTrophy(int wave) {
  if (wave == 0) return true;
  if (wave >= 1 && wave <= 14) return wave % 3 == 1;
  return wave >= 15 && wave % 2 == 0;
}
