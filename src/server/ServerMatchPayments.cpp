#include "server/ServerMatchPayments.h"

#include <algorithm>
#include <cmath>

#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "server/ServerFacts.h"
#include "server/ServerRemoteConfig.h"

using GromvarConstants::CloudDataConstants;

void ServerMatchPayments::EnsureTables(cloud::FunctionContext& ctx) {
  ServerFacts::EnsureTables(ctx);
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS match_payments ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, source TEXT NOT NULL, paid_micros INTEGER NOT NULL,"
      "  paid_at TEXT NOT NULL, PRIMARY KEY (player_id, match_id, source)) WITHOUT ROWID");
}

std::optional<ServerMatchPayments::StartedMatch> ServerMatchPayments::Started(cloud::FunctionContext& ctx,
                                                                              const std::string& matchId) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "SELECT f.mode, m.game_mode FROM match_facts f LEFT JOIN match_modes m "
      "ON m.player_id = f.player_id AND m.match_id = f.match_id WHERE f.player_id = ?1 AND f.match_id = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId);
  if (!st.Step()) return std::nullopt;
  StartedMatch match;
  match.StatsMode = static_cast<int>(st.Int(0));
  match.Mode = st.IsNull(1) ? Enums::GameMode::Hunt : static_cast<Enums::GameMode>(st.Int(1));
  return match;
}

double ServerMatchPayments::LargestMultiplier(const ServerConfigSnapshot& config) {
  int largest = 1;
  for (const SingleWheelData& wheel : config.Wheels.Data)
    for (int value : wheel.WheelRewards) largest = std::max(largest, value);
  return largest;
}

double ServerMatchPayments::MaxKillReward(const ServerConfigSnapshot& config) {
  const InGameMiniBossData& bosses = config.MiniBosses;
  double dearest =
      std::max({0.0, static_cast<double>(bosses.FirstBossPrice), static_cast<double>(bosses.TutorialBossPrice),
                static_cast<double>(bosses.TreasurePiggyPrice)});
  for (const SingleMatchBossRemoteData& map : bosses.MiniBossData)
    for (float reward : map.BossRewards)
      if (std::isfinite(reward)) dearest = std::max(dearest, static_cast<double>(reward));
  return dearest * LargestMultiplier(config);
}

double ServerMatchPayments::MaxMatchCredit(const ServerConfigSnapshot& config, Enums::GameMode mode) {
  const InGameMiniBossData& bosses = config.MiniBosses;
  // The dearest map's schedule, with its first boss possibly at the first-boss or tutorial price.
  double schedule = 0;
  for (const SingleMatchBossRemoteData& map : bosses.MiniBossData) {
    double sum = 0;
    for (int i = 0; i < map.GetScheduledBossCount(); ++i) sum += std::max(0.0f, map.GetBossReward(i));
    schedule = std::max(schedule, sum);
  }
  double bossDollars = schedule + std::max({0.0f, bosses.FirstBossPrice, bosses.TutorialBossPrice}) +
                       std::max(0.0f, bosses.TreasurePiggyPrice);
  const InGameCashRewardData& pickups = config.CashPickups;
  double pickupDollars = std::max(0, pickups.MaxSpawn) * std::max({0.0, static_cast<double>(pickups.MinRewardAmount),
                                                                   static_cast<double>(pickups.MaxRewardAmount)});
  double piggy = 0;
  if (auto rule = config.PiggyBank.GetCurrentModeData(mode))
    piggy = std::max(0.0f, rule->Reward) * engine::Settings::GetDouble("cloud.caps.matchPiggySteps", 60);
  double total = (bossDollars + pickupDollars + piggy) * LargestMultiplier(config);
  return std::isfinite(total) ? total : 0;
}

double ServerMatchPayments::Paid(cloud::FunctionContext& ctx, const std::string& matchId) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "SELECT COALESCE(SUM(paid_micros), 0) FROM match_payments WHERE player_id = ?1 AND match_id = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId);
  return st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : 0;
}

double ServerMatchPayments::Pay(cloud::FunctionContext& ctx, const std::string& matchId, const std::string& source,
                                double owed, double matchCap) {
  // In whole millionths, as the ledger keeps them: what is owed rounds, the cap never rounds up.
  auto paid = static_cast<int64_t>(std::llround(Paid(ctx, matchId) * 1e6));
  int64_t owedMicros = std::llround(std::max(0.0, owed) * 1e6);
  auto capMicros = static_cast<int64_t>(std::floor(std::max(0.0, matchCap) * 1e6));
  int64_t creditMicros = std::max<int64_t>(0, std::min(owedMicros - paid, capMicros - paid));
  double credit = static_cast<double>(creditMicros) / 1e6;
  if (creditMicros > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, credit, source + ":" + matchId);
  ctx.Db()
      .Prepare(
          "INSERT INTO match_payments (player_id, match_id, source, paid_micros, paid_at) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT (player_id, match_id, source) DO UPDATE SET paid_micros = paid_micros + excluded.paid_micros")
      .Bind(1, ctx.PlayerId())
      .Bind(2, matchId)
      .Bind(3, source)
      .Bind(4, creditMicros)
      .Bind(5, ctx.Now().ToString())
      .Run();
  return credit;
}

std::string ServerMatchPayments::Describe(cloud::FunctionContext& ctx, const std::string& matchId) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "SELECT source, paid_micros FROM match_payments WHERE player_id = ?1 AND match_id = ?2 ORDER BY paid_at, source");
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId);
  std::string out;
  while (st.Step()) {
    if (!out.empty()) out += ", ";
    out += st.Text(0) + " " + engine::ShortestText(static_cast<double>(st.Int(1)) / 1e6);
  }
  return out;
}
