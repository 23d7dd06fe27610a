#pragma once
// Dollars earned the only way the service pays them: a hunt match it sees start, last its least
// length on the service's clock, and end with the match credit. `call(name, args)` makes a call as
// the signed-in player; `advance(seconds)` moves the service's clock (the engine's virtual clock for
// the embedded service, AdvanceTestingClock for a cloud-server run with --testing-clock).
#include <httplib.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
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

// Fixtures whose matches end within a second check how dollars are paid, not how long a match must
// last: the least lengths go to 0 and a thousandth of a second earns the full cap. The environment is for a
// cloud-server program, the settings for the embedded service.
inline std::vector<std::string> ShortMatchServerEnv() {
  std::vector<std::string> env;
  for (const char* mode : {"HUNT", "COOP", "SURVIVORIO", "BOUNTERHUNTER"})
    for (const char* setting : {"_MINSECONDS=0", "_CREDITFULLSECONDS=0.001"})
      env.push_back(std::string("GAME_CLOUD_MATCH_") + mode + setting);
  return env;
}
inline void AllowShortMatches() {
  for (const char* mode : {"Hunt", "Coop", "SurvivorIO", "BounterHunter"}) {
    engine::Settings::Set(std::string("cloud.match.") + mode + ".minSeconds", "0");
    engine::Settings::Set(std::string("cloud.match.") + mode + ".creditFullSeconds", "0.001");
  }
}

}  // namespace testsupport
