/*
 * Runs a single-peer session. A start request is completed later through the dispatcher; from then
 * on a phase hook calls OnFrame, which joins the local player, runs as many fixed ticks as the
 * elapsed time covers and then renders once. Spawning gives an instance a new id, files its
 * behaviours in the pass lists and calls Spawned; despawning calls Despawned, takes the instance
 * out again and hands it to the pool. Callbacks and behaviours may shut the runner down or despawn
 * objects in the middle of this, which is why state is tested again after calling them.
 */
#include "platform/net/NetworkRunner.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LiveHooks.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkSceneManagerDefault.h"
#include "platform/net/NetworkedBase.h"

namespace net {
namespace {
// Holds for one start: CompleteStart clears it before failing, so a retry with a new runner goes
// through.
std::optional<ShutdownReason> g_failNextStart;
// Frame lengths are floats; this keeps a 1/60 s frame at exactly one tick.
constexpr double kTickTolerance = 1e-7;

const bool g_resetHook = [] {
  engine::Engine::AddResetHook([] { g_failNextStart.reset(); });
  return true;
}();

// Each runner's spawned, active and enabled behaviours, in spawn order, then object order: the tick
// and render passes visit only these, never pooled, inactive or disabled ones, and each pass only
// those that do something in it (most behaviours of an enemy have no Render, some no tick).
using BehaviourList = engine::detail::LiveList<NetworkBehaviour>;
struct PassLists {
  BehaviourList Ticking;
  BehaviourList Rendering;
};
// Allocated once and never freed, so the map still exists for a runner destroyed during static
// teardown.
std::unordered_map<const NetworkRunner*, PassLists>& LiveBehaviours() {
  static auto* lists = new std::unordered_map<const NetworkRunner*, PassLists>();
  return *lists;
}
// Pass keys: the spawn's id (ids grow in spawn order), then the behaviour's index in its object.
constexpr uint64_t kBehavioursPerObject = 1 << 12;

// Behaviour 2 of spawn id 3 gets 3 * 4096 + 2 = 12290, which sorts after the last possible key of
// id 2, 2 * 4096 + 4095 = 12287. A behaviour that was not collected at spawn has no index and
// therefore no key.
bool KeyOf(NetworkBehaviour* b, uint64_t& key) {
  NetworkObject* obj = b->Object();
  const int index = obj ? obj->BehaviourIndex(b) : -1;
  if (index < 0) return false;
  key = static_cast<uint64_t>(obj->Id().Raw) * kBehavioursPerObject + static_cast<uint64_t>(index);
  return true;
}

// A behaviour that has once run the empty base step stays out of that pass's list, also when it is
// enabled again or respawned, because its flag is kept with the instance.
void File(const NetworkRunner* runner, NetworkBehaviour* b, bool live) {
  uint64_t key = 0;
  if (!KeyOf(b, key)) return;
  PassLists& lists = LiveBehaviours()[runner];
  lists.Ticking.Set(b, key, live && !b->TicksNothing());
  lists.Rendering.Set(b, key, live && !b->RendersNothing());
}

// A spawned behaviour enabled, disabled, activated, deactivated or destroyed.
const bool g_liveHook = engine::detail::AddLiveHook([](engine::Component* c, bool live) {
  // Runner() is null until Attach marks the state ready, so switching a pooled instance on or off
  // changes no list; Attach files the active behaviours itself.
  if (auto* b = dynamic_cast<NetworkBehaviour*>(c))
    if (NetworkRunner* runner = b->Runner()) File(runner, b, live);
});

// The object's behaviours and those of its children, stopping at nested networked objects.
void CollectBehaviours(engine::GameObject& go, bool root, std::vector<engine::Ref<NetworkBehaviour>>& out) {
  if (!root && go.GetComponent<NetworkObject>()) return;
  for (auto& c : go.Components())
    if (auto* b = dynamic_cast<NetworkBehaviour*>(c.get()); b && !b->IsDestroyRequested()) out.emplace_back(b);
  for (engine::Transform* child : go.GetTransform().Children()) CollectBehaviours(child->GetGameObject(), false, out);
}
}  // namespace

NetworkRunner::NetworkRunner() { (void)g_resetHook, (void)g_liveHook; }
NetworkRunner::~NetworkRunner() {
  RemoveHook();
  // The map is keyed by address: a later runner allocated at the same place must not find these
  // lists.
  LiveBehaviours().erase(this);
}

void NetworkRunner::FailNextStart(ShutdownReason reason) { g_failNextStart = reason; }

void NetworkRunner::AddCallbacks(INetworkRunnerCallbacks* callbacks) {
  if (!callbacks) return;
  for (auto& c : _callbacks)
    if (c.Ptr == callbacks) return;
  // An empty handle marks a listener whose lifetime cannot be followed. It is called through the
  // raw pointer, so it must be removed before it is destroyed.
  engine::Ref<INetworkRunnerCallbacks> handle(callbacks);
  _callbacks.push_back({callbacks, handle, static_cast<bool>(handle)});
}

void NetworkRunner::RemoveCallbacks(INetworkRunnerCallbacks* callbacks) {
  std::erase_if(_callbacks, [callbacks](const CallbackEntry& c) { return c.Ptr == callbacks; });
}

template <class F>
void NetworkRunner::ForEachCallback(F&& f) {
  // Listeners may add or remove listeners while being called, which would invalidate a loop over
  // _callbacks itself. One added meanwhile is first called by the next dispatch.
  auto snapshot = _callbacks;
  for (auto& c : snapshot) {
    INetworkRunnerCallbacks* p = c.Tracked ? c.Handle.Get() : c.Ptr;
    if (!p) continue;
    // Removed during this dispatch: not called any more.
    if (std::none_of(_callbacks.begin(), _callbacks.end(), [&](const CallbackEntry& e) { return e.Ptr == c.Ptr; }))
      continue;
    f(p);
  }
}

// --- start and shutdown ---

engine::Task<StartGameResult> NetworkRunner::StartGame(const StartGameArgs& args) {
  if (_state == State::Starting || _state == State::Running) {
    engine::Debug::LogError("StartGame: this runner is already running");
    return engine::Task<StartGameResult>::FromResult({false, ShutdownReason::AlreadyRunning});
  }
  if (IsShutdown()) {
    engine::Debug::LogError("StartGame: a runner that was shut down cannot start again; use a new one");
    return engine::Task<StartGameResult>::FromResult({false, ShutdownReason::Error});
  }
  _state = State::Starting;
  _args = args;
  _pendingStart.emplace();
  auto task = _pendingStart->GetTask();
  // The runner can be destroyed before the posted step runs, so the step holds a Ref and does
  // nothing when that has become null.
  engine::Ref<NetworkRunner> self(this);
  engine::Dispatcher::Post([self] {
    if (NetworkRunner* r = self.Get()) r->CompleteStart();
  });
  return task;
}

void NetworkRunner::CompleteStart() {
  // A Shutdown between the post and this call has already answered the pending start as cancelled.
  if (_state != State::Starting || !_pendingStart) return;
  if (g_failNextStart) {
    ShutdownReason reason = *g_failNextStart;
    g_failNextStart.reset();
    FailStart(reason);
    return;
  }
  if (_args.GameMode != net::GameMode::Single) {
    engine::Debug::LogError("StartGame: only single-peer mode is available here, not {0}", _args.GameMode);
    FailStart(ShutdownReason::InvalidArguments);
    return;
  }
  if (_args.PlayerCount < 0) {
    engine::Debug::LogError("StartGame: the player count {0} is negative", _args.PlayerCount);
    FailStart(ShutdownReason::InvalidArguments);
    return;
  }

  // The raw pointer is kept in either case; the handle, where there is one, later tells whether
  // the pool still exists. The scene manager below is held the same way.
  _pool = _args.ObjectPool;
  _poolHandle = engine::Ref<INetworkObjectPool>(_pool);
  _poolTracked = static_cast<bool>(_poolHandle);
  _sceneManager = _args.SceneManager;
  if (!_sceneManager) _sceneManager = GetGameObject().AddComponent<NetworkSceneManagerDefault>();
  _sceneManagerHandle = engine::Ref<INetworkSceneManager>(_sceneManager);
  _sceneManagerTracked = static_cast<bool>(_sceneManagerHandle);
  _sceneManager->Initialize(this);

  _session = net::SessionInfo{};
  _session.IsValid = true;
  _session.Name = _args.SessionName;
  _session.MaxPlayers = _args.PlayerCount;
  _session.Properties = _args.SessionProperties;
  _tick = 0;
  _accumulator = 0;
  _state = State::Running;
  // The join waits for the first OnFrame, so OnPlayerJoined comes after the start result has been
  // set.
  _pendingJoin = true;
  engine::Ref<NetworkRunner> self(this);
  _hookId = engine::Engine::AddPhaseHook(engine::Phase::NetworkTick, [self] {
    if (NetworkRunner* r = self.Get()) r->OnFrame();
  });

  // Moved out and cleared before the result is set, so a later Shutdown finds no pending start and
  // cannot answer it a second time.
  auto start = std::move(*_pendingStart);
  _pendingStart.reset();
  start.SetResult({true, ShutdownReason::Ok});
  // Comes last because SetActiveScene and NotifySceneLoaded both refuse a runner that is not
  // running yet.
  if (_args.Scene && IsRunning()) SetActiveScene(*_args.Scene);
}

void NetworkRunner::FailStart(ShutdownReason reason) {
  engine::Debug::LogWarning("StartGame failed: {0}", reason);
  // Taken out before Shutdown, which would otherwise answer the start with OperationCanceled
  // instead of the real reason.
  auto start = std::move(*_pendingStart);
  _pendingStart.reset();
  // The result reaches the caller through the dispatcher, after the shutdown below: a failed start
  // leaves no half-started runner behind.
  start.SetResult({false, reason});
  Shutdown(true, reason);
}

void NetworkRunner::Shutdown(bool destroyGameObject, ShutdownReason reason) {
  if (IsShutdown()) return;
  // Leaving the running state first makes Spawn refuse new objects and stops the tick loop while
  // everything is being taken down.
  _state = State::ShuttingDown;
  if (_pendingStart) {
    auto start = std::move(*_pendingStart);
    _pendingStart.reset();
    start.SetResult({false, ShutdownReason::OperationCanceled});
  }
  // Newest first, so what was spawned by something goes before it.
  auto live = _objects;
  // Walks a copy, because Despawned callbacks may despawn other objects and so empty entries of
  // _objects. Those already gone by their turn are skipped by the _spawned test.
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    NetworkObject* obj = it->Get();
    if (obj && obj->_spawned) Despawn(obj);
  }
  RemoveHook();
  INetworkSceneManager* sceneManager = _sceneManagerTracked ? _sceneManagerHandle.Get() : _sceneManager;
  if (sceneManager) sceneManager->Shutdown(this);
  _activePlayers.clear();
  _pendingJoin = false;
  _session.IsValid = false;
  _session.PlayerCount = 0;
  _localInput.Clear();
  _keyEdges.Clear();
  // Listeners are told after objects and players are gone but before the game object is destroyed,
  // so the runner they receive still exists.
  ForEachCallback([&](INetworkRunnerCallbacks* c) { c->OnShutdown(this, reason); });
  _state = State::Shutdown;
  if (destroyGameObject) engine::Destroy(&GetGameObject());
}

