#include "server/BankFunctions.h"

#include <cstdint>
#include <vector>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/RecordJson.h"
#include "server/ServerMatchPayments.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

// Applies one signed change of a bank counter; false (nothing changed) when it is refused.
bool ApplyBankChange(cloud::FunctionContext& ctx, int64_t field, int64_t amount, const char* function) {
  std::string balance = ServerRewards::BankBalanceName(static_cast<int>(field));
  // No bank counter behind this type: nothing to change, nothing to undo.
  if (balance.empty() || amount == 0) return true;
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
  engine::Json refused = engine::Json::array();
  for (const Entry& e : entries)
    if (!ApplyBankChange(ctx, e.Field, e.Amount, "updateBankDataBatch"))
      refused.push_back({{"Field", e.Field}, {"Amount", e.Amount}});
  engine::Json reply = {{"status", refused.empty()}, {"message", refused.dump()}};
  return cloud::FunctionReply::Ok(reply);
}

cloud::FunctionReply IncreaseUSDBalance(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  double amount = in.Number("amount", 0, 1e9);
  std::string matchId = in.Has(BankFunctions::MatchKey) ? in.Text(BankFunctions::MatchKey, 1, 128) : std::string();
  if (!in) return in.Refusal();
  engine::Json reply = {{"statusNotification", "USD increased"}, {"credited", 0.0}};
  if (matchId.empty()) {
    // Past a cap the ledger refuses the credit (429, logged).
    if (amount > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, amount, "increaseUSDBalance");
    reply["credited"] = amount;
    return cloud::FunctionReply::Ok(reply);
  }
  // A match credit: once per match id, for a match the service saw start, within what its mode
  // can earn; kills that "rewardPlayer" paid already are not paid again.
  auto match = ServerMatchPayments::Started(ctx, matchId);
  if (!match) {
    engine::Debug::LogWarning("increaseUSDBalance refused for player {0}: match {1} was never started", ctx.PlayerId(),
                              matchId);
    return cloud::FunctionReply::StatusMessage(404, "no started match with this id");
  }
  double cap = ServerMatchPayments::MaxMatchCredit(ServerRemoteConfig::For(ctx.Environment()), match->Mode);
  if (amount > cap + 1e-9) {
    engine::Debug::LogWarning("increaseUSDBalance refused for player {0}: {1} for match {2} is over its cap of {3}",
                              ctx.PlayerId(), engine::ShortestText(amount), matchId, engine::ShortestText(cap));
    return cloud::FunctionReply::StatusMessage(429, "the match credit is over what a match of its mode can earn");
  }
  reply["credited"] = ServerMatchPayments::Pay(ctx, matchId, "increaseUSDBalance", amount, cap);
  reply["matchId"] = matchId;
  return cloud::FunctionReply::Ok(reply);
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
}
