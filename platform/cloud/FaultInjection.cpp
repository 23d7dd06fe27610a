/*
 * Holds the faults a test has switched on and answers questions about them; applying a fault is
 * left to whoever asks. Setters and queries take the same mutex, and queries return copies, so a
 * result stays usable after the lock is released. No method calls another while holding the mutex,
 * which is not recursive.
 */
#include "platform/cloud/FaultInjection.h"

namespace cloud {

void FaultInjection::SetLatency(double seconds, const std::string& target) {
  std::lock_guard lock(_mutex);
  // Zero or a negative number removes the target's latency instead of storing it.
  if (seconds > 0)
    _latency[target] = seconds;
  else
    _latency.erase(target);
}

void FaultInjection::SetTimeout(const std::string& target) {
  std::lock_guard lock(_mutex);
  _timeouts[target] = true;
}

void FaultInjection::SetStatus(const std::string& function, int status, std::optional<engine::Json> reply) {
  std::lock_guard lock(_mutex);
  InjectedStatus s;
  s.Status = status;
  s.Reply = reply ? *reply : engine::Json{{"status", status}, {"message", "Injected status"}};
  _statuses[function] = std::move(s);
}

void FaultInjection::SetOffline(bool offline) {
  std::lock_guard lock(_mutex);
  _offline = offline;
}

void FaultInjection::SetConfigFetchFault(ConfigFetchFault fault) {
  std::lock_guard lock(_mutex);
  _configFault = fault;
}

void FaultInjection::SetConsentFailure(bool fail) {
  std::lock_guard lock(_mutex);
  _consentFails = fail;
}

// TimeoutHoldSeconds is a setting rather than a fault and keeps its value.
void FaultInjection::Clear() {
  std::lock_guard lock(_mutex);
  _latency.clear();
  _timeouts.clear();
  _statuses.clear();
  _offline = false;
  _configFault = ConfigFetchFault::None;
  _consentFails = false;
}

// The catch-all latency and the target's own add up: 0.5 s for every request and 0.25 s for
// "save/load" hold that reply for 0.75 s.
double FaultInjection::LatencyFor(const std::string& target) const {
  std::lock_guard lock(_mutex);
  double total = 0;
  if (auto it = _latency.find(""); it != _latency.end()) total += it->second;
  // An empty target has already been counted above; looking it up again would double it.
  if (!target.empty())
    if (auto it = _latency.find(target); it != _latency.end()) total += it->second;
  return total;
}

bool FaultInjection::TimesOut(const std::string& target) const {
  std::lock_guard lock(_mutex);
  return _timeouts.count("") > 0 || (!target.empty() && _timeouts.count(target) > 0);
}

// Matches the exact function name only; unlike latency and time-outs, there is no catch-all
// lookup.
std::optional<InjectedStatus> FaultInjection::StatusFor(const std::string& function) const {
  std::lock_guard lock(_mutex);
  auto it = _statuses.find(function);
  if (it == _statuses.end()) return std::nullopt;
  return it->second;
}

bool FaultInjection::Offline() const {
  std::lock_guard lock(_mutex);
  return _offline;
}

ConfigFetchFault FaultInjection::ConfigFault() const {
  std::lock_guard lock(_mutex);
  return _configFault;
}

bool FaultInjection::ConsentFails() const {
  std::lock_guard lock(_mutex);
  return _consentFails;
}

}  // namespace cloud