void NetworkRunner::OnDestroy() {
  // An object destroyed from outside (scene unload, teardown) still shuts down in order.
  if (_state == State::Starting || _state == State::Running) Shutdown(false, ShutdownReason::Ok);
  RemoveHook();
}

// Shutdown, OnDestroy and the destructor all come here; the zero id makes every call after the
// first do nothing.
void NetworkRunner::RemoveHook() {
  if (_hookId) engine::Engine::RemovePhaseHook(_hookId);
  _hookId = 0;
}

bool NetworkRunner::IsPlayerValid(PlayerRef player) const {
  return std::find(_activePlayers.begin(), _activePlayers.end(), player) != _activePlayers.end();
}

// --- frames and ticks ---

void NetworkRunner::OnFrame() {
  if (!IsRunning()) return;
  if (_pendingJoin) {
    _pendingJoin = false;
    PlayerRef local = LocalPlayer();
    // Listed before the dispatch, so IsPlayerValid already accepts the player inside
    // OnPlayerJoined.
    _activePlayers.push_back(local);
    _session.PlayerCount = static_cast<int>(_activePlayers.size());
    ForEachCallback([&](INetworkRunnerCallbacks* c) { c->OnPlayerJoined(this, local); });
    if (!IsRunning()) return;
  }
  // This frame's key-down edges wait for the next tick's poll (see InputEdgeLatch).
  for (engine::KeyCode key : engine::Input::KeysDownThisFrame()) _keyEdges.Feed(key);
  // Time that does not fill a tick is carried over. With a tick of 1/60 s, for example, a frame of
  // 0.04 s runs two ticks and leaves about 0.0067 s for the next frame.
  _accumulator += engine::Time::DeltaTime();
  while (_accumulator + kTickTolerance >= _deltaTime) {
    // The tolerance can leave the accumulator a hair below zero; the next frame's time makes up
    // for it, so no time is gained.
    _accumulator -= _deltaTime;
    RunTick();
    // A shutdown during the tick ends the frame here, without further ticks or a render pass.
    if (!IsRunning()) return;
  }
  RenderPass();
}

