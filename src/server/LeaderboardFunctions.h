#pragma once
// "leaderboardScore" {board, heroId?}: the player's score on a backend board as the service decides it
// from its own records, signed for the backend (ScoreProof) for five minutes, so that no client posts a
// score of its own choosing: {status 200, board, heroId ("" none), score, proof}.
//   "test_leaderboard" (the trophy board) and "HeroLeaderboard" without a hero: the trophies the
//     service granted (end-of-match grants and claims);
//   "HeroLeaderboard" with heroId h (the backend's id, catalogue id + 1): that hero's level in the
//     service's heroes record (404 for a hero the player does not own);
//   "CashLeaderboard": the service's dollar balance times 10000, truncated, as the backend keeps it.
// Any other board 404; 503 when the service has no key ("cloud.playerProofKey").
#include <cstdint>
#include <optional>
#include <string>

namespace cloud {
class FunctionContext;
class FunctionRegistry;
}  // namespace cloud

class LeaderboardFunctions {
 public:
  static constexpr const char* TrophyBoard = "test_leaderboard";
  static constexpr const char* HeroBoard = "HeroLeaderboard";
  static constexpr const char* CashBoard = "CashLeaderboard";

  static void Register(cloud::FunctionRegistry& registry);
  // The dollars as the backend keeps them: x 10000, truncated, within 0..INT32_MAX.
  static int64_t CashScore(double dollars);
  // The score of `board` (hero: the backend's hero id, 0 none) from the service's records; nothing
  // for a board or hero it keeps no score for.
  static std::optional<int64_t> Score(cloud::FunctionContext& ctx, const std::string& board, int heroId);
};
