#pragma once
// A reference to a networked object or behaviour, by spawn id: it reads as none once the target is
// despawned, also when a pool hands the same instance out again.
//
//   net::Networked<net::NetworkRef<Player>> _player{this};
//   _player = somePlayer;  if (Player* p = _player.Get().Get()) ...
#include <cstddef>
#include <type_traits>

#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkId.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

namespace net {

template <class T>
class NetworkRef {
 public:
  NetworkRef() = default;
  NetworkRef(std::nullptr_t) {}
  NetworkRef(T* target) {
    if (!target) return;
    NetworkObject* obj;
    if constexpr (std::is_base_of_v<NetworkObject, T>) {
      obj = target;
    } else {
      static_assert(std::is_base_of_v<NetworkBehaviour, T>, "NetworkRef targets a NetworkObject or NetworkBehaviour");
      obj = target->Object();
      if (!obj) return;
      _behaviour = obj->BehaviourIndex(target);
      if (_behaviour < 0) return;
    }
    if (!obj->IsValid()) return;
    _runner = obj->Runner();
    _id = obj->Id();
  }

  T* Get() const {
    NetworkObject* obj = ResolveNetworkObject(_runner, _id);
    if (!obj) return nullptr;
    if constexpr (std::is_base_of_v<NetworkObject, T>) {
      return dynamic_cast<T*>(obj);
    } else {
      const auto& behaviours = obj->NetworkedBehaviours();
      if (_behaviour < 0 || _behaviour >= static_cast<int>(behaviours.size())) return nullptr;
      return dynamic_cast<T*>(behaviours[_behaviour].Get());
    }
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The id the reference was made with (kept after the target is gone).
  NetworkId Id() const { return _id; }
  template <class H>
  void HashState(H& hash) const {
    hash.AddInteger(_id.Raw).AddInteger(_behaviour);
  }

  bool operator==(const NetworkRef& o) const {
    return _id == o._id && _behaviour == o._behaviour && _runner == o._runner;
  }

 private:
  engine::Ref<NetworkRunner> _runner;
  NetworkId _id;
  int _behaviour = -1;
};

}  // namespace net