void NetworkRunner::PollInput() {
  // Without this, a tick for which nobody supplies input would read the previous tick's input
  // again.
  _localInput.Clear();
  if (!ProvideInput || _activePlayers.empty()) return;
  ForEachCallback([&](INetworkRunnerCallbacks* c) { c->OnInput(this, _localInput); });
  if (!_localInput.HasValue() && IsRunning()) {
    PlayerRef local = LocalPlayer();
    ForEachCallback([&](INetworkRunnerCallbacks* c) { c->OnInputMissing(this, local, _localInput); });
  }
}

void NetworkRunner::RunTick() {
  ++_tick;
  PollInput();
  // Dropped after the poll, not at the end of the frame: when a frame runs two ticks, just the
  // first sees the key press, and when a frame is too short for a tick, the press waits for a
  // later one.
  _keyEdges.Clear();
  ForEachSpawnedBehaviour(&NetworkBehaviour::FixedUpdateNetwork);
  if (IsRunning()) TickSimulated.Raise(_tick);
}

void NetworkRunner::RenderPass() { ForEachSpawnedBehaviour(&NetworkBehaviour::Render); }

// Calling through the member pointer still dispatches virtually, so the override runs. The pointer
// also selects the list: FixedUpdateNetwork takes the ticking one, anything else the rendering
// one.
void NetworkRunner::ForEachSpawnedBehaviour(void (NetworkBehaviour::*step)()) {
  // Despawned, disabled or destroyed during the pass: not visited; spawned or enabled: from the next.
  const bool tick = step == &NetworkBehaviour::FixedUpdateNetwork;
  // References into an unordered_map survive rehashing, so this one holds even if another runner
  // gets its entry during the pass.
  PassLists& lists = LiveBehaviours()[this];
  BehaviourList& list = tick ? lists.Ticking : lists.Rendering;
  list.ForEachWhile(
      [&](NetworkBehaviour& nb) {
        (nb.*step)();
        return IsRunning();
      },
      // The base's empty step ran: the behaviour does nothing in this pass and leaves its list.
      [&](const NetworkBehaviour& nb) { return tick ? nb.TicksNothing() : nb.RendersNothing(); });
  Compact();
}

