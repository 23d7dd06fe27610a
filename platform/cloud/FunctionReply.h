#pragma once
// What a server-side function answers, and the one place its replies are built: a status (200 for
// success, or one of the refusal codes) and a JSON reply. A refusal (any status but 200, or a
// Declined 200 such as updateBankData's false) undoes the function's writes unless KeepWrites is set
// (a refusal that must still record something, such as a refunded transfer), and is never kept as
// the answer to a repeated key: only a grant is replayed.
#include <string>

#include "platform/engine/Json.h"

namespace cloud {

struct FunctionReply {
  int Status = 200;
  engine::Json Reply;
  bool KeepWrites = false;
  bool Declined = false;

  // A refusal in any form; its writes are undone and its answer is not kept.
  bool IsRefusal() const { return Status != 200 || Declined; }

  static FunctionReply Ok(engine::Json reply = engine::Json::object()) { return {200, std::move(reply), false, false}; }
  // {"statusNotification": text}, the answer of the save and timer functions.
  static FunctionReply Notification(const std::string& text) { return Ok({{"statusNotification", text}}); }
  // {"status": status, "message": message}: 200 is a grant, anything else a refusal.
  static FunctionReply StatusMessage(int status, const std::string& message) {
    return {status, {{"status", status}, {"message", message}}, false, false};
  }
  // A refusal with a reply of its own form.
  static FunctionReply Refuse(int status, engine::Json reply = engine::Json::object()) {
    return {status, std::move(reply), false, false};
  }
  // A refusal the client reads from a 200 reply (updateBankData answers false).
  static FunctionReply Decline(engine::Json reply) { return {200, std::move(reply), false, true}; }
};

}  // namespace cloud
