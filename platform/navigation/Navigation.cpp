#include "platform/navigation/Navigation.h"

#include <optional>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavMeshBuilder.h"

// Debian's Recast and Detour are built with their assert hooks; our NDEBUG builds hide the
// declarations, so they are declared here as the libraries export them.
void dtAssertFailSetCustom(void (*assertFailFunc)(const char* expression, const char* file, int line));
void rcAssertFailSetCustom(void (*assertFailFunc)(const char* expression, const char* file, int line));

namespace nav {
namespace {

void OnDetourAssert(const char* expression, const char* file, int line) {
  engine::Debug::LogError("Detour assertion failed: {0} ({1}:{2})", expression, file, line);
}
void OnRecastAssert(const char* expression, const char* file, int line) {
  engine::Debug::LogError("Recast assertion failed: {0} ({1}:{2})", expression, file, line);
}

struct State {
  std::unique_ptr<NavMesh> Mesh;
  NavCrowd Crowd;
  std::optional<MapGeometry> LastMap;
  MapPlacement LastPlacement;
  NavMeshSettings LastSettings;
  bool AutoUpdate = true;

  State() {
    dtAssertFailSetCustom(&OnDetourAssert);
    rcAssertFailSetCustom(&OnRecastAssert);
    engine::Engine::AddPhaseHook(engine::Phase::Update, [this] {
      if (AutoUpdate) Crowd.Update(engine::Time::DeltaTime());
    });
    engine::Engine::AddResetHook([this] {
      Crowd.Detach();
      Crowd.Configure(NavCrowd::Settings{});
      Mesh.reset();
      LastMap.reset();
      AutoUpdate = true;
    });
  }
};

State& S() {
  // Never destroyed: agents may be torn down after static destruction at exit.
  static State* s = new State();
  return *s;
}

// Hooks and assert handlers are in place before the first frame.
[[maybe_unused]] const bool kStateCreated = (S(), true);

}  // namespace

bool Navigation::Scan(const MapGeometry& map, const MapPlacement& placement, const NavMeshSettings& settings) {
  auto mesh = NavMeshBuilder::Build(map, placement, settings);
  if (!mesh) {
    engine::Debug::LogError("Navigation: no navmesh for map '{0}'", map.MapName);
    return false;
  }
  S().LastMap = map;
  S().LastPlacement = placement;
  S().LastSettings = settings;
  SetMesh(std::move(mesh));
  return true;
}

bool Navigation::Rescan() {
  if (!S().LastMap) {
    engine::Debug::LogWarning("Navigation: rescan without a scanned map");
    return false;
  }
  MapGeometry map = *S().LastMap;
  return Scan(map, S().LastPlacement, S().LastSettings);
}

void Navigation::SetMesh(std::unique_ptr<NavMesh> mesh) {
  // The crowd moves to the new mesh before the old one goes.
  std::unique_ptr<NavMesh> old = std::move(S().Mesh);
  S().Crowd.Detach();
  S().Mesh = std::move(mesh);
  if (S().Mesh) S().Crowd.Attach(S().Mesh.get());
}

NavMesh* Navigation::Mesh() { return S().Mesh.get(); }
NavCrowd& Navigation::Crowd() { return S().Crowd; }

bool Navigation::NearestPoint(const engine::Vector3& p, engine::Vector3& out) {
  return S().Mesh && S().Mesh->NearestPoint(p, out);
}

bool Navigation::IsReachable(const engine::Vector3& center, const engine::Vector3& target, float threshold) {
  return S().Mesh && S().Mesh->IsReachable(center, target, threshold);
}

void Navigation::SetAutoUpdate(bool on) { S().AutoUpdate = on; }
bool Navigation::AutoUpdate() { return S().AutoUpdate; }

}  // namespace nav
