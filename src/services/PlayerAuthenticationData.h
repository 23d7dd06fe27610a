#pragma once
// "Player_Authentication_Data": the player's Google identity and the exchange identity the wallet
// verifies. The game writes only the three Google fields; the pay ID and ID are written by the server
// when a verification succeeds. All five are empty texts (not null) in a new record.
#include <string>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

struct PlayerAuthenticationData {
  std::string PlayerGoogleID;
  std::string PlayerEmail;
  std::string UserNameForSignin;
  std::string CorvaniPayID;
  std::string CorvaniID;

  GAME_JSON_RECORD(PlayerAuthenticationData, PlayerGoogleID, PlayerEmail, UserNameForSignin, CorvaniPayID, CorvaniID)
};

using CloudPlayerAuthenticationData = CloudData<PlayerAuthenticationData>;
