/*
 * Signs the calling player's id together with an expiry time, using the service's configured key,
 * and refuses when that key is empty.
 */
#include "server/PlayerProofFunctions.h"

#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/Secrets.h"
#include "services/PlayerProof.h"

namespace {

cloud::FunctionReply BackendPlayerProof(cloud::FunctionContext& ctx, const engine::Json&) {
  sdk::Secret key = sdk::Secrets::Get(PlayerProof::ServiceKeySetting, "");
  if (key.Empty()) {
    engine::Debug::LogWarning("backendPlayerProof: no player proof key is set; the backend cannot be told who plays");
    return cloud::FunctionReply::StatusMessage(503, "the service has no player proof key");
  }
  // The division drops the milliseconds before the lifetime is added, so the expiry is in whole
  // Unix seconds: at 1999 ms a lifetime of 300 gives 301.
  int64_t expires = ctx.Now().UnixMilliseconds() / 1000 + PlayerProof::LifetimeSeconds;
  cloud::FunctionReply r = cloud::FunctionReply::StatusMessage(200, "Proof issued");
  r.Reply["proof"] = PlayerProof::Sign(key.Reveal(), ctx.PlayerId(), expires);
  return r;
}

}  // namespace

void PlayerProofFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("backendPlayerProof", BackendPlayerProof);
}
