#pragma once
// The result panels' calls that leave the panel: the match dollars handed to the match manager,
// the server's match reward and statistics line, and the post-match offers. Each call is reported
// with its match id (the match report prints them).
#include <string>

#include "match_ui/ResultHooks.h"
#include "platform/engine/Event.h"

class ResultServer {
 public:
  // A call left the panel: its name ("increaseUSDBalance", "rewardPlayer", "sessionStats") and match id.
  static inline engine::Event<const std::string&, const std::string&> OnServerCall;
  static inline engine::Event<ResultOfferType> OnOfferRaised;

  static void HandMatchDollarsOn();
  static void SendSessionStats();
  static void RewardPlayerOnLevelComplete(const std::string& matchId);
  static void RaiseOffer(ResultOfferType type);
  static std::string MatchId();
};
