#include "server/ServerFacts.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "records/CashRallyProgressData.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactData.h"
#include "records/RecordJson.h"
#include "records/WelcomeOfferData.h"
#include "server/ExchangeClient.h"
#include "server/ServerMatchRules.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "server/WalletFunctions.h"
#include "server/WheelFunctions.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

// The game mode of a stats mode, for a start that does not name it.
int64_t GameModeOf(int64_t statsMode) {
  switch (statsMode) {
    case 1:
      return static_cast<int64_t>(Enums::GameMode::Coop);
    case 2:
      return static_cast<int64_t>(Enums::GameMode::SurvivorIO);
    case 3:
      return static_cast<int64_t>(Enums::GameMode::BounterHunter);
    default:
      return static_cast<int64_t>(Enums::GameMode::Hunt);
  }
}

// Ends the match at `nowMs`: counted when it lasted its mode's least length.
void CloseMatch(cloud::FunctionContext& ctx, const ServerFacts::Match& m, int64_t nowMs) {
  bool counted = m.Seconds(nowMs) + 1e-9 >= ServerMatchRules::For(m.Mode).MinSeconds;
  // A player has one introduction: its short least length must not make a tutorial a cheap repeat.
  if (counted && m.Mode == Enums::GameMode::IntroTutorial) {
    auto st = ctx.Db().Prepare(
        "SELECT COUNT(*) FROM match_clock c JOIN match_modes m ON m.player_id = c.player_id AND m.match_id = "
        "c.match_id "
        "WHERE c.player_id = ?1 AND c.match_id <> ?2 AND c.counted = 1 AND m.game_mode = ?3");
    st.Bind(1, ctx.PlayerId()).Bind(2, m.MatchId).Bind(3, static_cast<int64_t>(Enums::GameMode::IntroTutorial));
    if (st.Step() && st.Int(0) > 0) {
      counted = false;
      engine::Debug::LogWarning("Match {0} of player {1}: a second introduction is not counted", m.MatchId,
                                ctx.PlayerId());
    }
  }
  ctx.Db()
      .Prepare("UPDATE match_clock SET ended_ms = ?3, counted = ?4 WHERE player_id = ?1 AND match_id = ?2")
      .Bind(1, ctx.PlayerId())
      .Bind(2, m.MatchId)
      .Bind(3, nowMs)
      .Bind(4, int64_t{counted ? 1 : 0})
      .Run();
  ctx.Db()
      .Prepare("UPDATE match_facts SET ended_at = COALESCE(ended_at, ?3) WHERE player_id = ?1 AND match_id = ?2")
      .Bind(1, ctx.PlayerId())
      .Bind(2, m.MatchId)
      .Bind(3, ctx.Now().ToString())
      .Run();
  if (!counted)
    engine::Debug::LogWarning(
        "Match {0} of player {1} ended after {2} s, under the {3} s a {4} match lasts: not counted", m.MatchId,
        ctx.PlayerId(), m.Seconds(nowMs), ServerMatchRules::For(m.Mode).MinSeconds, ServerMatchRules::ModeName(m.Mode));
}

