#pragma once
// The simulation runner of one session, a component on its own object. Single peer: the one peer is
// the host (state authority over everything) and its participant, reference 1, is the local player.
//
// Start: StartGame completes asynchronously (on the main thread, in a later dispatcher pass); the
// local participant's join is reported on the next frame, so the caller can prepare (fill pools)
// between the two. A failed start shuts the runner down with the failure's reason.
// Each frame, in the engine's NetworkTick phase: the pending join, then 0..n fixed ticks for the
// game time that passed (each: input poll, FixedUpdateNetwork in spawn order), then Render.
// Shutdown despawns every live object, then reports OnShutdown; it runs once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Task.h"
#include "platform/net/GameMode.h"
#include "platform/net/ILagCompensation.h"
#include "platform/net/INetworkObjectPool.h"
#include "platform/net/INetworkRunnerCallbacks.h"
#include "platform/net/INetworkSceneManager.h"
#include "platform/net/InputEdgeLatch.h"
#include "platform/net/NetworkId.h"
#include "platform/net/NetworkInput.h"
#include "platform/net/NetworkObjectPoolDefault.h"
#include "platform/net/NetworkPrefabRef.h"
#include "platform/net/PlayerRef.h"
#include "platform/net/RunnerLagCompensation.h"
#include "platform/net/SessionInfo.h"
#include "platform/net/ShutdownReason.h"
#include "platform/net/StartGameArgs.h"
#include "platform/net/StartGameResult.h"
#include "platform/net/Topologies.h"

namespace net {

class NetworkObject;
class NetworkBehaviour;

class NetworkRunner : public engine::Component {
 public:
  using OnBeforeSpawned = std::function<void(NetworkRunner*, NetworkObject*)>;
  static constexpr int DefaultTickRate = 60;

  NetworkRunner();
  ~NetworkRunner() override;

  // The callback object (held by handle when it is an engine object: a destroyed one is skipped).
  void AddCallbacks(INetworkRunnerCallbacks* callbacks);
  void RemoveCallbacks(INetworkRunnerCallbacks* callbacks);
  // This peer gives input: OnInput is asked once per tick.
  bool ProvideInput = false;

  engine::Task<StartGameResult> StartGame(const StartGameArgs& args);
  // Despawns every live object, reports OnShutdown(reason) and, when asked, destroys this runner's
  // object. A second call (also from inside OnShutdown) does nothing.
  void Shutdown(bool destroyGameObject = true, ShutdownReason reason = ShutdownReason::Ok);

  bool IsRunning() const { return _state == State::Running; }
  bool IsStarting() const { return _state == State::Starting; }
  bool IsShutdown() const { return _state == State::ShuttingDown || _state == State::Shutdown; }
  bool IsServer() const { return IsRunning(); }
  bool IsClient() const { return false; }
  bool IsSinglePlayer() const { return IsRunning(); }
  net::GameMode GameMode() const { return _args.GameMode; }
  Topologies Topology() const { return Topologies::ClientServer; }
  // Reference 1 while running; none otherwise.
  PlayerRef LocalPlayer() const { return IsRunning() ? PlayerRef(1) : PlayerRef::None(); }
  // The participants that joined, in join order.
  const std::vector<PlayerRef>& ActivePlayers() const { return _activePlayers; }
  bool IsPlayerValid(PlayerRef player) const;
  net::SessionInfo& SessionInfo() { return _session; }
  const net::SessionInfo& SessionInfo() const { return _session; }

  // The tick being simulated (0 before the first one).
  int Tick() const { return _tick; }
  int TickRate() const { return _tickRate; }
  float DeltaTime() const { return static_cast<float>(_deltaTime); }
  double SimulationTime() const { return _tick * _deltaTime; }

  // Spawn through the object pool: acquire, stamp identity and authority, reset networked
  // properties to their defaults (ResetState for a reused instance), onBeforeSpawned, Spawned.
  // Null (and an error) when the runner is not running or no instance could be had.
  NetworkObject* Spawn(NetworkPrefabRef prefab, const engine::Vector3& position = {},
                       const engine::Quaternion& rotation = engine::Quaternion::Identity(),
                       PlayerRef inputAuthority = PlayerRef::None(), const OnBeforeSpawned& onBeforeSpawned = {});
  NetworkObject* Spawn(const std::string& templateName, const engine::Vector3& position = {},
                       const engine::Quaternion& rotation = engine::Quaternion::Identity(),
                       PlayerRef inputAuthority = PlayerRef::None(), const OnBeforeSpawned& onBeforeSpawned = {});
  // Despawned hooks, then back to the pool; the object then reads as invalid. Not spawned here: no-op.
  void Despawn(NetworkObject* obj);
  bool Exists(NetworkId id) const { return _byId.count(id.Raw) > 0; }
  bool TryGetNetworkObject(NetworkId id, NetworkObject*& out) const;
  NetworkObject* FindObject(NetworkId id) const;
  // Live objects in spawn order.
  std::vector<NetworkObject*> SpawnedObjects() const;
  // A digest of the match state: the tick, then every spawned object in spawn order (its id,
  // template, input authority and position as the wire carries it, then each networked behaviour's
  // `HashState`, in object order). Two runs of the same seed agree tick for tick.
  uint64_t StateHash() const;
  // Raised after every tick's pass over the spawned behaviours, with the tick just simulated.
  engine::Event<int> TickSimulated;
  size_t SpawnedCount() const { return _byId.size(); }

