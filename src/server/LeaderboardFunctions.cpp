/*
 * Works out a player's leaderboard score from server-side balances and hero levels, and signs it.
 * LeaderboardScore checks the arguments and the key first, asks Score for the value, then signs
 * that value with the player, board, hero and expiry. Score returns nothing for a combination it
 * does not know, which becomes a 404.
 */
#include "server/LeaderboardFunctions.h"

#include <cmath>
#include <limits>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/Secrets.h"
#include "records/CloudDataConstants.h"
#include "server/BankFunctions.h"
#include "server/HeroFunctions.h"
#include "server/ServerRewards.h"
#include "services/PlayerProof.h"
#include "services/ScoreProof.h"

using GromvarConstants::CloudDataConstants;

namespace {

// NaN, both infinities and negatives give 0. The upper bound is tested before the cast, because
// converting a double outside the integer's range is undefined.
int64_t Whole(double v) {
  if (!std::isfinite(v) || v <= 0) return 0;
  constexpr double top = std::numeric_limits<int32_t>::max();
  return v >= top ? static_cast<int64_t>(top) : static_cast<int64_t>(std::trunc(v));
}

cloud::FunctionReply LeaderboardScore(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  const std::string board = in.Text("board", 1, 64);
  // 0 stands for no hero. It cannot be sent as such, since the accepted range starts at 1.
  const auto heroId = static_cast<int>(in.Has("heroId") ? in.Int("heroId", 1, 1000) : 0);
  if (!in) return in.Refusal();
  sdk::Secret key = sdk::Secrets::Get(PlayerProof::ServiceKeySetting, "");
  if (key.Empty()) {
    engine::Debug::LogWarning("leaderboardScore: no player proof key is set; the backend cannot take scores");
    return cloud::FunctionReply::StatusMessage(503, "the service has no player proof key");
  }
  std::optional<int64_t> score = LeaderboardFunctions::Score(ctx, board, heroId);
  if (!score) return cloud::FunctionReply::StatusMessage(404, "the service keeps no score for this board or hero");
  const std::string hero = heroId > 0 ? std::to_string(heroId) : "";
  // Milliseconds become Unix seconds before the lifetime is added.
  const int64_t expires = ctx.Now().UnixMilliseconds() / 1000 + PlayerProof::LifetimeSeconds;
  cloud::FunctionReply r = cloud::FunctionReply::StatusMessage(200, "Score signed");
  r.Reply["board"] = board;
  r.Reply["heroId"] = hero;
  r.Reply["score"] = *score;
  // Signs the same board, hero text and score the reply carries, with empty text for no hero.
  r.Reply["proof"] = ScoreProof::Sign(key.Reveal(), ctx.PlayerId(), board, hero, *score, expires);
  return r;
}

}  // namespace

// 1.23456 dollars give 12345: the product 12345.6 is truncated, not rounded.
int64_t LeaderboardFunctions::CashScore(double dollars) { return Whole(dollars * 10000.0); }

std::optional<int64_t> LeaderboardFunctions::Score(cloud::FunctionContext& ctx, const std::string& board, int heroId) {
  if (board == CashBoard && heroId == 0) return CashScore(ctx.Balance(CloudDataConstants::CS_PlayerUSDData));
  // The trophy board with a hero id fits no branch and ends without a score.
  const bool trophies = (board == TrophyBoard || board == HeroBoard) && heroId == 0;
  if (trophies) {
    BankFunctions::EnsureBank(ctx);
    return Whole(ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy))));
  }
  if (board == HeroBoard) {
    // Backend ids are one above the record's, so hero 5 is looked up as 4.
    std::optional<int> level = HeroFunctions::StoredLevel(ctx, heroId - 1);
    if (level) return std::max(0, *level);
  }
  return std::nullopt;
}

void LeaderboardFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("leaderboardScore", LeaderboardScore);
}
