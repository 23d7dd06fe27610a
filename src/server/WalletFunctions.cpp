/*
 * Ties a player to one verified pay id and sends the player's whole USD balance to the exchange
 * under that id. Work that needs the exchange is split in three: a first transaction checks and
 * records, an Outside step talks to the exchange with no transaction open, and a Settle step
 * writes the outcome in a second transaction. A transfer is debited and stored as pending before
 * it is sent, so a lost answer leaves a row that later calls, sign-in or the service-wide resend
 * can send again under the same id. The transfer table decides a transfer's state, and the
 * player's history row follows it.
 */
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
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactData.h"
#include "records/RecordJson.h"
#include "records/TransectionHistoryData.h"
#include "server/ExchangeClient.h"
#include "server/ServerFacts.h"
#include "server/ServerRemoteConfig.h"
#include "services/OrbelFabHashCreator.h"
#include "services/PlayerAuthenticationData.h"

using GromvarConstants::AppConstants;
using GromvarConstants::CloudDataConstants;

namespace {

// A digest of 64 characters followed by a salt of 10; HashMatches splits the text at that point.
constexpr size_t kHashLength = 64 + 10;

// Repeated calls change nothing, so each path that uses these tables can call this first. In
// wallet_pay_ids the primary key gives a pay id one holder, and UNIQUE gives a player one pay id,
// which is why a player's old row has to go before a new one is inserted.
void EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS wallet_users ("
      "  player_id TEXT PRIMARY KEY, email TEXT NOT NULL, updated_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS wallet_pay_ids ("
      "  pay_id TEXT PRIMARY KEY, player_id TEXT NOT NULL UNIQUE);"
      // Every transfer the service debited, by the game's transaction id: 2 sent and not yet
      // answered (sent again until it is), 0 booked, 1 refused and refunded.
      "CREATE TABLE IF NOT EXISTS wallet_transfers ("
      "  transaction_id TEXT PRIMARY KEY, player_id TEXT NOT NULL, pay_id TEXT NOT NULL,"
      "  amount_micros INTEGER NOT NULL, state INTEGER NOT NULL, created_at TEXT NOT NULL, settled_at TEXT);"
      "CREATE INDEX IF NOT EXISTS wallet_transfers_pending ON wallet_transfers (state, player_id);");
}