// Closes the gaps that Detach leaves and keeps spawn order. An entry survives only if its object's
// _slot names it, so an instance cannot be kept twice. With slots 0, 1 and 2 and slot 1 emptied,
// the object in slot 2 moves to slot 1 and the list shrinks to two.
void NetworkRunner::Compact() {
  if (!_needsCompact) return;
  _needsCompact = false;
  size_t w = 0;
  for (size_t r = 0; r < _objects.size(); ++r) {
    NetworkObject* obj = _objects[r].Get();
    if (!obj || !obj->_spawned || obj->_runner.Get() != this || obj->_slot != r) continue;
    obj->_slot = w;
    _objects[w++] = _objects[r];
  }
  _objects.resize(w);
}

// --- spawn and despawn ---

INetworkObjectPool* NetworkRunner::ObjectPool() {
  if (!_pool) return &_defaultPool;
  // Once a tracked pool is destroyed, _pool points at nothing usable, so the handle is asked
  // before the pointer is returned. The error is logged once per runner, not once per spawn.
  if (_poolTracked && !_poolHandle) {
    if (!_poolLostLogged) {
      _poolLostLogged = true;
      engine::Debug::LogError("The object pool of this runner was destroyed; spawning without a pool");
    }
    return &_defaultPool;
  }
  return _pool;
}

