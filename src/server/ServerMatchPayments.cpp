/*
 * Credits a player for a match and records each credit, so a later call for the same match pays
 * only what is still open. Payable settles the match and yields its mode and seconds,
 * MatchCreditCap turns these into a dollar limit, and Pay credits the amount owed less what is
 * already recorded, within that limit. GrantCounter works likewise for counters, except that it
 * grants the whole amount or nothing. What the calls share is kept in two tables, match_payments
 * and match_grants, so nothing is remembered in memory between them.
 */
#include "server/ServerMatchPayments.h"

#include <algorithm>
#include <cmath>

#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "server/BankFunctions.h"
#include "server/ServerFacts.h"
#include "server/ServerMatchRules.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "server/WheelFunctions.h"

using GromvarConstants::CloudDataConstants;

void ServerMatchPayments::EnsureTables(cloud::FunctionContext& ctx) {
  ServerFacts::EnsureTables(ctx);
  // The upserts in Pay and GrantCounter name these primary keys in their ON CONFLICT clauses, so a
  // key changed here must be changed there too.
  ctx.Db().ExecOnce(
      "CREATE TABLE IF NOT EXISTS match_payments ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, source TEXT NOT NULL, paid_micros INTEGER NOT NULL,"
      "  paid_at TEXT NOT NULL, PRIMARY KEY (player_id, match_id, source)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS match_grants ("
      "  player_id TEXT NOT NULL, match_id TEXT NOT NULL, reward_type INTEGER NOT NULL, granted INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, match_id, reward_type)) WITHOUT ROWID");
}

std::optional<ServerMatchPayments::StartedMatch> ServerMatchPayments::Started(cloud::FunctionContext& ctx,
                                                                              const std::string& matchId) {
  EnsureTables(ctx);
  auto m = ServerFacts::Find(ctx, matchId);
  if (!m) return std::nullopt;
  // A legacy match is given zero seconds, which makes MatchCreditCap return 0 for it. MaxGrant
  // would still allow one period, because it counts at least one.
  return StartedMatch{m->StatsMode, m->Mode, m->Legacy ? 0.0 : m->Seconds(ServerFacts::NowMs(ctx))};
}

std::optional<ServerMatchPayments::StartedMatch> ServerMatchPayments::Payable(cloud::FunctionContext& ctx,
                                                                              const std::string& matchId, int& status,
                                                                              std::string& why) {
  EnsureTables(ctx);
  auto m = ServerFacts::Settle(ctx, matchId);
  if (!m) {
    status = 404;
    why = "no started match with this id";
    return std::nullopt;
  }
  // Legacy is tested first in the message, so a match that is both legacy and not counted is
  // reported as legacy. The outputs status and why are written only on a refusal.
  if (m->Legacy || !m->Counted) {
    status = 425;
    why = m->Legacy ? "the match was started before the service kept match times"
                    : "the match ended sooner than a " + ServerMatchRules::ModeName(m->Mode) + " match can";
    return std::nullopt;
  }
  return StartedMatch{m->StatsMode, m->Mode, m->Seconds(ServerFacts::NowMs(ctx))};
}

double ServerMatchPayments::MatchCreditCap(cloud::FunctionContext& ctx, const ServerConfigSnapshot& config,
                                           const StartedMatch& match, int multiplier) {
  // With the default 90 full seconds of a hunt, a match of 45 s has a share of 0.5, so a maximum
  // of 30 dollars becomes 15. Longer matches stay at 1, and For keeps the divisor at 0.001 or
  // more.
  double share = std::clamp(match.Seconds / ServerMatchRules::For(match.Mode).CreditFullSeconds, 0.0, 1.0);
  return MaxMatchCredit(ctx, config, match.Mode, multiplier) * share;
}

int ServerMatchPayments::GrantCounter(cloud::FunctionContext& ctx, const std::string& matchId,
                                      const StartedMatch& match, int rewardType, int amount,
                                      const std::string& reference) {
  EnsureTables(ctx);
  std::string balance = ServerRewards::BankBalanceName(rewardType);
  if (amount <= 0 || balance.empty()) return 0;
  int64_t granted = 0;
  {
    auto st = ctx.Db().Prepare(
        "SELECT granted FROM match_grants WHERE player_id = ?1 AND match_id = ?2 AND reward_type = ?3");
    st.Bind(1, ctx.PlayerId()).Bind(2, matchId).Bind(3, int64_t{rewardType});
    if (st.Step()) granted = st.Int(0);
  }
  // A hunt of 100 s has begun one default period of 180 s and may grant 24 trophies. With 20
  // granted, room is 4, so a request for 5 gives 0 rather than 4. Room can fall below zero if the
  // setting was lowered after a grant, hence the clamp in the log.
  int64_t room = ServerMatchRules::For(match.Mode).MaxGrant(rewardType, match.Seconds) - granted;
  if (room < amount) {
    engine::Debug::LogWarning("Match {0} of player {1}: {2} of reward type {3} refused, {4} left of the match's most",
                              matchId, ctx.PlayerId(), amount, rewardType, std::max<int64_t>(0, room));
    return 0;
  }
  const int grant = amount;
  BankFunctions::EnsureBank(ctx);
  ctx.ChangeBalance(balance, grant, reference);
  ctx.Db()
      .Prepare(
          "INSERT INTO match_grants (player_id, match_id, reward_type, granted) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (player_id, match_id, reward_type) DO UPDATE SET granted = granted + excluded.granted")
      .Bind(1, ctx.PlayerId())
      .Bind(2, matchId)
      .Bind(3, int64_t{rewardType})
      .Bind(4, int64_t{grant})
      .Run();
  return grant;
}

