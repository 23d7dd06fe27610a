#pragma once
// Record of the remote key "GameConfig": links, prices, minimums, required versions and switches.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct RemoteGameConfigData {
  std::string SupportURL;
  std::string CorvaniSignupURL;
  std::string CorvaniFirstTrade;
  std::string CorvaniCopyID;
  std::string CorvaniCheckVerification;
  std::string CorvaniFirstTradeVideo;
  std::vector<float> MicroTaskPrices;
  float MinTransfer = 0;
  float MinTransferInitialDisplay = 0;
  float MinTransferInitial = 0;
  std::string MinReqVersionAND;
  std::string MinReqVersionIOS;
  bool Maintenance = false;
  std::string AdMediationAndroidId;
  std::string AdMediationIOSId;
  int DisableCancelTillLevel = 0;
  float MagicalAtttak = 0;
  int InitialFeaturesBlockDuration = 0;
  int TransferBlockDuration = 0;
  int TrophyTutorialTrophyReq = 0;
  bool MegaWheelDisabled = false;
  bool GromWheelDisabled = false;
  bool HeroOfferDisabled = false;
  bool Perspective = false;
  bool IsFirstGameModeData = false;
  std::string USDResetTime;

  // The minimum of a transfer: a new user who never completed one gets the initial minimum.
  float GetMinTransfer(bool isNewUser, bool isPlayerTransferedAtLeastOnce) const;
  // Price of a micro-task step; 0 for a step the list does not hold.
  float GetMicroTaskPrice(int step) const;
  // Whether the list holds a price for the step.
  bool HasMicroTaskPrice(int step) const;

  GAME_JSON_RECORD(RemoteGameConfigData, SupportURL, CorvaniSignupURL, CorvaniFirstTrade, CorvaniCopyID,
                   CorvaniCheckVerification, CorvaniFirstTradeVideo, MicroTaskPrices, MinTransfer,
                   MinTransferInitialDisplay, MinTransferInitial, MinReqVersionAND, MinReqVersionIOS, Maintenance,
                   AdMediationAndroidId, AdMediationIOSId, DisableCancelTillLevel, MagicalAtttak,
                   InitialFeaturesBlockDuration, TransferBlockDuration, TrophyTutorialTrophyReq, MegaWheelDisabled,
                   GromWheelDisabled, HeroOfferDisabled, Perspective, IsFirstGameModeData, USDResetTime)
};
