#include "server/WalletFunctions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

#include "common/AppConstants.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactData.h"
#include "records/RecordJson.h"
#include "records/TransectionHistoryData.h"
#include "server/ServerRemoteConfig.h"
#include "services/OrbelFabHashCreator.h"
#include "services/PlayerAuthenticationData.h"

using GromvarConstants::AppConstants;
using GromvarConstants::CloudDataConstants;

namespace {

constexpr size_t kHashLength = 64 + 10;

void EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS wallet_users ("
      "  player_id TEXT PRIMARY KEY, email TEXT NOT NULL, updated_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS wallet_pay_ids ("
      "  pay_id TEXT PRIMARY KEY, player_id TEXT NOT NULL UNIQUE);");
}

bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsHex(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The environment id the client hashes: the service's id of the session's environment.
std::string EnvironmentId(cloud::FunctionContext& ctx) {
  auto st = ctx.Db().Prepare("SELECT environment_id FROM environments WHERE name = ?1");
  st.Bind(1, ctx.Environment());
  return st.Step() ? st.Text(0) : std::string();
}

PlayerAuthenticationData ReadAuth(cloud::FunctionContext& ctx) {
  auto stored = ctx.Read(CloudDataConstants::CS_PlayerAuthenticationData);
  if (!stored) return {};
  return RecordJson::FromJson<PlayerAuthenticationData>(*stored, CloudDataConstants::CS_PlayerAuthenticationData)
      .value_or(PlayerAuthenticationData{});
}

cloud::FunctionReply Reply(int status, const std::string& message) {
  return cloud::FunctionReply::StatusMessage(status, message);
}

const char* const kHashError = "Corvani end point error. Please check hash.";

cloud::FunctionReply AuthenticateUser(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string email = in.Text("email", 0, 320);
  std::string payId = in.Text("pay_id", 0, 256);
  std::string hash = in.Text("hash", kHashLength, kHashLength);
  if (!in) return in.Refusal();
  if (!WalletFunctions::HashMatches(hash, {ctx.PlayerId(), email, payId})) return Reply(400, kHashError);
  EnsureTables(ctx);
  ctx.Db()
      .Prepare(
          "INSERT INTO wallet_users (player_id, email, updated_at) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (player_id) DO UPDATE SET email = excluded.email, updated_at = excluded.updated_at")
      .Bind(1, ctx.PlayerId())
      .Bind(2, email)
      .Bind(3, ctx.Now().ToString())
      .Run();
  if (!payId.empty() && payId != ReadAuth(ctx).CorvaniID)
    engine::Debug::LogWarning("authenticateUser for player {0}: a pay id other than the verified one was ignored",
                              ctx.PlayerId());
  return Reply(200, "User registered");
}

std::shared_ptr<PayIdVerifier>& InstalledVerifier() {
  static std::shared_ptr<PayIdVerifier> verifier;
  return verifier;
}

std::mutex& VerifierMutex() {
  static std::mutex m;
  return m;
}

cloud::FunctionReply ValidateId(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string email = in.Text("playerMail", 0, 320);
  std::string receiverId = in.Text("receiverId", 0, 256);
  std::string timestamp = in.Text("timestamp", 1, 20);
  std::string requestId = in.Text("requestId", 36, 36);
  std::string hash = in.Text("hash", kHashLength, kHashLength);
  if (!in) return in.Refusal();
  if (!IsDigits(timestamp)) return Reply(400, "argument 'timestamp' must be whole milliseconds");
  if (!WalletFunctions::HashMatches(hash, {ctx.PlayerId(), email, receiverId, timestamp, requestId}))
    return Reply(400, kHashError);
  if (!WalletFunctions::IsPayIdForm(receiverId)) return Reply(422, "Invalid Corvani Id");
  EnsureTables(ctx);
  {
    auto st = ctx.Db().Prepare("SELECT player_id FROM wallet_pay_ids WHERE pay_id = ?1");
    st.Bind(1, receiverId);
    if (st.Step() && st.Text(0) != ctx.PlayerId()) {
      engine::Debug::LogWarning("validateId for player {0}: the pay id is held by another player", ctx.PlayerId());
      return Reply(409, "Corvani Id already exists.");
    }
  }
  std::shared_ptr<PayIdVerifier> verifier;
  {
    std::lock_guard lock(VerifierMutex());
    verifier = InstalledVerifier();
  }
  PayIdVerifier::Verdict verdict =
      verifier ? verifier->Verify(ctx.PlayerId(), receiverId) : PayIdVerifier::Verdict::Unavailable;
  if (verdict == PayIdVerifier::Verdict::Unavailable) {
    engine::Debug::LogWarning("validateId for player {0}: no exchange can verify the pay id; nothing stored",
                              ctx.PlayerId());
    return Reply(503, "The exchange cannot verify pay ids now");
  }
  if (verdict != PayIdVerifier::Verdict::Verified) return Reply(422, "Invalid Corvani Id");
  // A player holds one verified pay ID; a new one releases the old.
  ctx.Db().Prepare("DELETE FROM wallet_pay_ids WHERE player_id = ?1").Bind(1, ctx.PlayerId()).Run();
  ctx.Db()
      .Prepare("INSERT INTO wallet_pay_ids (pay_id, player_id) VALUES (?1, ?2)")
      .Bind(1, receiverId)
      .Bind(2, ctx.PlayerId())
      .Run();
  PlayerAuthenticationData auth = ReadAuth(ctx);
  auth.CorvaniPayID = receiverId;
  auth.CorvaniID = receiverId;
  ctx.Save(CloudDataConstants::CS_PlayerAuthenticationData, RecordJson::ToJson(auth));
  engine::Debug::Log("validateId: player {0} verified a pay id", ctx.PlayerId());
  return Reply(200, "Corvani Id verified");
}

// The transfer minimum as the service decides it from its own records.
double MinTransfer(cloud::FunctionContext& ctx, const TransectionHistoryData& history) {
  bool newUser = false;
  if (auto impact = ctx.Read(CloudDataConstants::CS_PlayerImpactData))
    newUser = RecordJson::FromJson<ImpactData>(*impact, CloudDataConstants::CS_PlayerImpactData)
                  .value_or(ImpactData{})
                  .IsNewUser;
  bool transferred = std::any_of(history.Transactions.begin(), history.Transactions.end(),
                                 [](const CS_PlayerTransectionsData& row) { return row.S == 0; });
  return ServerRemoteConfig::For(ctx.Environment()).Game.GetMinTransfer(newUser, transferred);
}

// An amount text as the client writes it ("1,234.50000000" or "1234.5000"); none when not a number.
std::optional<double> ParseAmount(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  double v = 0;
  if (!engine::TryParseDouble(text, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

cloud::FunctionReply TransferRequest(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string receiverId = in.Text("receiverId", 0, 256);
  std::string currency = in.Text("currency", 1, 16);
  std::string transferAmount = in.Text("transferAmount", 1, 64);
  std::string withdrawAmount = in.Text("withdrawAmount", 1, 64);
  std::string transactionId = in.Text("transactionId", 32, 32);
  std::string timestamp = in.Text("timestamp", 1, 20);
  std::string hash = in.Text("hash", kHashLength, kHashLength);
  if (!in) return in.Refusal();
  if (!IsHex(transactionId)) return Reply(400, "argument 'transactionId' must be 32 hexadecimal digits");
  if (!IsDigits(timestamp)) return Reply(400, "argument 'timestamp' must be whole milliseconds");
  std::string projectId = engine::Settings::GetString(AppConstants::CloudProjectIdKey, "");
  if (!WalletFunctions::HashMatches(hash, {projectId, EnvironmentId(ctx), ctx.PlayerId(), timestamp, transactionId,
                                           receiverId, currency, transferAmount, withdrawAmount}))
    return Reply(400, kHashError);
  if (currency != WalletFunctions::Currency) return Reply(400, "argument 'currency' must be ZQV");
  std::optional<double> amount = ParseAmount(withdrawAmount);
  if (!amount || *amount < 0) return Reply(400, "argument 'withdrawAmount' must be a finite amount of at least 0");

  std::string verified = WalletFunctions::VerifiedPayId(ctx);
  if (verified.empty() || verified != receiverId) return Reply(428, "Player is not verified");
  const std::string usd = CloudDataConstants::CS_PlayerUSDData;
  if (!ctx.Read(usd)) return Reply(424, "Player Bank Data Is Empty");
  double balance = ctx.Balance(usd);
  if (balance <= 0) return Reply(423, "Player USD amount is 0");
  if (*amount <= 0) return Reply(400, "argument 'withdrawAmount' must be above 0");
  // The client writes the whole balance at seven significant digits: an amount that exceeds the
  // balance only by that rounding withdraws the balance itself.
  double rounding = std::max(1e-6, balance * 1e-6);
  if (*amount > balance + rounding) {
    engine::Debug::LogWarning("transferRequest refused for player {0}: {1} is over the balance of {2}", ctx.PlayerId(),
                              engine::ShortestText(*amount), engine::ShortestText(balance));
    return Reply(425, "Player USD balance is insufficient");
  }
  double debit = std::min(*amount, balance);

  const std::string historyKey = CloudDataConstants::CS_PlayerTransactionData;
  TransectionHistoryData history;
  if (auto stored = ctx.Read(historyKey))
    history = RecordJson::FromJson<TransectionHistoryData>(*stored, historyKey).value_or(TransectionHistoryData{});
  double minimum = MinTransfer(ctx, history);
  if (debit + 1e-6 < minimum) return Reply(425, "Player USD balance is insufficient");

  ctx.ChangeBalance(usd, -debit, "transferRequest " + transactionId);
  CS_PlayerTransectionsData row;
  row.T = ctx.Now().ToString();
  row.S = 0;
  row.A = engine::FormatNumber(debit, 2) + " USD";
  row.W = static_cast<float>(debit);
  row.R = transactionId;
  history.Transactions.push_back(row);
  history.Count = static_cast<int>(history.Transactions.size());
  ctx.Save(historyKey, RecordJson::ToJson(history));
  engine::Debug::Log("transferRequest: player {0} withdrew {1} USD, transaction {2}", ctx.PlayerId(),
                     engine::ShortestText(debit), transactionId);
  cloud::FunctionReply reply = Reply(200, "Transfer complete");
  reply.Reply["withdrawn"] = debit;
  return reply;
}

}  // namespace

void WalletFunctions::SetPayIdVerifier(std::shared_ptr<PayIdVerifier> verifier) {
  std::lock_guard lock(VerifierMutex());
  InstalledVerifier() = std::move(verifier);
}

std::string WalletFunctions::VerifiedPayId(cloud::FunctionContext& ctx) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare("SELECT pay_id FROM wallet_pay_ids WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  return st.Step() ? st.Text(0) : std::string();
}

bool WalletFunctions::HashMatches(const std::string& hash, const std::vector<std::string>& fields) {
  if (hash.size() != kHashLength) return false;
  std::string digest = hash.substr(0, 64), salt = hash.substr(64);
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
  return OrbelFabHashCreator::ComputeSha256Hash(
             joined + salt + OrbelFabHashCreator::GetFirstTenCharactersOfArray(fields, 10)) == digest;
}

bool WalletFunctions::IsPayIdForm(const std::string& payId) {
  return payId.size() >= 6 && payId.size() <= 16 && IsDigits(payId);
}

void WalletFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("authenticateUser", AuthenticateUser);
  registry.Register("validateId", ValidateId, cloud::FunctionOptions{"requestId", true});
  // A money call: applied at most once per transaction id.
  registry.Register("transferRequest", TransferRequest, cloud::FunctionOptions{"transactionId", true});
}