double ServerMatchPayments::MaxKillReward(const ServerConfigSnapshot& config, int multiplier) {
  const InGameMiniBossData& bosses = config.MiniBosses;
  double dearest =
      std::max({0.0, static_cast<double>(bosses.FirstBossPrice), static_cast<double>(bosses.TutorialBossPrice),
                static_cast<double>(bosses.TreasurePiggyPrice)});
  // Map rewards that are not finite are skipped, since an infinite one would lift the limit for
  // every kill. With no usable price at all the result is 0.
  for (const SingleMatchBossRemoteData& map : bosses.MiniBossData)
    for (float reward : map.BossRewards)
      if (std::isfinite(reward)) dearest = std::max(dearest, static_cast<double>(reward));
  return dearest * std::max(1, multiplier);
}

double ServerMatchPayments::PiggyMultiplier(cloud::FunctionContext& ctx) {
  const double m = WheelFunctions::PiggyBank(ctx).RewardMultiplier;
  // A multiplier that is zero, negative or not finite counts as 1, so a bad bank value does not
  // wipe out the piggy share.
  return std::isfinite(m) && m > 0 ? m : 1.0;
}

double ServerMatchPayments::MaxMatchCredit(cloud::FunctionContext& ctx, const ServerConfigSnapshot& config,
                                           Enums::GameMode mode, int multiplier) {
  return MaxMatchCredit(config, mode, multiplier, PiggyMultiplier(ctx));
}

double ServerMatchPayments::MaxMatchCredit(const ServerConfigSnapshot& config, Enums::GameMode mode, int multiplier,
                                           double piggyMultiplier) {
  const InGameMiniBossData& bosses = config.MiniBosses;
  // The dearest map's schedule, with its first boss possibly at the first-boss or tutorial price.
  double schedule = 0;
  for (const SingleMatchBossRemoteData& map : bosses.MiniBossData) {
    double sum = 0;
    for (int i = 0; i < map.GetScheduledBossCount(); ++i) sum += std::max(0.0f, map.GetBossReward(i));
    // A match runs on one map, so the sums compete instead of adding up: maps worth 12 and 20 give
    // 20.
    schedule = std::max(schedule, sum);
  }
  double bossDollars = schedule + std::max({0.0f, bosses.FirstBossPrice, bosses.TutorialBossPrice}) +
                       std::max(0.0f, bosses.TreasurePiggyPrice);
  const InGameCashRewardData& pickups = config.CashPickups;
  double pickupDollars = std::max(0, pickups.MaxSpawn) * std::max({0.0, static_cast<double>(pickups.MinRewardAmount),
                                                                   static_cast<double>(pickups.MaxRewardAmount)});
  double piggy = 0;
  // A mode without a piggy rule leaves this share at 0.
  if (auto rule = config.PiggyBank.GetCurrentModeData(mode))
    piggy = std::max(0.0f, rule->Reward) * engine::Settings::GetDouble("cloud.caps.matchPiggySteps", 60) *
            std::max(0.0, piggyMultiplier);
  // Bosses of 20, pickups of 5 and a piggy share of 0.25 * 60 * 2 = 30 make 55, or 165 with a
  // multiplier of 3. A total that is not finite becomes 0, and Pay then credits nothing under such
  // a cap.
  double total = (bossDollars + pickupDollars + piggy) * std::max(1, multiplier);
  return std::isfinite(total) ? total : 0;
}

double ServerMatchPayments::Paid(cloud::FunctionContext& ctx, const std::string& matchId) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare(
      "SELECT COALESCE(SUM(paid_micros), 0) FROM match_payments WHERE player_id = ?1 AND match_id = ?2");
  // The sum runs over every source, which is how one paying call sees what the other has paid.
  st.Bind(1, ctx.PlayerId()).Bind(2, matchId);
  return st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : 0;
}

double ServerMatchPayments::Pay(cloud::FunctionContext& ctx, const std::string& matchId, const std::string& source,
                                double owed, double matchCap) {
  // In whole millionths, as the ledger keeps them: what is owed rounds, the cap never rounds up.
  auto paid = static_cast<int64_t>(std::llround(Paid(ctx, matchId) * 1e6));
  int64_t owedMicros = std::llround(std::max(0.0, owed) * 1e6);
  auto capMicros = static_cast<int64_t>(std::floor(std::max(0.0, matchCap) * 1e6));
  // Owed 10 with 6 paid and a cap of 12 credits 4; with a cap of 8 it credits 2. If more was paid
  // than is now owed, the result is 0 and nothing is taken back.
  int64_t creditMicros = std::max<int64_t>(0, std::min(owedMicros - paid, capMicros - paid));
  double credit = static_cast<double>(creditMicros) / 1e6;
  if (creditMicros > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, credit, source + ":" + matchId);
  // The row is written even for a credit of 0, so the call still shows up in Describe. A repeated
  // source adds to its amount but keeps its first paid_at, so Describe lists sources by their
  // first call.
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
