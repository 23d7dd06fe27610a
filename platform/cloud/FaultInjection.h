#pragma once
// Faults a test asks the local service for. A target is a function name for function calls, an
// operation name ("save/load", "auth/anonymous", ...) for the rest, or "" for every request.
// Thread-safe: the HTTP server reads it from its own threads.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/Json.h"

namespace cloud {

enum class ConfigFetchFault { None, Failed, Thrown };

struct InjectedStatus {
  int Status = 0;
  engine::Json Reply;
};

class FaultInjection {
 public:
  // The reply is held back this long (the call itself is applied at once).
  void SetLatency(double seconds, const std::string& target = "");
  // The call is applied but its reply never arrives in time: the client sees a time-out.
  void SetTimeout(const std::string& target = "");
  // The function answers `status` (and `reply`, or {"status": status, "message": ...}) without running.
  void SetStatus(const std::string& function, int status, std::optional<engine::Json> reply = std::nullopt);
  // Every request fails as if the network were down.
  void SetOffline(bool offline);
  void SetConfigFetchFault(ConfigFetchFault fault);
  void SetConsentFailure(bool fail);
  void Clear();

  double LatencyFor(const std::string& target) const;
  bool TimesOut(const std::string& target) const;
  std::optional<InjectedStatus> StatusFor(const std::string& function) const;
  bool Offline() const;
  ConfigFetchFault ConfigFault() const;
  bool ConsentFails() const;

  // How long a server holds a reply that is meant to time out (its clients wait less than this).
  double TimeoutHoldSeconds = 5;

 private:
  mutable std::mutex _mutex;
  std::map<std::string, double> _latency;
  std::map<std::string, bool> _timeouts;
  std::map<std::string, InjectedStatus> _statuses;
  bool _offline = false;
  ConfigFetchFault _configFault = ConfigFetchFault::None;
  bool _consentFails = false;
};

}  // namespace cloud