// An empty text is refused. The unsigned char parameter matters: std::isdigit is undefined for
// negative values, which a plain char can hold for bytes above 127.
bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// True for an empty text, unlike IsDigits; the caller has already fixed the length at 32.
bool IsHex(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The environment id the client hashes: the service's id of the session's environment.
std::string EnvironmentId(cloud::FunctionContext& ctx) {
  auto st = ctx.Db().Prepare("SELECT environment_id FROM environments WHERE name = ?1");
  st.Bind(1, ctx.Environment());
  return st.Step() ? st.Text(0) : std::string();
}

// A missing or unreadable record comes back as a default one, so callers can compare or fill in
// fields without a separate empty case.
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

// Created on first use and reached only with VerifierMutex held, by CurrentVerifier and
// SetPayIdVerifier.
std::shared_ptr<PayIdVerifier>& InstalledVerifier() {
  static std::shared_ptr<PayIdVerifier> verifier;
  return verifier;
}

std::mutex& VerifierMutex() {
  static std::mutex m;
  return m;
}

// The exchange of the settings ("exchange.url"), asked with the session's Google e-mail.
class ExchangePayIds : public PayIdVerifier {
 public:
  explicit ExchangePayIds(ExchangeClient exchange) : _exchange(std::move(exchange)) {}
  Verdict Verify(const std::string& email, const std::string& payId) override {
    // Invalid is a definite no, while a missing answer falls out of the switch as Unavailable.
    // ValidateId tells the two apart: 422 for the first, 502 for the second.
    switch (_exchange.ValidateId(email, payId)) {
      case ExchangeClient::PayIdAnswer::Valid:
        return Verdict::Verified;
      case ExchangeClient::PayIdAnswer::Invalid:
        return Verdict::Unknown;
      case ExchangeClient::PayIdAnswer::NoAnswer:
        break;
    }
    return Verdict::Unavailable;
  }

 private:
  ExchangeClient _exchange;
};

// An installed verifier wins over the exchange of the settings. The result is null when there is
// neither, which ValidateId treats as Unavailable. The returned shared pointer keeps the verifier
// alive for a call in progress even if another is installed meanwhile.
std::shared_ptr<PayIdVerifier> CurrentVerifier() {
  {
    // The inner block ends the lock before the settings are read.
    std::lock_guard lock(VerifierMutex());
    if (InstalledVerifier()) return InstalledVerifier();
  }
  if (auto exchange = ExchangeClient::FromSettings()) return std::make_shared<ExchangePayIds>(std::move(*exchange));
  return nullptr;
}

// The e-mail of the session's Google account; empty when none is linked.
std::string GoogleEmail(cloud::FunctionContext& ctx) {
  auto st = ctx.Db().Prepare("SELECT email FROM google_emails WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  return st.Step() ? st.Text(0) : std::string();
}

// A pay id another player verified: 409.
bool HeldByAnother(cloud::FunctionContext& ctx, const std::string& payId) {
  auto st = ctx.Db().Prepare("SELECT player_id FROM wallet_pay_ids WHERE pay_id = ?1");
  st.Bind(1, payId);
  // The player's own pay id does not count as held, so verifying the same id again passes.
  return st.Step() && st.Text(0) != ctx.PlayerId();
}

// The local checks run first, so a bad hash, a malformed id or an id already held is refused
// without asking the exchange. What passes is answered by the Settle step, which alone stores the
// pay id.
cloud::FunctionReply ValidateId(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string email = in.Text("playerMail", 0, 320);
  std::string receiverId = in.Text("receiverId", 0, 256);
  std::string timestamp = in.Text("timestamp", 1, 20);
  std::string requestId = in.Text("requestId", 36, 36);
  std::string hash = in.Text("hash", kHashLength, kHashLength);
  if (!in) return in.Refusal();
  if (!IsDigits(timestamp)) return Reply(400, "argument 'timestamp' must be whole milliseconds");
  // The order of the fields is part of the hash and must match the order in which the client joins
  // them.
  if (!WalletFunctions::HashMatches(hash, {ctx.PlayerId(), email, receiverId, timestamp, requestId}))
    return Reply(400, kHashError);
  if (!WalletFunctions::IsPayIdForm(receiverId)) return Reply(422, "Invalid Corvani Id");
  EnsureTables(ctx);
  if (HeldByAnother(ctx, receiverId)) {
    engine::Debug::LogWarning("validateId for player {0}: the pay id is held by another player", ctx.PlayerId());
    return Reply(409, "Corvani Id already exists.");
  }
  // The exchange is asked after this transaction, with the session's e-mail, never the argument's.
  auto step = std::make_shared<cloud::AfterCommitStep>();
  // Verifier, e-mail and pay id are captured by value while the context is at hand, because the
  // lambda runs after this function has returned and has no context of its own.
  step->Outside = [verifier = CurrentVerifier(), googleEmail = GoogleEmail(ctx), receiverId]() {
    PayIdVerifier::Verdict verdict =
        verifier ? verifier->Verify(googleEmail, receiverId) : PayIdVerifier::Verdict::Unavailable;
    // The verdict crosses to Settle as JSON text; Settle reads a missing verdict as "none", so
    // that case stores nothing either.
    return engine::Json{{"verdict", verdict == PayIdVerifier::Verdict::Verified  ? "valid"
                                    : verdict == PayIdVerifier::Verdict::Unknown ? "invalid"
                                                                                 : "none"}};
  };
  step->Settle = [receiverId](cloud::FunctionContext& c, const engine::Json& outside) {
    std::string verdict = outside.value("verdict", std::string("none"));
    if (verdict == "none") {
      engine::Debug::LogWarning("validateId for player {0}: the exchange could not verify the pay id; nothing stored",
                                c.PlayerId());
      return Reply(502, "The exchange cannot verify pay ids now");
    }
    if (verdict != "valid") return Reply(422, "Invalid Corvani Id");
    EnsureTables(c);
    // Asked a second time because another player may have verified the same id while the exchange
    // was answering. The first check belongs to an earlier transaction and proves nothing here.
    if (HeldByAnother(c, receiverId)) return Reply(409, "Corvani Id already exists.");
    // A player holds one verified pay ID; a new one releases the old.
    c.Db().Prepare("DELETE FROM wallet_pay_ids WHERE player_id = ?1").Bind(1, c.PlayerId()).Run();
    c.Db()
        .Prepare("INSERT INTO wallet_pay_ids (pay_id, player_id) VALUES (?1, ?2)")
        .Bind(1, receiverId)
        .Bind(2, c.PlayerId())
        .Run();
    // The stored record is read and changed in two fields, so its other fields survive the save.
    PlayerAuthenticationData auth = ReadAuth(c);
    auth.CorvaniPayID = receiverId;
    auth.CorvaniID = receiverId;
    c.Save(CloudDataConstants::CS_PlayerAuthenticationData, RecordJson::ToJson(auth));
    engine::Debug::Log("validateId: player {0} verified a pay id", c.PlayerId());
    return Reply(200, "Corvani Id verified");
  };
  // A provisional answer for the first transaction; the caller gets the one from Settle.
  cloud::FunctionReply reply = Reply(200, "Asking the exchange");
  reply.Then = step;
  return reply;
}

// The transfer minimum as the service decides it from its own records.
double MinTransfer(cloud::FunctionContext& ctx, const TransectionHistoryData& history) {
  // Without an impact record the player does not count as new.
  bool newUser = false;
  if (auto impact = ctx.Read(CloudDataConstants::CS_PlayerImpactData))
    newUser = RecordJson::FromJson<ImpactData>(*impact, CloudDataConstants::CS_PlayerImpactData)
                  .value_or(ImpactData{})
                  .IsNewUser;
  // Only a row with state 0, a booked transfer, counts as an earlier transfer; pending and
  // refunded rows do not.
  bool transferred = std::any_of(history.Transactions.begin(), history.Transactions.end(),
                                 [](const CS_PlayerTransectionsData& row) { return row.S == 0; });
  return ServerRemoteConfig::For(ctx.Environment()).Game.GetMinTransfer(newUser, transferred);
}

// An amount text as the client writes it ("1,234.50000000" or "1234.5000"); none when not a number.
std::optional<double> ParseAmount(std::string text) {
  // Commas are dropped as grouping marks, so "1,234.50000000" reads as 1234.5. Infinity and NaN
  // are refused by the finite check below.
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  double v = 0;
  if (!engine::TryParseDouble(text, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A transfer's state in the service's table and the history row's `S`.
constexpr int kBooked = 0;
constexpr int kRefunded = 1;
constexpr int kPending = 2;

// One row of wallet_transfers. The amount is kept in whole millionths so that what is sent,
// reported and refunded comes from the same integer.
struct StoredTransfer {
  std::string Id;
  std::string PlayerId;
  std::string PayId;
  int64_t AmountMicros = 0;
  int State = kPending;
  // 12500000 micros give 12.5.
  double Amount() const { return static_cast<double>(AmountMicros) / 1e6; }
};

// Looks the id up across players, so callers must compare PlayerId before they answer or settle
// from the result.
std::optional<StoredTransfer> FindTransfer(cloud::FunctionContext& ctx, const std::string& id) {
  auto st = ctx.Db().Prepare(
      "SELECT player_id, pay_id, amount_micros, state FROM wallet_transfers WHERE transaction_id = ?1");
  st.Bind(1, id);
  if (!st.Step()) return std::nullopt;
  // Result columns count from 0 while bound parameters count from 1; the order here follows the
  // select list and the struct's fields.
  return StoredTransfer{id, st.Text(0), st.Text(1), st.Int(2), static_cast<int>(st.Int(3))};
}

// The calling player's unsettled transfers, oldest first. Ordering by rowid relies on the table
// not being declared WITHOUT ROWID.
std::vector<StoredTransfer> PendingTransfers(cloud::FunctionContext& ctx) {
  std::vector<StoredTransfer> out;
  auto st = ctx.Db().Prepare(
      "SELECT transaction_id, pay_id, amount_micros FROM wallet_transfers WHERE player_id = ?1 AND state = ?2 "
      "ORDER BY rowid");
  st.Bind(1, ctx.PlayerId()).Bind(2, static_cast<int64_t>(kPending));
  while (st.Step()) out.push_back({st.Text(0), ctx.PlayerId(), st.Text(1), st.Int(2), kPending});
  return out;
}

// The answer a transfer's stored state gives, first time or repeated.
cloud::FunctionReply TransferReply(const StoredTransfer& t) {
  // Booked gives 200, refunded 502 and pending 500, so a client that repeats a transaction id sees
  // the status change once the transfer settles.
  cloud::FunctionReply reply = t.State == kBooked     ? Reply(200, "Transfer complete")
                               : t.State == kRefunded ? Reply(502, "Transfer failed")
                                                      : Reply(500, "Transfer pending");
  reply.Reply["withdrawn"] = t.Amount();
  reply.KeepWrites = true;  // a refund or a held transfer is written, whatever the status
  return reply;
}

// A missing or unreadable history reads as an empty one.
TransectionHistoryData ReadHistory(cloud::FunctionContext& ctx) {
  const std::string key = CloudDataConstants::CS_PlayerTransactionData;
  if (auto stored = ctx.Read(key))
    return RecordJson::FromJson<TransectionHistoryData>(*stored, key).value_or(TransectionHistoryData{});
  return {};
}

// Outside any transaction: each transfer to the exchange, keyed by its id.
engine::Json SendToExchange(const std::vector<StoredTransfer>& transfers) {
  engine::Json answers = engine::Json::object();
  // Looked up once for the whole batch. Without an exchange each transfer is answered "none",
  // which SettleTransfers skips.
  std::optional<ExchangeClient> exchange = ExchangeClient::FromSettings();
  if (!exchange) engine::Debug::LogWarning("No exchange is set (exchange.url): transfers stay pending");
  for (const StoredTransfer& t : transfers) {
    ExchangeClient::TransferAnswer answer =
        exchange ? exchange->Transfer(t.Id, t.PayId, t.Amount()) : ExchangeClient::TransferAnswer::NoAnswer;
    // Keyed by transaction id, the form in which SettleTransfers walks the answers.
    answers[t.Id] = answer == ExchangeClient::TransferAnswer::Booked    ? "booked"
                    : answer == ExchangeClient::TransferAnswer::Refused ? "refused"
                                                                        : "none";
  }
  return answers;
}

// The second transaction: each definite answer settles its transfer once (a refusal gives back
// exactly what was taken); no answer leaves it pending, to be sent again.
void SettleTransfers(cloud::FunctionContext& ctx, const engine::Json& answers) {
  if (!answers.is_object()) return;
  // Read once before the loop and saved once after it, so several settled transfers end up in the
  // same saved history.
  TransectionHistoryData history = ReadHistory(ctx);
  bool historyChanged = false;
  for (const auto& [id, answer] : answers.items()) {
    if (!answer.is_string() || (answer != "booked" && answer != "refused")) continue;
    int state = answer == "booked" ? kBooked : kRefunded;
    std::optional<StoredTransfer> t = FindTransfer(ctx, id);
    // Looked up again because another call may have settled the transfer while this one waited for
    // the exchange.
    if (!t || t->PlayerId != ctx.PlayerId() || t->State != kPending) continue;
    // The state condition in the WHERE clause lets only a pending row change. The count of changed
    // rows is then the permission to go on: without exactly one, the refund below is skipped, so
    // two answers for one transfer cannot pay it back twice.
    ctx.Db()
        .Prepare("UPDATE wallet_transfers SET state = ?1, settled_at = ?2 WHERE transaction_id = ?3 AND state = ?4")
        .Bind(1, static_cast<int64_t>(state))
        .Bind(2, ctx.Now().ToString())
        .Bind(3, id)
        .Bind(4, static_cast<int64_t>(kPending))
        .Run();
    if (ctx.Db().Changes() != 1) continue;
    if (state == kRefunded)
      ctx.ReturnToBalance(CloudDataConstants::CS_PlayerUSDData, t->Amount(), "transferRefund " + id);
    // The history row is found by its R field, which TransferRequest fills with the transaction
    // id. Its state goes from 2 to 0 or 1, in step with the table.
    for (CS_PlayerTransectionsData& row : history.Transactions)
      if (row.R.value_or("") == id) {
        row.S = state;
        historyChanged = true;
      }
    engine::Debug::Log("transferRequest: transfer {0} of player {1} {2}", id, ctx.PlayerId(),
                       state == kBooked ? "booked" : "refused by the exchange and refunded");
  }
  if (historyChanged) ctx.Save(CloudDataConstants::CS_PlayerTransactionData, RecordJson::ToJson(history));
}

// Sends the player's pending transfers after the commit and settles them; the call answers
// `forId`'s state then, or `answer` when it is not about a transfer of its own.
std::shared_ptr<const cloud::AfterCommitStep> ResendStep(cloud::FunctionContext& ctx, const std::string& forId,
                                                         cloud::FunctionReply answer) {
  // Read inside the current transaction, so a transfer inserted just before is included;
  // TransferRequest must therefore insert before it calls this. With nothing pending there is no
  // step, and the caller's reply stands as it is.
  std::vector<StoredTransfer> pending = PendingTransfers(ctx);
  if (pending.empty()) return nullptr;
  auto step = std::make_shared<cloud::AfterCommitStep>();
  // The list is copied into the lambda, since the exchange is asked after this function has
  // returned.
  step->Outside = [pending] { return SendToExchange(pending); };
  step->Settle = [forId, answer](cloud::FunctionContext& c, const engine::Json& outside) {
    SettleTransfers(c, outside);
    // The row is read after settling, so the reply shows the new state: a transfer refused just
    // now answers 502, no longer 500.
    if (!forId.empty())
      if (auto t = FindTransfer(c, forId)) return TransferReply(*t);
    cloud::FunctionReply kept = answer;
    // The kept answer may be a refusal, such as 428. Without this flag the bookings and refunds
    // written just above would depend on its status.
    kept.KeepWrites = true;
    return kept;
  };
  return step;
}

// The reply is copied into the step before Then is set, so the kept answer carries no further step
// and the resend runs once.
cloud::FunctionReply WithResend(cloud::FunctionContext& ctx, cloud::FunctionReply reply) {
  reply.Then = ResendStep(ctx, "", reply);
  return reply;
}

// Seconds since the account was created; nothing when the service holds no creation time.
std::optional<double> AccountAgeSeconds(cloud::FunctionContext& ctx) {
  auto st = ctx.Db().Prepare("SELECT created_at FROM players WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  if (!st.Step()) return std::nullopt;
  auto created = engine::DateTime::Parse(st.Text(0));
  // A creation time that cannot be parsed counts as unknown, and TransferRequest refuses an
  // unknown age with 403.
  if (!created) return std::nullopt;
  return (ctx.Now() - *created).TotalSeconds();
}

// Checks run from the cheapest to the most specific: argument form, hash, a known transaction id,
// then the player's own standing. Money moves only after the last check. From the pay id check on,
// refusals go through WithResend, so a refused call still pushes the player's older pending
// transfers.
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
  // Project and environment ids come from the service's own settings and table, not from the
  // arguments, so a hash made for another environment does not match.
  std::string projectId = engine::Settings::GetString(AppConstants::CloudProjectIdKey, "");
  if (!WalletFunctions::HashMatches(hash, {projectId, EnvironmentId(ctx), ctx.PlayerId(), timestamp, transactionId,
                                           receiverId, currency, transferAmount, withdrawAmount}))
    return Reply(400, kHashError);
  if (currency != WalletFunctions::Currency) return Reply(400, "argument 'currency' must be ZQV");
  // The amount is checked for form only; the debit further down is taken from the stored balance.
  std::optional<double> amount = ParseAmount(withdrawAmount);
  if (!amount || *amount < 0) return Reply(400, "argument 'withdrawAmount' must be a finite amount of at least 0");
  EnsureTables(ctx);

  // A transaction id seen before answers from its row (a held one is sent again first).
  if (auto seen = FindTransfer(ctx, transactionId)) {
    // Transaction ids are unique across players, so an id that belongs to someone else is refused
    // without showing that transfer's state.
    if (seen->PlayerId != ctx.PlayerId()) return Reply(409, "argument 'transactionId' is already used");
    cloud::FunctionReply reply = TransferReply(*seen);
    // Only a pending transfer is sent again; a booked or refunded one is answered from its row and
    // debits nothing.
    if (seen->State == kPending) reply.Then = ResendStep(ctx, transactionId, reply);
    return reply;
  }

  // Money goes to the stored pay id alone. An empty one is tested separately, because an empty
  // receiverId would otherwise equal it.
  std::string verified = WalletFunctions::VerifiedPayId(ctx);
  if (verified.empty() || verified != receiverId) return WithResend(ctx, Reply(428, "Player is not verified"));
  const RemoteGameConfigData& game = ServerRemoteConfig::For(ctx.Environment()).Game;
  if (game.Maintenance) return WithResend(ctx, Reply(503, "Transfers are paused for maintenance"));
  std::optional<double> age = AccountAgeSeconds(ctx);
  // An unknown age is refused like one that is too short.
  if (!age || *age < game.TransferBlockDuration) {
    engine::Debug::LogWarning("transferRequest refused for player {0}: the account is younger than {1} s",
                              ctx.PlayerId(), game.TransferBlockDuration);
    return WithResend(ctx, Reply(403, "The account is too new to transfer"));
  }
  const std::string usd = CloudDataConstants::CS_PlayerUSDData;
  // A player with no USD record gets 424, while one whose balance is zero or less gets 423 below.
  if (!ctx.Read(usd)) return WithResend(ctx, Reply(424, "Player Bank Data Is Empty"));
  double balance = ctx.Balance(usd);
  if (balance <= 0) return WithResend(ctx, Reply(423, "Player USD amount is 0"));
  TransectionHistoryData history = ReadHistory(ctx);
  // The whole balance goes, whatever amount the client's texts name.
  double debit = balance;
  // The small allowance absorbs floating-point rounding: with a minimum of 10, a balance of
  // 9.9999999 passes and 9.999 does not.
  if (debit + 1e-6 < MinTransfer(ctx, history))
    return WithResend(ctx, Reply(425, "Player USD balance is insufficient"));

  // Debit, transfer row and history row belong to one transaction, before anything is sent. If the
  // answer is lost, the pending row still says what was taken and to whom it should go.
  ctx.ChangeBalance(usd, -debit, "transferRequest " + transactionId);
  // Rounded to the nearest millionth, so 12.345678 is stored as 12345678. A refund is computed
  // from this integer.
  StoredTransfer t{transactionId, ctx.PlayerId(), verified, std::llround(debit * 1e6), kPending};
  ctx.Db()
      .Prepare(
          "INSERT INTO wallet_transfers (transaction_id, player_id, pay_id, amount_micros, state, created_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
      .Bind(1, t.Id)
      .Bind(2, t.PlayerId)
      .Bind(3, t.PayId)
      .Bind(4, t.AmountMicros)
      .Bind(5, static_cast<int64_t>(kPending))
      .Bind(6, ctx.Now().ToString())
      .Run();
  CS_PlayerTransectionsData row;
  row.T = ctx.Now().ToString();
  // Starts as pending, like the table row; SettleTransfers moves both together.
  row.S = kPending;
  // A text with two decimals, while W keeps the amount as a number. Refunds use neither; they read
  // the transfer table.
  row.A = engine::FormatNumber(debit, 2) + " USD";
  row.W = static_cast<float>(debit);
  row.R = transactionId;
  history.Transactions.push_back(row);
  // Count mirrors the list's size, so it is set after the new row is added.
  history.Count = static_cast<int>(history.Transactions.size());
  ctx.Save(CloudDataConstants::CS_PlayerTransactionData, RecordJson::ToJson(history));
  engine::Debug::Log("transferRequest: player {0} withdrew {1} USD, transaction {2}, now sent to the exchange",
                     ctx.PlayerId(), engine::ShortestText(debit), transactionId);
  // Kept as a 200 so the debit commits; the exchange's answer, settled after, is the call's.
  cloud::FunctionReply reply = Reply(200, "Transfer sent");
  // The pending reply passed here is a fallback for the case that the row cannot be found after
  // settling; otherwise the answer is built from the row.
  reply.Then = ResendStep(ctx, transactionId, TransferReply(t));
  return reply;
}

// Stores the e-mail sent at sign-in and uses the occasion to settle what is still open with the
// exchange. The answer is 200 whatever the exchange says.
cloud::FunctionReply AuthenticateUser(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string email = in.Text("email", 0, 320);
  std::string payId = in.Text("pay_id", 0, 256);
  std::string hash = in.Text("hash", kHashLength, kHashLength);
  if (!in) return in.Refusal();
  if (!WalletFunctions::HashMatches(hash, {ctx.PlayerId(), email, payId})) return Reply(400, kHashError);
  EnsureTables(ctx);
  // One row per player: a later sign-in replaces the e-mail and the time instead of adding a row.
  ctx.Db()
      .Prepare(
          "INSERT INTO wallet_users (player_id, email, updated_at) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (player_id) DO UPDATE SET email = excluded.email, updated_at = excluded.updated_at")
      .Bind(1, ctx.PlayerId())
      .Bind(2, email)
      .Bind(3, ctx.Now().ToString())
      .Run();
  // The argument is compared for the log line only; a pay id is stored through ValidateId alone.
  if (!payId.empty() && payId != ReadAuth(ctx).CorvaniID)
    engine::Debug::LogWarning("authenticateUser for player {0}: a pay id other than the verified one was ignored",
                              ctx.PlayerId());
  // After the commit: a transfer still waiting for the exchange's answer is sent again, and the
  // exchange's referral facts (micro tasks 2 and 4) are fetched; no answer changes nothing.
  auto step = std::make_shared<cloud::AfterCommitStep>();
  // Both values are read now, while the transaction's context is available, and travel with the
  // lambda.
  step->Outside = [pending = PendingTransfers(ctx), subId = ServerFacts::ReferralSubId(ctx)] {
    // An empty list skips SendToExchange, which would otherwise look up the exchange and could log
    // a warning with nothing to send.
    return engine::Json{{"transfers", pending.empty() ? engine::Json::object() : SendToExchange(pending)},
                        {"referral", ServerFacts::FetchReferral(subId)}};
  };
  step->Settle = [](cloud::FunctionContext& c, const engine::Json& outside) {
    // A missing part is read as an empty object, which settles no transfer.
    SettleTransfers(c, outside.value("transfers", engine::Json::object()));
    ServerFacts::ApplyReferral(c, outside.value("referral", engine::Json::object()));
    return Reply(200, "User registered");
  };
  cloud::FunctionReply reply = Reply(200, "User registered");
  reply.Then = step;
  return reply;
}

}  // namespace

// A null verifier removes the installed one, and CurrentVerifier falls back to the exchange of the
// settings. Calls that already hold the old verifier finish with it.
void WalletFunctions::SetPayIdVerifier(std::shared_ptr<PayIdVerifier> verifier) {
  std::lock_guard lock(VerifierMutex());
  InstalledVerifier() = std::move(verifier);
}

// Creates the tables first, so it can be asked before any other wallet call; a player without a
// verified id gets an empty text.
std::string WalletFunctions::VerifiedPayId(cloud::FunctionContext& ctx) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare("SELECT pay_id FROM wallet_pay_ids WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  return st.Step() ? st.Text(0) : std::string();
}

bool WalletFunctions::HashMatches(const std::string& hash, const std::vector<std::string>& fields) {
  // Tested first so that the split below gives exactly 64 and 10 characters, and substr(64) cannot
  // throw on a shorter text.
  if (hash.size() != kHashLength) return false;
  std::string digest = hash.substr(0, 64), salt = hash.substr(64);
  std::string joined;
  // Fields are joined with commas and none at the ends: "a", "b" and "c" give "a,b,c". An empty
  // field keeps its place, as in "a,,c".
  for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
  // The salt follows the joined fields directly, then the characters drawn from the fields. The
  // digest is compared as text, so its letter case matters.
  return OrbelFabHashCreator::ComputeSha256Hash(
             joined + salt + OrbelFabHashCreator::GetFirstTenCharactersOfArray(fields, 10)) == digest;
}

bool WalletFunctions::IsPayIdForm(const std::string& payId) {
  // Six to sixteen digits: "123456" passes, "12345" and "12345a" do not.
  return payId.size() >= 6 && payId.size() <= 16 && IsDigits(payId);
}

// Goes through the players with unsettled transfers and runs one call for each, so every player's
// transfers are settled in that player's own context.
void WalletFunctions::ResendPendingTransfers(cloud::LocalCloudService& service) {
  std::vector<std::string> players;
  // Names are gathered first and the calls made afterwards, so no call runs inside this database
  // access or while the query is still being stepped.
  service.WithDatabase([&](cloud::CloudDatabase& db) {
    // The table is created by the first wallet call; before that the query below would fail, and
    // there is nothing to send.
    auto exists = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'wallet_transfers'");
    if (!exists.Step()) return;
    auto st = db.Prepare("SELECT DISTINCT player_id FROM wallet_transfers WHERE state = ?1");
    st.Bind(1, static_cast<int64_t>(kPending));
    while (st.Step()) players.push_back(st.Text(0));
  });
  for (const std::string& player : players) {
    engine::Debug::Log("Sending the pending transfers of player {0} to the exchange again", player);
    // The callback changes nothing itself: WithResend lists the player's pending transfers afresh,
    // and adds no step if they were settled in the meantime.
    service.RunFor(player, "transferRequest", [](cloud::FunctionContext& ctx, const engine::Json&) {
      return WithResend(ctx, Reply(200, "Pending transfers sent again"));
    });
  }
}

void WalletFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("authenticateUser", AuthenticateUser);
  // The exchange is asked after the call's first transaction; the answer comes from the second.
  registry.Register("validateId", ValidateId);
  // A money call, applied at most once per transaction id by the service's own transfer table.
  registry.Register("transferRequest", TransferRequest);
}
