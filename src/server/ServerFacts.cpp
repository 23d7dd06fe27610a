#include "server/ServerFacts.h"

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "server/ServerRewards.h"

namespace {

using cloud::FunctionReply;

void EnsureTable(cloud::FunctionContext& ctx) { ServerFacts::EnsureTables(ctx); }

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

FunctionReply MatchStarted(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text("matchId", 1, 128);
  int64_t mode = in.Int("mode", 0, 3);
  int64_t gameMode =
      in.Has("gameMode") ? in.Int("gameMode", 0, static_cast<int64_t>(Enums::GameMode::None) - 1) : GameModeOf(mode);
  if (!in) return in.Refusal();
  EnsureTable(ctx);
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
  return FunctionReply::StatusMessage(200, "Match started");
}

FunctionReply MatchEnded(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text("matchId", 1, 128);
  bool won = in.Bool("won");
  if (!in) return in.Refusal();
  if (!ServerFacts::EndMatch(ctx, matchId, won))
    return FunctionReply::StatusMessage(404, "no started match with this id");
  return FunctionReply::StatusMessage(200, "Match ended");
}

}  // namespace

void ServerFacts::EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS match_facts ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, mode INTEGER NOT NULL, started_at TEXT NOT NULL,"
      "  ended_at TEXT, won INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS match_modes ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, game_mode INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, match_id)) WITHOUT ROWID");
}

bool ServerFacts::EndMatch(cloud::FunctionContext& ctx, const std::string& matchId, bool won) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "UPDATE match_facts SET ended_at = COALESCE(ended_at, ?3), won = ?4 WHERE player_id = ?1 AND match_id = ?2 AND "
      "(ended_at IS NULL OR (?4 = 1 AND won = 0))");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId).Bind(3, ctx.Now().ToString()).Bind(4, int64_t{won ? 1 : 0}).Run();
  return ctx.Db().Changes() > 0;
}

int ServerFacts::PlayedMatches(cloud::FunctionContext& ctx) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare("SELECT COUNT(*) FROM match_facts WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

int ServerFacts::Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type) {
  switch (type) {
    case CashRallyTaskTypes::Unlock:
    case CashRallyTaskTypes::Play:
    case CashRallyTaskTypes::Win: {
      EnsureTable(ctx);
      bool all = mode == CashRally::CashRallyTaskMode::All;
      auto st = ctx.Db().Prepare(
          "SELECT COUNT(*) FROM match_facts WHERE player_id = ?1 AND ended_at IS NOT NULL AND (?2 OR mode = ?3) "
          "AND (?4 = 0 OR won = 1)");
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
