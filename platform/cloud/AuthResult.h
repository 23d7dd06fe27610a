#pragma once
#include <string>

#include "platform/cloud/PlayerInfo.h"

namespace cloud {

enum class AuthError {
  None,
  AccountAlreadyLinked,  // the Google account belongs to another player
  Authentication,        // refused: bad token, nobody signed in, already signed in, ...
  RequestFailed,         // the request did not get through (offline, timed out, server error)
};

struct AuthResult {
  bool Ok = false;
  AuthError Error = AuthError::None;
  std::string Message;
  PlayerInfo Player;
};

}  // namespace cloud