NetworkObject* NetworkRunner::Spawn(const std::string& templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, PlayerRef inputAuthority,
                                    const OnBeforeSpawned& onBeforeSpawned) {
  // A known name gets its existing id back. A name without a template gets an id too, so it passes
  // the Contains test and is left for the pool to refuse.
  return Spawn(NetworkPrefabTable::Register(templateName), position, rotation, inputAuthority, onBeforeSpawned);
}

NetworkObject* NetworkRunner::Spawn(NetworkPrefabRef prefab, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, PlayerRef inputAuthority,
                                    const OnBeforeSpawned& onBeforeSpawned) {
  if (!IsRunning()) {
    engine::Debug::LogError("Spawn of '{0}' refused: the runner is not running", prefab.Name());
    return nullptr;
  }
  if (!NetworkPrefabTable::Contains(prefab)) {
    engine::Debug::LogError("Spawn refused: unknown network template id {0}", prefab.Id);
    return nullptr;
  }
  NetworkObject* obj = ObjectPool()->AcquireInstance(this, NetworkPrefabInfo{prefab});
  if (!obj) {
    engine::Debug::LogError("Spawn of '{0}' failed: the object pool gave no instance", prefab.Name());
    return nullptr;
  }
  if (obj->_spawned) {
    engine::Debug::LogError("Spawn of '{0}' failed: the object pool gave an instance that is still spawned",
                            prefab.Name());
    return nullptr;
  }
  // Instances made by NetworkPrefabRef::Instantiate are already stamped; this covers a pool that
  // builds them another way.
  if (!obj->_prefab) obj->_prefab = prefab;
  obj->GetTransform().SetPositionAndRotation(position, rotation);
  // The order matters: Attach puts networked properties back to their defaults, so values set in
  // onBeforeSpawned must come after it, and Spawned comes last so that it can read them.
  Attach(obj, inputAuthority, false);
  if (onBeforeSpawned) onBeforeSpawned(this, obj);
  // The callback may have despawned the object, in which case Spawned must not run.
  if (obj->_spawned) InvokeSpawned(obj);
  return obj;
}

