#pragma once
// The result panels' post-match offers, and the report of the settlement's server calls under the
// name the match report reads them by.
#include <string>

#include "match/MatchSettlement.h"
#include "match_ui/ResultHooks.h"
#include "platform/engine/Event.h"

class ResultServer {
 public:
  // A server call of the match's settlement: its name ("rewardPlayer", "sessionStats") and match id.
  static inline engine::Event<const std::string&, const std::string&>& OnServerCall = MatchSettlement::OnServerCall;
  static inline engine::Event<ResultOfferType> OnOfferRaised;

  static void RaiseOffer(ResultOfferType type);
  static std::string MatchId();
};
