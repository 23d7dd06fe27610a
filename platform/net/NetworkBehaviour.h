#pragma once
// A component driven by the simulation. Lifecycle while its object is spawned:
//   ResetState         a pooled instance spawned again: put plain fields back to their fresh values
//   Spawned            once per spawn, after networked properties were set to their defaults
//   FixedUpdateNetwork every tick, objects in spawn order, behaviours in object order
//   Render             once per frame, after that frame's ticks
//   Despawned          once per spawn, before the instance goes back to the pool (state still readable)
// Networked properties (Networked<T>, NetworkLinkedList) are members declared with `this`.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/StateHash.h"

namespace net {

class NetworkedBase;

class NetworkBehaviour : public engine::Component {
 public:
  // The NetworkObject this behaviour belongs to (found in its parents before the first spawn).
  NetworkObject* Object() const {
    if (NetworkObject* o = _object.Get()) return o;
    return FindObject();
  }
  // Null while not spawned.
  NetworkRunner* Runner() const { return _stateReady ? _runner.Get() : nullptr; }
  bool IsSpawned() const { return _stateReady; }
  bool HasStateAuthority() const {
    NetworkObject* o = Object();
    return _stateReady && o && o->HasStateAuthority();
  }
  bool HasInputAuthority() const;

  // This tick's input of the object's input authority; false for objects without one (bots).
  template <class T>
  bool GetInput(T& out) const {
    NetworkRunner* r = Runner();
    NetworkObject* o = Object();
    return r && o && r->TryGetInputForPlayer(o->InputAuthority(), out);
  }

  virtual void Spawned() {}
  virtual void Despawned(NetworkRunner* /*runner*/, bool /*hasState*/) {}
  // The defaults mark the behaviour as one that does nothing in that pass, and the runner stops
  // calling it there: an override must not call them.
  virtual void FixedUpdateNetwork() { _ticksNothing = true; }
  virtual void Render() { _rendersNothing = true; }
  // The default step ran: this behaviour does nothing in that pass.
  bool TicksNothing() const { return _ticksNothing; }
  bool RendersNothing() const { return _rendersNothing; }
  virtual void ResetState() {}
  // Adds this behaviour's networked state to the match digest: by default every networked property,
  // in declaration order. A behaviour with state kept outside its properties adds that too.
  virtual void HashState(StateHash& hash) const;

 private:
  friend class NetworkRunner;
  friend class NetworkedBase;
  std::vector<NetworkedBase*> _networked;
  bool _stateReady = false;
  bool _ticksNothing = false;
  bool _rendersNothing = false;
  NetworkObject* FindObject() const;
  mutable engine::Ref<NetworkObject> _object;
  engine::Ref<NetworkRunner> _runner;
};

}  // namespace net
