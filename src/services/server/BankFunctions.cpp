#include "services/server/BankFunctions.h"

#include <cmath>
#include <cstdint>

#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "services/server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

cloud::FunctionReply Refused(int status, const std::string& why) {
  return cloud::FunctionReply::Refuse(status, {{"status", status}, {"message", why}});
}

// A new player's bank holds 200 energy; a change that finds no bank record starts from there.
void EnsureBank(cloud::FunctionContext& ctx) {
  if (ctx.Read(CloudDataConstants::CS_PlayerBankData)) return;
  ctx.ChangeBalance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::TokenBoost)), 200, "new player");
}

cloud::FunctionReply UpdateBankData(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto amountIt = args.find("amount");
  auto fieldIt = args.find("field");
  if (amountIt == args.end() || fieldIt == args.end() || !amountIt->is_number_integer() ||
      !fieldIt->is_number_integer())
    return Refused(400, "amount and field must be whole numbers");
  long long amount = amountIt->get<long long>();
  long long field = fieldIt->get<long long>();
  std::string balance = field >= INT32_MIN && field <= INT32_MAX
                            ? ServerRewards::BankBalanceName(static_cast<int>(field))
                            : std::string();
  // No bank counter behind this type: nothing to change, nothing to undo.
  if (balance.empty()) return cloud::FunctionReply::Ok(engine::Json(true));
  if (amount == 0) return cloud::FunctionReply::Ok(engine::Json(true));
  if (amount > BankFunctions::BankCreditCap()) {
    engine::Debug::LogWarning("updateBankData refused a credit of {0} to {1}: over the cap", amount, balance);
    return cloud::FunctionReply::Ok(engine::Json(false));
  }
  EnsureBank(ctx);
  double current = ctx.Balance(balance);
  double next = current + static_cast<double>(amount);
  if (next < 0 || next > INT32_MAX) return cloud::FunctionReply::Ok(engine::Json(false));
  ctx.ChangeBalance(balance, static_cast<double>(amount), "updateBankData");
  return cloud::FunctionReply::Ok(engine::Json(true));
}

cloud::FunctionReply IncreaseUSDBalance(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto it = args.find("amount");
  if (it == args.end() || !it->is_number()) return Refused(400, "amount must be a number");
  double amount = it->get<double>();
  if (!std::isfinite(amount) || amount < 0) return Refused(400, "amount must be a positive number");
  if (amount > BankFunctions::UsdCreditCap()) {
    engine::Debug::LogWarning("increaseUSDBalance refused {0}: over the cap", amount);
    return Refused(422, "amount is over the limit of one credit");
  }
  if (amount > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, amount, "increaseUSDBalance");
  return cloud::FunctionReply::Ok({{"statusNotification", "USD increased"}});
}

}  // namespace

int BankFunctions::BankCreditCap() { return engine::Settings::GetInt("cloud.bankCreditCap", 1000000); }
double BankFunctions::UsdCreditCap() { return engine::Settings::GetDouble("cloud.usdCreditCap", 50.0); }

void BankFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("updateBankData", UpdateBankData);
  registry.Register("increaseUSDBalance", IncreaseUSDBalance);
}
