#pragma once
// What a server-side function answers: a status (200 for success, or one of the refusal codes) and
// a JSON reply. A reply with any status but 200 undoes the function's writes unless KeepWrites is
// set (a refusal that must still record something, such as a refunded transfer).
#include "platform/engine/Json.h"

namespace cloud {

struct FunctionReply {
  int Status = 200;
  engine::Json Reply;
  bool KeepWrites = false;

  static FunctionReply Ok(engine::Json reply = engine::Json::object()) { return {200, std::move(reply), false}; }
  static FunctionReply Refuse(int status, engine::Json reply = engine::Json::object()) {
    return {status, std::move(reply), false};
  }
};

}  // namespace cloud
