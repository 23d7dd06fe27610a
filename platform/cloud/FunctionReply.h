#pragma once
// What a server-side function answers, and the one place its replies are built: a status (200 for
// success, or one of the refusal codes) and a JSON reply. A refusal (any status but 200, or a
// Declined 200 such as updateBankData's false) undoes the function's writes unless KeepWrites is set
// (a refusal that must still record something, such as a refunded transfer), and is never kept as
// the answer to a repeated key: only a grant is replayed.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Json.h"

namespace cloud {

class FunctionContext;
struct FunctionReply;

// What a call does after its commit, for a function that must ask a partner (the exchange) with no
// transaction open and no lock held: Outside runs off the caller's thread, then Settle runs as a
// second transaction of the same function with Outside's result; Settle's reply is the call's answer.
struct AfterCommitStep {
  std::function<engine::Json()> Outside;
  std::function<FunctionReply(FunctionContext& context, const engine::Json& outside)> Settle;
};

struct FunctionReply {
  int Status = 200;
  engine::Json Reply;
  bool KeepWrites = false;
  bool Declined = false;
  // Set by a function whose answer waits for a step after its commit.
  std::shared_ptr<const AfterCommitStep> Then;

  // A refusal in any form; its writes are undone and its answer is not kept.
  bool IsRefusal() const { return Status != 200 || Declined; }

  static FunctionReply Ok(engine::Json reply = engine::Json::object()) {
    return {200, std::move(reply), false, false, nullptr};
  }
  // {"statusNotification": text}, the answer of the save and timer functions.
  static FunctionReply Notification(const std::string& text) { return Ok({{"statusNotification", text}}); }
  // {"status": status, "message": message}: 200 is a grant, anything else a refusal.
  static FunctionReply StatusMessage(int status, const std::string& message) {
    return {status, {{"status", status}, {"message", message}}, false, false, nullptr};
  }
  // A refusal with a reply of its own form.
  static FunctionReply Refuse(int status, engine::Json reply = engine::Json::object()) {
    return {status, std::move(reply), false, false, nullptr};
  }
  // A refusal the client reads from a 200 reply (updateBankData answers false).
  static FunctionReply Decline(engine::Json reply) { return {200, std::move(reply), false, true, nullptr}; }
};

}  // namespace cloud
