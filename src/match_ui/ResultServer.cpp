/*
 * Names the offers for the log and passes a raised one on, first to the event's listeners and then
 * to the shop's slot.
 */
#include "match_ui/ResultServer.h"

#include "platform/engine/Debug.h"

const char* ResultOfferName(ResultOfferType type) {
  switch (type) {
    case ResultOfferType::GromWheelOfferEndGame:
      return "GromWheelOfferEndGame";
    case ResultOfferType::AdSkipOffer:
      return "AdSkipOffer";
    case ResultOfferType::HeroRewardedOffer:
      return "HeroRewardedOffer";
    case ResultOfferType::MegaWheelOfferEndGame:
      return "MegaWheelOfferEndGame";
  }
  // Reached only by a value outside the listed offers.
  return "?";
}

std::string ResultServer::MatchId() { return MatchSettlement::CurrentMatchId(); }

void ResultServer::RaiseOffer(ResultOfferType type) {
  engine::Debug::Log("Result panel raises the offer {0}", ResultOfferName(type));
  // The event is raised even when no shop slot is filled, so listeners still learn of the offer.
  OnOfferRaised.Raise(type);
  if (ResultHooks::OfferPanelView) ResultHooks::OfferPanelView(type);
}