FunctionReply MatchStarted(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text("matchId", 1, 128);
  int64_t mode = in.Int("mode", 0, 3);
  int64_t gameMode =
      in.Has("gameMode") ? in.Int("gameMode", 0, static_cast<int64_t>(Enums::GameMode::None) - 1) : GameModeOf(mode);
  if (!in) return in.Refusal();
  ServerFacts::EnsureTables(ctx);
  if (ServerFacts::Find(ctx, matchId)) return FunctionReply::StatusMessage(409, "this match was started already");
  const int64_t now = ServerFacts::NowMs(ctx);
  {
    auto st = ctx.Db().Prepare("SELECT COUNT(*) FROM match_clock WHERE player_id = ?1 AND started_ms > ?2");
    st.Bind(1, ctx.PlayerId()).Bind(2, now - int64_t{86400000});
    if (st.Step() && st.Int(0) >= ServerMatchRules::MaxMatchesPerDay()) {
      engine::Debug::LogWarning("matchStarted refused for player {0}: {1} matches started in 24 hours already",
                                ctx.PlayerId(), st.Int(0));
      return FunctionReply::StatusMessage(429, "no more matches fit in this day");
    }
  }
  // One match at a time: the running one ends with this start.
  std::vector<std::string> running;
  {
    auto st = ctx.Db().Prepare("SELECT match_id FROM match_clock WHERE player_id = ?1 AND ended_ms IS NULL");
    st.Bind(1, ctx.PlayerId());
    while (st.Step()) running.push_back(st.Text(0));
  }
  for (const std::string& id : running)
    if (auto m = ServerFacts::Find(ctx, id)) CloseMatch(ctx, *m, now);
  ctx.Db()
      .Prepare("INSERT INTO match_modes (player_id, match_id, game_mode) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, matchId)
      .Bind(3, gameMode)
      .Run();
  ctx.Db()
      .Prepare("INSERT INTO match_facts (player_id, match_id, mode, started_at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, matchId)
      .Bind(3, mode)
      .Bind(4, ctx.Now().ToString())
      .Run();
  ctx.Db()
      .Prepare("INSERT INTO match_clock (player_id, match_id, started_ms) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, matchId)
      .Bind(3, now)
      .Run();
  WheelFunctions::MatchStarted(ctx, matchId, static_cast<Enums::GameMode>(gameMode));
  return FunctionReply::StatusMessage(200, "Match started");
}

FunctionReply MatchEnded(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text("matchId", 1, 128);
  bool won = in.Bool("won");
  if (!in) return in.Refusal();
  if (!ServerFacts::Find(ctx, matchId)) return FunctionReply::StatusMessage(404, "no started match with this id");
  if (!ServerFacts::EndMatch(ctx, matchId, won)) {
    // The statistics line ends a match as well, and the settlement sends both: the same end again
    // is already recorded. A different result after the end (a win of an uncounted match) is not.
    auto m = ServerFacts::Find(ctx, matchId);
    if (m && m->EndedMs && m->Won == won) return FunctionReply::StatusMessage(200, "Match end recorded");
    // An uncounted match is never won, whichever of the two ends came first: nothing to change.
    if (m && m->EndedMs && !m->Counted && won) return FunctionReply::StatusMessage(200, "Match end recorded");
    return FunctionReply::StatusMessage(409, "the match has ended already");
  }
  return FunctionReply::StatusMessage(200, "Match ended");
}

// ---- Micro tasks and cash rally: claims decided from the service's own facts ----

template <class T>
bool ReadRecord(cloud::FunctionContext& ctx, const char* key, T& out) {
  auto stored = ctx.Read(key);
  if (!stored) return true;
  auto parsed = RecordJson::FromJson<T>(*stored, key);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

bool MicroTaskClaimed(cloud::FunctionContext& ctx, int index) {
  auto st = ctx.Db().Prepare("SELECT 1 FROM micro_task_claims WHERE player_id = ?1 AND task = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, static_cast<int64_t>(index));
  return st.Step();
}

// Micro task i: paid the server's price once its fact holds on the server, in the chain's order
// (2, 3, 4), before the welcome offer ends. 422 when already claimed (the client counts that as
// claimed), 403 when not done or an earlier task of the chain is unclaimed, 423 after the offer
// ended, 204 without a price.
FunctionReply DecideMicroTask(cloud::FunctionContext& ctx, int index) {
  ServerFacts::EnsureTables(ctx);
  WelcomeOfferData offer;
  if (!ReadRecord(ctx, CloudDataConstants::CS_PlayerWelcomeOfferData, offer))
    return FunctionReply::StatusMessage(423, "a stored record of the earning chain cannot be read");
  bool* claimed[] = {&offer.IsFirstGameClaimed, &offer.IsGoogleSignClaimed, &offer.IsCorvaniSignupClaimed,
                     &offer.IsAccountVerifyClaimed, &offer.IsFirstTransferClaimed};
  if (MicroTaskClaimed(ctx, index)) return FunctionReply::StatusMessage(422, "task already claimed");
  if (offer.EndTime && !offer.EndTime->empty()) {
    auto end = engine::DateTime::Parse(*offer.EndTime);
    if (end && ctx.Now() >= *end) return FunctionReply::StatusMessage(423, "the welcome offer has ended");
  }
  if (index >= 3 && !MicroTaskClaimed(ctx, index - 1))
    return FunctionReply::StatusMessage(403, "the task before it in the chain is not claimed");
  if (!ServerFacts::MicroTaskDone(ctx, index)) return FunctionReply::StatusMessage(403, "the task is not done");
  const auto& prices = ServerRemoteConfig::For(ctx.Environment()).Game.MicroTaskPrices;
  if (static_cast<size_t>(index) >= prices.size() || !(prices[static_cast<size_t>(index)] > 0)) {
    engine::Debug::LogError("claimMicroTask {0}: the remote configuration has no price for it", index);
    return FunctionReply::StatusMessage(204, "the task has no price");
  }
  ctx.Db()
      .Prepare("INSERT INTO micro_task_claims (player_id, task, claimed_at) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, static_cast<int64_t>(index))
      .Bind(3, ctx.Now().ToString())
      .Run();
  *claimed[index] = true;
  ctx.Save(CloudDataConstants::CS_PlayerWelcomeOfferData, RecordJson::ToJson(offer));
  float price = prices[static_cast<size_t>(index)];
  ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, price, "claimMicroTask:" + std::to_string(index));
  FunctionReply reply = FunctionReply::StatusMessage(200, "Claimed");
  reply.Reply["credited"] = price;
  return reply;
}

FunctionReply ClaimMicroTask(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto index = static_cast<int>(in.IntText("index", 0, 4));
  if (!in) return in.Refusal();
  // The sign-up and first trade are the exchange's facts: asked after this transaction, then decided.
  if (index == 2 || index == 4) {
    FunctionReply reply = FunctionReply::StatusMessage(200, "Asking the exchange");
    reply.Then =
        ServerFacts::ReferralStep(ctx, [index](cloud::FunctionContext& c) { return DecideMicroTask(c, index); });
    return reply;
  }
  return DecideMicroTask(ctx, index);
}

// The moment of the player's last cash-rally claim (0 before the first).
int64_t LastRallyClaimMs(cloud::FunctionContext& ctx) {
  auto st = ctx.Db().Prepare("SELECT COALESCE(MAX(claimed_ms), 0) FROM rally_claims WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  return st.Step() ? st.Int(0) : 0;
}

// A cash-rally task: only the first unclaimed one in the remote order, paid its remote price once
// the progress the service saw since the previous claim reaches its amount. 422 unknown or claimed,
// 403 not the next one or not done.
FunctionReply ClaimRallyCashTask(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  int taskId = static_cast<int>(in.Int("taskIndex"));
  if (!in) return in.Refusal();
  ServerFacts::EnsureTables(ctx);
  const CashRallyData& rally = ServerRemoteConfig::For(ctx.Environment()).CashRally;
  const CashRallyTask* task = rally.FindTask(taskId);
  if (!task) return FunctionReply::StatusMessage(422, "unknown cash-rally task");
  std::vector<int> claimedIds;
  {
    auto st = ctx.Db().Prepare("SELECT task_id FROM rally_claims WHERE player_id = ?1");
    st.Bind(1, ctx.PlayerId());
    while (st.Step()) claimedIds.push_back(static_cast<int>(st.Int(0)));
  }
  auto isClaimed = [&](int id) { return std::find(claimedIds.begin(), claimedIds.end(), id) != claimedIds.end(); };
  if (isClaimed(taskId)) return FunctionReply::StatusMessage(422, "task already claimed");
  for (const CashRallyTask& t : rally.Tasks) {
    if (isClaimed(t.TaskID)) continue;
    if (t.TaskID != taskId) return FunctionReply::StatusMessage(403, "an earlier cash-rally task is not claimed");
    break;
  }
  // Progress counts what the service saw itself since the previous claim, never the client's stats.
  int progress = ServerFacts::Progress(ctx, task->Mode, task->Type, LastRallyClaimMs(ctx));
  if (progress < task->Amount) return FunctionReply::StatusMessage(403, "task not finished");
  CashRallyProgressData record;
  if (!ReadRecord(ctx, CloudDataConstants::CS_CashRallyData, record)) record = CashRallyProgressData{};
  if (!record.Progress) record.Progress = std::vector<int>{};
  if (std::find(record.Progress->begin(), record.Progress->end(), taskId) == record.Progress->end())
    record.Progress->push_back(taskId);
  // A claim time never goes back: the next task counts from here.
  int64_t claimedMs = std::max(ServerFacts::NowMs(ctx), LastRallyClaimMs(ctx) + 1);
  ctx.Db()
      .Prepare("INSERT INTO rally_claims (player_id, task_id, claimed_ms) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, static_cast<int64_t>(taskId))
      .Bind(3, claimedMs)
      .Run();
  ctx.Save(CloudDataConstants::CS_CashRallyData, RecordJson::ToJson(record));
  // The price is the server's; the amount the client sent is not used.
  if (task->Price > 0)
    ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, task->Price,
                      "claimRallyCashTask:" + std::to_string(taskId));
  FunctionReply reply = FunctionReply::StatusMessage(200, "Claimed");
  reply.Reply["credited"] = std::max(0.0f, task->Price);
  return reply;
}

}  // namespace

namespace {
std::atomic<bool> g_engineGameTime{false};
}  // namespace

void ServerFacts::UseEngineGameTime(bool on) { g_engineGameTime = on; }

int64_t ServerFacts::NowMs(cloud::FunctionContext& ctx) {
  int64_t now = ctx.Now().UnixMilliseconds();
  if (!g_engineGameTime) return now;
  // The service's UTC time plus what the game's time scale added to it: a match lasts its game time.
  return now + std::llround((engine::Time::GameTime() - engine::Time::UnscaledTime()) * 1000);
}

void ServerFacts::EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().ExecOnce(
      "CREATE TABLE IF NOT EXISTS match_facts ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, mode INTEGER NOT NULL, started_at TEXT NOT NULL,"
      "  ended_at TEXT, won INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS match_modes ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, game_mode INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, match_id)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS match_clock ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, started_ms INTEGER NOT NULL, ended_ms INTEGER,"
      "  counted INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID;"
      "CREATE INDEX IF NOT EXISTS match_clock_by_start ON match_clock (player_id, started_ms);"
      // The exchange's referral facts of the player (never lowered), the micro tasks paid, the
      // cash-rally claims and when each was made.
      "CREATE TABLE IF NOT EXISTS exchange_referrals ("
      "  player_id TEXT PRIMARY KEY, signed_up INTEGER NOT NULL, traded INTEGER NOT NULL, checked_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS micro_task_claims ("
      "  player_id TEXT NOT NULL, task INTEGER NOT NULL, claimed_at TEXT NOT NULL,"
      "  PRIMARY KEY (player_id, task)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS rally_claims ("
      "  player_id TEXT NOT NULL, task_id INTEGER NOT NULL, claimed_ms INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, task_id)) WITHOUT ROWID;"
      // Heroes the service's own grants unlocked, each once, and when.
      "CREATE TABLE IF NOT EXISTS hero_unlocks ("
      "  player_id TEXT NOT NULL, hero_id INTEGER NOT NULL, unlocked_ms INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, hero_id)) WITHOUT ROWID;");
}

std::optional<ServerFacts::Match> ServerFacts::Find(cloud::FunctionContext& ctx, const std::string& matchId) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "SELECT f.mode, m.game_mode, f.won, f.ended_at IS NOT NULL, c.started_ms, c.ended_ms, c.counted "
      "FROM match_facts f LEFT JOIN match_modes m ON m.player_id = f.player_id AND m.match_id = f.match_id "
      "LEFT JOIN match_clock c ON c.player_id = f.player_id AND c.match_id = f.match_id "
      "WHERE f.player_id = ?1 AND f.match_id = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId);
  if (!st.Step()) return std::nullopt;
  Match m;
  m.MatchId = matchId;
  m.StatsMode = static_cast<int>(st.Int(0));
  m.Mode =
      st.IsNull(1) ? static_cast<Enums::GameMode>(GameModeOf(m.StatsMode)) : static_cast<Enums::GameMode>(st.Int(1));
  m.Won = st.Int(2) != 0;
  m.Legacy = st.IsNull(4);
  if (m.Legacy) {
    m.Counted = st.Int(3) != 0;
    if (m.Counted) m.EndedMs = 0;
    return m;
  }
  m.StartedMs = st.Int(4);
  if (!st.IsNull(5)) m.EndedMs = st.Int(5);
  m.Counted = st.Int(6) != 0;
  return m;
}

std::optional<ServerFacts::Match> ServerFacts::Settle(cloud::FunctionContext& ctx, const std::string& matchId) {
  auto m = Find(ctx, matchId);
  if (!m || m->Legacy || m->EndedMs) return m;
  CloseMatch(ctx, *m, ServerFacts::NowMs(ctx));
  return Find(ctx, matchId);
}

bool ServerFacts::EndMatch(cloud::FunctionContext& ctx, const std::string& matchId, bool won) {
  auto before = Find(ctx, matchId);
  if (!before) return false;
  auto m = before->Legacy ? before : Settle(ctx, matchId);
  bool ended = !before->EndedMs && !before->Legacy;
  // Only a counted match is won; a win may follow the plain end the statistics line makes.
  if (won && m && m->Counted && !m->Won) {
    ctx.Db()
        .Prepare("UPDATE match_facts SET won = 1 WHERE player_id = ?1 AND match_id = ?2")
        .Bind(1, ctx.PlayerId())
        .Bind(2, matchId)
        .Run();
    return true;
  }
  return ended;
}

int ServerFacts::PlayedMatches(cloud::FunctionContext& ctx) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "SELECT COUNT(*) FROM match_facts f LEFT JOIN match_clock c ON c.player_id = f.player_id AND "
      "c.match_id = f.match_id WHERE f.player_id = ?1 AND (c.counted = 1 OR c.match_id IS NULL)");
  st.Bind(1, ctx.PlayerId());
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

int ServerFacts::Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type,
                          int64_t sinceMs) {
  switch (type) {
    case CashRallyTaskTypes::Unlock:
    case CashRallyTaskTypes::Play:
    case CashRallyTaskTypes::Win: {
      EnsureTables(ctx);
      bool all = mode == CashRally::CashRallyTaskMode::All;
      // Matches stored before the service kept times have no end time: they count only before any
      // claim.
      auto st = ctx.Db().Prepare(
          "SELECT COUNT(*) FROM match_facts f LEFT JOIN match_clock c ON c.player_id = f.player_id AND "
          "c.match_id = f.match_id WHERE f.player_id = ?1 AND f.ended_at IS NOT NULL AND (?2 OR f.mode = ?3) "
          "AND (?4 = 0 OR f.won = 1) AND ((c.counted = 1 AND c.ended_ms > ?5) OR (c.match_id IS NULL AND ?5 = 0))");
      st.Bind(1, ctx.PlayerId())
          .Bind(2, int64_t{all ? 1 : 0})
          .Bind(3, static_cast<int64_t>(mode))
          .Bind(4, int64_t{type == CashRallyTaskTypes::Win ? 1 : 0})
          .Bind(5, sinceMs);
      return st.Step() ? static_cast<int>(st.Int(0)) : 0;
    }
    case CashRallyTaskTypes::TotalTrophy:
    case CashRallyTaskTypes::MaxTrophy:
      return static_cast<int>(ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy))));
    case CashRallyTaskTypes::UnlockHero: {
      EnsureTables(ctx);
      auto st = ctx.Db().Prepare("SELECT COUNT(*) FROM hero_unlocks WHERE player_id = ?1 AND unlocked_ms > ?2");
      st.Bind(1, ctx.PlayerId()).Bind(2, sinceMs);
      return st.Step() ? static_cast<int>(st.Int(0)) : 0;
    }
  }
  return 0;
}

