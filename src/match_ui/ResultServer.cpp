#include "match_ui/ResultServer.h"

#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "services/CloudCodeManager.h"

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
  return "?";
}

std::string ResultServer::MatchId() {
  if (GameManager* gm = GameManager::Instance()) return gm->CurrentSessionID;
  MainApp* app = MainApp::Instance();
  return app ? app->SessionID() : std::string();
}

void ResultServer::HandMatchDollarsOn() {
  // The match manager credits the match (once per match id) and reports it (OnMatchUSDRewarded).
  if (GameManager* gm = GameManager::Instance()) gm->RewardPlayerUSD();
}

void ResultServer::SendSessionStats() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) return;
  const std::string matchId = MatchId();
  OnServerCall.Raise("sessionStats", matchId);
  code->CloudCodeSessionStats(matchId);
}

void ResultServer::RewardPlayerOnLevelComplete(const std::string& matchId) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) return;
  OnServerCall.Raise("rewardPlayer", matchId);
  code->CloudCodeRewardPlayerOnLevelComplete(matchId);
}

void ResultServer::RaiseOffer(ResultOfferType type) {
  engine::Debug::Log("Result panel raises the offer {0}", ResultOfferName(type));
  OnOfferRaised.Raise(type);
  if (ResultHooks::OfferPanelView) ResultHooks::OfferPanelView(type);
}
