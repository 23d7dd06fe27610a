#include "GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "GameCommand.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "devtools/EnemyTestManager.h"
#include "frontend/MatchStartup.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrivateFiles.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "services/CloudServicesManager.h"
#include "services/CloudStartup.h"
#include "wallet/WalletStartup.h"

namespace GameApp {

void Prepare(const std::optional<std::string>& dataDir, bool verbose, uint64_t seed) {
  if (dataDir) engine::Application::SetDataPath(*dataDir);
  engine::PrivateFiles::CreateDirectory(engine::Application::DataPath());
  if (!verbose && !std::getenv("GAME_LOG_LEVEL")) engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
  engine::Random::InitState(seed);
}

bool Pump(const std::function<bool()>& done, double wallSeconds) {
  // Whole frames of the virtual clock, never more than a few ahead of the wall clock: an answer of the
  // embedded service (on the virtual clock) comes at the same frame in every run, so a match still
  // running meanwhile plays the same; waits and retries written in seconds last about those seconds,
  // and real input and output (worker threads) is waited for at the wall clock's pace.
  using Clock = std::chrono::steady_clock;
  constexpr double kLeadSeconds = 0.1;
  const auto wallStart = Clock::now();
  const double start = engine::Time::UnscaledTime();
  while (!done()) {
    const double elapsed = engine::Time::UnscaledTime() - start;
    if (elapsed >= wallSeconds) return false;
    if (elapsed > std::chrono::duration<double>(Clock::now() - wallStart).count() + kLeadSeconds) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    engine::Engine::Step(engine::Time::FrameStep());
  }
  return true;
}

bool LoadContent(std::string& error) {
  engine::GameObject* data = engine::GameObject::Create("GameDataManager");
  auto* catalogue = data->AddComponent<GameDataManager>();
  ContentErrors errors = ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath());
  if (!errors.empty()) {
    error = "the content pack does not load: " + errors.front().ToString();
    return false;
  }
  return true;
}

bool Boot(std::string& error) {
  if (!LoadContent(error)) return false;
  CloudServicesManager* manager = CloudStartup::CreateServiceObjects();
  // Before the records load: the reset rule may open its notice, and the wallet registers the player.
  WalletStartup::CreateAppObjects();
  if (!CloudStartup::RunToRecordsLoaded(
          *manager, [](const std::function<bool()>& done) { return Pump(done); }, error))
    return false;
  MatchStartup::CreateAppObjects();
  EnemyTestManager::InstallSceneBuilder();
  return true;
}

void Shutdown() { cloud::CloudServices::Shutdown(); }

}  // namespace GameApp

// ---- command registry and argument helpers

namespace {
std::vector<GameCommand>& Registry() {
  static std::vector<GameCommand> commands;
  return commands;
}
}  // namespace

bool GameCommands::Add(GameCommand command) {
  Registry().push_back(std::move(command));
  return true;
}

const GameCommand* GameCommands::Find(const std::string& name) {
  for (const auto& c : Registry())
    if (c.Name == name) return &c;
  return nullptr;
}

const std::vector<GameCommand>& GameCommands::All() { return Registry(); }

std::optional<std::string> CommandArgs::Value(const std::string& option) {
  if (Done()) {
    _error = option + " needs a value";
    return std::nullopt;
  }
  return Next();
}

std::optional<int> CommandArgs::Int(const std::string& option) {
  auto v = Value(option);
  if (!v) return std::nullopt;
  try {
    size_t used = 0;
    const int n = std::stoi(*v, &used);
    if (used == v->size() && n >= 0) return n;
  } catch (...) {
  }
  _error = option + " takes a whole number of 0 or more, not \"" + *v + "\"";
  return std::nullopt;
}

std::optional<double> CommandArgs::Number(const std::string& option) {
  auto v = Value(option);
  if (!v) return std::nullopt;
  try {
    size_t used = 0;
    const double n = std::stod(*v, &used);
    if (used == v->size() && n >= 0) return n;
  } catch (...) {
  }
  _error = option + " takes a number of 0 or more, not \"" + *v + "\"";
  return std::nullopt;
}

int CommandArgs::Fail(const std::string& what) const {
  const std::string why = what.empty() ? _error : what;
  std::fprintf(stderr, "game %s: %s\n", _command.c_str(), why.c_str());
  if (const GameCommand* c = GameCommands::Find(_command))
    std::fprintf(stderr, "usage: game %s [options]\n%s", c->Name.c_str(), c->FullUsage().c_str());
  return 2;
}
