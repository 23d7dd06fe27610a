#pragma once
// The common part of networked properties: registration with the owning behaviour (in declaration
// order) and the spawned-lifetime check. A property holds its value only while its object is
// spawned; every spawn puts it back to its declared default.
#include "platform/net/StateHash.h"

namespace net {

class NetworkBehaviour;
class NetworkRunner;

class NetworkedBase {
 public:
  NetworkedBase(const NetworkedBase&) = delete;
  NetworkedBase& operator=(const NetworkedBase&) = delete;
  virtual ~NetworkedBase() = default;

  // Adds the value held (read without the spawned-lifetime check: the runner hashes spawned objects only).
  virtual void HashInto(StateHash& hash) const = 0;

 protected:
  explicit NetworkedBase(NetworkBehaviour* owner);
  // Reading outside the spawned lifetime is a bug in the caller: it asserts in debug builds and is
  // logged otherwise (the value read is then the last one held).
  void CheckRead() const {
    if (!*_stateReady) ReportAccessOutsideSpawn("read");
  }
  // Writing then is logged: the next spawn would overwrite the value anyway.
  void CheckWrite() const {
    if (!*_stateReady) ReportAccessOutsideSpawn("written");
  }
  void ReportListFull(int capacity) const;
  void ReportIndexOutOfRange(int index, int count) const;

 private:
  friend class NetworkBehaviour;
  friend class NetworkRunner;
  virtual void ResetToDefault() = 0;
  void ReportAccessOutsideSpawn(const char* what) const;

  NetworkBehaviour* _owner;
  const bool* _stateReady;
};

}  // namespace net
