#pragma once
// The boot every whole-match benchmark shares: the game's own boot (content, the local cloud
// service in a fresh data directory, records loaded, the app's long-lived objects) at full frame
// speed and silent, and a returning player (intro done, five matches, five per mode), so that a
// benchmark only starts its match.
#include <filesystem>
#include <fstream>
#include <string>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "app/GameApp.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "match/MainApp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/World.h"

namespace benchsupport {

// Peak resident set of the process, in megabytes.
inline double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

class MatchBenchFixture {
 public:
  explicit MatchBenchFixture(const std::string& name = "match-bench")
      : _dataDir(std::filesystem::temp_directory_path() / (name + "-" + engine::NewGuid())) {
    std::filesystem::create_directories(_dataDir);
  }
  ~MatchBenchFixture() {
    GameApp::Shutdown();
    engine::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
  MatchBenchFixture(const MatchBenchFixture&) = delete;
  MatchBenchFixture& operator=(const MatchBenchFixture&) = delete;

  // False when the content or the records do not load. `before` runs once the data directory is
  // set, before the cloud starts (a benchmark points the client at its own server there).
  bool Boot(uint64_t seed = 1, const std::function<void()>& before = {}) {
    engine::Engine::Reset();
    BootSpec spec;
    spec.DataDir = _dataDir.string();
    spec.Silent = true;
    spec.Seed = seed;
    spec.Pace = PumpPace::Frames;
    spec.Prepared = before;
    std::string error;
    if (!GameApp::Boot(spec, error)) return false;
    PlayerSetup player;
    player.KeepTutorialFlags = false;
    GameApp::SetUpPlayer(player);
    // The menu's first frame sets the mode to the player's stored choice: let it pass before a
    // benchmark picks its own mode, or every mode would play as a hunt.
    engine::Engine::StepSeconds(0.5);
    return true;
  }

  const std::filesystem::path& DataDir() const { return _dataDir; }

 private:
  std::filesystem::path _dataDir;
};

// Enemies spawned, started and not yet killed.
inline int LiveEnemies() {
  int n = 0;
  for (EnemyAI* e : engine::FindObjectsOfType<EnemyAI>())
    if (e->IsSpawned() && e->IsInited && !(e->LifeController && e->LifeController->IsKilled())) ++n;
  return n;
}

// The local hero kept alive: the match would end with its death, long before 300 enemies.
inline void KeepLocalHeroAlive() {
  MainApp* app = MainApp::Instance();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (hero && !hero->IsDead())
    if (PlayerLifeController* life = hero->PlayerLifeController()) life->RPC_FullHealPlayer();
}

}  // namespace benchsupport
