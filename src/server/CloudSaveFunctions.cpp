#include "server/CloudSaveFunctions.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankData.h"
#include "records/RecordJson.h"
#include "server/ServerOwnedFields.h"
#include "server/ServerRemoteConfig.h"
#include "server/WheelFunctions.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

std::string BankBalance(const char* field) {
  std::string name = CloudDataConstants::CS_PlayerBankData;
  name += '.';
  name += field;
  return name;
}

// The bank's balances change only with a ledger row. A save keeps the stored counters, so the one
// change left is the new player's record (its energy), written through the ledger first.
void LedgerBankChanges(cloud::FunctionContext& ctx, const std::optional<engine::Json>& stored,
                       const engine::Json& next) {
  static const char* kFields[] = {"PlayerGold", "PlayerDiamond", "PlayerKey", "PlayerTrophies", "BattleTokens",
                                  "TokenBoost", "MegaCashWheel", "AdSkip",    "PiggyWheel"};
  for (const char* field : kFields) {
    auto value = [&](const std::optional<engine::Json>& record) -> long long {
      if (!record || !record->is_object()) return 0;
      auto it = record->find(field);
      return it != record->end() && it->is_number_integer() ? it->get<long long>() : 0;
    };
    long long delta = value(next) - value(stored);
    if (delta != 0) ctx.ChangeBalance(BankBalance(field), static_cast<double>(delta), "SaveObjectData");
  }
}

// The one-off dollar reset: a client's save of 0 lowers a stored balance of at least 1.0 only when
// the server's own reset time ("GameConfig" USDResetTime, "yyyy-MM-dd HH:mm:ss" UTC) is not before
// the account's creation, and only once per player; ledgered. Any other save of the balance keeps
// the stored value.
void ApplyUsdReset(cloud::FunctionContext& ctx, const std::optional<engine::Json>& stored, const engine::Json& value) {
  if (!stored || !stored->is_number() || !value.is_number() || value.get<double>() != 0) return;
  double balance = stored->get<double>();
  if (!(balance >= 1.0)) return;
  const std::string& resetText = ServerRemoteConfig::For(ctx.Environment()).Game.USDResetTime;
  if (resetText.empty()) return;
  bool exactForm = resetText.size() == 19 && resetText[4] == '-' && resetText[7] == '-' && resetText[10] == ' ' &&
                   resetText[13] == ':' && resetText[16] == ':';
  auto resetTime = exactForm ? engine::DateTime::Parse(resetText) : std::nullopt;
  if (!resetTime) {
    engine::Debug::LogWarning("USD reset time '{0}' is not of the form yyyy-MM-dd HH:mm:ss; no reset", resetText);
    return;
  }
  auto created = ctx.Db().Prepare("SELECT created_at FROM players WHERE player_id = ?1");
  created.Bind(1, ctx.PlayerId());
  if (!created.Step()) return;
  auto createdAt = engine::DateTime::Parse(created.Text(0));
  if (!createdAt || (*resetTime - *createdAt).TotalSeconds() < 0) return;
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS usd_resets (player_id TEXT PRIMARY KEY, reset_at TEXT NOT NULL,"
      " amount_micros INTEGER NOT NULL) WITHOUT ROWID");
  ctx.Db()
      .Prepare("INSERT OR IGNORE INTO usd_resets (player_id, reset_at, amount_micros) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, ctx.Now().ToString())
      .Bind(3, static_cast<int64_t>(std::llround(balance * 1e6)))
      .Run();
  if (ctx.Db().Changes() == 0) return;  // reset once already
  engine::Debug::Log("USD balance of player {0} reset from {1} (reset time {2})", ctx.PlayerId(), balance, resetText);
  ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, -balance, "usdReset");
  WheelFunctions::ResetPiggyBankForUsdReset(ctx);
}

// Equal and written alike: the same members in the same order, numbers of the same kind (1 and 1.0
// are equal JSON but not the same text), so both have one text.
bool SameForm(const engine::Json& a, const engine::Json& b) {
  using Kind = engine::Json::value_t;
  auto kind = [](const engine::Json& j) { return j.type() == Kind::number_unsigned ? Kind::number_integer : j.type(); };
  if (kind(a) != kind(b)) return false;
  switch (a.type()) {
    case Kind::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !SameForm(i.value(), j.value())) return false;
      return true;
    }
    case Kind::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!SameForm(a[i], b[i])) return false;
      return true;
    }
    case Kind::number_float: {
      double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;
  }
}

}  // namespace

cloud::FunctionReply CloudSaveFunctions::SaveObjectData(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string key = in.Text("SaveDataKey", 1, 255);
  std::string sentText;
  const engine::Json& value = in.Value("SaveDataValue", CloudSaveFunctions::MaxRecordBytes, sentText);
  int64_t basedOn = in.Int("SaveDataVersion", 0, INT64_MAX);
  if (!in) return in.Refusal();
  if (!CloudDataConstants::IsRecordKey(key))
    return FunctionReply::StatusMessage(403, "'" + key + "' is not a player record");

  // The write lock: a save names the version it was read at; one that a server function (or
  // another save) has moved on since is refused, and the client re-reads and re-applies.
  int64_t version = ctx.Version(key);
  if (basedOn != version) {
    engine::Debug::LogWarning("SaveObjectData refused {0}: based on version {1}, stored {2}", key, basedOn, version);
    FunctionReply conflict =
        FunctionReply::StatusMessage(409, key + " changed since version " + std::to_string(basedOn));
    conflict.Reply["version"] = version;
    return conflict;
  }
  // A record the client owns whole is compared and stored as text: its stored copy is not built.
  const bool serverOwned = ServerOwnedFields::HasServerOwnedFields(key);
  std::optional<std::string> storedText;
  std::optional<engine::Json> stored;
  bool madeNew = false;
  if (serverOwned) {
    stored = ctx.Read(key);
    if (key == CloudDataConstants::CS_PlayerUSDData) {
      ApplyUsdReset(ctx, stored, value);
      stored = ctx.Read(key);
    }
    // A new player's piggy bank is the service's, whatever the first save holds.
    if (key == CloudDataConstants::CS_PiggyBankData && !stored) {
      stored = RecordJson::ToJson(WheelFunctions::NewPiggyBank(ServerRemoteConfig::For(ctx.Environment()), ctx.Now()));
      madeNew = true;
    }
  } else {
    storedText = ctx.ReadText(key);
  }
  ServerMergeResult merged = ServerOwnedFields::Merge(key, stored, value);
  if (!merged.Value) {
    engine::Debug::LogWarning("SaveObjectData refused {0}: {1}", key, merged.Error);
    return FunctionReply::StatusMessage(400, merged.Error);
  }
  // Whether the stored record is the one sent: then the client's copy is the stored one, and a
  // re-read at this version needs no text. Same in every member and number kind, it has the sent text.
  const bool asSent = SameForm(*merged.Value, value);
  const std::string text = asSent ? std::move(sentText) : merged.Value->dump();
  if (!madeNew && (serverOwned ? stored && *stored == *merged.Value : storedText && *storedText == text))
    return FunctionReply::Ok({{"statusNotification", key + " unchanged"}, {"version", version}, {"asSent", asSent}});
  if (key == CloudDataConstants::CS_PlayerBankData) LedgerBankChanges(ctx, stored, *merged.Value);
  ctx.SaveText(key, text);
  return FunctionReply::Ok({{"statusNotification", key + " saved"}, {"version", ctx.Version(key)}, {"asSent", asSent}});
}

void CloudSaveFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("SaveObjectData", SaveObjectData);
}
