#pragma once
// Everything a start needs; members left at their defaults mean "the platform's default".
#include <map>
#include <optional>
#include <string>

#include "platform/net/GameMode.h"

namespace net {

class INetworkObjectPool;
class INetworkSceneManager;

struct StartGameArgs {
  net::GameMode GameMode = net::GameMode::Single;
  std::string SessionName;
  int PlayerCount = 0;  // 0: no limit given
  // Text session properties, e.g. {"GameEnvironment", "Hunt"}.
  std::map<std::string, std::string> SessionProperties;
  // Not owned; null: instantiate templates and destroy them on despawn.
  INetworkObjectPool* ObjectPool = nullptr;
  // Not owned; null: the runner adds a NetworkSceneManagerDefault to its own object.
  INetworkSceneManager* SceneManager = nullptr;
  // A scene to load, as a networked scene change, once the start completed.
  std::optional<std::string> Scene;
  std::optional<std::string> Lobby;
  bool DisableClientSessionCreation = false;
};

}  // namespace net