void NetworkRunner::Attach(NetworkObject* obj, PlayerRef inputAuthority, bool sceneObject) {
  // Read before _everSpawned is set below; ResetState is meant for the second and later spawns of
  // an instance.
  const bool reused = obj->_everSpawned;
  obj->_runner = this;
  // Ids only grow, and the pass keys rely on that to visit objects in spawn order.
  obj->_id = NetworkId{++_nextId};
  obj->_inputAuthority = inputAuthority;
  obj->_stateAuthority = LocalPlayer();
  obj->_sceneObject = sceneObject;
  obj->_spawned = true;
  obj->_everSpawned = true;
  obj->_spawnSequence = ++_spawnSequence;
  obj->_slot = _objects.size();
  obj->_behaviours.clear();
  CollectBehaviours(obj->GetGameObject(), true, obj->_behaviours);
  _objects.emplace_back(obj);
  _byId.emplace(obj->_id.Raw, engine::Ref<NetworkObject>(obj));
  // Keys would collide beyond this limit: index 4096 of id 3 gives 16384, the same key as index 0
  // of id 4.
  engine::Debug::Assert(obj->_behaviours.size() < kBehavioursPerObject, "a networked object with too many behaviours");
  for (auto& ref : obj->_behaviours) {
    NetworkBehaviour* b = ref.Get();
    b->_object = obj;
    b->_runner = this;
    for (NetworkedBase* p : b->_networked) p->ResetToDefault();
    b->_stateReady = true;
    // Filing needs the id, the behaviour list and _object, all set by now, since KeyOf builds the
    // key from them. An inactive behaviour is filed by the live hook once it is enabled.
    if (b->IsActiveAndEnabled()) File(this, b, true);
  }
  // A separate loop, so the first ResetState already finds the properties of all the object's
  // behaviours at their defaults.
  if (reused)
    for (auto& ref : obj->_behaviours)
      if (NetworkBehaviour* b = ref.Get()) b->ResetState();
}

void NetworkRunner::InvokeSpawned(NetworkObject* obj) {
  // Spawned may despawn the object, and a pool may hand the same instance out again at once.
  // _spawned is then true again, and only the changed sequence number shows that this round of
  // calls is out of date.
  const uint64_t spawn = obj->_spawnSequence;
  for (size_t i = 0; i < obj->_behaviours.size(); ++i) {
    if (NetworkBehaviour* b = obj->_behaviours[i].Get()) b->Spawned();
    if (!obj->_spawned || obj->_spawnSequence != spawn) return;
  }
}

void NetworkRunner::Detach(NetworkObject* obj) {
  for (auto& ref : obj->_behaviours)
    if (NetworkBehaviour* b = ref.Get()) {
      // Has to happen while _id still holds the spawn's id, because KeyOf rebuilds the list key
      // from it. The map erase below needs it as well.
      File(this, b, false);
      b->_stateReady = false;
    }
  _byId.erase(obj->_id.Raw);
  // Emptied rather than erased: erasing would shift later entries and make the _slot of their
  // objects wrong before Compact runs.
  if (obj->_slot < _objects.size() && _objects[obj->_slot].Get() == obj) _objects[obj->_slot].Reset();
  _needsCompact = true;
  obj->_spawned = false;
  obj->_id = NetworkId{};
}

void NetworkRunner::Despawn(NetworkObject* obj) {
  // _despawning stops a Despawned callback that despawns its own object from starting over.
  if (!obj || !obj->_spawned || obj->_runner.Get() != this || obj->_despawning) return;
  obj->_despawning = true;
  const bool sceneObject = obj->_sceneObject;
  auto behaviours = obj->_behaviours;
  for (auto& ref : behaviours)
    if (NetworkBehaviour* b = ref.Get()) b->Despawned(this, true);
  Detach(obj);
  obj->_despawning = false;
  // Comes last because the pool may destroy the instance or hand it out again. If it is destroyed,
  // ObjectDestroyed finds _spawned false and returns.
  ObjectPool()->ReleaseInstance(this, obj, sceneObject);
}

// Does the work of Despawn without the pool, since a destroyed instance cannot be reused. When
// destruction happens inside a Despawn, the callbacks are not called a second time.
void NetworkRunner::ObjectDestroyed(NetworkObject* obj) {
  if (!obj->_spawned || obj->_runner.Get() != this) return;
  if (!obj->_despawning) {
    obj->_despawning = true;
    auto behaviours = obj->_behaviours;
    for (auto& ref : behaviours)
      if (NetworkBehaviour* b = ref.Get()) b->Despawned(this, true);
  }
  Detach(obj);
  obj->_despawning = false;
}

