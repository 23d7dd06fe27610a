#pragma once
// Dollars earned the only way the service pays them: a hunt match it sees start, last its least
// length on the service's clock, and end with the match credit. `call(name, args)` makes a call as
// the signed-in player; `advance(seconds)` moves the service's clock (the engine's virtual clock for
// the embedded service, AdvanceTestingClock for a cloud-server run with --testing-clock).
#include <httplib.h>

#include <string>

#include "platform/engine/Guid.h"
#include "platform/engine/Json.h"

namespace testsupport {

template <class Call, class Advance>
bool EarnMatchDollars(Call&& call, Advance&& advance, double dollars) {
  const std::string match = "earned-" + engine::NewGuid();
  if (!call("matchStarted", engine::Json{{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess()) return false;
  advance(90.0);
  auto r = call("increaseUSDBalance", engine::Json{{"amount", dollars}, {"matchId", match}, {"source", "match"}});
  return r.IsSuccess() && r.Reply.is_object() && r.Reply.value("credited", -1.0) == dollars;
}

// Moves the clock of a cloud-server started with --testing-clock on by `seconds`.
inline bool AdvanceTestingClock(int port, double seconds) {
  httplib::Client client("127.0.0.1", port);
  auto r = client.Post("/testing/clock", engine::Json{{"advanceSeconds", seconds}}.dump(), "application/json");
  return r && r->status == 200;
}

}  // namespace testsupport
