#pragma once
// Record of the remote key "AdvertisementTimeData": ad pacing, in seconds.
#include "platform/engine/Json.h"

struct AdvertisementTimeRemoteData {
  float AddFreeDuration = 0;
  float InterstitialAdInterval = 0;
  float InactivityInterstitialAdInterval = 0;

  GAME_JSON_RECORD(AdvertisementTimeRemoteData, AddFreeDuration, InterstitialAdInterval,
                   InactivityInterstitialAdInterval)
};
