#pragma once
// The set-up the game's cloud benchmarks share: a clean engine and settings, a data folder of the
// run's own, the content of the source tree, the game's server functions in process or over loopback,
// the testing environment and a signed-in anonymous player. Each benchmark adds its own settings
// before the service starts.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "CloudBench.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "server/GameServerFunctions.h"

namespace benchsupport {

// Runs the dispatcher until the task is done.
template <class T>
T Wait(const engine::Task<T>& task) {
  while (!task.IsDone()) {
    if (engine::Dispatcher::Drain() == 0) std::this_thread::yield();
  }
  return task.Result();
}

// Caps per call and per day far above what a run credits, so every call is a full credit.
inline void LiftCaps(std::initializer_list<const char*> balances) {
  for (const char* balance : balances) {
    engine::Settings::Set(std::string("cloud.caps.") + balance + ".perCall", "1000000000");
    engine::Settings::Set(std::string("cloud.caps.") + balance + ".perDay", "1000000000000");
  }
}

class GameCloud {
 public:
  // `name` names the data folder; `configure` runs on the cleared settings, before the service starts.
  GameCloud(const char* name, bool loopback, const std::function<void()>& configure = {}) {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    engine::Settings::Clear();
    if (configure) configure();
    _dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(std::random_device{}()));
    engine::Application::SetDataPath(_dir / "client");
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    if (loopback) {
      _loopback = std::make_unique<LoopbackCloud>(_dir / "server", GameServerFunctions::Install,
                                                  engine::Application::ContentPath() / "remote_config");
      if (!_loopback->Ok()) return;
    } else {
      cloud::CloudServices::SetFunctionInstaller(GameServerFunctions::Install);
    }
    Ok = Wait(cloud::CloudServices::Initialize({"testing"})).Ok && NewPlayer();
  }
  ~GameCloud() {
    cloud::CloudServices::Shutdown();
    _loopback.reset();
    engine::Engine::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  GameCloud(const GameCloud&) = delete;
  GameCloud& operator=(const GameCloud&) = delete;

  // Signs the current player out and a new anonymous one in.
  static bool NewPlayer() {
    cloud::Authentication::SignOut(true);
    return Wait(cloud::Authentication::SignInAnonymously()).Ok;
  }
  const std::filesystem::path& Dir() const { return _dir; }
  LoopbackCloud* Loopback() { return _loopback.get(); }

  bool Ok = false;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<LoopbackCloud> _loopback;
};

}  // namespace benchsupport
