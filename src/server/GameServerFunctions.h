#pragma once
// Every server-side function of the game, registered on a cloud service's registry: the embedded
// local service gets them through the client's function installer, cloud-server calls Install itself.
namespace cloud {
class FunctionRegistry;
}

class GameServerFunctions {
 public:
  static void Install(cloud::FunctionRegistry& registry);
  // Makes the embedded service install them (once per process; repeats are harmless).
  static void UseWithCloudServices();
};
