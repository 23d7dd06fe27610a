/*
 * Changes a player's bank counters and dollar balance through the context's ledger. A bank change
 * passes the credit cap, then EnsureBank, then a range check, and only after these does
 * ChangeBalance run. A dollar credit goes straight to the ledger, which applies the cap itself.
 */
#include "services/server/BankFunctions.h"

#include <cstdint>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/RecordJson.h"
#include "services/server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

cloud::FunctionReply UpdateBankData(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  int64_t amount = in.Int("amount");
  int64_t field = in.Int("field");
  if (!in) return in.Refusal();
  std::string balance = ServerRewards::BankBalanceName(static_cast<int>(field));
  // No bank counter behind this type: nothing to change, nothing to undo.
  if (balance.empty() || amount == 0) return cloud::FunctionReply::Ok(engine::Json(true));
  // Only credits are held to the cap, so a spend skips this test. It runs before EnsureBank, so a
  // credit refused here does not create a bank record.
  if (amount > 0 && static_cast<double>(amount) > ctx.CreditRoom(balance)) {
    engine::Debug::LogWarning("updateBankData refused a credit of {0} to {1} for player {2}: over the cap", amount,
                              balance, ctx.PlayerId());
    return cloud::FunctionReply::Decline(engine::Json(false));
  }
  // The record has to exist before the balance is read, so that a new player's first spend counts
  // against the starting energy.
  BankFunctions::EnsureBank(ctx);
  double next = ctx.Balance(balance) + static_cast<double>(amount);
  // The counter must stay between 0 and INT32_MAX. With a balance of 50, a change of -50 gives 0
  // and passes, while -80 gives -30 and is declined.
  if (next < 0 || next > INT32_MAX) return cloud::FunctionReply::Decline(engine::Json(false));
  ctx.ChangeBalance(balance, static_cast<double>(amount), "updateBankData");
  return cloud::FunctionReply::Ok(engine::Json(true));
}

cloud::FunctionReply IncreaseUSDBalance(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  double amount = in.Number("amount", 0, 1e9);
  if (!in) return in.Refusal();
  // Past a cap the ledger refuses the credit (429, logged).
  if (amount > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, amount, "increaseUSDBalance");
  return cloud::FunctionReply::Notification("USD increased");
}

}  // namespace

void BankFunctions::EnsureBank(cloud::FunctionContext& ctx) {
  // An existing record is left untouched, so the starting energy is granted once.
  if (ctx.Read(CloudDataConstants::CS_PlayerBankData)) return;
  PlayerBankData empty = PlayerBankCloudSaveController::NewPlayerRecord();
  int energy = empty.TokenBoost;
  // The record is saved with no energy and the amount is then credited through the ledger. Saving
  // it with 200 and crediting 200 as well would count it twice, and saving alone would leave no
  // ledger row.
  empty.TokenBoost = 0;
  ctx.Save(CloudDataConstants::CS_PlayerBankData, RecordJson::ToJson(empty));
  ctx.ChangeBalance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::TokenBoost)), energy,
                    "new player");
}

void BankFunctions::Register(cloud::FunctionRegistry& registry) {
  cloud::FunctionOptions money{RequestKey, true};
  registry.Register("updateBankData", UpdateBankData, money);
  registry.Register("increaseUSDBalance", IncreaseUSDBalance, money);
}
