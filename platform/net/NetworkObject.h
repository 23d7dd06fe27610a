#pragma once
// The networked identity of an object: which template it came from (an identity every instance
// shares with its template), the id of its current spawn, and who has authority over it. Its
// NetworkBehaviours are the ones on this object and its children up to a nested NetworkObject.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkId.h"
#include "platform/net/NetworkPrefabRef.h"
#include "platform/net/PlayerRef.h"

namespace net {

class NetworkBehaviour;
class NetworkRunner;

class NetworkObject : public engine::Component {
 public:
  // None while not spawned.
  NetworkId Id() const { return _id; }
  // The runner this object is spawned on; null while not spawned.
  NetworkRunner* Runner() const;
  bool IsValid() const;
  bool IsSceneObject() const { return _sceneObject; }
  // The template this instance was made from; none for objects placed in a scene.
  NetworkPrefabRef Prefab() const { return _prefab; }
  void SetPrefab(NetworkPrefabRef prefab) { _prefab = prefab; }

  PlayerRef InputAuthority() const { return _inputAuthority; }
  PlayerRef StateAuthority() const { return _stateAuthority; }
  // This peer simulates the object (the host, while spawned).
  bool HasStateAuthority() const;
  // This peer's participant gives the object its input (the owner).
  bool HasInputAuthority() const;
  void AssignInputAuthority(PlayerRef player);
  void RemoveInputAuthority() { AssignInputAuthority(PlayerRef::None()); }

  // The behaviours the runner drives, in order (collected at each spawn).
  const std::vector<engine::Ref<NetworkBehaviour>>& NetworkedBehaviours() const { return _behaviours; }
  int BehaviourIndex(const NetworkBehaviour* behaviour) const;

 protected:
  void OnDestroy() override;

 private:
  friend class NetworkRunner;
  engine::Ref<NetworkRunner> _runner;
  NetworkId _id;
  PlayerRef _inputAuthority;
  PlayerRef _stateAuthority;
  NetworkPrefabRef _prefab;
  bool _sceneObject = false;
  bool _spawned = false;
  bool _despawning = false;
  bool _everSpawned = false;
  uint64_t _spawnSequence = 0;
  size_t _slot = 0;
  std::vector<engine::Ref<NetworkBehaviour>> _behaviours;
};

// The object exists and is spawned (a despawned pooled instance is not valid).
inline bool IsObjectValid(const engine::Ref<NetworkObject>& obj) {
  NetworkObject* p = obj.Get();
  return p && p->IsValid();
}

}  // namespace net
