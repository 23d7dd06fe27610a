/*
 * Turns a reason into the spelling of its enumerator. The views point at string literals, so they
 * stay valid for the whole program and cost no allocation. The fmt formatter in the header prints
 * through this function, so a changed spelling here also changes formatted output.
 */
#include "platform/net/ShutdownReason.h"

namespace net {

std::string_view ToString(ShutdownReason reason) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a reason added to the enum but not here.
  switch (reason) {
    case ShutdownReason::Ok:
      return "Ok";
    case ShutdownReason::Error:
      return "Error";
    case ShutdownReason::IncompatibleConfiguration:
      return "IncompatibleConfiguration";
    case ShutdownReason::ServerInRoom:
      return "ServerInRoom";
    case ShutdownReason::DisconnectedByServerLogic:
      return "DisconnectedByServerLogic";
    case ShutdownReason::GameClosed:
      return "GameClosed";
    case ShutdownReason::GameNotFound:
      return "GameNotFound";
    case ShutdownReason::MaxCcuReached:
      return "MaxCcuReached";
    case ShutdownReason::InvalidRegion:
      return "InvalidRegion";
    case ShutdownReason::GameIdAlreadyExists:
      return "GameIdAlreadyExists";
    case ShutdownReason::GameIsFull:
      return "GameIsFull";
    case ShutdownReason::InvalidAuthentication:
      return "InvalidAuthentication";
    case ShutdownReason::AuthenticationExpired:
      return "AuthenticationExpired";
    case ShutdownReason::CloudTimeout:
      return "CloudTimeout";
    case ShutdownReason::AlreadyRunning:
      return "AlreadyRunning";
    case ShutdownReason::InvalidArguments:
      return "InvalidArguments";
    case ShutdownReason::HostMigration:
      return "HostMigration";
    case ShutdownReason::ConnectionTimeout:
      return "ConnectionTimeout";
    case ShutdownReason::ConnectionRefused:
      return "ConnectionRefused";
    case ShutdownReason::OperationTimeout:
      return "OperationTimeout";
    case ShutdownReason::OperationCanceled:
      return "OperationCanceled";
  }
  // Reached only by a value that matches no enumerator, such as 100 cast to the type.
  return "Unknown";
}

}  // namespace net
