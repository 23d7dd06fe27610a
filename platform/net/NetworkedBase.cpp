/*
 * Registers networked properties with their owning behaviour and logs their misuse under the
 * owner's runtime type name.
 */
#include "platform/net/NetworkedBase.h"

#include <string>
#include <typeinfo>

#include "platform/engine/Debug.h"
#include "platform/net/NetworkBehaviour.h"

namespace net {

// The owner's _networked and _stateReady must already be constructed, as they are when the
// property is a member of a derived behaviour. Keeping the flag's address lets later checks see
// its current value.
NetworkedBase::NetworkedBase(NetworkBehaviour* owner) : _owner(owner), _stateReady(&owner->_stateReady) {
  owner->_networked.push_back(this);
}

void NetworkedBase::ReportAccessOutsideSpawn(const char* what) const {
  std::string message = engine::Debug::Format("A networked property of {0} was {1} while its object is not spawned",
                                              typeid(*_owner).name(), what);
  // Compares the text, not the pointer; any word other than "read" takes the error log.
  if (std::string_view(what) == "read")
    engine::Debug::Assert(false, message);
  else
    engine::Debug::LogError(message);
}

void NetworkedBase::ReportListFull(int capacity) const {
  engine::Debug::LogError("NetworkLinkedList of {0} is full (capacity {1}): the value was not added",
                          typeid(*_owner).name(), capacity);
}

void NetworkedBase::ReportIndexOutOfRange(int index, int count) const {
  engine::Debug::LogError("NetworkLinkedList of {0}: index {1} is out of range (count {2})", typeid(*_owner).name(),
                          index, count);
}

}  // namespace net
