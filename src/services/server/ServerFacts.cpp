/*
 * Records matches as the service is told of them and measures cash-rally tasks by those rows. A
 * start inserts a row without an end time, the matching end closes it, and progress counts closed
 * rows only, so a match that was begun and never ended adds nothing. Trophy tasks read the
 * server's trophy balance instead. Each path that touches the table creates it first, so no
 * separate setup step is needed.
 */
#include "services/server/ServerFacts.h"

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "services/server/ServerRewards.h"

namespace {

using cloud::FunctionReply;

// The primary key pairs player and match, so two players can each hold a row for the same match
// id.
void EnsureTable(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS match_facts ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, mode INTEGER NOT NULL, started_at TEXT NOT NULL,"
      "  ended_at TEXT, won INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID");
}

FunctionReply MatchStarted(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string matchId = in.Text("matchId", 1, 128);
  int64_t mode = in.Int("mode", 0, 3);
  if (!in) return in.Refusal();
  EnsureTable(ctx);
  // A plain INSERT: with one row allowed per player and match, a second start cannot overwrite the
  // first mode or start time.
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
  EnsureTable(ctx);
  // The test for a null end closes a match once. A second end changes no row, so the stored result
  // stays, and the reply is the same 404 as for an unknown id.
  auto st = ctx.Db().Prepare(
      "UPDATE match_facts SET ended_at = ?3, won = ?4 WHERE player_id = ?1 AND match_id = ?2 AND ended_at IS NULL");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId).Bind(3, ctx.Now().ToString()).Bind(4, int64_t{won ? 1 : 0}).Run();
  if (ctx.Db().Changes() == 0) return FunctionReply::StatusMessage(404, "no started match with this id");
  return FunctionReply::StatusMessage(200, "Match ended");
}

}  // namespace

int ServerFacts::Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type) {
  switch (type) {
    case CashRallyTaskTypes::Unlock:
    case CashRallyTaskTypes::Play:
    case CashRallyTaskTypes::Win: {
      EnsureTable(ctx);
      bool all = mode == CashRally::CashRallyTaskMode::All;
      // The flags switch conditions off inside one statement. For All, ?2 is 1 and the mode test
      // always passes; for Win, ?4 is 1 and only won matches count; for Unlock and Play it is 0,
      // so lost matches count too.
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
