/*
 * Plain record of the welcome offer, in which a new player starts with no end time and every flag
 * false.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Welcome_Offer_Data": the earning chain's period and its done and claimed flags.
struct WelcomeOfferData {
  // Optional, so a period that has not started differs from one with a text.
  std::optional<std::string> EndTime;
  bool IsFirstGamePlayed = false;
  bool IsGoogleSignedIn = false;
  bool IsAccountVerified = false;
  // Five claimed flags stand against three done flags, so the two groups don't pair up.
  bool IsFirstGameClaimed = false;
  bool IsGoogleSignClaimed = false;
  bool IsCorvaniSignupClaimed = false;
  bool IsAccountVerifyClaimed = false;
  bool IsFirstTransferClaimed = false;
  GAME_JSON_RECORD(WelcomeOfferData, EndTime, IsFirstGamePlayed, IsGoogleSignedIn, IsAccountVerified,
                   IsFirstGameClaimed, IsGoogleSignClaimed, IsCorvaniSignupClaimed, IsAccountVerifyClaimed,
                   IsFirstTransferClaimed)
};

using CloudPlayerWelcomeOfferData = CloudData<WelcomeOfferData>;