  // Networked scene change: OnSceneLoadStart, the scene manager's load, then the new scene's
  // networked objects are spawned (in creation order) and OnSceneLoadDone is reported.
  void SetActiveScene(const std::string& sceneName);
  void LoadScene(const std::string& sceneName) { SetActiveScene(sceneName); }
  // For scene managers: the scene they loaded now exists.
  void NotifySceneLoaded(const engine::Scene& scene);
  INetworkSceneManager* SceneManager() const { return _sceneManager; }
  INetworkObjectPool* ObjectPool();

  // Key-down edges for this tick's input poll (see InputEdgeLatch).
  InputEdgeLatch& KeyEdges() { return _keyEdges; }
  template <class T>
  bool TryGetInputForPlayer(PlayerRef player, T& out) const {
    return IsRunning() && player.IsRealPlayer() && player == LocalPlayer() && _localInput.TryGet(out);
  }

  // Hit queries on behalf of a participant; the caller's hit list is cleared first. Without an
  // implementation (none installed) they answer nothing, logged once per runner.
  ILagCompensation& LagCompensation() { return _lagCompensation; }
  // This runner's own implementation instead of the process-wide one (not owned; null: use that).
  void SetLagCompensation(ILagCompensation* implementation) { _lagCompensation.SetOverride(implementation); }

  // Test seam: the next StartGame (of any runner) fails with this reason.
  static void FailNextStart(ShutdownReason reason);

 protected:
  void OnDestroy() override;

 private:
  friend class NetworkObject;
  enum class State { Idle, Starting, Running, ShuttingDown, Shutdown };
  struct CallbackEntry {
    INetworkRunnerCallbacks* Ptr;
    engine::Ref<INetworkRunnerCallbacks> Handle;
    bool Tracked;
  };

  template <class F>
  void ForEachCallback(F&& f);
  void CompleteStart();
  void FailStart(ShutdownReason reason);
  void OnFrame();
  void RunTick();
  void RenderPass();
  void ForEachSpawnedBehaviour(void (NetworkBehaviour::*step)());
  void PollInput();
  void Attach(NetworkObject* obj, PlayerRef inputAuthority, bool sceneObject);
  void InvokeSpawned(NetworkObject* obj);
  void Detach(NetworkObject* obj);
  void ObjectDestroyed(NetworkObject* obj);
  void Compact();
  void RemoveHook();

  State _state = State::Idle;
  StartGameArgs _args;
  std::optional<engine::TaskSource<StartGameResult>> _pendingStart;
  std::vector<CallbackEntry> _callbacks;
  net::SessionInfo _session;
  std::vector<PlayerRef> _activePlayers;
  bool _pendingJoin = false;

  int _tickRate = DefaultTickRate;
  double _deltaTime = 1.0 / DefaultTickRate;
  double _accumulator = 0;
  int _tick = 0;
  int _hookId = 0;

  std::vector<engine::Ref<NetworkObject>> _objects;  // spawn order; none where despawned
  std::unordered_map<uint32_t, engine::Ref<NetworkObject>> _byId;
  bool _needsCompact = false;
  uint32_t _nextId = 0;
  uint64_t _spawnSequence = 0;

  INetworkObjectPool* _pool = nullptr;
  engine::Ref<INetworkObjectPool> _poolHandle;
  bool _poolTracked = false;
  bool _poolLostLogged = false;
  NetworkObjectPoolDefault _defaultPool;
  INetworkSceneManager* _sceneManager = nullptr;
  engine::Ref<INetworkSceneManager> _sceneManagerHandle;
  bool _sceneManagerTracked = false;

  NetworkInput _localInput;
  InputEdgeLatch _keyEdges;
  RunnerLagCompensation _lagCompensation;
};

// Resolution for NetworkRef: the runner's live object with this id, or null.
NetworkObject* ResolveNetworkObject(const engine::Ref<NetworkRunner>& runner, NetworkId id);

}  // namespace net
