#pragma once
// Calls of named server-side functions with a JSON argument map. The session decides the player;
// no argument names it.
#include <string>

#include "platform/cloud/FunctionResult.h"
#include "platform/engine/Task.h"

namespace cloud {

class CloudFunctions {
 public:
  static engine::Task<FunctionResult> Call(std::string name, engine::Json args = engine::Json::object());
};

}  // namespace cloud
