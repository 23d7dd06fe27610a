#pragma once
// "backendPlayerProof" {}: the session's player's proof for the backend (PlayerProof), valid five
// minutes: {status 200, proof}. 503 when the service has no key ("cloud.playerProofKey").
namespace cloud {
class FunctionRegistry;
}

class PlayerProofFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
};