void ServerFacts::RecordHeroUnlock(cloud::FunctionContext& ctx, int heroId) {
  EnsureTables(ctx);
  ctx.Db()
      .Prepare("INSERT OR IGNORE INTO hero_unlocks (player_id, hero_id, unlocked_ms) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, static_cast<int64_t>(heroId))
      .Bind(3, NowMs(ctx))
      .Run();
}

bool ServerFacts::MicroTaskDone(cloud::FunctionContext& ctx, int index) {
  EnsureTables(ctx);
  switch (index) {
    case 0: {
      // A match the service saw end, lasting its mode's least length.
      auto st = ctx.Db().Prepare(
          "SELECT 1 FROM match_facts f LEFT JOIN match_clock c ON c.player_id = f.player_id AND "
          "c.match_id = f.match_id WHERE f.player_id = ?1 AND f.ended_at IS NOT NULL AND "
          "(c.counted = 1 OR c.match_id IS NULL) LIMIT 1");
      st.Bind(1, ctx.PlayerId());
      return st.Step();
    }
    case 1: {
      auto st = ctx.Db().Prepare("SELECT 1 FROM identities WHERE player_id = ?1 AND kind = 'google'");
      st.Bind(1, ctx.PlayerId());
      return st.Step();
    }
    case 2:
    case 4: {
      auto st = ctx.Db().Prepare("SELECT signed_up, traded FROM exchange_referrals WHERE player_id = ?1");
      st.Bind(1, ctx.PlayerId());
      return st.Step() && st.Int(index == 2 ? 0 : 1) != 0;
    }
    case 3:
      return !WalletFunctions::VerifiedPayId(ctx).empty();
    default:
      return false;
  }
}

void ServerFacts::RecordReferral(cloud::FunctionContext& ctx, bool signedUp, bool traded) {
  EnsureTables(ctx);
  ctx.Db()
      .Prepare(
          "INSERT INTO exchange_referrals (player_id, signed_up, traded, checked_at) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (player_id) DO UPDATE SET signed_up = MAX(signed_up, excluded.signed_up), "
          "traded = MAX(traded, excluded.traded), checked_at = excluded.checked_at")
      .Bind(1, ctx.PlayerId())
      .Bind(2, int64_t{signedUp ? 1 : 0})
      .Bind(3, int64_t{traded ? 1 : 0})
      .Bind(4, ctx.Now().ToString())
      .Run();
  auto st = ctx.Db().Prepare("SELECT signed_up, traded FROM exchange_referrals WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  if (!st.Step()) return;
  // The impact record shows what the exchange said (the flags are the server's).
  ImpactData impact;
  if (!ReadRecord(ctx, CloudDataConstants::CS_PlayerImpactData, impact)) impact = ImpactData{};
  bool up = st.Int(0) != 0, tr = st.Int(1) != 0;
  if (impact.IsCorvaniSignup == up && impact.IsFirstTransferComplete == tr) return;
  impact.IsCorvaniSignup = up;
  impact.IsFirstTransferComplete = tr;
  ctx.Save(CloudDataConstants::CS_PlayerImpactData, RecordJson::ToJson(impact));
}

std::string ServerFacts::ReferralSubId(cloud::FunctionContext& ctx) { return ctx.PlayerId(); }

engine::Json ServerFacts::FetchReferral(const std::string& subId) {
  std::optional<ExchangeClient> exchange = ExchangeClient::FromSettings();
  if (!exchange) return engine::Json::object();
  std::optional<ExchangeClient::ReferralFacts> facts = exchange->Referral(subId);
  if (!facts) {
    engine::Debug::LogWarning("The exchange gave no referral facts; the micro tasks keep what the service knew");
    return engine::Json::object();
  }
  return {{"signedUp", facts->SignedUp}, {"traded", facts->Traded}};
}

void ServerFacts::ApplyReferral(cloud::FunctionContext& ctx, const engine::Json& fetched) {
  if (!fetched.is_object()) return;
  auto up = fetched.find("signedUp"), tr = fetched.find("traded");
  if (up == fetched.end() || tr == fetched.end() || !up->is_boolean() || !tr->is_boolean()) return;
  RecordReferral(ctx, up->get<bool>(), tr->get<bool>());
}

std::shared_ptr<const cloud::AfterCommitStep> ServerFacts::ReferralStep(
    cloud::FunctionContext& ctx, std::function<cloud::FunctionReply(cloud::FunctionContext&)> then) {
  auto step = std::make_shared<cloud::AfterCommitStep>();
  step->Outside = [subId = ReferralSubId(ctx)] { return FetchReferral(subId); };
  step->Settle = [then = std::move(then)](cloud::FunctionContext& c, const engine::Json& fetched) {
    ApplyReferral(c, fetched);
    cloud::FunctionReply reply = then(c);
    reply.KeepWrites = true;  // the referral facts stay whatever the claim answers
    return reply;
  };
  return step;
}

namespace {

// The cash rally's current task as the service counts it: the first unclaimed one in the remote
// order and its progress since the previous claim (taskId -1 when every task is claimed). It reads
// and changes nothing.
FunctionReply CashRallyProgress(cloud::FunctionContext& ctx, const engine::Json&) {
  ServerFacts::EnsureTables(ctx);
  const CashRallyData& rally = ServerRemoteConfig::For(ctx.Environment()).CashRally;
  std::vector<int> claimedIds;
  {
    auto st = ctx.Db().Prepare("SELECT task_id FROM rally_claims WHERE player_id = ?1");
    st.Bind(1, ctx.PlayerId());
    while (st.Step()) claimedIds.push_back(static_cast<int>(st.Int(0)));
  }
  FunctionReply reply = FunctionReply::StatusMessage(200, "Progress");
  reply.Reply["taskId"] = -1;
  reply.Reply["progress"] = 0;
  for (const CashRallyTask& t : rally.Tasks) {
    if (std::find(claimedIds.begin(), claimedIds.end(), t.TaskID) != claimedIds.end()) continue;
    reply.Reply["taskId"] = t.TaskID;
    reply.Reply["progress"] = ServerFacts::Progress(ctx, t.Mode, t.Type, LastRallyClaimMs(ctx));
    break;
  }
  return reply;
}

}  // namespace

void ServerFacts::Register(cloud::FunctionRegistry& registry) {
  registry.Register("cashRallyProgress", CashRallyProgress);
  registry.Register("matchStarted", MatchStarted, cloud::FunctionOptions{"matchId", true});
  // The end is keyed apart from the start: the same match id names both.
  registry.Register("matchEnded", MatchEnded, cloud::FunctionOptions{"matchId", true});
  // A claim's key is what it claims: a repeat of a paid claim gets its first answer.
  registry.Register("claimRallyCashTask", ClaimRallyCashTask, cloud::FunctionOptions{"taskIndex", true});
  // Also kept apart by the service's own table of paid tasks (the exchange's answer comes after the
  // call's first transaction, so its key is not the guard).
  registry.Register("claimMicroTask", ClaimMicroTask, cloud::FunctionOptions{"index", true});
}
