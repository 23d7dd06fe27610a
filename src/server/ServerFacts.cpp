#include "server/ServerFacts.h"

#include <atomic>
#include <cmath>
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "server/ServerMatchRules.h"
#include "server/ServerRewards.h"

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
  return FunctionReply::StatusMessage(200, "Match started");
}

FunctionReply MatchEnded(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text("matchId", 1, 128);
  bool won = in.Bool("won");
  if (!in) return in.Refusal();
  if (!ServerFacts::Find(ctx, matchId)) return FunctionReply::StatusMessage(404, "no started match with this id");
  if (!ServerFacts::EndMatch(ctx, matchId, won))
    return FunctionReply::StatusMessage(409, "the match has ended already");
  return FunctionReply::StatusMessage(200, "Match ended");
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
      "CREATE INDEX IF NOT EXISTS match_clock_by_start ON match_clock (player_id, started_ms)");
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

int ServerFacts::Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type) {
  switch (type) {
    case CashRallyTaskTypes::Unlock:
    case CashRallyTaskTypes::Play:
    case CashRallyTaskTypes::Win: {
      EnsureTables(ctx);
      bool all = mode == CashRally::CashRallyTaskMode::All;
      auto st = ctx.Db().Prepare(
          "SELECT COUNT(*) FROM match_facts f LEFT JOIN match_clock c ON c.player_id = f.player_id AND "
          "c.match_id = f.match_id WHERE f.player_id = ?1 AND f.ended_at IS NOT NULL AND (?2 OR f.mode = ?3) "
          "AND (?4 = 0 OR f.won = 1) AND (c.counted = 1 OR c.match_id IS NULL)");
      st.Bind(1, ctx.PlayerId())
          .Bind(2, int64_t{all ? 1 : 0})
          .Bind(3, static_cast<int64_t>(mode))
          .Bind(4, int64_t{type == CashRallyTaskTypes::Win ? 1 : 0});
      return st.Step() ? static_cast<int>(st.Int(0)) : 0;
    }
    case CashRallyTaskTypes::TotalTrophy:
    case CashRallyTaskTypes::MaxTrophy:
      return static_cast<int>(ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy))));
    case CashRallyTaskTypes::UnlockHero:
      return 0;
  }
  return 0;
}

void ServerFacts::Register(cloud::FunctionRegistry& registry) {
  registry.Register("matchStarted", MatchStarted, cloud::FunctionOptions{"matchId", true});
  // The end is keyed apart from the start: the same match id names both.
  registry.Register("matchEnded", MatchEnded, cloud::FunctionOptions{"matchId", true});
}
