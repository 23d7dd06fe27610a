#pragma once
// Match dollar credits whose answer never came (a time-out or a dropped connection): each is kept
// with its match id in the local preferences and sent again when the records next load, until the
// service answers. The service applies a match's credit once per match id, so a resend never pays
// twice; a refusal is final: it is logged and the entry dropped.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Task.h"

class PendingMatchCredits {
 public:
  enum class Outcome { Credited, Refused, Lost };
  struct Entry {
    std::string MatchId;
    float Amount = 0;
  };
  static constexpr const char* PrefKey = "PendingMatchCredits";

  // Before the credit is sent: kept until its answer settles it.
  static void Keep(const std::string& matchId, float amount);
  // The answer: credited or refused drops the entry (a refusal with a log line); lost keeps it.
  static void Settle(const std::string& matchId, Outcome outcome);
  static std::vector<Entry> Pending();

  // How a kept credit is sent again (the server-call client fills it in).
  static inline std::function<engine::Task<Outcome>(std::string matchId, float amount)> Sender;
  // Sends every kept credit once; entries whose answer is lost again stay for the next load.
  static engine::Task<void> ResendAll();
  // Resends on every records load from now on (and at once when the records are loaded already).
  static void Install();

 private:
  static void Store(const std::vector<Entry>& entries);
};