// On a miss out is set to null and does not keep its old value.
bool NetworkRunner::TryGetNetworkObject(NetworkId id, NetworkObject*& out) const {
  out = FindObject(id);
  return out != nullptr;
}

NetworkObject* NetworkRunner::FindObject(NetworkId id) const {
  auto it = _byId.find(id.Raw);
  if (it == _byId.end()) return nullptr;
  NetworkObject* obj = it->second.Get();
  // The instance must still carry the requested id, so an old id cannot lead to a later spawn of
  // the same instance.
  return obj && obj->_spawned && obj->_id == id ? obj : nullptr;
}

uint64_t NetworkRunner::StateHash() const {
  net::StateHash hash;
  hash.AddInteger(_tick);
  for (NetworkObject* obj : SpawnedObjects()) {
    // The template name is hashed instead of its id, because ids follow registration order and may
    // differ between runs.
    hash.AddInteger(obj->Id().Raw).AddText(obj->Prefab().Name()).Add(obj->InputAuthority());
    hash.Add(obj->GetTransform().GetPosition());
    for (const auto& ref : obj->NetworkedBehaviours())
      if (NetworkBehaviour* nb = ref.Get()) nb->HashState(hash);
  }
  return hash.Value();
}

std::vector<NetworkObject*> NetworkRunner::SpawnedObjects() const {
  std::vector<NetworkObject*> out;
  // _byId has no gaps, so its size fits the result; the walk itself uses _objects because that is
  // in spawn order.
  out.reserve(_byId.size());
  for (auto& ref : _objects)
    if (NetworkObject* obj = ref.Get(); obj && obj->_spawned && obj->_runner.Get() == this) out.push_back(obj);
  return out;
}

NetworkObject* ResolveNetworkObject(const engine::Ref<NetworkRunner>& runner, NetworkId id) {
  NetworkRunner* r = runner.Get();
  // A lost runner and the none id both resolve to null, so a NetworkRef needs no test of its own.
  return r && id.IsValid() ? r->FindObject(id) : nullptr;
}

// --- scenes ---

void NetworkRunner::SetActiveScene(const std::string& sceneName) {
  if (!IsRunning()) {
    engine::Debug::LogError("SetActiveScene('{0}'): the runner is not running", sceneName);
    return;
  }
  INetworkSceneManager* sceneManager = _sceneManagerTracked ? _sceneManagerHandle.Get() : _sceneManager;
  if (!sceneManager) {
    engine::Debug::LogError("SetActiveScene('{0}'): the runner has no scene manager", sceneName);
    return;
  }
  ForEachCallback([&](INetworkRunnerCallbacks* c) { c->OnSceneLoadStart(this); });
  sceneManager->LoadScene(this, sceneName);
}

void NetworkRunner::NotifySceneLoaded(const engine::Scene& scene) {
  if (!IsRunning()) return;
  std::vector<engine::Ref<NetworkObject>> placed;
  // Collected before attaching anything, because Spawned may create or destroy objects. The Refs
  // are tested again below for objects that were destroyed or spawned in the meantime.
  for (NetworkObject* obj : engine::FindObjectsOfType<NetworkObject>())
    if (!obj->_spawned && obj->GetGameObject().SceneHandle() == scene.Handle) placed.emplace_back(obj);
  for (auto& ref : placed) {
    NetworkObject* obj = ref.Get();
    if (!obj || obj->_spawned || !IsRunning()) continue;
    // Attach and Spawned run object by object: while one object's Spawned runs, those later in the
    // list are not valid yet. OnSceneLoadDone waits for all of them.
    Attach(obj, PlayerRef::None(), true);
    InvokeSpawned(obj);
  }
  if (IsRunning()) ForEachCallback([&](INetworkRunnerCallbacks* c) { c->OnSceneLoadDone(this); });
}

}  // namespace net
