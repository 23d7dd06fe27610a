// `game presence` signs in as the app does, connects to the presence server (settings
// "presence.url" and "presence.sharedKey") and prints what the menus would show for the given
// seconds: the connection id, the online counts, warnings, and a rejection, which quits the app.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "app/session/LocalServers.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "records/PlayerPrefsManager.h"
#include "services/SocketManager.h"

namespace {

struct Options {
  double Seconds = 5;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  t.Number("--seconds", "S", "how long to stay connected (default 5)", [&o](double v) {
    o.Seconds = v;
    return "";
  });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

int RunPresence(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("presence", argv);
  if (!Table(o).Parse(args)) return 2;
  const double seconds = o.Seconds;
  std::string error;
  // With no presence URL set, the local presence server runs beside the app until it ends.
  LocalServers servers;
  o.Boot.Prepared = [&servers] { servers.StartMissing(); };
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  std::printf("Player id: %s\n", PlayerPrefsManager::PlayerCloudID().c_str());

  // What the presence connection logs and raises, printed as it happens.
  int sink = engine::Debug::AddSink([](const engine::LogEntry& e) {
    const std::string& t = e.Text;
    if (t.rfind("Socket Connected: ", 0) == 0)
      std::printf("Connected: sid %s\n", t.substr(18).c_str());
    else if (t.rfind("Socket Connection Error: ", 0) == 0)
      std::printf("Connection error: %s\n", t.substr(25).c_str());
    else if (t == "Socket Disconnect")
      std::printf("Disconnected\n");
    else if (t == "Disconnected By Server. Same user id already connected")
      std::printf("Rejected: the same player id is already connected; the app quits\n");
  });
  engine::Subscriptions subs;
  subs += SocketManager::OnActivePlayerCountChanged.Subscribe(
      [](const std::string& count) { std::printf("Online: %s\n", count.c_str()); });
  subs += SocketManager::OnServerWarningMessageReceived.Subscribe(
      [](const std::string& warning) { std::printf("Warning: %s\n", warning.c_str()); });
  engine::GameObject::Create("SocketManager")->AddComponent<SocketManager>();
  GameApp::Pump([] { return engine::Application::QuitRequested(); }, seconds);
  const bool quit = engine::Application::QuitRequested();
  if (quit) engine::Engine::Step();  // the quit's frame closes the connection
  std::printf("%s\n", quit
                          ? "Quit: preferences saved, connection closed"
                          : ("Stayed " + std::to_string(static_cast<int>(seconds)) + " s; online count " +
                             (SocketManager::Instance() ? SocketManager::Instance()->ActiveUserCount() : std::string()))
                                .c_str());
  std::fflush(stdout);
  engine::Debug::RemoveSink(sink);
  GameApp::Shutdown();
  return quit ? 3 : 0;
}

}  // namespace

GAME_COMMAND("presence", (UsageOf<Options, Table>), RunPresence);
