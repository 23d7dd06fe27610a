#pragma once
// Every developer action asks first: the start-up chose the testing environment and the cloud
// session is one of testing. Otherwise the refusal is logged and the action changes nothing (the
// service refuses such calls from any other environment too).
#include <string>

class DeveloperGate {
 public:
  static bool Allows(const std::string& action);
  static bool IsTesting();
};
